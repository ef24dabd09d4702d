#pragma once
// The colour of each segment of the path from a quantity per sample: the colour map at the mean
// of the quantity at the segment's two end samples, the map spread over the quantity's range.
//
// Each sample's place on the map is worked out once, when the colouring is made, as a whole
// number from 0 (the range's low end) to Top (its high end): a redraw then reads two bytes a sample
// where the values would cost eight, and no division. The mean of two places differs from the
// place of the mean by at most half a step in 65 534, far below one entry of the map.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "compute/Colour_Quantity.h"
#include "plot2d/Colour_Map.h"

class Segment_Colouring {
public:
  static constexpr uint16_t Top = 65534;
  static constexpr uint16_t Absent = 65535;  // no value at the sample

  Colour_Quantity Quantity = Colour_Quantity::None;
  int64_t First = 0;         // place k is that of sample First + k
  double Low = 0, High = 0;  // the range of the finite values: the ends of the map
  // A segment without a value at either end (beyond the reference, say).
  int32_t Absent_Colour = 0x808080;

  // The places of the samples, from their values; infinite and NaN values have none.
  Segment_Colouring(Colour_Quantity quantity, int64_t first, const double* values, int64_t count,
                    double low, double high, int threads);

  // Where a value lies on the map, 0 at Low and 1 at High, held within them; a range of one
  // value sits mid-map.
  double Position(double value) const {
    if (!(High > Low)) return 0.5;
    // Halved first, so that a range wider than the largest double still divides.
    const double t = (value * 0.5 - Low * 0.5) / (High * 0.5 - Low * 0.5);
    return t < 0 ? 0 : t > 1 ? 1 : t;
  }
  // The place of a value: none when it is infinite or NaN.
  uint16_t Place_For(double value) const {
    return std::isfinite(value) ? static_cast<uint16_t>(std::lround(Position(value) * Top))
                                : Absent;
  }
  // The places of the samples from `from` on (at most one past the last placed) from their
  // values, which lie within the range; the places after them go. A recording that grows.
  void Place_From(int64_t from, const double* values, int64_t count);
  uint16_t Place_Of(int64_t sample) const {
    const uint64_t k = static_cast<uint64_t>(sample - First);
    return k < places_.size() ? places_[k] : Absent;
  }
  // The segment from sample a to sample b.
  int32_t Colour_Of(int64_t a, int64_t b) const {
    uint32_t pa = Place_Of(a), pb = Place_Of(b);
    if (pa == Absent) [[unlikely]] {
      if (pb == Absent) return Absent_Colour;
      pa = pb;
    } else if (pb == Absent) [[unlikely]] {
      pb = pa;
    }
    return palette_[Entry_Of_Place((pa + pb + 1) >> 1)];
  }
  // The map's entry for a place: Colour_Map::Entry_For(place / Top), in whole numbers (the only
  // tie, place Top / 2, rounds up in both).
  static uint32_t Entry_Of_Place(uint32_t place) {
    return (place * 2 * (Colour_Map::Size - 1) + Top) / (2u * Top);
  }

private:
  std::vector<uint16_t> places_;
  const int32_t* palette_ = Colour_Map::Colours().data();
};

// Of consecutive segments on the same pixels only the last one's colour is left: a run of them is
// handed on as its last segment alone, and the picture is the one drawing each would give. The
// run's colour is asked for (colour(segment)) only when it is handed on, so a long run costs a
// comparison a segment. It is handed on when a segment on other pixels comes, and at Flush, which
// the caller calls before it draws anything else on the picture and at the end.
template <class Sink, class Colour>
class Segment_Run {
public:
  Segment_Run(Sink& sink, const Colour& colour) : sink_(sink), colour_(colour) {}
  [[gnu::always_inline]] void Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                   int64_t segment) {
    if (open_ && x1 == x1_ && y1 == y1_ && x2 == x2_ && y2 == y2_) {
      segment_ = segment;
      return;
    }
    Flush();
    x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2, segment_ = segment;
    open_ = true;
  }
  void Flush() {
    if (!open_) return;
    open_ = false;
    sink_(x1_, y1_, x2_, y2_, colour_(segment_));
  }

private:
  Sink& sink_;
  const Colour& colour_;
  bool open_ = false;
  int32_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  int64_t segment_ = 0;
};

// The colouring by a quantity of an analysis, its range taken over every finite value (shared out
// over threads); none for None, or when the analysis lacks the quantity or has no finite value of
// it. It keeps nothing of the analysis.
std::optional<Segment_Colouring> Colouring_For(const Flight_Samples& samples,
                                               Colour_Quantity quantity, int threads);
// The same from the quantity's values, element k at sample first + k.
std::optional<Segment_Colouring> Colouring_Of_Values(Colour_Quantity quantity, int64_t first,
                                                     std::span<const double> values, int threads);
