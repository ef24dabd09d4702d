#pragma once
// The gaps of a recording that grows at its end (a file still being written), kept up to date
// line by line: the median interval in two heaps, and the intervals long enough to become gaps
// should the median fall, so that a look at the gaps reads those instead of every interval. The
// answer is always that of Find_Gaps over the whole times.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "compute/Recording_Times.h"

class Growing_Gaps {
public:
  // Whether it covers the first Count() of times as they are now (same first and last covered
  // times); otherwise it must be started again.
  bool Covers(std::span<const double> times) const;
  size_t Count() const { return count_; }
  // Starts again on times.
  void Reset(std::span<const double> times);
  // times lost its samples from size on (times is what it is now, at least size long).
  void Truncate(std::span<const double> times, size_t size);
  // times grew beyond Count(); its new intervals are taken in.
  void Append(std::span<const double> times);
  // The median interval, as Median_Interval gives it.
  double Median() const;
  // The gaps of times, as Find_Gaps gives them.
  std::vector<Time_Gap> Gaps(std::span<const double> times);

private:
  void Add(double interval);
  void Remove(double interval);
  void Balance();
  void Prune();
  void Collect_Candidates(std::span<const double> times);

  // The lower half (a max-heap) and the upper half (a min-heap) of the intervals; removed ones
  // stay in the heaps until they come to the top (pending_ counts them).
  std::vector<double> lower_, upper_;
  size_t lower_size_ = 0, upper_size_ = 0;
  std::unordered_map<double, int64_t> pending_lower_, pending_upper_;
  // The intervals (by the sample before them) longer than floor_, in order.
  std::vector<int64_t> candidates_;
  double floor_ = 0;
  size_t count_ = 0;
  double first_ = 0, last_ = 0;
};
