#include "compute/Ranges.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/Error_Guard.h"
#include "platform/Parallel.h"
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

// Samples below which one thread scans faster than several start.
constexpr int64_t Parallel_Samples = 1 << 16;

// The widening one sample after another, as it is specified.
void Scan(const double* values, int64_t count, double& low, double& high) {
  for (int64_t i = 0; i < count; ++i) {
    const double v = values[i];
    if (low > v) low = v;
    if (high < v) high = v;
  }
}

// The smallest and the largest value of a stretch (infinity and -infinity when it has none but
// NaN), with several running extremes side by side: a single chain waits on each comparison.
// Which of 0 and -0 they keep is left open; the caller settles it.
struct Extremes {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
};

Extremes Extremes_Of(const double* values, int64_t count) {
  Extremes all;
  int64_t i = 0;
#ifdef __SSE2__
  // _mm_min_pd(v, m) is v < m ? v : m lane by lane: a NaN sample leaves m as it is.
  __m128d low0 = _mm_set1_pd(all.low), low1 = low0, low2 = low0, low3 = low0;
  __m128d high0 = _mm_set1_pd(all.high), high1 = high0, high2 = high0, high3 = high0;
  for (; i + 8 <= count; i += 8) {
    const __m128d v0 = _mm_loadu_pd(values + i), v1 = _mm_loadu_pd(values + i + 2);
    const __m128d v2 = _mm_loadu_pd(values + i + 4), v3 = _mm_loadu_pd(values + i + 6);
    low0 = _mm_min_pd(v0, low0);
    low1 = _mm_min_pd(v1, low1);
    low2 = _mm_min_pd(v2, low2);
    low3 = _mm_min_pd(v3, low3);
    high0 = _mm_max_pd(v0, high0);
    high1 = _mm_max_pd(v1, high1);
    high2 = _mm_max_pd(v2, high2);
    high3 = _mm_max_pd(v3, high3);
  }
  double lanes[16];
  _mm_storeu_pd(lanes, low0);
  _mm_storeu_pd(lanes + 2, low1);
  _mm_storeu_pd(lanes + 4, low2);
  _mm_storeu_pd(lanes + 6, low3);
  _mm_storeu_pd(lanes + 8, high0);
  _mm_storeu_pd(lanes + 10, high1);
  _mm_storeu_pd(lanes + 12, high2);
  _mm_storeu_pd(lanes + 14, high3);
  for (int l = 0; l < 8; ++l) {
    all.low = lanes[l] < all.low ? lanes[l] : all.low;
    all.high = lanes[8 + l] > all.high ? lanes[8 + l] : all.high;
  }
#endif
  for (; i < count; ++i) {
    const double v = values[i];
    all.low = v < all.low ? v : all.low;
    all.high = v > all.high ? v : all.high;
  }
  return all;
}

// The first zero of a stretch that has one: the one the scan keeps, 0 or -0.
double First_Zero(const double* values, int64_t count) {
  for (int64_t i = 0; i < count; ++i)
    if (values[i] == 0) return values[i];
  return 0;
}

// The scan shared out: each stretch's extremes, then the stretches in order as the scan meets
// them. Of equal values the scan keeps the first, so a new extreme comes from the first stretch
// that has it; only a zero has two forms, and then that stretch's first zero is the one kept.
void Scan_In_Stretches(const double* values, int64_t count, int threads, double& low,
                       double& high) {
  const int stretches = count < Parallel_Samples ? 1 : threads;
  std::vector<Extremes> found(static_cast<size_t>(stretches));
  const auto from = [&](int s) { return count * s / stretches; };
  Run_Tasks(stretches, threads, [&](int s) {
    found[static_cast<size_t>(s)] = Extremes_Of(values + from(s), from(s + 1) - from(s));
  });
  int low_from = -1, high_from = -1;
  double new_low = low, new_high = high;
  for (int s = 0; s < stretches; ++s) {
    const Extremes& e = found[static_cast<size_t>(s)];
    if (new_low > e.low) {
      new_low = e.low;
      low_from = s;
    }
    if (new_high < e.high) {
      new_high = e.high;
      high_from = s;
    }
  }
  if (low_from >= 0 && new_low == 0)
    new_low = First_Zero(values + from(low_from), from(low_from + 1) - from(low_from));
  if (high_from >= 0 && new_high == 0)
    new_high = First_Zero(values + from(high_from), from(high_from + 1) - from(high_from));
  low = new_low;
  high = new_high;
}

}  // namespace

double Min_Max(const Series& series, int32_t Deviation_Points, double& low, double& high,
               int threads) {
  double result = 0;
  Guarded(QStringLiteral("Min_Max"), [&] {
    if (low > high) std::swap(low, high);
    const int32_t last = Last_Index_Of(series);
    if (last == 0) {
      result = Span_From_Zero(low, high);
      return;
    }
    if (Deviation_Points < 0) Raise(Error_Number::Subscript_Out_Of_Range);
    if (Deviation_Points > last) return;
    const double* values = series.data() + Deviation_Points;
    const int64_t count = static_cast<int64_t>(last) - Deviation_Points + 1;
    // Where the range is one variable, or lies in the series itself, each step of the scan reads
    // what the last one wrote: only the scan itself gives its result.
    const std::less<const double*> before;
    const auto inside = [&](const double* p) {
      return !before(p, series.data()) && before(p, series.data() + series.size());
    };
    if (&low == &high || inside(&low) || inside(&high)) {
      Scan(values, count, low, high);
      return;
    }
    Scan_In_Stretches(values, count, threads > 0 ? threads : Usable_Processors(), low, high);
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
