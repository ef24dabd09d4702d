// The full-screen window's plot as the session keeps it between operations: the series its last
// drawing took, the layers reused, where the samples went; the window keeps its widgets only.
#include <algorithm>

#include "compute/Sample_Picking.h"
#include "plot2d/Full_Picture.h"
#include "plot2d/Full_View_Math.h"
#include "plot2d/Trail_Drawing.h"
#include "session/Full_Window_State.h"
#include "session/Recording_State.h"

// Keeps the state of the full-screen plot between drawings and answers from it where a sample lies
// on the picture and which sample a click meets. A drawing through Refresh_2D_Full_Window fills
// the two series and the pixel map, and the queries and the trail read them afterwards. Only
// Full_Window() creates the state, on first use; the const methods leave it missing and answer
// with nothing, -1 or an empty default.
Trajectory_Session::Full_Window_State& Trajectory_Session::Full_Window() {
  if (!full_window_) full_window_ = std::make_shared<Full_Window_State>();
  return *full_window_;
}

bool Trajectory_Session::Refresh_2D_Full_Window(int16_t Index, Full_Target target) {
  Full_Window_State& state = Full_Window();
  // The map counts as undrawn until the marker is placed, so a drawing that fails before that
  // leaves Full_Window_Position and Full_Window_Sample_At without an answer rather than with old
  // scales. A failure later on, while the events are drawn for instance, keeps the new map.
  state.marker_map.Drawn = false;
  target.series_h = &state.series_h;
  target.series_v = &state.series_v;
  target.layers = &state.layers;
  const auto place = std::move(target.place_marker);
  target.place_marker = [&state, place](float left, float top, const Full_Picture_Description& d) {
    if (place) place(left, top, d);
    state.marker_map = {d.Scale_Across, d.Scale_Up, d.Origin_Left,    d.Origin_Top,
                        d.Offset_X,     d.Offset_Y, d.Picture_Height, true};
  };
  return Refresh_2D_Full(Index, target);
}

// The sample number counts from 1, so sample 1 reads element 0 of both series. With must_exist the
// range check is skipped and the index goes to the series as it is.
std::optional<Pick_Point> Trajectory_Session::Full_Window_Position(int32_t sample,
                                                                   bool must_exist) const {
  if (!full_window_ || !full_window_->marker_map.Drawn) return std::nullopt;
  const Full_Window_State& state = *full_window_;
  const int64_t view = int64_t(sample) - 1;
  if (!must_exist && (view < 0 || view >= state.series_h.Size() || view >= state.series_v.Size()))
    return std::nullopt;
  return state.marker_map.At(state.series_h.At(view), state.series_v.At(view));
}

int64_t Trajectory_Session::Full_Window_Sample_At(double X, double Y) const {
  if (!full_window_) return -1;
  const Plot_Pixel_Map& map = full_window_->marker_map;
  const Plot_Series &across = full_window_->series_h, &up = full_window_->series_v;
  if (!map.Drawn || Data_X.empty()) return -1;
  const int64_t first = Deviation_Points;
  // The shortest of the three ends the range: with Last_Index 99, 100 values across and 80 up,
  // last is 79.
  const int64_t last = std::min<int64_t>({Last_Index, across.Size() - 1, up.Size() - 1});
  // An empty range must not reach the span: first 10 and last 5 would give a length of -4, which
  // size_t turns into a huge count.
  if (Full_Picture_Index >= 3 && map.Scale_Across > 0 && Recording().Flight.Timed() &&
      across.Values() && first <= last) {
    // Samples at times of their own: the clicked place between the two samples around it.
    const std::span<const double> steps(across.Values() + first, size_t(last - first + 1));
    return Pick_By_Time(Steps_At_Time(steps, map.Across_At(X)), first, last);
  }
  if (Full_Picture_Index >= 3)
    return map.Scale_Across > 0 ? Pick_By_Time(map.Across_At(X), first, last) : -1;
  // The stride is kept at 1 or more, so a coefficient of 0 still moves the search on.
  return Pick_Nearest(first, last, std::max<int64_t>(1, Aproximation_Coefficient), X, Y,
                      [&](int64_t i) { return map.At(across.At(i), up.At(i)); });
}

// Point counts from 0 here, unlike the sample number of Full_Window_Position.
std::pair<double, double> Trajectory_Session::Full_Window_Values(int32_t Point) const {
  static const Full_Window_State none;
  const Full_Window_State& state = full_window_ ? *full_window_ : none;
  return {state.series_h.At(Point), state.series_v.At(Point)};
}

void Trajectory_Session::Draw_Full_Window_Trail(QImage& frame, const Frame_Values& shown,
                                                double scale_across, double scale_up,
                                                const QString& thickness,
                                                const QString& period_text, int32_t width,
                                                int32_t height) const {
  if (!full_window_) return;
  const Full_Window_State& state = *full_window_;
  const Trail_Span span = Trail_Now(Playback_Period_Ms(period_text));
  const int64_t drawn = std::min<int64_t>(state.series_h.Size(), state.series_v.Size());
  if (span.Count() == 0 || drawn == 0) return;
  Full_Picture_Description d =
      Full_Description_For(Full_Picture_Index, shown, scale_across, scale_up, thickness);
  // Placed as this plot is: the session's picture size may be another window's.
  d.Picture_Width = width;
  d.Picture_Height = height;
  Draw_Full_Trail(frame, d, state.series_h, state.series_v, span, Trail_Style_For(thickness));
}

// Only the series are emptied; the layers and the pixel map stay, so Full_Window_Drawn can still
// be true afterwards.
void Trajectory_Session::Forget_Full_Window() {
  if (!full_window_) return;
  full_window_->series_h.Clear();
  full_window_->series_v.Clear();
}

const Plot_Pixel_Map& Trajectory_Session::Full_Window_Map() const {
  static const Plot_Pixel_Map none;
  return full_window_ ? full_window_->marker_map : none;
}

bool Trajectory_Session::Full_Window_Drawn() const { return Full_Window_Map().Drawn; }

const Plot_Series& Trajectory_Session::Full_Window_Series(int axis) const {
  static const Plot_Series none;
  if (!full_window_) return none;
  return axis == 0 ? full_window_->series_h : full_window_->series_v;
}

// Sets the offset alone: the caller stores the bar's value itself, as Full_Window_Bar does, and
// redraws.
void Trajectory_Session::Pan_Full_X_To_Bar(int value, int maximum) {
  Pan_Full_X(Full_View::Offset_For_Value(value, maximum, Division_Pixels));
}

void Trajectory_Session::Pan_Full_Y_To_Bar(int value, int maximum) {
  Pan_Full_Y(Full_View::Offset_For_Value(value, maximum, Division_Pixels));
}
