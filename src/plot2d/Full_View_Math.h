#pragma once
// The arithmetic of the full-screen view on plain values: scroll ranges, pan offsets, drags,
// fitting, the origin's place and the numbers along the axes. Conversions round halves to even
// and raise an overflow where the result does not fit.
#include <cstdint>

#include "compute/Limits_Record.h"

namespace Full_View {

// The full-screen canvas's origin at the same relative place as on an overview canvas.
int32_t Scaled_Origin(int32_t full_size, int32_t overview_origin, int32_t overview_size);

// The full-screen list starts one step finer than the overview's, except at the two finest steps.
int Finer_Position(int overview_position);

// Ranges kept for fitting plot k: horizontal max and min, vertical max and min.
struct Fitting_Limits {
  double max_1, max_2, min_1, min_2;
};
Fitting_Limits Limits_For_Plot(int k, const Limits_Record& limits, double time_max);

// Divisions from the origin to the farther end of [low, high] at units per division.
int32_t Step_Count(double low, double high, double units);
// Divisions a trajectory of time_max sample steps at period_ms lasts at seconds per division.
int32_t Time_Step_Count(double time_max, double period_ms, double seconds);

// A bar's value kept at the same relative place when its maximum changes.
int16_t Kept_Value(int value, int old_maximum, int new_maximum);

// The pan of a bar's value: whole divisions from the middle, in pixels.
int32_t Offset_For_Value(int value, int maximum, int division_pixels);

// The bar's value that shows an offset, in whole divisions, held within 0 .. maximum.
int Value_For_Offset(int32_t offset, int maximum, int division_pixels);

// Whole divisions of a drag from down to up (pixels), halves to even.
int16_t Drag_Divisions(double up, int16_t down, int division_pixels);

// A bar's value moved by a drag, held within the bar's range.
int Dragged_Value(int value, int16_t divisions, int minimum, int maximum);

// The fitting: the view point (b, a) in units, held within the fitting limits, and the offsets
// that put it at the origin's place.
struct View_Point {
  int32_t b, a;
};
View_Point Current_View_Point(int32_t offset_x, int32_t offset_y, double scale_1, double scale_2);
View_Point Sample_View_Point(double h, double v);
View_Point Clamped(View_Point point, const Fitting_Limits& limits);
struct Offsets {
  int32_t x, y;
};
Offsets Offsets_For(View_Point point, double scale_1, double scale_2);

// A real as it reads with at most one decimal (halves of the last shown digit away from zero,
// taken on the number's decimal form).
double Tenths(double value);

// The number at c divisions of a coordinate axis of scale pixels per unit: whole units.
int32_t Coordinate_Number(int c, double scale, int division_pixels);
// The number at c divisions of a time axis of scale pixels per sample step: whole seconds plus
// the shift.
int32_t Time_Number(int c, double scale, int division_pixels, double period_ms, int32_t shift);
// The same for a recording with a time column, whose first drawn sample is at origin_s of its
// own clock: that time plus the seconds, to a tenth.
double Own_Time_Number(int c, double scale, int division_pixels, double period_ms, double origin_s);

// Where the numbers go: the horizontal ones 15 pixels above the horizontal axis, held at the
// bottom (PH - 20) or the top edge; the vertical ones 4 pixels right of the vertical axis, held at
// PW - 44 or x = 10.
struct Text_Place {
  int32_t x, y;
};
Text_Place Horizontal_Number_Place(int c, int32_t origin_left, int32_t origin_top, int32_t offset_x,
                                   int32_t offset_y, int32_t picture_height, int division_pixels);
Text_Place Vertical_Number_Place(int c, int32_t origin_left, int32_t origin_top, int32_t offset_x,
                                 int32_t offset_y, int32_t picture_width, int32_t picture_height,
                                 int division_pixels);

}  // namespace Full_View
