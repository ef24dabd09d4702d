// Flight 1 hidden: it takes no clicks on the overview plots and its samples are not the cursor's
// figures; the cursor still counts its samples, as the one time every flight stands on.
#include <algorithm>
#include <cmath>
#include <limits>

#include "compute/Sample_Clock.h"
#include "compute/Sample_Picking.h"
#include "plot2d/Plot_Pixel_Map.h"
#include "session/Full_Window_State.h"
#include "session/Trajectory_Session.h"

int32_t Trajectory_Session::Cursor_At_Flight_Sample(size_t i, int64_t j, double period_ms) const {
  const Flight_Set& flights = Flights();
  if (i >= flights.Size() || j < 0 || j > flights.Last_Index(i) || Cursor_First() > Cursor_Last())
    return 0;
  // The inverse of Flight_Samples_At_Cursor: two recordings with time columns meet at the same
  // time of their files, others at as many periods past their own first samples.
  if (const Series& times = flights.Samples[i]->Track.T;
      !Flight_Times().empty() && !times.empty() && times.size() == flights.Samples[i]->X.size())
    return Cursor_At_Time(times[size_t(j)], period_ms);
  if (!(period_ms > 0)) return 0;
  const double steps = std::nearbyint(double(j - flights.First_Sample(i)) *
                                      flights.Entries[i].Period_Ms / period_ms);
  const double sample = double(Deviation_Points) + steps + 1;
  return static_cast<int32_t>(std::clamp(sample, double(Cursor_First()), double(Cursor_Last())));
}

int32_t Trajectory_Session::Overview_Cursor_Pick(int k, double x, double y, int picture_height,
                                                 double period_ms) const {
  // A time plot's click means its time, whichever flights are drawn there.
  if (Trajectory_Shown() || Overview_Time_Plot(k)) {
    const int64_t sample = Overview_Sample_At(k, x, y, picture_height);
    return sample >= 0 ? static_cast<int32_t>(sample + 1) : 0;
  }
  const std::optional<Pointed_Flight_Sample> nearest = Nearest_Shown_Sample(
      k, x, y, picture_height, period_ms, std::numeric_limits<double>::infinity(), false);
  if (!nearest || nearest->Flight < 2) return 0;
  return Cursor_At_Flight_Sample(nearest->Flight - 2, nearest->Sample, period_ms);
}

std::optional<std::array<double, 3>> Trajectory_Session::Cursor_Field_Values(
    double period_ms) const {
  if (Trajectory_Shown()) {
    const size_t view = size_t(View_Index);
    if (View_Index < 0 || view >= Data_X.size() || view >= Data_Y.size() || view >= Data_Z.size())
      return std::nullopt;
    return std::array<double, 3>{Data_X[view], Data_Y[view], Data_Z[view]};
  }
  const Flight_Set& flights = Flights();
  const std::vector<int32_t> at = Flight_Samples_At_Cursor(period_ms);
  for (size_t i = 0; i < flights.Size(); ++i) {
    if (at[i] < 0) continue;
    const Flight_Series& s = *flights.Samples[i];
    const size_t j = size_t(at[i]);
    if (j < s.X.size() && j < s.Y.size() && j < s.Z.size())
      return std::array{s.X[j], s.Y[j], s.Z[j]};
  }
  return std::nullopt;
}

int32_t Trajectory_Session::Full_Window_Cursor_Pick(double x, double y, double period_ms) const {
  if (Trajectory_Shown() || Full_Picture_Index >= 3) {
    const int64_t sample = Full_Window_Sample_At(x, y);
    return sample >= 0 ? static_cast<int32_t>(sample + 1) : 0;
  }
  if (!full_window_ || !full_window_->marker_map.Drawn || Full_Picture_Index < 0) return 0;
  // The position plots' quantities across and up, as the flights are drawn on them.
  constexpr int Horizontal_Of[3] = {0, 0, 1};
  constexpr int Vertical_Of[3] = {1, 2, 2};
  const Plot_Pixel_Map& map = full_window_->marker_map;
  const Flight_Set& flights = Flights();
  double nearest = std::numeric_limits<double>::infinity();
  std::optional<std::pair<size_t, int64_t>> best;
  for (size_t i = 0; i < flights.Size(); ++i) {
    if (!flights.Entries[i].Shown) continue;
    const Flight_Series& s = *flights.Samples[i];
    const Series* const data[3] = {&s.X, &s.Y, &s.Z};
    const Series &across = *data[Horizontal_Of[Full_Picture_Index]],
                 &up = *data[Vertical_Of[Full_Picture_Index]];
    const int64_t last =
        std::min<int64_t>(flights.Last_Index(i), int64_t(std::min(across.size(), up.size())) - 1);
    const int64_t j = Pick_Nearest(flights.First_Sample(i), last, 1, x, y, [&](int64_t n) {
      return map.At(across[size_t(n)], up[size_t(n)]);
    });
    if (j < 0) continue;
    const Pick_Point p = map.At(across[size_t(j)], up[size_t(j)]);
    const double distance = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
    // Strictly nearer only: on a tie the earlier flight keeps the click.
    if (distance < nearest) {
      nearest = distance;
      best = std::pair{i, j};
    }
  }
  return best ? Cursor_At_Flight_Sample(best->first, best->second, period_ms) : 0;
}
