#pragma once
// A flight's time offset against a reference: the offset at which the flight lies nearest the
// reference at equal time, and whether the data say so clearly.
//
// The mean squared distance at equal time is worked out for every whole lag at once (by fast
// Fourier transforms, on the samples averaged in blocks when the recordings are long; summed
// directly when one record is short), then at every sample near the best lag, and the least
// found between samples by a polynomial of the fourth degree fitted through the costs of 64
// lags either side. The plain distance chooses the lag (it tells one turn of a climbing helix
// from the next); the least between samples is that of the distance with the best constant
// displacement taken out, so that a flight flown beside the reference is not pulled. The
// distance is the quantity the deviation figures show; a recording's speed alone would say
// nothing on a path flown at constant speed and repeat with every turn of a curve.
//
// The answer is trusted only when
// - the records overlap on at least Min_Overlap of the shorter one: a match over a few samples
//   at the ends proves nothing;
// - no other offset comes as near, within what the noise of the costs explains (a circle flown
//   round: every turn fits as well);
// - the motion's shape pins it: with the best constant displacement allowed, the cost still
//   rises clearly on both sides (a straight line at constant speed: any offset is a displacement
//   along the line);
// - the least is known to within a third of a sample (one standard deviation), from the noise
//   left at the least and from one lag's cost to the next.
#include <cstdint>
#include <optional>
#include <span>

#include "compute/Flight_Analysis.h"

enum class Alignment_Verdict : int {
  Found,
  Overlap_Too_Short,  // the records share too few samples, or the best match needs less overlap
  Repeating,          // other offsets fit as well
  Featureless,        // the shape of the motion does not pin the offset
};
// A name for each verdict that never changes, for files and messages.
const char* Alignment_Verdict_Key(Alignment_Verdict verdict);

struct Alignment_Input {
  Flight_Track Flight, Reference;
  double Flight_Period_Ms = 0, Reference_Period_Ms = 0;
  // A recording's own times (s, increasing, one a sample), or empty for one on its period. With
  // either, both are read on one even clock at the flight's median interval from their first
  // times, and the offset counts from those first times.
  std::span<const double> Flight_Times, Reference_Times;
  // The least share of the shorter record, in time, that must be paired at the offset.
  double Min_Overlap = 0.5;
  int Threads = 1;
};

struct Time_Alignment {
  Alignment_Verdict Verdict = Alignment_Verdict::Overlap_Too_Short;
  // Found only: the flight's events come this much later in its recording than in the
  // reference's, so the flight's shift set to the reference's plus this puts them at equal time.
  std::optional<double> Offset_S;
  double Uncertainty_S = 0;  // Found: one standard deviation of the offset, from the fit
  int64_t Overlap = 0;       // Found: the flight samples paired at the offset
};

// Raises 9 for series of unequal lengths, 6 for a coordinate that is not finite, 5 for a period
// that is not a positive finite number or a Min_Overlap outside (0, 1].
Time_Alignment Align_In_Time(const Alignment_Input& input);
