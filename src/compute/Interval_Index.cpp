/*
 * Answers questions about a stretch of samples from statistics prepared once. The constructor
 * points a column at each quantity's array, scans the blocks in parallel into the leaves of binary
 * trees, then merges pairs of nodes up to the root. Figures clips the stretch, asks Query for each
 * quantity and Path for the length, and scales the results back. Query and Path read the partial
 * end blocks directly and take the rest from tree nodes. The index keeps pointers into the
 * analysis and the trajectory, so it holds no copy of the samples.
 */
#include "compute/Interval_Index.h"

#include <algorithm>
#include <cmath>

#include "compute/Sample_Clock.h"
#include "compute/Vector_Norm.h"
#include "platform/Parallel.h"
#include "platform/Run_Error.h"

namespace {

using Stats = Interval_Index::Stats;

std::optional<double> Finite(double v) {
  if (std::isfinite(v)) return v;
  return std::nullopt;
}

// Brings the statistics to a larger scale exponent.
void Rescale(Stats& s, int exponent) {
  if (s.exponent == exponent) return;
  // by is negative when the exponent grows. From exponent 1 to 3 it is -2: an anchor of 0.5
  // becomes 0.125, and m2, being a square, takes the factor twice, so 0.08 becomes 0.005.
  const int by = s.exponent - exponent;
  s.anchor = std::ldexp(s.anchor, by);
  s.mean = std::ldexp(s.mean, by);
  s.m2 = std::ldexp(s.m2, 2 * by);
  s.exponent = exponent;
}

// later follows earlier in time: on a tie the earlier sample keeps the extreme.
void Merge(Stats& earlier, const Stats& later_stats) {
  earlier.absent |= later_stats.absent;
  if (later_stats.count > 0) {
    // An empty left side has no scale or anchor of its own, so it adopts the other's whole.
    if (earlier.count == 0) {
      earlier.exponent = later_stats.exponent;
      earlier.anchor = later_stats.anchor;
      earlier.mean = later_stats.mean;
      earlier.m2 = later_stats.m2;
    } else {
      Stats later = later_stats;
      const int exponent = std::max(earlier.exponent, later.exponent);
      Rescale(earlier, exponent);
      Rescale(later, exponent);
      const double n = double(earlier.count) + double(later.count);
      // The anchors are near each other when the means are, so their difference is exact then.
      const double delta = (later.anchor - earlier.anchor) + (later.mean - earlier.mean);
      // Leaving the scale aside, {1, 3} has mean 2 and m2 2, {5, 7} has mean 6 and m2 2. delta is
      // 4, so the mean becomes 2 + 4 * 2/4 = 4 and m2 becomes 2 + 2 + 16 * 4/4 = 20. The anchor
      // stays the earlier one; only the offset moves.
      earlier.mean += delta * (double(later.count) / n);
      earlier.m2 += later.m2 + delta * delta * (double(earlier.count) * double(later.count) / n);
    }
    earlier.count += later_stats.count;
  }
  // The strict comparison is what leaves a tie with the earlier sample, so callers must pass the
  // sides in time order.
  if (later_stats.low < earlier.low)
    earlier.low = later_stats.low, earlier.low_at = later_stats.low_at;
  if (later_stats.high > earlier.high)
    earlier.high = later_stats.high, earlier.high_at = later_stats.high_at;
}

// A sum that keeps the digits each addition rounds away (Neumaier's form of Kahan's).
struct Careful_Sum {
  double sum = 0, lost = 0;
  void Add(double v) {
    const double t = sum + v;
    // The smaller operand is the one that loses digits, so the loss is worked out from the larger.
    // Adding 1 to 1e16 leaves the sum at 1e16 and puts 1 in lost.
    if (std::fabs(sum) >= std::fabs(v))
      lost += (sum - t) + v;
    else
      lost += (v - t) + sum;
    sum = t;
  }
  double Value() const { return sum + lost; }
};

// Multiplies by 2^-exponent exactly, in two steps so that neither factor leaves the double range.
struct Power_Scale {
  double first = 1, second = 1;
  explicit Power_Scale(int exponent) {
    // For an exponent of -1073 the single factor 2^1073 would be infinite; split, it is 2^536 and
    // 2^537.
    const int half = -exponent / 2;
    first = std::ldexp(1.0, half);
    second = std::ldexp(1.0, -exponent - half);
  }
  double operator()(double v) const { return v * first * second; }
};

}  // namespace

// Turns the reference's sample count into the range where d exists. With samples 100 to 1099 taken
// and 600 reference samples the range is [100, 600); with 50 it is empty, [100, 100).
Interval_Index::Interval_Index(const Flight_Analysis& analysis, const Flight_Track& trajectory,
                               int64_t reference_samples, int threads)
    : Interval_Index(
          analysis, trajectory,
          {analysis.First, analysis.First + std::clamp<int64_t>(reference_samples - analysis.First,
                                                                0, analysis.Count())},
          threads) {}

