// The full-screen window's lists, scale factors and bars as the session keeps them between
// operations: each step runs on the kept values and tells Change::Lists, also after a failure,
// as far as it got; the window shows them with its controls' signals blocked.
#include "session/Full_Window_State.h"

namespace {

// Tells once the step is over, whether it went through or raised.
struct Told_After {
  Trajectory_Session& session;
  ~Told_After() { session.Tell_Changes(Change::Lists); }
};

}  // namespace

const Full_View_Values& Trajectory_Session::Full_Window_View() const {
  static const Full_View_Values designed;
  return full_window_ ? full_window_->view : designed;
}

void Trajectory_Session::Start_Full_Window_Lists(const QString& period_text) {
  Full_Window_State& state = Full_Window();
  state.view = {};
  Told_After told{*this};
  Start_Full_Lists(state.view, period_text);
}

void Trajectory_Session::Full_Window_Scale_Picked(int Index, int position,
                                                  const QString& period_text) {
  Full_Window_State& state = Full_Window();
  Told_After told{*this};
  state.view.position[static_cast<size_t>(Index)] = position;
  Full_Scale_Step(state.view, period_text, Index);
}

void Trajectory_Session::Full_Window_Bar(int axis, int value) {
  Full_View_Values& view = Full_Window().view;
  Scroll_State& bar = axis == 1 ? view.scroll_x : view.scroll_y;
  bar.value = value;
  if (axis == 1)
    Pan_Full_X_To_Bar(value, bar.maximum);
  else
    Pan_Full_Y_To_Bar(value, bar.maximum);
}

void Trajectory_Session::Full_Window_Drag(double x, double y) {
  Full_Window_State& state = Full_Window();
  Told_After told{*this};
  Full_Drag(state.view, x, y);
}

void Trajectory_Session::Full_Window_Fit(int32_t Point) {
  Full_Window_State& state = Full_Window();
  Told_After told{*this};
  std::optional<std::pair<double, double>> sample;
  if (Point != -1) sample = Full_Window_Values(Point);
  Full_Fit(state.view, sample);
}
