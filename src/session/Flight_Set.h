#pragma once
// The flights shown beside the trajectory (which is flight 1, as loaded): for each, what a
// session file keeps of it (its file, colour, whether it is shown, its own clock) and its
// samples. A plain value: copies share the samples, which never change once read.
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Series.h"
#include "session/Recording_State.h"

struct Flight_Entry {
  QString Path;  // absolute
  int32_t Color = 0;
  bool Shown = true;
  double Shift_S = 0;       // its own time shift, seconds
  double Period_Ms = 1000;  // its own measurement period, milliseconds
};

struct Flight_Series {
  Series X, Y, Z;
  // What its file held beside the positions: its times, layout and gaps; for a geographic flight
  // Origin is the trajectory's, about which its East, North and Up count.
  Recording_Track Track;
};

// A flight's sample found under the pointer: the flight (1 the trajectory, 2, 3 ... the further
// ones), its sample (from 0), its X, Y and Z, and its title "Полет N (file name)".
struct Pointed_Flight_Sample {
  size_t Flight = 0;
  int64_t Sample = 0;
  std::array<double, 3> Values{};
  QString Name;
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
  // Flight 1 drawn: hidden, every picture leaves its segments, marker and trail out, and the
  // ranges are those of what is shown.
  bool Trajectory_Shown = true;

  size_t Size() const { return Entries.size(); }
  bool Empty() const { return Entries.empty(); }
  // The palette's first colour after the trajectory's white that no flight has, nor the
  // trajectory's chosen colour, nor any of also_taken (the colours the trajectory and the
  // reference are drawn in); when all are taken, the next one round.
  int32_t Next_Color(std::initializer_list<int32_t> also_taken = {}) const;
  // The flight (from 0) drawn in color, if any.
  std::optional<size_t> Flight_In(int32_t color) const;
  void Add(Flight_Entry entry, Flight_Series samples);
  void Remove(size_t index);
  // The first sample drawn of flight index, from its shift and period as the trajectory's is
  // found: the shift in samples, rounded half to even, within the flight.
  int32_t First_Sample(size_t index) const;
  // The flight's last index (-1 for none).
  int32_t Last_Index(size_t index) const;
};
