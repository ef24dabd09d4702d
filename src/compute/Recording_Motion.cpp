#include "compute/Recording_Motion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "compute/Vector_Norm.h"

namespace {

constexpr double None = std::numeric_limits<double>::quiet_NaN();

double Finite_Or_None(double v) { return std::isfinite(v) ? v : None; }

}  // namespace

Timed_Motion Motion_Over_Times(const Timed_Track& track, std::span<const Time_Gap> gaps) {
  const auto n = static_cast<int64_t>(track.T.size());
  Timed_Motion out;
  out.Speed.assign(static_cast<size_t>(n), None);
  out.Acceleration.assign(static_cast<size_t>(n), None);
  const double *t = track.T.data(), *x = track.X.data(), *y = track.Y.data(), *z = track.Z.data();
  size_t next_gap = 0;
  for (int64_t a = 0; a < n;) {
    // The stretch [a, b] ends at the next gap or at the last sample.
    while (next_gap < gaps.size() && gaps[next_gap].Before < a) ++next_gap;
    const int64_t b = next_gap < gaps.size() ? std::min(gaps[next_gap].Before, n - 1) : n - 1;
    for (int64_t k = a; k <= b && b > a; ++k) {
      const int64_t after = std::min(k + 1, b), before = std::max(k - 1, a);
      out.Speed[k] = Finite_Or_None(Vector_Norm::Difference(
          x[after], y[after], z[after], x[before], y[before], z[before], t[after] - t[before]));
    }
    if (b - a >= 2) {
      for (int64_t k = a; k <= b; ++k) {
        const int64_t j = std::clamp(k, a + 1, b - 1);
        const double h0 = t[j] - t[j - 1], h1 = t[j + 1] - t[j];
        const double span = (h0 + h1) / 2;
        const double ax = ((x[j + 1] - x[j]) / h1 - (x[j] - x[j - 1]) / h0) / span;
        const double ay = ((y[j + 1] - y[j]) / h1 - (y[j] - y[j - 1]) / h0) / span;
        const double az = ((z[j + 1] - z[j]) / h1 - (z[j] - z[j - 1]) / h0) / span;
        out.Acceleration[k] = Finite_Or_None(Vector_Norm::Careful_Length(ax, ay, az));
      }
    }
    a = b + 1;
  }
  return out;
}

Track_At_Times Track_At(const Timed_Track& track, std::span<const Time_Gap> gaps,
                        std::span<const double> times) {
  Track_At_Times out;
  out.X.assign(times.size(), None);
  out.Y.assign(times.size(), None);
  out.Z.assign(times.size(), None);
  const std::span<const double> t = track.T;
  if (t.empty()) return out;
  // Times asked in order (a flight's own) are looked for from the last one found on, a few steps
  // of growing length and then a search among those: far fewer misses of the cache than a search
  // of the whole track each time.
  auto from = t.begin();
  for (size_t k = 0; k < times.size(); ++k) {
    const double at = times[k];
    if (!(at >= t.front() && at <= t.back())) continue;
    if (from != t.begin() && *(from - 1) > at) from = t.begin();
    auto to = from;
    for (ptrdiff_t step = 1; to != t.end() && *to <= at; step *= 2)
      from = to, to = step < t.end() - to ? to + step : t.end();
    // The first sample after `at`; the one before it is at or before.
    const auto upper = std::upper_bound(from, to, at);
    from = upper;
    const size_t i1 = static_cast<size_t>(upper - t.begin());
    const size_t i0 = i1 - 1;
    if (t[i0] == at || i1 == t.size()) {
      out.X[k] = track.X[i0];
      out.Y[k] = track.Y[i0];
      out.Z[k] = track.Z[i0];
      continue;
    }
    if (Is_Gap_After(gaps, static_cast<int64_t>(i0))) continue;
    const double w = (at - t[i0]) / (t[i1] - t[i0]);
    out.X[k] = track.X[i0] + w * (track.X[i1] - track.X[i0]);
    out.Y[k] = track.Y[i0] + w * (track.Y[i1] - track.Y[i0]);
    out.Z[k] = track.Z[i0] + w * (track.Z[i1] - track.Z[i0]);
  }
  return out;
}
