#pragma once
// Playback of the cursor as plain values: where it stands (in samples, with the part of a sample
// time has run past it), which way it goes and how fast as a factor of real time. The window's
// timer hands it the time that passed; it never reads a clock, so a test steps it exactly.
#include <cstdint>
#include <span>

struct Cursor_Playback {
  static constexpr double Slowest = 0.1, Fastest = 100;

  bool Playing = false;
  bool Backwards = false;
  double Speed = 1;  // Slowest .. Fastest; 1 is real time

  // Starts (or stops) playing from sample; a start at the end it runs towards begins at the other
  // end, so "play" after playback ran out plays again.
  void Play(bool on, int64_t sample, int64_t first, int64_t last);
  // The sample the cursor reaches after elapsed_ms of playback with samples period_ms apart,
  // kept within first .. last; playing stops at whichever end it reaches.
  int64_t Advance(double elapsed_ms, double period_ms, int64_t first, int64_t last);
  // The same for samples at the given times (s, sample i at times[i - 1]): elapsed_ms of playback
  // is as much of the file's time, so a gap is waited through as it was recorded.
  int64_t Advance_Timed(double elapsed_ms, std::span<const double> times, int64_t first,
                        int64_t last);
  // The speed kept within Slowest .. Fastest (not a number: real time).
  void Set_Speed(double factor);
  // Where the cursor stands now (a move by hand or a pick puts it there).
  void Stand_At(double sample) { position_ = sample; }
  double Position() const { return position_; }

private:
  double position_ = 0;
};
