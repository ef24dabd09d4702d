/*
 * Moves a fractional sample position by the time that passed, then holds it within the two ends
 * and rounds it to a whole sample. Both ways of advancing share that last step, and the fraction
 * stays in the position, so short ticks add up instead of being lost.
 */
#include "session/Cursor_Playback.h"

#include <algorithm>
#include <cmath>

#include "compute/Sample_Clock.h"

void Cursor_Playback::Play(bool on, int64_t sample, int64_t first, int64_t last) {
  Playing = on && first <= last;
  if (!Playing) return;
  if (!Backwards && sample >= last) sample = first;
  if (Backwards && sample <= first) sample = last;
  Stand_At(sample);
}

int64_t Cursor_Playback::Advance(double elapsed_ms, double period_ms, int64_t first, int64_t last) {
  const double low = static_cast<double>(first), high = static_cast<double>(last);
  if (Playing && elapsed_ms > 0 && period_ms > 0) {
    // At speed 2 with samples 10 ms apart, 40 ms of playback is 40 * 2 / 10 = 8 samples.
    const double samples = elapsed_ms * Speed / period_ms;
    position_ += Backwards ? -samples : samples;
  }
  // Written as a negated comparison so that a position that is not a number also lands on the
  // first sample. Only the end being run towards stops playback.
  if (!(position_ > low)) {
    position_ = low;
    if (Backwards) Playing = false;
  }
  if (!(position_ < high)) {
    position_ = high;
    if (!Backwards) Playing = false;
  }
  // The sample reached: the one time has arrived at, not the next.
  return static_cast<int64_t>(Backwards ? std::ceil(position_) : std::floor(position_));
}

int64_t Cursor_Playback::Advance_Timed(double elapsed_ms, std::span<const double> times,
                                       int64_t first, int64_t last) {
  if (Playing && elapsed_ms > 0 && !times.empty()) {
    const double seconds = elapsed_ms * Speed / 1000.0;
    // Positions count samples from 1 and times from 0, hence the 1 taken off here and added back
    // below.
    const double now = Sample_Clock::Time_At(times, position_ - 1);
    position_ = Sample_Clock::Position_At(times, Backwards ? now - seconds : now + seconds) + 1;
  }
  // Held at the ends and stopped there as the even playback is.
  return Advance(0, 0, first, last);
}

void Cursor_Playback::Set_Speed(double factor) {
  // std::clamp would hand a NaN straight back, so it is caught first.
  Speed = std::isnan(factor) ? 1 : std::clamp(factor, Slowest, Fastest);
}
