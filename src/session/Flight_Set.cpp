/*
 * Keeps the further flights in two parallel lists, entries and samples, where one index means the
 * same flight in both; adding and removing therefore change both together. It also picks a free
 * colour for a new flight and works out at which sample a time shift makes a flight start.
 */
#include "session/Flight_Set.h"

#include <algorithm>
#include <cmath>

#include "compute/Sample_Clock.h"
#include "platform/Flight_Palette.h"

int32_t Flight_Set::Next_Color(std::initializer_list<int32_t> also_taken) const {
  // Palette entry 0 is never offered. A colour is free when neither the trajectory, a flight in
  // the set nor the caller's list has it.
  for (size_t i = 1; i < Flight_Palette.size(); ++i) {
    const int32_t color = Flight_Palette[i];
    if (Trajectory_Color == color) continue;
    if (std::find(also_taken.begin(), also_taken.end(), color) != also_taken.end()) continue;
    if (std::none_of(Entries.begin(), Entries.end(),
                     [color](const Flight_Entry& e) { return e.Color == color; }))
      return color;
  }
  // The palette is used up, so the colour goes by the new flight's number and may repeat one in
  // use.
  return Flight_Color(Entries.size() + 1);
}

std::optional<size_t> Flight_Set::Flight_In(int32_t color) const {
  for (size_t i = 0; i < Entries.size(); ++i)
    if (Entries[i].Color == color) return i;
  return std::nullopt;
}

void Flight_Set::Add(Flight_Entry entry, Flight_Series samples) {
  Entries.push_back(std::move(entry));
  // The samples are shared and constant, so copying the pointer does not copy the series.
  Samples.push_back(std::make_shared<const Flight_Series>(std::move(samples)));
}

void Flight_Set::Remove(size_t index) {
  if (index >= Entries.size()) return;
  Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(index));
  Samples.erase(Samples.begin() + static_cast<std::ptrdiff_t>(index));
  // The flights after it move up one; the one removed leaves the trajectory to compare with.
  if (Compared_Flight == index + 1) Compared_Flight = 0;
  // Compared_Flight counts flights from 1, with 0 for the trajectory: if it is 3, removing index 0
  // makes it 2, and removing index 2 makes it 0.
  if (Compared_Flight > index + 1) --Compared_Flight;
}

// Gives -1 for a flight without samples, which First_Sample checks before using it as an index.
int32_t Flight_Set::Last_Index(size_t index) const {
  return static_cast<int32_t>(Samples[index]->X.size()) - 1;
}

int32_t Flight_Set::First_Sample(size_t index) const {
  const Flight_Entry& e = Entries[index];
  const int32_t last = Last_Index(index);
  // Recorded times are used only when there is one for each sample; otherwise the shift is counted
  // in even periods.
  if (const Series& times = Samples[index]->Track.T;
      last >= 0 && times.size() == size_t(last) + 1) {
    if (!(e.Shift_S > 0)) return 0;
    // The shift is measured from the flight's own first time, which need not be zero.
    const int64_t first = Sample_Clock::First_From(times, times.front() + e.Shift_S);
    return first >= last ? last : static_cast<int32_t>(first);
  }
  if (last < 0 || !(e.Period_Ms > 0)) return 0;
  // Half to even, as the program's conversions to whole numbers round.
  const double steps = std::nearbyint(e.Shift_S * 1000.0 / e.Period_Ms);
  // A shift of 0.25 s at 100 ms is 2.5 steps and gives sample 2; a negative or NaN result starts
  // at 0, and one past the end is held at the last sample.
  if (!(steps > 0)) return 0;
  return steps >= last ? last : static_cast<int32_t>(steps);
}
