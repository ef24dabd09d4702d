#pragma once
// The times of a recording: where it has gaps, and whether its times always go forward.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The interval after sample Before is longer than three times the median interval.
struct Time_Gap {
  int64_t Before = 0;  // the last sample before the gap; the next one is Before + 1
  double Start = 0;    // its time, s
  double Length = 0;   // the interval, s
};

// Intervals of more than this many median intervals are gaps.
inline constexpr double Gap_Factor = 3;

// The median of the intervals between successive times (the mean of the two middle ones for an
// even count); 0 for fewer than two times.
double Median_Interval(std::span<const double> times);

// The gaps, in order. Times must go forward (see First_Time_Fault); with fewer than two times, or
// a median interval of 0, there are none.
std::vector<Time_Gap> Find_Gaps(std::span<const double> times);

// The first sample whose time is not after the one before it.
struct Time_Fault {
  int64_t Sample = 0;     // its index; the sample before it is Sample - 1
  bool Repeated = false;  // the same time again; otherwise earlier
};
std::optional<Time_Fault> First_Time_Fault(std::span<const double> times);

// Whether the interval after sample i (to i + 1) is a gap, for a sorted list of gaps.
bool Is_Gap_After(std::span<const Time_Gap> gaps, int64_t i);
