// The recording's values a window shows, handed as computations' plain values.
#include "session/Recording_State.h"
#include "session/Trajectory_Session.h"

const std::vector<Time_Gap>& Trajectory_Session::Flight_Gaps() const {
  return Recording().Flight.Gaps;
}

std::span<const double> Trajectory_Session::Flight_Times() const {
  const Series& times = Recording().Flight.T;
  if (times.empty() || times.size() != Data_X.size()) return {};
  return {times.data(), times.size()};
}
