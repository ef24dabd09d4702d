#pragma once
// The figures of a stretch of a flight between two samples A and B (both taken): its duration,
// the coordinates' changes, the straight and the travelled distance, the mean speed, and for each
// per-sample quantity its least and largest value (with the sample and time reaching it), mean,
// root mean square and standard deviation. The definitions are the flight's analysis's, so the
// stretch from the first sample taken to the last gives the flight's own figures.
#include <array>
#include <cstdint>
#include <optional>

#include "compute/Flight_Figures.h"

// The quantities known at each sample, in the order of the per-sample file.
enum class Interval_Quantity : int {
  X,
  Y,
  Z,
  Speed,           // v, m/s
  Acceleration,    // a, m/s²
  Deviation,       // d, from the reference at equal time, m
  Path_Deviation,  // e, from the reference's path, m
};
constexpr int Interval_Quantity_Count = static_cast<int>(Interval_Quantity::Path_Deviation) + 1;

// A name for each quantity that never changes, for files and reports: "X", "v", "d", ...
const char* Quantity_Key(Interval_Quantity quantity);

// Absent parts are undefined over the stretch (no reference there, a sample lacking the quantity)
// or beyond the range of a double. A least or largest value names the earliest sample reaching it.
struct Quantity_Figures {
  Figure_Value Min, Max;
  std::optional<double> Mean;
  std::optional<double> RMS;
  // Of the samples themselves (divided by their count): RMS² = Mean² + Standard_Deviation².
  std::optional<double> Standard_Deviation;
  // The samples of the stretch that have the quantity (d only where the reference has samples).
  int64_t Count = 0;
};

struct Interval_Figures {
  int64_t A = 0, B = -1;                            // the samples; none when B < A
  std::optional<double> Duration;                   // s
  std::optional<double> Delta_X, Delta_Y, Delta_Z;  // m, at B less at A
  std::optional<double> Straight_Distance;          // m, from A to B
  std::optional<double> Path_Length;                // m, along the trajectory
  std::optional<double> Mean_Speed;                 // m/s, the path over the duration
  std::array<Quantity_Figures, Interval_Quantity_Count> Quantities{};

  int64_t Count() const { return B >= A ? B - A + 1 : 0; }
  Quantity_Figures& operator[](Interval_Quantity q) { return Quantities[static_cast<size_t>(q)]; }
  const Quantity_Figures& operator[](Interval_Quantity q) const {
    return Quantities[static_cast<size_t>(q)];
  }
};
