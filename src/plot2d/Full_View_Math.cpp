/*
 * Turns scroll bar values, drags, samples and division counts into pixel offsets, whole units and
 * text positions for the full-screen plots. The functions share no state, so the caller carries
 * results from one to the next. Fitting runs from an offset or a sample to a view point, through
 * the clamp, and back to offsets. Sums and products of pixels are formed in 64 bits or in double
 * and then narrowed, so a result that does not fit raises an error instead of wrapping.
 */
#include "plot2d/Full_View_Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <source_location>

#include "platform/Run_Error.h"
#include "platform/Whole_Numbers.h"

namespace Full_View {

namespace {

// The default argument is evaluated at the call, so the error carries the caller's line, not this
// one.
int32_t Whole(int64_t value, std::source_location where = std::source_location::current()) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    Raise(Error_Number::Overflow, where);
  return static_cast<int32_t>(value);
}

double Divided(double a, double b, std::source_location where = std::source_location::current()) {
  if (b == 0) Raise(Error_Number::Division_By_Zero, where);
  return a / b;
}

}  // namespace

// The product is formed in double because two 32-bit sizes can exceed 32 bits before the division
// brings them down.
int32_t Scaled_Origin(int32_t full_size, int32_t overview_origin, int32_t overview_size) {
  return To_Int32(Divided(static_cast<double>(full_size) * overview_origin, overview_size));
}

int Finer_Position(int overview_position) {
  return overview_position <= 1 ? overview_position : overview_position - 1;
}

Fitting_Limits Limits_For_Plot(int k, const Limits_Record& l, double time_max) {
  switch (k) {
    case 0: return {l.Max_X, l.Max_Y, l.Min_X, l.Min_Y};
    case 1: return {l.Max_X, l.Max_Z, l.Min_X, l.Min_Z};
    case 2: return {l.Max_Y, l.Max_Z, l.Min_Y, l.Min_Z};
    case 3: return {time_max, l.Max_X, 0, l.Min_X};
    case 4: return {time_max, l.Max_Y, 0, l.Min_Y};
    case 5: return {time_max, l.Max_Z, 0, l.Min_Z};
    default: Raise(Error_Number::Subscript_Out_Of_Range);
  }
}

int32_t Step_Count(double low, double high, double units) {
  return To_Int32(Divided(std::max(std::fabs(high), std::fabs(low)), units));
}

int32_t Time_Step_Count(double time_max, double period_ms, double seconds) {
  return To_Int32(Divided(time_max * period_ms / 1000.0, seconds));
}

int16_t Kept_Value(int value, int old_maximum, int new_maximum) {
  // With no old range there is no relative place to keep, so the bar goes to the middle. Otherwise
  // 15 of 20 becomes 30 of 40.
  const double place = old_maximum == 0 ? 0.5 : static_cast<double>(value) / old_maximum;
  return To_Int16(new_maximum * place);
}

int32_t Offset_For_Value(int value, int maximum, int division_pixels) {
  // With an odd maximum two values share the zero offset: for 5, both 2 and 3 lie half a division
  // from the middle and round to 0.
  const int32_t divisions = To_Int32(value - maximum / 2.0);
  return Whole(static_cast<int64_t>(divisions) * division_pixels);
}

int Value_For_Offset(int32_t offset, int maximum, int division_pixels) {
  const int32_t n = To_Int32(Divided(offset, division_pixels) + maximum / 2.0);
  // The inner max keeps the bounds in order for a negative maximum, since clamp is undefined when
  // low exceeds high.
  return std::clamp(n, 0, std::max(maximum, 0));
}

int16_t Drag_Divisions(double up, int16_t down, int division_pixels) {
  return To_Int16(Divided(up - down, division_pixels));
}

int Dragged_Value(int value, int16_t divisions, int minimum, int maximum) {
  // Subtracting makes a drag towards larger pixel positions lower the value.
  const int64_t moved = static_cast<int64_t>(value) - divisions;
  return static_cast<int>(std::clamp<int64_t>(moved, minimum, maximum));
}

View_Point Current_View_Point(int32_t offset_x, int32_t offset_y, double scale_1, double scale_2) {
  return {To_Int32(Divided(offset_x, scale_1)),
          To_Int32(Divided(-static_cast<double>(offset_y), scale_2))};
}

View_Point Sample_View_Point(double h, double v) { return {To_Int32(h), To_Int32(v)}; }

