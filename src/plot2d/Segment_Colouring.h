#pragma once
// The colour of each segment of the path from a quantity per sample: the colour map at the mean
// of the quantity at the segment's two end samples, the map spread over the quantity's range.
#include <cstdint>
#include <limits>
#include <optional>

#include "compute/Colour_Quantity.h"
#include "plot2d/Colour_Map.h"

struct Segment_Colouring {
  Colour_Quantity Quantity = Colour_Quantity::None;
  // Element k is the quantity at sample First + k; the array belongs to the analysis, which must
  // outlive every drawing that is handed this colouring.
  const double* Values = nullptr;
  int64_t First = 0, Count = 0;
  double Low = 0, High = 0;  // the range of its finite values: the ends of the map
  // A segment without a value at either end (beyond the reference, say).
  int32_t Absent_Colour = 0x808080;

  double Value_At(int64_t sample) const {
    const uint64_t k = static_cast<uint64_t>(sample - First);
    return k < static_cast<uint64_t>(Count) ? Values[k] : std::numeric_limits<double>::quiet_NaN();
  }
  // Where a value lies on the map, 0 at Low and 1 at High; a range of one value sits mid-map.
  double Position(double value) const { return High > Low ? (value - Low) / (High - Low) : 0.5; }
  // The segment from sample a to sample b.
  int32_t Colour_Of(int64_t a, int64_t b) const {
    const double va = Value_At(a), vb = Value_At(b);
    const double v = va == va ? (vb == vb ? va * 0.5 + vb * 0.5 : va) : vb;
    if (v != v) return Absent_Colour;
    return palette_[Colour_Map::Entry_For(Position(v))];
  }

  Segment_Colouring() : palette_(Colour_Map::Colours().data()) {}

private:
  const int32_t* palette_;
};

// The colouring by a quantity of an analysis, its range taken over every finite value (shared out
// over threads); none for None, or when the analysis lacks the quantity or has no finite value of
// it.
std::optional<Segment_Colouring> Colouring_For(const Flight_Samples& samples,
                                               Colour_Quantity quantity, int threads);
