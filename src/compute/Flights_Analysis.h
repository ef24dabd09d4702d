#pragma once
// The analysis of several flights at once, each against the reference or against one of them
// chosen as the reference, their samples paired by time (compute/Time_Pairing.h): each flight
// keeps its own period and shift.
#include <atomic>
#include <optional>
#include <vector>

#include "compute/Flight_Analysis.h"

struct Timed_Flight {
  Flight_Track Track;
  Flight_Clock Clock;
  int64_t First = 0;  // the first sample taken; a reference's path for e starts there
  // A recording with a time column: its own times and gaps (the clock then only pairs it with a
  // flight without times). Two such flights pair by their times, the reference taken linearly at
  // the flight's.
  std::span<const double> Times = {};
  std::span<const Time_Gap> Gaps = {};
};

struct Flights_Input {
  std::vector<Timed_Flight> Flights;
  std::optional<Timed_Flight> Reference;  // the loaded reference
  // Set: this flight is the reference of the others instead, and has no deviation itself.
  std::optional<size_t> Reference_Flight;
  int Threads = 1;
  bool Keep_Samples = true;
  bool Path_Deviation = true;
  const std::atomic<bool>* Cancel = nullptr;
};

// One analysis per flight, in order. A Reference_Flight beyond the flights raises 9; the rest is
// raised as Analyse_Flight does.
std::vector<Flight_Analysis> Analyse_Flights(const Flights_Input& input);
