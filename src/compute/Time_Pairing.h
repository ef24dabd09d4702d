#pragma once
// Samples of two recordings paired by time: where a flight's sample falls among a reference's,
// the reference taken linearly between its two samples around that time. With equal periods and
// equal shifts a flight's sample i meets the reference's sample i itself, exactly as the pairing
// by index did before recordings had clocks of their own.
#include <cstdint>
#include <optional>
#include <utility>

// A recording's time: sample i is at i * Period_Ms / 1000 - Shift_S seconds.
struct Flight_Clock {
  double Period_Ms = 0;
  double Shift_S = 0;
};

struct Time_Pairing {
  // The flight's sample i lies at the reference's (fractional) index Offset + Ratio * i.
  double Offset = 0, Ratio = 1;
  // False when no sample of the flight shares a time with the reference (a reference whose
  // samples are all at one time that the flight's are not at).
  bool Defined = true;

  // Raises 5 for a negative or non-finite period or a non-finite shift.
  static Time_Pairing Between(const Flight_Clock& flight, const Flight_Clock& reference);

  // Set when every sample meets a sample of the reference itself: sample i meets i + offset.
  std::optional<int64_t> Whole_Offset() const;
  double Index_At(int64_t sample) const { return Offset + Ratio * double(sample); }
  // The flight's samples [first, end) of [first, size) whose time lies within the reference's
  // reference_size samples; first == end when none does.
  std::pair<int64_t, int64_t> Span(int64_t first, int64_t size, int64_t reference_size) const;
};
