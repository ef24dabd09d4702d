#pragma once
// What the mouse and the wheel do over the full-screen picture, on plain values: the scale list's
// entry after a turn of the wheel, and the values under the pointer in the units of the axes.
#include <QString>
#include <cstdint>

namespace Full_View {

// One notch of an ordinary wheel; finer wheels send fractions of it.
constexpr int Wheel_Notch = 120;

// The entry a scale list moves to when the wheel turns by `notches` (positive away from the user):
// forward gives a finer scale, the entry before, as a closer look. Held within the list; a list
// without a selected entry stays so (-1).
int Wheel_Position(int current, int count, int notches);

// Where the picture stands: the origin's place, the pan, the picture's height and the scales in
// pixels per unit (per sample step along a time axis, whose numbers are seconds plus the shift).
struct Pointer_Frame {
  int32_t origin_left = 0, origin_top = 0, offset_x = 0, offset_y = 0, picture_height = 0;
  double scale_across = 0, scale_up = 0;
  bool time_axis = false;
  double period_ms = 0, shift_seconds = 0;
};

// The values under a canvas pixel, and the decimals that show a change of one pixel. Not valid
// while a scale is not known (zero or not finite).
struct Pointer_Values {
  bool valid = false;
  double across = 0, up = 0;
  int across_decimals = 0, up_decimals = 0;
};
Pointer_Values Values_At(double x, double y, const Pointer_Frame& frame);

// Decimals that show a change of one pixel worth units_per_pixel, 0 to 6.
int Readout_Decimals(double units_per_pixel);

// The read-out of plot k (0 to 5): the horizontal quantity, then the vertical one, each with its
// unit, in the regional number format: "X: 12,5 м" over "Y: -3,25 м", or "T: 40 с" across a time
// plot. Empty when the values are not valid. east_north_up names the axes E, N, U instead.
QString Readout_Text(int k, const Pointer_Values& values, bool east_north_up = false);

}  // namespace Full_View