Interval_Index::Interval_Index(const Flight_Analysis& analysis, const Flight_Track& trajectory,
                               std::pair<int64_t, int64_t> deviation, int threads) {
  first_ = analysis.First;
  last_ = analysis.Last;
  step_ = analysis.Samples.Step_S;
  const int64_t count = analysis.Count();
  // With last_ before first_, Figures and Samples_Within find nothing, so the columns and trees
  // can stay unset.
  if (count == 0 || analysis.Cancelled) {
    last_ = first_ - 1;
    return;
  }
  // The track is read by absolute sample number, so it must reach last_ and not merely hold count
  // samples.
  const size_t needed = static_cast<size_t>(last_ + 1);
  if (trajectory.X.size() < needed || trajectory.Y.size() < needed || trajectory.Z.size() < needed)
    Raise(Error_Number::Subscript_Out_Of_Range);
  x_ = trajectory.X.data();
  y_ = trajectory.Y.data();
  z_ = trajectory.Z.data();
  // Times are used only when there is one for each sample taken; otherwise times_ stays null and
  // times come from the step.
  if (static_cast<int64_t>(analysis.Samples.Times.size()) == count)
    times_ = analysis.Samples.Times.data();

  // offset is 0 for the track's coordinates, which start at sample 0, and first_ for the
  // analysis's arrays, which start at the first sample taken.
  const auto set = [&](Interval_Quantity q, const double* values, int64_t offset, int64_t end) {
    Column& c = columns_[static_cast<int>(q)];
    c.values = values;
    c.offset = offset;
    c.begin = first_;
    c.end = end;
  };
  set(Interval_Quantity::X, x_, 0, last_ + 1);
  set(Interval_Quantity::Y, y_, 0, last_ + 1);
  set(Interval_Quantity::Z, z_, 0, last_ + 1);
  const Flight_Samples& s = analysis.Samples;
  // An array of another length leaves its column without values, and Scan and Query then return
  // empty statistics for it.
  const auto whole = [&](const Sample_Array& a) { return static_cast<int64_t>(a.size()) == count; };
  if (whole(s.Speed)) set(Interval_Quantity::Speed, s.Speed.data(), first_, last_ + 1);
  if (whole(s.Acceleration))
    set(Interval_Quantity::Acceleration, s.Acceleration.data(), first_, last_ + 1);
  if (whole(s.Deviation)) {
    const int64_t begin = std::clamp<int64_t>(deviation.first, first_, last_ + 1);
    const int64_t end = std::clamp<int64_t>(deviation.second, begin, last_ + 1);
    set(Interval_Quantity::Deviation, s.Deviation.data(), first_, end);
    // set has put begin at first_, so it is moved afterwards; offset must stay first_ because the
    // array still starts there.
    columns_[static_cast<int>(Interval_Quantity::Deviation)].begin = begin;
  }
  if (whole(s.Path_Deviation))
    set(Interval_Quantity::Path_Deviation, s.Path_Deviation.data(), first_, last_ + 1);

  // Rounded up, so a short last block counts too: 2500 samples make 3 blocks and 4 leaves. The
  // spare leaf keeps empty statistics, which change nothing when merged.
  blocks_ = (count + Block - 1) / Block;
  while (leaves_ < blocks_) leaves_ *= 2;
  threads = std::max(1, threads);

  for (Column& c : columns_) c.tree.assign(size_t(2 * leaves_), Stats{});
  path_tree_.assign(size_t(2 * leaves_), 0.0);

  // The blocks: one task per block of each quantity and of the path.
  constexpr int Columns = Interval_Quantity_Count + 1;
  // Each task writes one leaf of its own, so the tasks need no lock. The trees must have their
  // full size before this starts.
  Run_Tasks(static_cast<int>(blocks_ * Columns), threads, [&](int task) {
    const int q = task % Columns;
    const int64_t j = task / Columns;
    const int64_t lo = first_ + j * Block, hi = std::min(last_ + 1, lo + Block);
    if (q == Interval_Quantity_Count) {
      // Segment i needs sample i + 1, so the path's last block stops at last_, one short of where
      // the quantities stop.
      path_tree_[size_t(leaves_ + j)] = Scan_Path(lo, std::min(hi, last_));
      return;
    }
    Column& c = columns_[q];
    c.tree[size_t(leaves_ + j)] = Scan(c, lo, hi);
  });
  // Children have higher numbers than their parent, so counting down finds both ready. The left
  // child goes first, as it is the earlier in time.
  for (int64_t node = leaves_ - 1; node >= 1; --node) {
    for (Column& c : columns_) {
      Stats merged = c.tree[size_t(2 * node)];
      Merge(merged, c.tree[size_t(2 * node + 1)]);
      c.tree[size_t(node)] = merged;
    }
    path_tree_[size_t(node)] = path_tree_[size_t(2 * node)] + path_tree_[size_t(2 * node + 1)];
  }
}

