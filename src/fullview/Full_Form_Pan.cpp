// Scales, panning by the scroll bars and by dragging, and fitting the view to the data.
#include <QComboBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <optional>

#include "session/Trajectory_Session.h"
#include "fullview/Full_Form.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"

Full_View_Values Full_Form::View_Now() const {
  Full_View_Values view;
  for (size_t e = 1; e <= 2; ++e) {
    for (int i = 0; i < Combo_Scale[e]->count(); ++i)
      view.entries[e] << Combo_Scale[e]->itemText(i);
    view.position[e] = Combo_Scale[e]->currentIndex();
    view.scale[e] = Full_Scale_Factor[e];
  }
  const auto bar = [](const QScrollBar* from, Scroll_State& to) {
    to.minimum = from->minimum();
    to.maximum = from->maximum();
    to.value = from->value();
  };
  bar(Scroll_X, view.scroll_x);
  bar(Scroll_Y, view.scroll_y);
  return view;
}

void Full_Form::Show_View(const Full_View_Values& view) {
  for (size_t e = 1; e <= 2; ++e) Full_Scale_Factor[e] = view.scale[e];
  // The session panned as the bars' values changed: the bars only show where they are.
  const auto bar = [](QScrollBar* to, const Scroll_State& from) {
    const QSignalBlocker quiet(to);
    to->setRange(from.minimum, from.maximum);
    to->setValue(from.value);
  };
  bar(Scroll_X, view.scroll_x);
  bar(Scroll_Y, view.scroll_y);
}

void Full_Form::Step_View(const std::function<void(Full_View_Values&)>& step) {
  Full_View_Values view = View_Now();
  // Shown as far as the step got, also when it failed.
  struct Shown {
    Full_Form& form;
    const Full_View_Values& view;
    ~Shown() { form.Show_View(view); }
  } shown{*this, view};
  step(view);
}

void Full_Form::Combo_Scale_Click(int Index, bool redraw) {
  Guarded(QStringLiteral("Combo_Scale_Click"), [&] {
    Step_View([&](Full_View_Values& view) {
      Session().Full_Scale_Step(view, Text_Period->text(), Index);
    });
    if (redraw && Session().Scales_Chosen) Refresh_2D_Full(Session().Full_Picture_Index);
  });
}

void Full_Form::Scroll_X_Change(bool redraw) {
  Guarded(QStringLiteral("Scroll_X_Change"), [&] {
    const bool by_user = user_scroll_;
    user_scroll_ = false;
    // The pan follows the bar in whole divisions, drawn or not.
    Session().Pan_Full_X_To_Bar(Scroll_X->value(), Scroll_X->maximum());
    if (!redraw || !Session().Scales_Chosen) return;
    if (by_user)
      Redraw_After_User_Scroll();
    else
      Refresh_2D_Full(Session().Full_Picture_Index);
  });
}

void Full_Form::Scroll_Y_Change(bool redraw) {
  Guarded(QStringLiteral("Scroll_Y_Change"), [&] {
    const bool by_user = user_scroll_;
    user_scroll_ = false;
    // The pan follows the bar in whole divisions, drawn or not.
    Session().Pan_Full_Y_To_Bar(Scroll_Y->value(), Scroll_Y->maximum());
    if (!redraw || !Session().Scales_Chosen) return;
    if (by_user)
      Redraw_After_User_Scroll();
    else
      Refresh_2D_Full(Session().Full_Picture_Index);
  });
}

void Full_Form::Redraw_After_User_Scroll() {
  // Holding an arrow or dragging the thumb changes the value faster than a long recording draws;
  // the offsets follow every change, the picture is drawn once for the lot.
  if (redraw_pending_) return;
  redraw_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    redraw_pending_ = false;
    if (!unloaded_) Refresh_2D_Full(Session().Full_Picture_Index);
  });
}

void Full_Form::Picture_2d_Full_MouseDown(int, int, int, float X, float Y) {
  Guarded(QStringLiteral("Picture_2D_Full_MouseDown"),
          [&] { Session().Full_Mouse_Down(To_Int16(X), To_Int16(Y)); });
}

void Full_Form::Picture_2d_Full_MouseUp(int, int, int, float X, float Y) {
  Guarded(QStringLiteral("Picture_2D_Full_MouseUp"), [&] {
    Step_View([&](Full_View_Values& view) { Session().Full_Drag(view, X, Y); });
    Refresh_2D_Full(Session().Full_Picture_Index);
  });
}

void Full_Form::Tailoring(int32_t Point) {
  Guarded(QStringLiteral("Tailoring"), [&] {
    std::optional<std::pair<double, double>> sample;
    if (Point != -1) sample = Session().Full_Window_Values(Point);
    Step_View([&](Full_View_Values& view) { Session().Full_Fit(view, sample); });
    Command_Refresh_Click();
  });
}
