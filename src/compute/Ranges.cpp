#include "compute/Ranges.h"

#include <cmath>
#include <limits>

#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"

namespace {

double Span_From_Zero(double low, double high) {
  double result = 0;
  if (low >= 0 && high >= 0) result = high;
  if (low <= 0 && high <= 0) result = std::fabs(low);
  if (low < 0 && high >= 0) result = std::fabs(low) + high;
  return result;
}

// The margin product Margin_Percent x Value is whole-number arithmetic: beyond 32 bits it is an
// overflow, not a wrap.
double Margin_Pixels(int16_t margin_percent, int32_t value) {
  const int64_t product = static_cast<int64_t>(margin_percent) * value;
  if (product < std::numeric_limits<int32_t>::min() ||
      product > std::numeric_limits<int32_t>::max())
    Raise(Error_Number::Overflow);
  return static_cast<double>(product) / 100.0;
}

}  // namespace

double Min_Max(const Series& series, int32_t Deviation_Points, double& low, double& high) {
  double result = 0;
  Guarded(QStringLiteral("Min_Max"), [&] {
    if (low > high) std::swap(low, high);
    const int32_t last = Last_Index_Of(series);
    if (last == 0) {
      result = Span_From_Zero(low, high);
      return;
    }
    if (Deviation_Points < 0) Raise(Error_Number::Subscript_Out_Of_Range);
    for (int64_t i = Deviation_Points; i <= last; ++i) {
      const double v = series[static_cast<size_t>(i)];
      if (low > v) low = v;
      if (high < v) high = v;
    }
  });
  return result;
}

double Span(double low, double high) {
  if (low > high) std::swap(low, high);
  return Span_From_Zero(low, high);
}

double Deviation_Calculation(double Min, double Max, int32_t Value, int16_t Margin_Percent) {
  double r = 0;
  Guarded(QStringLiteral("Deviation_Calculation"), [&] {
    const double m = Margin_Percent;
    const double v = Value;
    if (Min >= 0) r = Margin_Pixels(Margin_Percent, Value);
    if (Max < 0) r = (1.0 - m / 100.0) * v;
    if (Min < 0 && Max >= 0) {
      r = std::fabs(Min) / (std::fabs(Min) + Max);
      r = v * r;
      if (std::nearbyint(r) == v) r = r - Margin_Pixels(Margin_Percent, Value);
    }
  });
  return r;
}

int Scale_Index_For(const QStringList& entries, double needed) {
  const int last = static_cast<int>(entries.size()) - 1;
  int steps = 0;
  // Read one entry at a time: the search stops at the first that fits.
  while (steps < last && Text_To_Real(entries[steps]) < needed) ++steps;
  return last < 0 ? -1 : steps;
}
