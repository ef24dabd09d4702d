/*
 * Decides how many decimals a figure is shown with and rounds it to them. Carried_Decimals
 * measures a series, Shown_Decimals adjusts that count by unit and sample period, and Shown_Text
 * applies the result.
 */
#include "analysis/Shown_Digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/Regional_Numbers.h"

namespace {

constexpr int Most_Decimals = 15;

// The decimals of the shortest text that reads back as value.
int Decimals_Of(double value) {
  if (!std::isfinite(value) || value == 0) return 0;
  // Fixed notation of a double near 1e-308 takes over 300 characters.
  char buffer[400];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (written.ec != std::errc()) return Most_Decimals;
  const std::string_view text(buffer, size_t(written.ptr - buffer));
  const size_t point = text.find('.');
  return point == std::string_view::npos ? 0 : int(text.size() - point - 1);
}

// The decimals of 10^-power rounded up: 0,1 s gives 1, 0,02 s gives 2, 2 s gives 0.
int Decimals_Of_Step(double step) {
  if (!(step > 0) || !std::isfinite(step)) return 0;
  // The 1e-9 keeps a rounding error in the logarithm from making 0,001 need 4 decimals.
  return std::max(0, int(std::ceil(-std::log10(step) - 1e-9)));
}

}  // namespace

int Carried_Decimals(std::span<const double> values) {
  const size_t n = values.size();
  constexpr size_t Looked_At = 4096;
  // 10000 values give a stride of 2, so 5000 are looked at.
  const size_t stride = std::max<size_t>(1, n / Looked_At);
  int decimals = 0;
  for (size_t i = 0; i < n && decimals < Most_Decimals; i += stride)
    decimals = std::max(decimals, Decimals_Of(values[i]));
  // The stride may step over the last value.
  if (n > 0) decimals = std::max(decimals, Decimals_Of(values[n - 1]));
  return std::min(decimals, Most_Decimals);
}

int Shown_Decimals(const QString& unit, int decimals, double period_s) {
  // With 3 decimals and a period of 0,25 s, times get 2, speeds 3 + 1 = 4 and accelerations 3 + 2
  // = 5.
  int shown = decimals;
  if (unit == QStringLiteral("с"))
    shown = std::max(Decimals_Of(period_s), Decimals_Of_Step(period_s));
  else if (unit == QStringLiteral("м/с"))
    shown = decimals + Decimals_Of_Step(period_s);
  else if (unit == QStringLiteral("м/с²"))
    shown = decimals + Decimals_Of_Step(period_s * period_s);
  return std::clamp(shown, 0, Most_Decimals);
}

QString Shown_Text(double value, int decimals) {
  if (!std::isfinite(value)) return Real_To_Text(value);
  const double scale = std::pow(10.0, decimals);
  // Beyond what a double holds exactly after scaling, the value is shown as it is.
  if (!(std::fabs(value) * scale < 9e15)) return Real_To_Text(value);
  // With 2 decimals 1,237 becomes 124 / 100 = 1,24.
  return Real_To_Text(std::round(value * scale) / scale);
}