// Takes three passes: the first finds the extremes and the scale, the second the mean, the third
// the deviations. A value that isn't finite sets absent and is left out of the count.
Stats Interval_Index::Scan(const Column& c, int64_t lo, int64_t hi) const {
  Stats s;
  lo = std::max(lo, c.begin);
  hi = std::min(hi, c.end);
  if (!c.values || lo >= hi) return s;
  const double* v = c.values - c.offset;
  double largest = 0;
  for (int64_t i = lo; i < hi; ++i) {
    const double value = v[i];
    if (!std::isfinite(value)) {
      s.absent = true;
      continue;
    }
    ++s.count;
    if (value < s.low) s.low = value, s.low_at = i;
    if (value > s.high) s.high = value, s.high_at = i;
    largest = std::max(largest, std::fabs(value));
  }
  if (s.count == 0) return s;
  // frexp gives the power of two that brings the largest magnitude into [0.5, 1): 12 is 0.75 *
  // 2^4, so the exponent is 4. If the values are all zero it stays 0.
  if (largest > 0) std::frexp(largest, &s.exponent);
  const Power_Scale scale(s.exponent);
  Careful_Sum sum;
  bool anchored = false;
  for (int64_t i = lo; i < hi; ++i) {
    if (!std::isfinite(v[i])) continue;
    if (!anchored) s.anchor = scale(v[i]), anchored = true;
    // Summing distances from the first value keeps the sum small when the values lie far from zero
    // but close together.
    sum.Add(scale(v[i]) - s.anchor);
  }
  // The second pass corrects the mean by what the deviations from it still sum to.
  const double n = double(s.count);
  const double mean = sum.Value() / n;
  double deviations = 0, squares = 0;
  for (int64_t i = lo; i < hi; ++i) {
    if (!std::isfinite(v[i])) continue;
    const double d = (scale(v[i]) - s.anchor) - mean;
    deviations += d;
    squares += d * d;
  }
  s.mean = mean + deviations / n;
  // Rounding could leave a tiny negative number here, and Figures later takes its square root.
  s.m2 = std::max(0.0, squares - deviations * deviations / n);
  return s;
}

Stats Interval_Index::Query(const Column& c, int64_t lo, int64_t hi) const {
  lo = std::max(lo, c.begin);
  hi = std::min(hi, c.end);
  if (!c.values || lo >= hi) return {};
  // With first_ 0, lo 1000 and hi 5000, jb is 1 and je is 4: samples 1000 to 1023 and 4096 to 4999
  // are scanned, and blocks 1 to 3 come from the tree.
  int64_t jb = (lo - first_ + Block - 1) / Block;  // the first whole block
  int64_t je = (hi - first_) / Block;              // past the last whole block
  if (jb >= je) return Scan(c, lo, hi);
  Stats result = Scan(c, lo, first_ + jb * Block);
  Stats right;
  // Climbs from the leaves, taking a node when its parent would reach outside the range. With 8
  // leaves, blocks 1 to 3 are nodes 9 to 11: node 9 is taken, then node 5, which covers blocks 2
  // and 3.
  for (jb += leaves_, je += leaves_; jb < je; jb >>= 1, je >>= 1) {
    if (jb & 1) Merge(result, c.tree[size_t(jb++)]);
    if (je & 1) {
      // Nodes on the right side are met from last to first, so each is put before what right
      // already holds to keep the time order.
      Stats node = c.tree[size_t(--je)];
      Merge(node, right);
      right = node;
    }
  }
  Merge(result, right);
  // je has been changed by the climb, so the start of the tail is worked out again from hi.
  Merge(result, Scan(c, first_ + ((hi - first_) / Block) * Block, hi));
  return result;
}

double Interval_Index::Scan_Path(int64_t lo, int64_t hi) const {
  Careful_Sum sum;
  // As the flight's analysis measures each segment, later sample first.
  for (int64_t i = lo; i < hi; ++i)
    sum.Add(Vector_Norm::Difference(x_[i + 1], y_[i + 1], z_[i + 1], x_[i], y_[i], z_[i]));
  return sum.Value();
}

double Interval_Index::Path(int64_t lo, int64_t hi) const {
  // Segment i runs from sample i to i + 1; block j holds those starting in it.
  int64_t jb = (lo - first_ + Block - 1) / Block;
  int64_t je = (hi - first_) / Block;
  if (jb >= je) return Scan_Path(lo, hi);
  Careful_Sum sum;
  sum.Add(Scan_Path(lo, first_ + jb * Block));
  // Kept before the loop changes je. The order in which nodes are added doesn't matter here, as
  // lengths have no ties to settle.
  const int64_t tail = first_ + je * Block;
  for (jb += leaves_, je += leaves_; jb < je; jb >>= 1, je >>= 1) {
    if (jb & 1) sum.Add(path_tree_[size_t(jb++)]);
    if (je & 1) sum.Add(path_tree_[size_t(--je)]);
  }
  sum.Add(Scan_Path(tail, hi));
  return sum.Value();
}

