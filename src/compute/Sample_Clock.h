#pragma once
// Where a moment falls among the samples of a recording with a time column: its times in seconds,
// one a sample, strictly increasing (the load refuses a time that goes back or repeats). Positions
// are sample indexes, 0-based; a fractional one lies between two samples, in proportion to time.
#include <cstdint>
#include <span>

namespace Sample_Clock {

// The sample whose time is nearest to t (the earlier on a tie); -1 without samples or for a t
// that is not a number.
int64_t Nearest(std::span<const double> times, double t);
// The first sample at or after t, to a billionth of its time's size (a time typed in decimal
// reads as the file's own); times.size() when none is.
int64_t First_From(std::span<const double> times, double t);
// The last sample at or before t, to the same slack; -1 when none is.
int64_t Last_Until(std::span<const double> times, double t);
// The position at time t, linear between the samples around it and held within the samples.
double Position_At(std::span<const double> times, double t);
// The time at a position, linear between the samples around it and held within them.
double Time_At(std::span<const double> times, double position);

}  // namespace Sample_Clock
