#include "compute/Path_Index.h"

#include <algorithm>
#include <cmath>

#include "platform/Parallel.h"
#include "platform/Run_Error.h"

namespace {

constexpr int64_t Block_Samples = 1 << 15;

// A box stands back from its segments by this share of its largest coordinate, more than the
// rounding of any point computed on them, so that the box's bound never exceeds the distance
// computed to one of its segments.
constexpr double Box_Pad = 0x1p-46;
// A box is skipped only when its bound exceeds the best squared distance by more than the
// rounding of the two computations together.
constexpr double Prune_Factor = 1 + 0x1p-40;

}  // namespace

double Segment_Distance_Squared(const Point_3& p, const Point_3& a, const Point_3& b) {
  // From the segment's start: p - a and the offset along the segment are small where the
  // coordinates are large, so the distance keeps the digits a point computed in place would lose.
  const double abx = b[0] - a[0], aby = b[1] - a[1], abz = b[2] - a[2];
  const double apx = p[0] - a[0], apy = p[1] - a[1], apz = p[2] - a[2];
  const double length_squared = abx * abx + aby * aby + abz * abz;
  double dx = apx, dy = apy, dz = apz;
  if (length_squared > 0) {
    const double t = (apx * abx + apy * aby + apz * abz) / length_squared;
    if (t >= 1) {
      dx = p[0] - b[0], dy = p[1] - b[1], dz = p[2] - b[2];
    } else if (t > 0) {
      dx = apx - t * abx, dy = apy - t * aby, dz = apz - t * abz;
    }
  }
  return dx * dx + dy * dy + dz * dz;
}

Path_Index::Path_Index(const Flight_Track& track, double query_max_abs, int threads) {
  const size_t n = track.X.size();
  if (n == 0 || track.Y.size() != n || track.Z.size() != n)
    Raise(Error_Number::Subscript_Out_Of_Range);
  const int64_t count = static_cast<int64_t>(n);
  const int blocks = static_cast<int>((count + Block_Samples - 1) / Block_Samples);
  // The largest magnitude per block, and whether the block holds a value that is not finite.
  std::vector<double> block_max(static_cast<size_t>(blocks), 0.0);
  std::vector<char> block_bad(static_cast<size_t>(blocks), 0);
  Run_Tasks(blocks, threads, [&](int b) {
    const int64_t begin = b * Block_Samples, end = std::min(count, begin + Block_Samples);
    double largest = 0;
    bool bad = false;
    for (int64_t i = begin; i < end; ++i) {
      for (const double v : {track.X[size_t(i)], track.Y[size_t(i)], track.Z[size_t(i)]}) {
        bad |= !std::isfinite(v);
        largest = std::max(largest, std::fabs(v));
      }
    }
    block_max[size_t(b)] = largest;
    block_bad[size_t(b)] = bad;
  });
  if (std::find(block_bad.begin(), block_bad.end(), 1) != block_bad.end())
    Raise(Error_Number::Overflow);
  double largest = std::isfinite(query_max_abs) ? std::fabs(query_max_abs) : 0.0;
  for (const double m : block_max) largest = std::max(largest, m);
  // Squares of differences stay within range while coordinates are within 2^±500; beyond, every
  // coordinate is brought near 1 by a power of two, which loses nothing that matters beside the
  // largest.
  if (largest > 0) {
    const int exponent = std::ilogb(largest);
    if (exponent > 500 || exponent < -500) {
      // Denormal coordinates (below 2^-1022) need a factor past the double range: it is applied
      // in two halves, each exact.
      scale_ = std::ldexp(1.0, -exponent / 2);
      scale_rest_ = std::ldexp(1.0, -exponent - -exponent / 2);
      unscale_ = std::ldexp(1.0, exponent);
    }
  }
  points_.resize(n);
  segments_ = std::max<int64_t>(1, count - 1);
  Run_Tasks(blocks, threads, [&](int b) {
    const int64_t begin = b * Block_Samples, end = std::min(count, begin + Block_Samples);
    for (int64_t i = begin; i < end; ++i)
      points_[size_t(i)] = {Scaled(track.X[size_t(i)]), Scaled(track.Y[size_t(i)]),
                            Scaled(track.Z[size_t(i)])};
  });
  Build_Leaves(threads);
  while (levels_.back().size() > 1) {
    const std::vector<Box>& below = levels_.back();
    std::vector<Box> level((below.size() + 1) / 2);
    for (size_t j = 0; j < level.size(); ++j) {
      Box box = below[2 * j];
      if (2 * j + 1 < below.size()) {
        const Box& other = below[2 * j + 1];
        for (int k = 0; k < 3; ++k) {
          box.low[k] = std::min(box.low[k], other.low[k]);
          box.high[k] = std::max(box.high[k], other.high[k]);
        }
      }
      level[j] = box;
    }
    levels_.push_back(std::move(level));
  }
}

