#pragma once
// How far a flight lies from a reference at each whole lag, both on one grid of samples: at lag L
// the flight's sample i meets the reference's sample i - L, over the samples both have. For each
// lag the mean squared distance as it is (Absolute) and with the mean difference taken out
// (Centred: what is left once the best constant displacement is allowed).
#include <cstdint>
#include <vector>

#include "compute/Flight_Analysis.h"

struct Lag_Costs {
  int64_t First_Lag = 0;  // element k is lag First_Lag + k
  std::vector<double> Absolute, Centred;
  std::vector<int64_t> Overlap;  // samples paired at that lag
};

// The samples paired at a lag: i in [max(0, L), min(flight, reference + L)).
int64_t Lag_Overlap(int64_t flight_size, int64_t reference_size, int64_t lag);

// Every lag of [first_lag, last_lag] by fast Fourier transforms of the two (O(n log n) in all):
// the sums of squares and of coordinates come from running sums, the cross terms from one
// correlation. Coordinates are taken relative to the reference's mean, so that the differences
// that matter are not lost beside large coordinates. A lag without overlap costs NaN.
Lag_Costs Lag_Costs_By_Transform(const Flight_Track& flight, const Flight_Track& reference,
                                 int64_t first_lag, int64_t last_lag, int threads);
// The same, each lag summed directly over its samples (O(n) per lag): for a few lags, and as the
// yardstick of the transform.
Lag_Costs Lag_Costs_Direct(const Flight_Track& flight, const Flight_Track& reference,
                           int64_t first_lag, int64_t last_lag, int threads);
