#pragma once
// Where the samples of a recording with a time column lie across a time plot, and where its gaps
// break the line. The time plots count in steps of the period (the time lists' factors turn steps
// into pixels), so a real time becomes (t - Origin) * Steps_Per_Second steps: the same pixel as a
// plain recording's sample at that time.
#include <algorithm>
#include <cstdint>
#include <span>

#include "compute/Recording_Times.h"

struct Sample_Times {
  std::span<const double> T;       // seconds, going forward
  std::span<const Time_Gap> Gaps;  // in order
  double Origin = 0;               // the time drawn at step 0, s
  double Steps_Per_Second = 0;     // 1000 / period (ms); 0 puts every sample at step 0
  double Steps_Beyond = 0;         // the steps of a sample past the last time

  double Steps(int64_t i) const {
    const int64_t n = static_cast<int64_t>(T.size());
    if (n == 0) return static_cast<double>(i) * Steps_Beyond;
    if (i >= 0 && i < n) return (T[static_cast<size_t>(i)] - Origin) * Steps_Per_Second;
    const int64_t end = i < 0 ? 0 : n - 1;
    return (T[static_cast<size_t>(end)] - Origin) * Steps_Per_Second +
           static_cast<double>(i - end) * Steps_Beyond;
  }

  // The first gap that starts at sample i or later.
  const Time_Gap* Gap_From(int64_t i) const {
    return std::partition_point(Gaps.data(), Gaps.data() + Gaps.size(),
                                [i](const Time_Gap& gap) { return gap.Before < i; });
  }
  const Time_Gap* Gaps_End() const { return Gaps.data() + Gaps.size(); }

  // Whether the line from sample a to sample b (a < b) crosses a gap.
  bool Gap_Between(int64_t a, int64_t b) const {
    const Time_Gap* gap = Gap_From(a);
    return gap != Gaps_End() && gap->Before < b;
  }
};

// The gaps met walking forward along a line, for the drawing loops: no search per segment.
class Gap_Walk {
public:
  Gap_Walk() = default;
  Gap_Walk(const Sample_Times& times, int64_t from)
      : at_(times.Gap_From(from)), end_(times.Gaps_End()) {}
  // Whether the segment from sample a to sample b (a < b) crosses a gap; a never goes back.
  bool Crosses(int64_t a, int64_t b) {
    while (at_ != end_ && at_->Before < a) ++at_;
    return at_ != end_ && at_->Before < b;
  }

private:
  const Time_Gap* at_ = nullptr;
  const Time_Gap* end_ = nullptr;
};
