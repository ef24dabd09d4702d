/*
 * Turns a quantity's values into places on the colour map in two passes over the same samples: the
 * first finds the finite range, the second, in the constructor, converts each value against it.
 * Both passes cut the samples into contiguous parts, and a task writes only to its own part's
 * elements, so no lock is needed. A recording that grows has its tail converted again by
 * Place_From, against the range fixed at construction.
 */
#include "plot2d/Segment_Colouring.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Parallel.h"

Segment_Colouring::Segment_Colouring(Colour_Quantity quantity, int64_t first, const double* values,
                                     int64_t count, double low, double high, int threads)
    : Quantity(quantity), First(first), Low(low), High(high) {
  places_.resize(static_cast<size_t>(std::max<int64_t>(0, count)));
  threads = std::max(1, threads);
  const int parts = count < 65536 ? 1 : threads;
  Run_Tasks(parts, threads, [&](int part) {
    // Neighbouring parts share a bound, so no sample is missed or done twice: 100000 samples in 3
    // parts split at 33333 and 66666.
    const int64_t from = count * part / parts, to = count * (part + 1) / parts;
    for (int64_t k = from; k < to; ++k) places_[static_cast<size_t>(k)] = Place_For(values[k]);
  });
}

// With First = 100 and 50 places, from = 120 keeps places 0 to 19, and 10 values leave 30 places
// in all. Low and High stay as they are, so a value beyond them takes the place of the nearer end.
void Segment_Colouring::Place_From(int64_t from, const double* values, int64_t count) {
  const auto at =
      static_cast<size_t>(std::clamp<int64_t>(from - First, 0, int64_t(places_.size())));
  places_.resize(at + static_cast<size_t>(std::max<int64_t>(0, count)));
  for (size_t k = at; k < places_.size(); ++k) places_[k] = Place_For(values[k - at]);
}

std::optional<Segment_Colouring> Colouring_For(const Flight_Samples& samples,
                                               Colour_Quantity quantity, int threads) {
  return Colouring_Of_Values(quantity, samples.First, Quantity_Values(samples, quantity), threads);
}

std::optional<Segment_Colouring> Colouring_Of_Values(Colour_Quantity quantity, int64_t first,
                                                     std::span<const double> values, int threads) {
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
      // One infinity would stretch the range without limit and leave the map useless for the other
      // values.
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
  // Without a finite value low is still +infinity and high -infinity, so the test fails; a single
  // value passes, with low equal to high.
  if (!(all.low <= all.high)) return std::nullopt;
  return Segment_Colouring(quantity, first, values.data(), count, all.low, all.high, threads);
}
