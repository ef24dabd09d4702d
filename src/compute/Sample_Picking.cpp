/*
 * Turns a time into a fractional count of steps, and such a count into a sample index held within
 * a range.
 */
#include "compute/Sample_Picking.h"

#include <algorithm>

double Steps_At_Time(std::span<const double> times, double t) {
  if (times.size() < 2 || !(t > times.front())) return 0;
  if (!(t < times.back())) return double(times.size() - 1);
  const auto after = std::upper_bound(times.begin(), times.end(), t);
  const auto j = static_cast<size_t>(after - times.begin()) - 1;
  // Times 0, 1, 3 and t = 2 give j = 1 and 1.5 steps.
  return double(j) + (t - times[j]) / (times[j + 1] - times[j]);
}

int64_t Pick_By_Time(double steps_from_first, int64_t first, int64_t last) {
  if (first < 0 || first > last) return -1;
  if (std::isnan(steps_from_first) || steps_from_first <= 0) return first;
  // Compared as a double first, so a huge or infinite count never reaches the integer cast.
  if (steps_from_first >= static_cast<double>(last - first)) return last;
  // Round half down: the earlier of two samples equally near.
  const double below = std::floor(steps_from_first);
  const int64_t step = static_cast<int64_t>(below) + (steps_from_first - below > 0.5 ? 1 : 0);
  return first + step;
}
