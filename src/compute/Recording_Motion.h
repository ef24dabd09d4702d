#pragma once
// Speed and acceleration of a recording whose samples carry their own times: differences over the
// real intervals, never across a gap. With evenly spaced times they are the flight analysis's
// central differences: speed |p(i+1) - p(i-1)| / (t(i+1) - t(i-1)), one-sided at the ends of a
// stretch; acceleration the second derivative of the parabola through three samples,
// 2 |(p(j+1) - p(j)) / h1 - (p(j) - p(j-1)) / h0| / (h0 + h1), the ends of a stretch taking the
// value of its nearest inside sample.
#include <span>
#include <vector>

#include "compute/Recording_Times.h"

struct Timed_Track {
  std::span<const double> T, X, Y, Z;  // of one length; times going forward
};

struct Timed_Motion {
  // One a sample; NaN where there is none: a stretch between gaps of one sample has no speed, one
  // of fewer than three no acceleration.
  std::vector<double> Speed, Acceleration;
};

Timed_Motion Motion_Over_Times(const Timed_Track& track, std::span<const Time_Gap> gaps);

// A track's position at other times: linear between its samples, NaN before its first time, after
// its last and inside its gaps. An exact hit gives the sample itself.
struct Track_At_Times {
  std::vector<double> X, Y, Z;
};
Track_At_Times Track_At(const Timed_Track& track, std::span<const Time_Gap> gaps,
                        std::span<const double> times);
