#include "plot2d/Segment_Colouring.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Parallel.h"

std::optional<Segment_Colouring> Colouring_For(const Flight_Samples& samples,
                                               Colour_Quantity quantity, int threads) {
  const std::span<const double> values = Quantity_Values(samples, quantity);
  if (values.empty()) return std::nullopt;
  const int64_t count = static_cast<int64_t>(values.size());
  threads = std::max(1, threads);
  const int parts = count < 65536 ? 1 : threads;
  struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
  };
  std::vector<Range> found(static_cast<size_t>(parts));
  Run_Tasks(parts, threads, [&](int part) {
    Range r;
    const int64_t from = count * part / parts, to = count * (part + 1) / parts;
    for (int64_t k = from; k < to; ++k) {
      const double v = values[static_cast<size_t>(k)];
      if (!std::isfinite(v)) continue;
      r.low = std::min(r.low, v);
      r.high = std::max(r.high, v);
    }
    found[static_cast<size_t>(part)] = r;
  });
  Range all;
  for (const Range& r : found) {
    all.low = std::min(all.low, r.low);
    all.high = std::max(all.high, r.high);
  }
  if (!(all.low <= all.high)) return std::nullopt;
  Segment_Colouring colouring;
  colouring.Quantity = quantity;
  colouring.Values = values.data();
  colouring.First = samples.First;
  colouring.Count = count;
  colouring.Low = all.low;
  colouring.High = all.high;
  return colouring;
}
