#pragma once
// The analysis of a recorded flight: speed, acceleration and the deviations from a reference, per
// sample and as figures over the samples taken. Pure: plain series in, values out, the work shared
// out over `Threads` threads; the figures are bit-identical for every thread count.
//
// Sample i is at t_i = i * D with D = Period_Ms / 1000 s. The samples taken run from First (the
// time shift, Deviation_Points) to the trajectory's last index L.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "compute/Flight_Figures.h"
#include "compute/Recording_Times.h"
#include "compute/Sample_Array.h"
#include "compute/Time_Pairing.h"

// Three coordinate series of equal length, in metres.
struct Flight_Track {
  std::span<const double> X, Y, Z;
};

struct Flight_Input {
  Flight_Track Trajectory;
  std::optional<Flight_Track> Reference;  // none loaded; an empty one counts as none
  int64_t First = 0;
  double Period_Ms = 0;  // 0 is allowed: every time is then 0 and there is no speed
  // Which reference sample each sample meets for d: by default the one of the same index. A
  // sample whose time lies outside the reference's has no d; e is the same whatever the pairing.
  Time_Pairing Pairing;
  // The reference's first drawn sample, where its path starts for e: by default First, as when
  // the main fields' shift applies to both.
  std::optional<int64_t> Reference_First;
  int Threads = 1;
  // Off: only the figures, for a table that needs no plot.
  bool Keep_Samples = true;
  // Off: no e. Its index and queries cost several times the rest together.
  bool Path_Deviation = true;
  // Set: the analysis stops soon after it turns true, and the result says it was cancelled. A
  // window's long analysis is waited for with "Отмена".
  const std::atomic<bool>* Cancel = nullptr;
  // Set: called with the fraction done (0 to 1) from whichever thread finished a block; it must
  // not throw.
  std::function<void(double)> Progress;
  // Set (a recording with a time column): the trajectory's own times, s, one a sample, and its
  // gaps. Speed and acceleration are then taken over the real intervals, never across a gap, and
  // the period is not used. With Reference_Times set too, d meets the reference at the flight's
  // times, taken linearly between its samples and absent outside it and inside its gaps; the
  // pairing is then not used.
  std::span<const double> Times;
  std::span<const Time_Gap> Gaps;
  std::span<const double> Reference_Times;
  std::span<const Time_Gap> Reference_Gaps;
};

// Per sample taken, element k is sample First + k, for the plots over time and the export
// t;X;Y;Z;v;a;d;e. An array is empty when its quantity is undefined for the whole flight (one
// sample: no speed; fewer than three: no acceleration; no reference: no d, no e); an element that
// is NaN is absent at that sample (d outside the reference's time, a value beyond the double
// range).
struct Flight_Samples {
  int64_t First = 0;
  double Step_S = 0;            // D
  Sample_Array Speed;           // v, m/s
  Sample_Array Acceleration;    // a, m/s²
  Sample_Array Deviation;       // d = |p_i - r_i|, m
  Sample_Array Path_Deviation;  // e, the distance to the reference's polyline, m
  // A timed recording: the time of each sample taken, s; empty: t = (First + k) * Step_S.
  Sample_Array Times;

  // t of element k; absent beyond the double range.
  std::optional<double> Time(int64_t k) const;
};

struct Flight_Analysis {
  int64_t First = 0, Last = -1;  // the samples taken; none when Last < First
  Flight_Figures Figures;
  Flight_Samples Samples;
  // Stopped by Flight_Input::Cancel: every figure is absent and the arrays are not to be read.
  bool Cancelled = false;

  int64_t Count() const { return Last >= First ? Last - First + 1 : 0; }
};

// Bad input is raised through the error convention: series of one track of unequal lengths or a
// negative First (9), a coordinate that is not a finite number (6), a negative or non-finite
// period (5). A First beyond the trajectory's end takes no samples: every figure is absent.
Flight_Analysis Analyse_Flight(const Flight_Input& input);
// The same, writing the per-sample arrays into the memory of an earlier analysis's (pass
// std::move(earlier.Samples)) where it is large enough: a window that analyses again after each
// change of the time shift saves the kernel's clearing of fresh pages.
Flight_Analysis Analyse_Flight(const Flight_Input& input, Flight_Samples&& recycled);
