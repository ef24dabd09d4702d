// Boxes of blocks of samples, and the nearest sample found through them; no box is ever nearer
// than a sample inside it (rounding is monotone), so the blocks passed by hold no better sample.
#include "plot2d/Pointer_Boxes.h"

#include <algorithm>
#include <limits>

#include "platform/Parallel.h"

Pointer_Boxes::Samples Pointer_Boxes::Clamped(Samples s) {
  const size_t shortest =
      std::min(s.v->size(), s.h ? s.h->size() : std::numeric_limits<size_t>::max());
  s.last = std::min<int64_t>(s.last, static_cast<int64_t>(shortest) - 1);
  return s;
}

std::vector<Pointer_Boxes::Box> Pointer_Boxes::Of(const Plot_Pixel_Map& map, Samples samples) {
  const Samples s = Clamped(samples);
  if (s.first < 0 || s.first > s.last) return {};
  constexpr double inf = std::numeric_limits<double>::infinity();
  std::vector<Box> boxes(static_cast<size_t>((s.last - s.first) / Block + 1));
  // Each box on its own, so the processors share them in pieces of a quarter million samples.
  constexpr size_t Piece = 2048;
  const int pieces = static_cast<int>((boxes.size() + Piece - 1) / Piece);
  Run_Tasks(pieces, Usable_Processors(), [&](int piece) {
    const size_t end_box = std::min(boxes.size(), (size_t(piece) + 1) * Piece);
    for (size_t b = size_t(piece) * Piece; b < end_box; ++b) {
      // A sample off the map (not a number) never is the nearest: it widens no box.
      Box box{inf, -inf, inf, -inf};
      const int64_t start = s.first + static_cast<int64_t>(b) * Block;
      const int64_t end = std::min(s.last, start + Block - 1);
      for (int64_t j = start; j <= end; ++j) {
        const Pick_Point p = s.At(map, j);
        if (p.x < box.Left) box.Left = p.x;
        if (p.x > box.Right) box.Right = p.x;
        if (p.y < box.Top) box.Top = p.y;
        if (p.y > box.Bottom) box.Bottom = p.y;
      }
      boxes[b] = box;
    }
  });
  return boxes;
}

namespace {
// Samples from to to (both in) looked at in order, as the scan does.
std::optional<int64_t> Scan(const Plot_Pixel_Map& map, const Pointer_Boxes::Samples& s,
                            int64_t from, int64_t to, double x, double y, double& nearest) {
  std::optional<int64_t> best;
  for (int64_t j = from; j <= to; ++j) {
    const Pick_Point p = s.At(map, j);
    const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
    if (!(d < nearest)) continue;
    nearest = d;
    best = j;
  }
  return best;
}
}  // namespace

std::optional<int64_t> Pointer_Boxes::Nearest(const Plot_Pixel_Map& map, Samples samples,
                                              const std::vector<Box>& boxes, double x, double y,
                                              double& nearest) {
  const Samples s = Clamped(samples);
  std::optional<int64_t> best;
  for (size_t b = 0; b < boxes.size(); ++b) {
    const Box& box = boxes[b];
    const double dx = std::max({box.Left - x, 0.0, x - box.Right});
    const double dy = std::max({box.Top - y, 0.0, y - box.Bottom});
    if (!(dx * dx + dy * dy < nearest)) continue;
    const int64_t start = s.first + static_cast<int64_t>(b) * Block;
    if (const std::optional<int64_t> j =
            Scan(map, s, start, std::min(s.last, start + Block - 1), x, y, nearest))
      best = j;
  }
  return best;
}

std::optional<int64_t> Pointer_Boxes::Nearest_By_Scan(const Plot_Pixel_Map& map, Samples samples,
                                                      double x, double y, double& nearest) {
  const Samples s = Clamped(samples);
  return Scan(map, s, s.first, s.last, x, y, nearest);
}
