#pragma once
// The range of a series and the placement of an axis within a picture's side.
#include <QStringList>
#include <cstdint>

#include "platform/Series.h"

// Widens (low, high) to cover series from Deviation_Points on and returns 0. A series whose
// last index is 0 is not scanned: the result is then the span of the range from zero,
// max(high, 0) - min(low, 0). low and high are exchanged first when low > high. An empty series is
// reported (error 9) and gives 0.
//
// A long series is scanned on up to `threads` threads (0 as many as help, 1 the calling thread
// alone), with the result of the scan one sample after another, to the bit: of equal values (0
// and -0) the first one met is kept, and a NaN, which no comparison takes, changes nothing.
double Min_Max(const Series& series, int32_t Deviation_Points, double& low, double& high,
               int threads = 0);

// The span form of Min_Max, on values: what Min_Max returns for the one-element span array.
double Span(double low, double high);

// Pixels from the low end of a side Value pixels long to the zero of a coordinate ranging over
// [Min, Max], keeping Margin_Percent inside the picture.
double Deviation_Calculation(double Min, double Max, int32_t Value, int16_t Margin_Percent);

// The position of the coarsest listed scale (units per division, in the regional format) at which
// a range needing needed units per division fits: the first entry not below it, or the last entry
// when none is. An empty list gives -1.
int Scale_Index_For(const QStringList& entries, double needed);
