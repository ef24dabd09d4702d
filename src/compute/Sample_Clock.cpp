/*
 * Converts between times and sample positions by binary search, which needs the times in
 * increasing order. The searches for a range's first and last sample widen t by a small slack; the
 * others compare exactly. Position and time conversions undo each other inside the recording, up
 * to rounding, and clamp outside it.
 */
#include "compute/Sample_Clock.h"

#include <algorithm>
#include <cmath>

namespace Sample_Clock {

namespace {
double Slack(double t) { return 1e-9 * std::max(1.0, std::fabs(t)); }
}  // namespace

int64_t Nearest(std::span<const double> times, double t) {
  if (times.empty() || std::isnan(t)) return -1;
  const auto after = std::lower_bound(times.begin(), times.end(), t);
  if (after == times.begin()) return 0;
  if (after == times.end()) return int64_t(times.size()) - 1;
  const auto before = after - 1;
  return (t - *before <= *after - t ? before : after) - times.begin();
}

int64_t First_From(std::span<const double> times, double t) {
  // A NaN compares false with every time, so lower_bound would otherwise answer sample 0.
  if (std::isnan(t)) return int64_t(times.size());
  return std::lower_bound(times.begin(), times.end(), t - Slack(t)) - times.begin();
}

int64_t Last_Until(std::span<const double> times, double t) {
  if (std::isnan(t)) return -1;
  return (std::upper_bound(times.begin(), times.end(), t + Slack(t)) - times.begin()) - 1;
}

double Position_At(std::span<const double> times, double t) {
  if (times.empty()) return 0;
  const int64_t last = int64_t(times.size()) - 1;
  // Negated so that NaN gives 0 too; past both checks t lies strictly inside, so it has a sample
  // on either side.
  if (!(t > times.front())) return 0;
  if (!(t < times.back())) return double(last);
  // With times 0, 2, 6 and t = 3, after is 2 and the position 1 + 1/4 = 1.25.
  const int64_t after = std::upper_bound(times.begin(), times.end(), t) - times.begin();
  const double t0 = times[size_t(after - 1)], t1 = times[size_t(after)];
  return double(after - 1) + (t - t0) / (t1 - t0);
}

double Time_At(std::span<const double> times, double position) {
  if (times.empty()) return 0;
  const int64_t last = int64_t(times.size()) - 1;
  if (!(position > 0)) return times.front();
  if (!(position < double(last))) return times.back();
  const double below = std::floor(position);
  const size_t i = size_t(below);
  const double w = position - below;
  // Exactly the sample's own time on a whole position.
  return w == 0 ? times[i] : times[i] + w * (times[i + 1] - times[i]);
}

}  // namespace Sample_Clock
