#pragma once
// The flights shown beside the trajectory (which is flight 1, as loaded): for each, what a
// session file keeps of it (its file, colour, whether it is shown, its own clock) and its
// samples. A plain value: copies share the samples, which never change once read.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "compute/Recording_Times.h"
#include "platform/Series.h"

struct Flight_Entry {
  QString Path;  // absolute
  int32_t Color = 0;
  bool Shown = true;
  double Shift_S = 0;       // its own time shift, seconds
  double Period_Ms = 1000;  // its own measurement period, milliseconds
};

struct Flight_Series {
  Series X, Y, Z;
  // A recording with a time column: its times (s, one a sample) and gaps; empty: its own clock.
  Series T;
  std::vector<Time_Gap> Gaps;
};

struct Flight_Set {
  // Flights 2, 3 ... in the order they were added; Samples[i] belongs to Entries[i].
  std::vector<Flight_Entry> Entries;
  std::vector<std::shared_ptr<const Flight_Series>> Samples;
  // The flights are compared with the trajectory (flight 1) instead of the loaded reference, in
  // the analysis and the time alignment.
  bool Compare_To_Trajectory = false;
  // With Compare_To_Trajectory, the flight compared with instead: 0 the trajectory, k the flight
  // Entries[k - 1] (while it is shown; hidden, the trajectory stands in).
  size_t Compared_Flight = 0;
  // The trajectory's own colour once it was chosen in the list; none draws it in the settings'
  // colour, as it always was.
  std::optional<int32_t> Trajectory_Color;

  size_t Size() const { return Entries.size(); }
  bool Empty() const { return Entries.empty(); }
  // The palette's first colour no flight has (the trajectory's white, or its chosen colour,
  // counts as taken); when all
  // are taken, the next one round.
  int32_t Next_Color() const;
  void Add(Flight_Entry entry, Flight_Series samples);
  void Remove(size_t index);
  // The first sample drawn of flight index, from its shift and period as the trajectory's is
  // found: the shift in samples, rounded half to even, within the flight; with its own times, the
  // first at or after its first time plus the shift.
  int32_t First_Sample(size_t index) const;
  // The flight's last index (-1 for none).
  int32_t Last_Index(size_t index) const;
};
