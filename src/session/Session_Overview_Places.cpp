// Where the overview plots put a sample, as their last drawing placed it, and the sample a click
// on a plot means: the main window's markers and its Ctrl+click, without drawing again; and the
// trail drawn over a copy of a plot on show.
#include <algorithm>

#include "compute/Sample_Picking.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Plot_Pixel_Map.h"
#include "plot2d/Sample_Times.h"
#include "plot2d/Trail_Drawing.h"
#include "session/Session_Drawing.h"

namespace {

// Overview plots are mapped both ways here: a sample to its pixel for markers, and a clicked pixel
// back to a sample. Both use one map built from the scale factors and origins in the session's
// state, so answers match the plots only while those values are the ones drawn with. Each plot
// picks its two axes from four values, 0 to 2 for the coordinates and 3 for time in sample steps.
Plot_Pixel_Map Pixel_Map_Of(const Trajectory_Session& s, int k, int picture_height) {
  Plot_Pixel_Map map;
  map.Scale_Across = s.State().Scale_Factor[static_cast<size_t>(2 * k + 1)];
  map.Scale_Up = s.State().Scale_Factor[static_cast<size_t>(2 * k + 2)];
  map.Origin_Left = s.State().Origin_Left[static_cast<size_t>(k)];
  map.Origin_Top = s.State().Origin_Top[static_cast<size_t>(k)];
  map.Picture_Height = picture_height;
  map.Drawn = !s.State().Data_X.empty();
  return map;
}

}  // namespace

Pick_Point Trajectory_Session::Overview_Position(int k, const std::array<double, 3>& position,
                                                 int64_t index, int picture_height) const {
  // The time plots count sample steps from the first sample drawn.
  const double values[4] = {position[0], position[1], position[2], Time_Plot_Steps(index)};
  return Pixel_Map_Of(*this, k, picture_height)
      .At(values[Overview_Horizontal_Of[k]], values[Overview_Vertical_Of[k]]);
}

bool Trajectory_Session::Overview_Time_Plot(int k) {
  return k >= 0 && k <= 5 && Overview_Horizontal_Of[k] == 3;
}

Pick_Point Trajectory_Session::Flight_Overview_Position(size_t i, int k, int32_t j,
                                                        double period_ms,
                                                        int picture_height) const {
  const Flight_Set& flights = Flights();
  const Flight_Series& samples = *flights.Samples[i];
  const size_t n = static_cast<size_t>(j);
  // Turns this flight's steps into steps of period_ms, which must not be zero. With a flight at 20
  // ms and a period_ms of 10, the sample 5 after its first lands at step 10. Neither i nor j is
  // checked here.
  const double ratio = flights.Entries[i].Period_Ms / period_ms;
  const double values[4] = {samples.X[n], samples.Y[n], samples.Z[n],
                            (j - flights.First_Sample(i)) * ratio};
  return Pixel_Map_Of(*this, k, picture_height)
      .At(values[Overview_Horizontal_Of[k]], values[Overview_Vertical_Of[k]]);
}

int64_t Trajectory_Session::Overview_Sample_At(int k, double x, double y,
                                               int picture_height) const {
  // -1 means no sample, as sample indexes start at 0.
  if (k < 0 || k > 5 || Data_X.empty()) return -1;
  const Plot_Pixel_Map map = Pixel_Map_Of(*this, k, picture_height);
  const int64_t first = Deviation_Points, last = Last_Index;
  const int across = Overview_Horizontal_Of[k], up = Overview_Vertical_Of[k];
  if (across == 3 && map.Scale_Across > 0)
    if (const std::optional<Sample_Times> times = Time_Plot_Times(false)) {
      // The clicked time, as steps from the first sample drawn along its own times.
      if (!(times->Steps_Per_Second > 0) || first >= int64_t(times->T.size())) return -1;
      // With an origin of 2 s and 100 steps per second, a click at step 250 means 4.5 s. The times
      // are then cut to start at the first drawn sample, so that the steps count from there.
      const double t = times->Origin + map.Across_At(x) / times->Steps_Per_Second;
      return Pick_By_Time(Steps_At_Time(times->T.subspan(size_t(first)), t), first, last);
    }
  // Without times of its own, the flight's steps come straight from the pixel. A scale that is not
  // positive cannot be turned back into steps.
  if (across == 3) return map.Scale_Across > 0 ? Pick_By_Time(map.Across_At(x), first, last) : -1;
  const Series* series[3] = {&Data_X, &Data_Y, &Data_Z};
  const Series& h = *series[across];
  const Series& v = *series[up];
  // The shorter series limits the search: with a last index of 999 but 800 values in one series,
  // it ends at 799. An empty series gives -1, which leaves nothing to search.
  const int64_t end =
      std::min<int64_t>(last, static_cast<int64_t>(std::min(h.size(), v.size())) - 1);
  // Distances are measured in pixels, so differing scales on the two axes do not distort which
  // sample is nearest. The coefficient is raised to at least 1.
  return Pick_Nearest(
      first, end, std::max<int64_t>(1, Aproximation_Coefficient), x, y,
      [&](int64_t i) { return map.At(h[static_cast<size_t>(i)], v[static_cast<size_t>(i)]); });
}

void Trajectory_Session::Draw_Overview_Trail(QImage& frame, int k, int width, int height,
                                             double period_ms,
                                             const QString& thickness_text) const {
  const Trail_Span span = Trail_Now(period_ms);
  // An empty span leaves the frame as it was.
  if (span.Count() == 0) return;
  Overview_Description d = Overview_Description_Now();
  // The size given replaces the description's own, in this local copy only.
  d.Picture_Width = width;
  d.Picture_Height = height;
  ::Draw_Overview_Trail(frame, d, k, Data_X, Data_Y, Data_Z, span, Trail_Style_For(thickness_text));
}
