/*
 * Turns wheel movement and pointer position over the full-screen plot into a scale list entry and
 * a two-line read-out. Values_At inverts the drawing's mapping and picks decimals through
 * Readout_Decimals, and Readout_Text formats that result. The functions keep no state, so the
 * time_axis given to the first must agree with the k given to the second.
 */
#include "fullview/Full_View_Pointer.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace Full_View {

int Wheel_Position(int current, int count, int notches) {
  if (current < 0 || count <= 0) return -1;
  // The check above keeps the upper bound from falling below the lower, as std::clamp requires.
  return std::clamp(current - notches, 0, count - 1);
}

int Readout_Decimals(double units_per_pixel) {
  if (!(units_per_pixel > 0) || !std::isfinite(units_per_pixel)) return 0;
  // At 0.05 units per pixel, -log10 is about 1.3, giving 2 decimals; at 20 it is negative and
  // clamps to 0.
  const double digits = std::ceil(-std::log10(units_per_pixel));
  return static_cast<int>(std::clamp(digits, 0.0, 6.0));
}

Pointer_Values Values_At(double x, double y, const Pointer_Frame& f) {
  Pointer_Values values;
  const auto usable = [](double scale) { return scale != 0 && std::isfinite(scale); };
  if (!usable(f.scale_across) || !usable(f.scale_up)) return values;
  // The drawing puts value h at column h * scale + origin - pan, and value v at row
  // height - v * scale - origin - pan; these run that backwards.
  const double across = (x - f.origin_left + f.offset_x) / f.scale_across;
  const double up = (f.picture_height - f.origin_top - f.offset_y - y) / f.scale_up;
  const double seconds_per_step = f.period_ms / 1000.0;
  // Along a time axis, across counts sample steps: step 40 at 500 ms is 20 s before the shift.
  values.across = f.time_axis ? across * seconds_per_step + f.shift_seconds : across;
  values.up = up;
  const double across_per_pixel =
      std::fabs(1.0 / f.scale_across) * (f.time_axis ? std::fabs(seconds_per_step) : 1.0);
  values.across_decimals = Readout_Decimals(across_per_pixel);
  values.up_decimals = Readout_Decimals(std::fabs(1.0 / f.scale_up));
  // Dividing by a tiny scale can still overflow to infinity.
  values.valid = std::isfinite(values.across) && std::isfinite(values.up);
  return values;
}

QString Readout_Text(int k, const Pointer_Values& values, bool east_north_up) {
  if (!values.valid || k < 0 || k > 5) return QString();
  static const char* const Across_XYZ[6] = {"X", "X", "Y", "T", "T", "T"};
  static const char* const Up_XYZ[6] = {"Y", "Z", "Z", "X", "Y", "Z"};
  static const char* const Across_ENU[6] = {"E", "E", "N", "T", "T", "T"};
  static const char* const Up_ENU[6] = {"N", "U", "U", "E", "N", "U"};
  const char* const* const Across = east_north_up ? Across_ENU : Across_XYZ;
  const char* const* const Up = east_north_up ? Up_ENU : Up_XYZ;
  QLocale format;
  format.setNumberOptions(QLocale::OmitGroupSeparator);
  // With two decimals, -0.004 scales to -0.4 and rounds to zero, so its sign is dropped.
  const auto number = [&](double value, int decimals) {
    // A value that shows as zero reads "0", never "-0".
    const double shown = std::round(value * std::pow(10.0, decimals)) == 0 ? 0.0 : value;
    return format.toString(shown, 'f', decimals);
  };
  const QString metres = QStringLiteral(" м");
  // This k > 2 split must match the T entries in both across tables.
  const QString across_unit = k > 2 ? QStringLiteral(" с") : metres;
  return QString::fromLatin1(Across[k]) + QStringLiteral(": ") +
         number(values.across, values.across_decimals) + across_unit + QLatin1Char('\n') +
         QString::fromLatin1(Up[k]) + QStringLiteral(": ") + number(values.up, values.up_decimals) +
         metres;
}

}  // namespace Full_View