View_Point Clamped(View_Point point, const Fitting_Limits& limits) {
  // b is held by the first pair of limits and a by the second. A fractional limit is itself
  // rounded, so 2.6 gives 3. The minimum is tested last and wins if the limits cross.
  if (point.b > limits.max_1) point.b = To_Int32(limits.max_1);
  if (point.b < limits.min_1) point.b = To_Int32(limits.min_1);
  if (point.a > limits.max_2) point.a = To_Int32(limits.max_2);
  if (point.a < limits.min_2) point.a = To_Int32(limits.min_2);
  return point;
}

// Reverses Current_View_Point only to whole units: at scale 3, offset 100 gives b = 33 and comes
// back as 99.
Offsets Offsets_For(View_Point point, double scale_1, double scale_2) {
  const int32_t x = To_Int32(std::trunc(point.b * scale_1));
  const int32_t y = To_Int32(std::trunc(point.a * scale_2));
  return {x, Whole(-static_cast<int64_t>(y))};
}

double Tenths(double value) {
  if (!std::isfinite(value)) Raise(Error_Number::Overflow);
  // The number's decimal form to 15 significant digits, then rounded at the first decimal.
  char text[40];
  // Fifteen digits hide the binary error: 0.15 is stored slightly below its decimal value but
  // prints as 1.5e-01, so it rounds up to 0.2.
  std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
  const char* e = std::strchr(text, 'e');
  const int exponent = std::atoi(e + 1);
  int digits[15];
  int count = 0;
  for (const char* p = text; p < e && count < 15; ++p)
    if (*p >= '0' && *p <= '9') digits[count++] = *p - '0';
  // Digits d0 .. d(kept - 1) stand for 10^exponent down to 10^-1.
  const int kept = exponent + 2;
  // From 10^13 upwards the 15 digits end before the hundredths, so there is nothing to round by.
  if (kept >= count) return value;
  int64_t tenths = 0;
  for (int i = 0; i < kept; ++i) tenths = tenths * 10 + digits[i];
  // For 2.25 kept is 2, tenths is 22 and the next digit 5 makes it 23, giving 2.3. Below 0.01 kept
  // is negative, and the test prevents a read before the array.
  if (kept >= 0 && digits[kept] >= 5) ++tenths;
  const double magnitude = static_cast<double>(tenths) / 10.0;
  return value < 0 ? -magnitude : magnitude;
}

int32_t Coordinate_Number(int c, double scale, int division_pixels) {
  // Rounding happens twice, first to a tenth and then to a whole: 3.46 becomes 3.5 and then 4.
  return To_Int32(Tenths(Divided(c, scale) * division_pixels));
}

int32_t Time_Number(int c, double scale, int division_pixels, double period_ms, int32_t shift) {
  const double seconds = period_ms * (Divided(c, scale) * division_pixels) / 1000.0;
  // The shift is added before the last rounding, which matters at halves: 2.5 with shift 1 gives
  // 4, not 3.
  return To_Int32(Tenths(seconds) + shift);
}

double Own_Time_Number(int c, double scale, int division_pixels, double period_ms,
                       double origin_s) {
  return Tenths(origin_s + period_ms * (Divided(c, scale) * division_pixels) / 1000.0);
}

Text_Place Horizontal_Number_Place(int c, int32_t origin_left, int32_t origin_top, int32_t offset_x,
                                   int32_t offset_y, int32_t picture_height, int division_pixels) {
  const int32_t x = Whole(static_cast<int64_t>(origin_left) +
                          Whole(static_cast<int64_t>(division_pixels) * c) - offset_x);
  int32_t y = Whole(static_cast<int64_t>(picture_height) - origin_top - offset_y - 15);
  // Tested before the top edge, so a picture lower than 20 pixels still ends at 0.
  if (y > picture_height) y = Whole(static_cast<int64_t>(picture_height) - 20);
  if (y < 0) y = 0;
  return {x, y};
}

Text_Place Vertical_Number_Place(int c, int32_t origin_left, int32_t origin_top, int32_t offset_x,
                                 int32_t offset_y, int32_t picture_width, int32_t picture_height,
                                 int division_pixels) {
  int32_t x = Whole(static_cast<int64_t>(origin_left) - offset_x + 4);
  const int32_t y = Whole(static_cast<int64_t>(picture_height) - origin_top - offset_y -
                          Whole(static_cast<int64_t>(division_pixels) * c) - 12);
  if (x > picture_width) x = Whole(static_cast<int64_t>(picture_width) - 44);
  if (x < 0) x = 10;
  return {x, y};
}

}  // namespace Full_View