Interval_Figures Interval_Index::Figures(int64_t a, int64_t b) const {
  Interval_Figures f;
  if (a > b) std::swap(a, b);
  a = std::max(a, first_);
  b = std::min(b, last_);
  if (a > b) return f;
  f.A = a;
  f.B = b;
  // Without recorded times the step is multiplied once, which avoids subtracting two rounded
  // times.
  const double duration = times_ ? Time_Of(b) - Time_Of(a) : double(b - a) * step_;
  f.Duration = Finite(duration);
  f.Delta_X = Finite(x_[b] - x_[a]);
  f.Delta_Y = Finite(y_[b] - y_[a]);
  f.Delta_Z = Finite(z_[b] - z_[a]);
  f.Straight_Distance = Finite(Vector_Norm::Difference(x_[b], y_[b], z_[b], x_[a], y_[a], z_[a]));
  const double path = Path(a, b);
  f.Path_Length = Finite(path);
  // A single sample has duration 0, and so no mean speed.
  if (duration > 0 && std::isfinite(duration) && std::isfinite(path))
    f.Mean_Speed = Finite(path / duration);

  const auto extreme = [&](double value, int64_t sample) {
    Figure_Value v;
    v.Value = Finite(value);
    if (!v.Value) return v;
    v.Sample = sample;
    v.Time = Finite(Time_Of(sample));
    return v;
  };
  for (int q = 0; q < Interval_Quantity_Count; ++q) {
    const Stats s = Query(columns_[q], a, b + 1);
    Quantity_Figures& out = f.Quantities[size_t(q)];
    out.Count = s.count;
    // One missing value withholds the quantity's figures for the whole stretch, but Count still
    // tells how many samples had it.
    if (s.count == 0 || s.absent) continue;
    out.Min = extreme(s.low, s.low_at);
    out.Max = extreme(s.high, s.high_at);
    const double variance = s.m2 / double(s.count), mean = s.anchor + s.mean;
    out.Mean = Finite(std::ldexp(mean, s.exponent));
    out.Standard_Deviation = Finite(std::ldexp(std::sqrt(variance), s.exponent));
    // The squares are formed in scaled units and brought back last, so large values don't overflow
    // on the way. A mean of 3 and a deviation of 4 give 5.
    out.RMS = Finite(std::ldexp(std::sqrt(mean * mean + variance), s.exponent));
  }
  return f;
}

double Interval_Index::Time_Of(int64_t sample) const {
  return times_ ? times_[sample - first_] : double(sample) * step_;
}

std::optional<std::pair<int64_t, int64_t>> Interval_Index::Samples_Within(double from_s,
                                                                          double to_s) const {
  if (!times_) return Samples_Between(from_s, to_s, step_, first_, last_);
  if (last_ < first_ || std::isnan(from_s) || std::isnan(to_s)) return {};
  if (from_s > to_s) std::swap(from_s, to_s);
  const std::span<const double> times(times_, size_t(last_ - first_ + 1));
  const int64_t lo = Sample_Clock::First_From(times, from_s);
  const int64_t hi = Sample_Clock::Last_Until(times, to_s);
  if (!(lo <= hi)) return {};
  // The positions found count from the first sample taken, so first_ turns them into absolute
  // sample numbers.
  return std::pair{first_ + lo, first_ + hi};
}

std::optional<std::pair<int64_t, int64_t>> Samples_Between(double from_s, double to_s,
                                                           double step_s, int64_t first,
                                                           int64_t last) {
  // Written as a negation so that a NaN step is refused along with a negative one.
  if (last < first || std::isnan(from_s) || std::isnan(to_s) || !(step_s >= 0)) return {};
  if (from_s > to_s) std::swap(from_s, to_s);
  if (step_s == 0 || !std::isfinite(step_s)) {
    if (step_s == 0 && from_s <= 0 && to_s >= 0) return std::pair{first, last};
    return {};
  }
  constexpr double Slack = 1e-6;
  // In binary 0.7 / 0.1 falls just below 7, and the slack lets floor still reach sample 7. The
  // limits are applied as doubles, before the conversion, so a huge quotient can't overflow the
  // integer.
  const double lo = std::max(std::ceil(from_s / step_s - Slack), double(first));
  const double hi = std::min(std::floor(to_s / step_s + Slack), double(last));
  if (!(lo <= hi)) return {};
  return std::pair{static_cast<int64_t>(lo), static_cast<int64_t>(hi)};
}