void Path_Index::Build_Leaves(int threads) {
  const int64_t leaves = (segments_ + Leaf_Segments - 1) / Leaf_Segments;
  std::vector<Box> boxes(static_cast<size_t>(leaves));
  const int64_t leaves_per_task = Block_Samples / Leaf_Segments;
  const int tasks = static_cast<int>((leaves + leaves_per_task - 1) / leaves_per_task);
  const int64_t last_point = static_cast<int64_t>(points_.size()) - 1;
  Run_Tasks(tasks, threads, [&](int task) {
    const int64_t begin = task * leaves_per_task, end = std::min(leaves, begin + leaves_per_task);
    for (int64_t leaf = begin; leaf < end; ++leaf) {
      const int64_t first = leaf * Leaf_Segments;
      // Inclusive, since segment s ends at point s + 1: leaf 0 holds segments 0 to 7 and points 0
      // to 8, and leaf 1 starts at point 8 again.
      const int64_t last = std::min(last_point, (leaf + 1) * Leaf_Segments);
      Box box{points_[size_t(first)], points_[size_t(first)]};
      for (int64_t i = first + 1; i <= last; ++i)
        for (int k = 0; k < 3; ++k) {
          box.low[k] = std::min(box.low[k], points_[size_t(i)][k]);
          box.high[k] = std::max(box.high[k], points_[size_t(i)][k]);
        }
      double largest = 0;
      for (int k = 0; k < 3; ++k)
        largest = std::max({largest, std::fabs(box.low[k]), std::fabs(box.high[k])});
      // The added constant keeps the pad above zero when every coordinate in the leaf is 0.
      const double pad = largest * Box_Pad + 0x1p-1000;
      for (int k = 0; k < 3; ++k) {
        box.low[k] -= pad;
        box.high[k] += pad;
      }
      boxes[size_t(leaf)] = box;
    }
  });
  levels_.push_back(std::move(boxes));
}

double Path_Index::Box_Distance_Squared(const Point_3& p, const Box& box) {
  double sum = 0;
  for (int k = 0; k < 3; ++k) {
    // Zero between the two faces, otherwise the distance to the nearer one: for low 2 and high 5,
    // p = 1 gives 1, p = 3 gives 0 and p = 7 gives 2.
    const double gap = std::max({box.low[k] - p[k], 0.0, p[k] - box.high[k]});
    sum += gap * gap;
  }
  return sum;
}

double Path_Index::Segment_Squared(const Point_3& p, int64_t segment) const {
  const size_t a = static_cast<size_t>(segment);
  // The clamp makes b equal a for a track of one sample.
  const size_t b = std::min(a + 1, points_.size() - 1);
  return Segment_Distance_Squared(p, points_[a], points_[b]);
}

double Path_Index::Distance(double x, double y, double z, int64_t& hint) const {
  const Point_3 p{Scaled(x), Scaled(y), Scaled(z)};
  if (hint < 0 || hint >= segments_) hint = 0;
  double best = Segment_Squared(p, hint);
  int64_t best_segment = hint;
  struct Entry {
    int level;
    int64_t node;
    double bound;
  };
  // Two entries per level at most are waiting: the farther child of each node on the way down.
  Entry stack[2 * 64];
  int top = 0;
  const int root_level = static_cast<int>(levels_.size()) - 1;
  stack[top++] = {root_level, 0, Box_Distance_Squared(p, levels_.back()[0])};
  while (top > 0) {
    const Entry entry = stack[--top];
    if (entry.bound > best * Prune_Factor) continue;
    if (entry.level == 0) {
      const int64_t first = entry.node * Leaf_Segments;
      const int64_t end = std::min(segments_, first + Leaf_Segments);
      for (int64_t s = first; s < end; ++s) {
        const double d = Segment_Squared(p, s);
        if (d < best) best = d, best_segment = s;
      }
      continue;
    }
    const std::vector<Box>& children = levels_[size_t(entry.level - 1)];
    const int64_t left = 2 * entry.node, right = left + 1;
    const double left_bound = Box_Distance_Squared(p, children[size_t(left)]);
    if (right >= static_cast<int64_t>(children.size())) {
      if (left_bound <= best * Prune_Factor) stack[top++] = {entry.level - 1, left, left_bound};
      continue;
    }
    const double right_bound = Box_Distance_Squared(p, children[size_t(right)]);
    Entry near{entry.level - 1, left, left_bound}, far{entry.level - 1, right, right_bound};
    if (right_bound < left_bound) std::swap(near, far);
    if (far.bound <= best * Prune_Factor) stack[top++] = far;
    if (near.bound <= best * Prune_Factor) stack[top++] = near;
  }
  hint = best_segment;
  return std::sqrt(best) * unscale_;
}
