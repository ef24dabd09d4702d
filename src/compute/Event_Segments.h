#pragma once
// The stretches of a flight between consecutive events: each its two events' times and the
// figures of the samples taken between them (Samples_Between), so that the report and the analysis
// window list a phase of the flight as they list the whole.
#include <cstdint>
#include <span>
#include <vector>

#include "compute/Interval_Index.h"

struct Event_Segment {
  // The events that bound it, as positions in the list given, and their times in seconds.
  int64_t From_Event = 0, To_Event = 0;
  double From_S = 0, To_S = 0;
  // None (B < A) when no sample taken lies between the two times.
  Interval_Figures Figures;
};

// One segment per pair of events consecutive in time (equal times keep the list's order); a time
// that is not a number is left out. step_s is the analysis's time step; an index whose samples
// carry their own times goes by those.
std::vector<Event_Segment> Segments_Between_Events(const Interval_Index& index,
                                                   std::span<const double> event_times_s,
                                                   double step_s);
