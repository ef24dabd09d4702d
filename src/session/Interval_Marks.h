#pragma once
// The session's markers A and B and its events: the moments the user marks on a flight, shared
// by every window as the cursor is. Plain values; the figures made from them are cached beside,
// for the analysis they were made from.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Flight_Event.h"

enum class Mark { A, B };

struct Interval_Marks {
  // 1-based samples as the cursor has them; 0 while unset.
  int32_t A = 0, B = 0;
  // In time order (equal times in the order they came).
  std::vector<Flight_Event> Events;
  uint64_t Events_Version = 0;  // one more at each change of Events
  // The period the overview last placed the events at: the 3D picture, whose drawing is not
  // told the period, places them there too.
  double Events_Period_Ms = 0;
  // The analysis and index the figures come from, for the samples and period they were made for.
  struct Cache;
  std::shared_ptr<Cache> Figures_Cache;
  // The same for every shown flight.
  struct Flights_Cache;
  std::shared_ptr<Flights_Cache> Flights_Figures_Cache;

  int32_t& operator[](Mark m) { return m == Mark::A ? A : B; }
  int32_t operator[](Mark m) const { return m == Mark::A ? A : B; }
};
