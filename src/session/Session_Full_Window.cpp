// The full-screen view's start, pan and end, as its window and the full-picture save run them.
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "plot2d/Full_View_Math.h"
#include "session/Session_Drawing.h"

// Starts, pans, fits and ends the full-screen view without drawing anything: the results are
// session fields that the next drawing reads. Scales, lists and bars come in as Full_View_Values,
// while offsets, origins, limits and the last mouse place belong to the session. Full_Form_Load
// shows the order: Start_Full_View, then Start_Full_Lists, then Full_View_Shown before the
// drawing, and Full_View_Closed at the end. A changed bar value becomes an offset through
// Pan_Full_X or Pan_Full_Y.
void Trajectory_Session::Start_Full_View(int k, int32_t full_width, int32_t full_height,
                                         int32_t overview_width, int32_t overview_height) {
  // k is not checked here and must already be 0 to 5, as Full_Form_Load makes sure; slot 6 is the
  // full-screen picture's own.
  const auto kk = static_cast<size_t>(k);
  Offset_X = 0;
  Offset_Y = 0;
  Origin_Left[6] = Full_View::Scaled_Origin(full_width, Origin_Left[kk], overview_width);
  Origin_Top[6] = Full_View::Scaled_Origin(full_height, Origin_Top[kk], overview_height);
}

void Trajectory_Session::Full_View_Shown() {
  Full_Form_Open = true;
  Scales_Chosen = true;
}

void Trajectory_Session::Full_View_Closed() {
  // The overview plots share these offsets and must not be drawn panned once the view is gone.
  Offset_X = 0;
  Offset_Y = 0;
  Full_Form_Open = false;
}

// Besides returning the limits, this stores them in the Full_ fields, which Full_Fit clamps to; a
// fit therefore relies on an earlier scale step having called it.
Full_View::Fitting_Limits Trajectory_Session::Take_Full_Limits(int k) {
  // A recording with a time column reaches its last time.
  const double time_max =
      Timed_Time_Max(Text_To_Real_Opt(Main_Frame.Period).value_or(0)).value_or(Time_Max);
  const Full_View::Fitting_Limits limits = Full_View::Limits_For_Plot(k, Limits, time_max);
  Limits.Full_Max_1 = limits.max_1;
  Limits.Full_Max_2 = limits.max_2;
  Limits.Full_Min_1 = limits.min_1;
  Limits.Full_Min_2 = limits.min_2;
  return limits;
}

void Trajectory_Session::Pan_Full_X(int32_t offset) { Offset_X = offset; }

void Trajectory_Session::Pan_Full_Y(int32_t offset) { Offset_Y = offset; }

// Has to come before Full_Drag_To, which counts divisions from the place kept here.
void Trajectory_Session::Full_Mouse_Down(int16_t x, int16_t y) {
  Mouse_Down_X = x;
  Mouse_Down_Y = y;
}

std::pair<int16_t, int16_t> Trajectory_Session::Full_Drag_To(double x, double y) {
  const int16_t dx = Full_View::Drag_Divisions(x, Mouse_Down_X, Division_Pixels);
  const int16_t dy = Full_View::Drag_Divisions(y, Mouse_Down_Y, Division_Pixels);
  Mouse_Down_X = dx;
  Mouse_Down_Y = dy;
  return {dx, dy};
}

void Trajectory_Session::Take_Scales_As_They_Stand() { Scales_Chosen = true; }

void Trajectory_Session::Start_Full_Lists(Full_View_Values& view, const QString& period_text) {
  const int k = Full_Picture_Index;
  for (int e = 1; e <= 2; ++e) {
    const auto ee = static_cast<size_t>(e);
    // Each plot has two neighbouring lists, counted from 1: plot 0 takes lists 1 and 2, plot 5
    // takes 11 and 12.
    const auto source = static_cast<size_t>(2 * k + e);
    view.entries[ee] = Scale_Entries[source];
    view.position[ee] = -1;
    int position = Full_View::Finer_Position(Scale_Position[source]);
    // A finer position past the end leaves the list without a choice, and its scale step is then
    // skipped.
    if (position >= view.entries[ee].size()) position = -1;
    view.position[ee] = position;
    // Each list has its own guard, so a failure in the first still lets the second be set up.
    if (position >= 0)
      Guarded(QStringLiteral("Combo_Scale_Click"), [&] { Full_Scale_Step(view, period_text, e); });
  }
}

void Trajectory_Session::Full_Drag(Full_View_Values& view, double x, double y) {
  const auto [dx, dy] = Full_Drag_To(x, y);
  const int d = Division_Pixels;
  Scroll_State& across = view.scroll_x;
  // The bar limits the drag to its range, and the offset follows only when its value really
  // changes.
  if (across.Set_Value(Full_View::Dragged_Value(across.value, dx, across.minimum, across.maximum)))
    Pan_Full_X(Full_View::Offset_For_Value(across.value, across.maximum, d));
  Scroll_State& up = view.scroll_y;
  if (up.Set_Value(Full_View::Dragged_Value(up.value, dy, up.minimum, up.maximum)))
    Pan_Full_Y(Full_View::Offset_For_Value(up.value, up.maximum, d));
  Take_Scales_As_They_Stand();
}

void Trajectory_Session::Full_Fit(Full_View_Values& view,
                                  const std::optional<std::pair<double, double>>& sample) {
  const double s1 = view.scale[1], s2 = view.scale[2];
  Full_View::View_Point point = sample ? Full_View::Sample_View_Point(sample->first, sample->second)
                                       : Full_View::Current_View_Point(Offset_X, Offset_Y, s1, s2);
  const Limits_Record& l = Limits;
  // Clamping comes before the offsets are worked out, so a sample outside the plot's limits cannot
  // carry the view beyond them.
  point = Full_View::Clamped(point, {l.Full_Max_1, l.Full_Max_2, l.Full_Min_1, l.Full_Min_2});
  const Full_View::Offsets offsets = Full_View::Offsets_For(point, s1, s2);
  Pan_Full_X(offsets.x);
  Pan_Full_Y(offsets.y);
  // A bar whose value changes maps it back to whole divisions within its range; one that stays
  // leaves the offset just set.
  const int d = Division_Pixels;
  Scroll_State& across = view.scroll_x;
  // Reads the Offset_X set just above, so the two pans must come before the bars are moved.
  if (across.Set_Value(Full_View::Value_For_Offset(Offset_X, across.maximum, d)))
    Pan_Full_X(Full_View::Offset_For_Value(across.value, across.maximum, d));
  Scroll_State& up = view.scroll_y;
  if (up.Set_Value(Full_View::Value_For_Offset(Offset_Y, up.maximum, d)))
    Pan_Full_Y(Full_View::Offset_For_Value(up.value, up.maximum, d));
  Take_Scales_As_They_Stand();
}
