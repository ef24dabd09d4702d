/*
 * Rounds first and checks the range afterwards, so the limits apply to the rounded value.
 */
#include "platform/Whole_Numbers.h"

#include <cmath>

#include "platform/Run_Error.h"

namespace {
// The default rounding mode rounds halves to the even neighbour.
double Round_Half_Even(double value) { return std::nearbyint(value); }

template <typename T>
T Convert(double value, double low, double high, std::source_location where) {
  // NaN compares false with both limits and would otherwise reach the cast, which is undefined for
  // it.
  if (!std::isfinite(value)) Raise(Error_Number::Overflow, where);
  const double r = Round_Half_Even(value);
  // For int16_t, 32767.4 rounds to 32767 and fits, while 32767.5 rounds to 32768 and overflows.
  if (r < low || r > high) Raise(Error_Number::Overflow, where);
  return static_cast<T>(r);
}
}  // namespace

int16_t To_Int16(double value, std::source_location where) {
  return Convert<int16_t>(value, -32768.0, 32767.0, where);
}

int32_t To_Int32(double value, std::source_location where) {
  return Convert<int32_t>(value, -2147483648.0, 2147483647.0, where);
}
