#include "compute/Growing_Gaps.h"

#include <algorithm>
#include <functional>

namespace {
// Candidates are the intervals over this share of the gap's factor times the median when they
// were collected: the median may fall to that share before they must be collected again.
constexpr double Candidate_Share = 0.5;
}  // namespace

bool Growing_Gaps::Covers(std::span<const double> times) const {
  if (count_ == 0) return times.empty() || lower_size_ + upper_size_ == 0;
  return times.size() >= count_ && times[0] == first_ && times[count_ - 1] == last_;
}

void Growing_Gaps::Reset(std::span<const double> times) {
  *this = Growing_Gaps();
  Append(times);
  Collect_Candidates(times);
}

void Growing_Gaps::Truncate(std::span<const double> times, size_t size) {
  if (size >= count_) return;
  for (size_t i = std::max<size_t>(size, 1); i < count_; ++i) Remove(times[i] - times[i - 1]);
  while (!candidates_.empty() && size_t(candidates_.back()) + 1 >= std::max<size_t>(size, 1))
    candidates_.pop_back();
  count_ = size;
  if (count_ > 0) last_ = times[count_ - 1];
}

void Growing_Gaps::Append(std::span<const double> times) {
  if (times.empty()) return;
  if (count_ == 0) first_ = times[0];
  for (size_t i = std::max<size_t>(count_, 1); i < times.size(); ++i) {
    const double interval = times[i] - times[i - 1];
    Add(interval);
    if (interval > floor_) candidates_.push_back(int64_t(i - 1));
  }
  count_ = times.size();
  last_ = times.back();
}

double Growing_Gaps::Median() const {
  const size_t all = lower_size_ + upper_size_;
  if (all == 0) return 0;
  const double upper = upper_.front();
  if (all % 2 != 0) return upper;
  const double lower = lower_.front();
  return lower + (upper - lower) / 2;
}

std::vector<Time_Gap> Growing_Gaps::Gaps(std::span<const double> times) {
  std::vector<Time_Gap> gaps;
  const double median = Median();
  if (!(median > 0)) return gaps;
  const double longest = Gap_Factor * median;
  // Fallen so far that intervals under the floor could be gaps, or risen so far that most
  // candidates are far from it: collected again (each takes the median's doubling or halving).
  if (longest < floor_ || longest > 4 * floor_) Collect_Candidates(times);
  for (const int64_t before : candidates_) {
    const size_t i = size_t(before) + 1;
    const double interval = times[i] - times[i - 1];
    if (interval > longest) gaps.push_back({before, times[i - 1], interval});
  }
  return gaps;
}

void Growing_Gaps::Collect_Candidates(std::span<const double> times) {
  floor_ = Candidate_Share * Gap_Factor * Median();
  candidates_.clear();
  for (size_t i = 1; i < count_; ++i)
    if (times[i] - times[i - 1] > floor_) candidates_.push_back(int64_t(i - 1));
}

// The heaps hold every interval once: the lower ones in lower_, so that lower_size_ is half the
// count (rounded down) and upper_'s least is the middle one.
void Growing_Gaps::Add(double interval) {
  if (upper_size_ > 0 && interval >= upper_.front()) {
    upper_.push_back(interval);
    std::push_heap(upper_.begin(), upper_.end(), std::greater<>());
    ++upper_size_;
  } else {
    lower_.push_back(interval);
    std::push_heap(lower_.begin(), lower_.end());
    ++lower_size_;
  }
  Balance();
}

void Growing_Gaps::Remove(double interval) {
  if (upper_size_ > 0 && interval >= upper_.front()) {
    ++pending_upper_[interval];
    --upper_size_;
  } else {
    ++pending_lower_[interval];
    --lower_size_;
  }
  Prune();
  Balance();
}

void Growing_Gaps::Prune() {
  const auto prune = [](std::vector<double>& heap, std::unordered_map<double, int64_t>& pending,
                        auto order) {
    while (!heap.empty()) {
      const auto found = pending.find(heap.front());
      if (found == pending.end()) return;
      if (--found->second == 0) pending.erase(found);
      std::pop_heap(heap.begin(), heap.end(), order);
      heap.pop_back();
    }
  };
  prune(lower_, pending_lower_, std::less<>());
  prune(upper_, pending_upper_, std::greater<>());
}

void Growing_Gaps::Balance() {
  const auto move = [this](std::vector<double>& from, auto from_order, std::vector<double>& to,
                           auto to_order) {
    std::pop_heap(from.begin(), from.end(), from_order);
    to.push_back(from.back());
    from.pop_back();
    std::push_heap(to.begin(), to.end(), to_order);
    Prune();
  };
  const size_t all = lower_size_ + upper_size_;
  while (lower_size_ > all / 2) {
    move(lower_, std::less<>(), upper_, std::greater<>());
    --lower_size_, ++upper_size_;
  }
  while (lower_size_ < all / 2) {
    move(upper_, std::greater<>(), lower_, std::less<>());
    ++lower_size_, --upper_size_;
  }
}
