#pragma once
// Lengths of coordinate differences, divided by a time step, that stay right at the edges of the
// double range: the plain sum of squares overflows from 1e154 on and underflows below 1e-154, and
// a difference of two coordinates near 1e308 overflows, long before the result itself does. The
// plain formula is kept where it is exact enough, which is nearly always.
#include <cmath>

namespace Vector_Norm {

// Squares within these bounds neither overflowed nor lost digits to underflow.
constexpr double Safe_Low = 0x1p-900;
constexpr double Safe_High = 0x1p900;

// |(x, y, z)| for finite components, scaled so that no square overflows.
inline double Careful_Length(double x, double y, double z) {
  if (x == 0 && y == 0 && z == 0) return 0;
  return std::hypot(x, y, z);
}

// |p1 - p0| / divisor. A difference that overflows is taken in halves and doubled after the
// division; the result is infinite only when it is itself beyond the range.
inline double Difference(double x1, double y1, double z1, double x0, double y0, double z0,
                         double divisor = 1) {
  const double dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
  const double squares = dx * dx + dy * dy + dz * dz;
  if (squares >= Safe_Low && squares <= Safe_High) [[likely]]
    return std::sqrt(squares) / divisor;
  if (std::isfinite(dx) && std::isfinite(dy) && std::isfinite(dz))
    return Careful_Length(dx, dy, dz) / divisor;
  return Careful_Length(x1 * 0.5 - x0 * 0.5, y1 * 0.5 - y0 * 0.5, z1 * 0.5 - z0 * 0.5) / divisor *
         2;
}

// |p1 - 2 p + p0| / divisor², with quarters where the plain sum overflows.
inline double Second_Difference(double x1, double y1, double z1, double x, double y, double z,
                                double x0, double y0, double z0, double divisor = 1) {
  const double dx = x1 - 2 * x + x0, dy = y1 - 2 * y + y0, dz = z1 - 2 * z + z0;
  const double squares = dx * dx + dy * dy + dz * dz;
  if (squares >= Safe_Low && squares <= Safe_High) [[likely]]
    return std::sqrt(squares) / divisor / divisor;
  if (std::isfinite(dx) && std::isfinite(dy) && std::isfinite(dz))
    return Careful_Length(dx, dy, dz) / divisor / divisor;
  return Careful_Length(x1 * 0.25 - x * 0.5 + x0 * 0.25, y1 * 0.25 - y * 0.5 + y0 * 0.25,
                        z1 * 0.25 - z * 0.5 + z0 * 0.25) /
         divisor / divisor * 4;
}

}  // namespace Vector_Norm
