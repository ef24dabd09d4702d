/*
 * Measures each interval between sample times against the median one to list the gaps, and finds
 * the first place where time fails to advance. The gap list comes out ordered by sample index,
 * which the lookup's binary search relies on.
 */
#include "compute/Recording_Times.h"

#include <algorithm>

double Median_Interval(std::span<const double> times) {
  if (times.size() < 2) return 0;
  std::vector<double> intervals(times.size() - 1);
  for (size_t i = 1; i < times.size(); ++i) intervals[i - 1] = times[i] - times[i - 1];
  const size_t middle = intervals.size() / 2;
  std::nth_element(intervals.begin(), intervals.begin() + middle, intervals.end());
  const double upper = intervals[middle];
  if (intervals.size() % 2 != 0) return upper;
  // nth_element left the smaller half before middle, so its largest is the lower middle value:
  // intervals 9, 1, 4, 2 give 2 and 4, hence 3.
  const double lower = *std::max_element(intervals.begin(), intervals.begin() + middle);
  return lower + (upper - lower) / 2;
}

std::vector<Time_Gap> Find_Gaps(std::span<const double> times) {
  std::vector<Time_Gap> gaps;
  const double median = Median_Interval(times);
  if (!(median > 0)) return gaps;
  const double longest = Gap_Factor * median;
  for (size_t i = 1; i < times.size(); ++i) {
    const double interval = times[i] - times[i - 1];
    if (interval > longest) gaps.push_back({static_cast<int64_t>(i - 1), times[i - 1], interval});
  }
  return gaps;
}

std::optional<Time_Fault> First_Time_Fault(std::span<const double> times) {
  // The negated comparison also stops at a NaN time, reported with Repeated false.
  for (size_t i = 1; i < times.size(); ++i)
    if (!(times[i] > times[i - 1]))
      return Time_Fault{static_cast<int64_t>(i), times[i] == times[i - 1]};
  return std::nullopt;
}

bool Is_Gap_After(std::span<const Time_Gap> gaps, int64_t i) {
  const auto at = std::lower_bound(gaps.begin(), gaps.end(), i,
                                   [](const Time_Gap& gap, int64_t k) { return gap.Before < k; });
  return at != gaps.end() && at->Before == i;
}
