// The time plots of a recording with a time column: its samples at their own times, in the steps
// of the period the time lists' factors turn into pixels, and its gaps. A plain trajectory keeps
// its sample steps and none of this runs for it.
#include <algorithm>

#include "platform/Regional_Numbers.h"
#include "plot2d/Sample_Times.h"
#include "session/Recording_State.h"
#include "session/Session_Drawing.h"

namespace {

bool Has_Times(const Recording_Track& track, const Series& x) {
  return track.Timed() && track.T.size() == x.size();
}

// The mean interval of a track's times: a sample's step beyond its last time.
double Mean_Interval(const Series& t) {
  return t.size() < 2 ? 0 : (t.back() - t.front()) / static_cast<double>(t.size() - 1);
}

}  // namespace

std::optional<Sample_Times> Trajectory_Session::Time_Plot_Times(bool reference,
                                                                double period_ms) const {
  const Recording_State& recording = Recording();
  if (!Has_Times(recording.Flight, Data_X)) return std::nullopt;
  const Series& flight = recording.Flight.T;
  Sample_Times times;
  times.Steps_Per_Second = period_ms > 0 ? 1000.0 / period_ms : 0;
  const int64_t first = std::clamp<int64_t>(Deviation_Points, 0, int64_t(flight.size()) - 1);
  times.Origin = flight[static_cast<size_t>(first)];
  // A reference without times of its own pairs with the trajectory sample by sample, as the
  // plots of plain recordings pair them.
  const Recording_Track& track = reference && Has_Times(recording.Reference, Standard_X)
                                     ? recording.Reference
                                     : recording.Flight;
  times.T = std::span<const double>(track.T.data(), track.T.size());
  times.Gaps = track.Gaps;
  times.Steps_Beyond = Mean_Interval(track.T) * times.Steps_Per_Second;
  return times;
}

std::optional<Sample_Times> Trajectory_Session::Time_Plot_Times(bool reference) const {
  return Time_Plot_Times(reference, Text_To_Real_Opt(Main_Frame.Period).value_or(0));
}

double Trajectory_Session::Time_Plot_Steps(int64_t i) const {
  if (const std::optional<Sample_Times> times = Time_Plot_Times(false)) return times->Steps(i);
  return static_cast<double>(i - Deviation_Points);
}

std::optional<double> Trajectory_Session::Timed_Time_Max(double period_ms) const {
  const std::optional<Sample_Times> flight = Time_Plot_Times(false, period_ms);
  if (!flight) return std::nullopt;
  // As a plain trajectory's, counted from its first sample, the shift's samples included.
  const double before_origin = (flight->Origin - flight->T.front()) * flight->Steps_Per_Second;
  double steps = flight->Steps(Last_Index) + before_origin;
  if (Reference_Loaded && !Standard_X.empty())
    steps = std::max(steps,
                     Time_Plot_Times(true, period_ms)->Steps(Standard_Last_Index) + before_origin);
  return steps;
}

std::optional<double> Trajectory_Session::Time_Axis_Origin(double period_ms) const {
  if (const std::optional<Sample_Times> times = Time_Plot_Times(false, period_ms))
    return times->Origin;
  return std::nullopt;
}
