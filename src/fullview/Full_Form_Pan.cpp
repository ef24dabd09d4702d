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

void Full_Form::Show_View(const Full_View_Values& view) {
  for (size_t e = 1; e <= 2; ++e) {
    Full_Scale_Factor[e] = view.scale[e];
    QComboBox* combo = Combo_Scale[e];
    // Showing the list is not a choice.
    const QSignalBlocker quiet(combo);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    if (shown != view.entries[e]) {
      combo->clear();
      combo->addItems(view.entries[e]);
    }
    combo->setCurrentIndex(view.position[e]);
  }
  // The session panned as the bars' values changed: the bars only show where they are.
  const auto bar = [](QScrollBar* to, const Scroll_State& from) {
    const QSignalBlocker quiet(to);
    to->setRange(from.minimum, from.maximum);
    to->setValue(from.value);
  };
  bar(Scroll_X, view.scroll_x);
  bar(Scroll_Y, view.scroll_y);
}

// The lists and bars live in the session; the handlers below hand it what the user changed.
void Full_Form::Combo_Scale_Click(int Index, bool redraw) {
  Guarded(QStringLiteral("Combo_Scale_Click"), [&] {
    Session().Full_Window_Scale_Picked(Index, Combo_Scale[Index]->currentIndex(),
                                       Text_Period->text());
    if (redraw && State().Scales_Chosen) Refresh_2D_Full(State().Full_Picture_Index);
  });
}

void Full_Form::Scroll_X_Change(bool redraw) {
  Guarded(QStringLiteral("Scroll_X_Change"), [&] {
    const bool by_user = user_scroll_;
    user_scroll_ = false;
    // The pan follows the bar in whole divisions, drawn or not.
    Session().Full_Window_Bar(1, Scroll_X->value());
    if (!redraw || !State().Scales_Chosen) return;
    if (by_user)
      Redraw_After_User_Scroll();
    else
      Refresh_2D_Full(State().Full_Picture_Index);
  });
}

void Full_Form::Scroll_Y_Change(bool redraw) {
  Guarded(QStringLiteral("Scroll_Y_Change"), [&] {
    const bool by_user = user_scroll_;
    user_scroll_ = false;
    // The pan follows the bar in whole divisions, drawn or not.
    Session().Full_Window_Bar(2, Scroll_Y->value());
    if (!redraw || !State().Scales_Chosen) return;
    if (by_user)
      Redraw_After_User_Scroll();
    else
      Refresh_2D_Full(State().Full_Picture_Index);
  });
}

void Full_Form::Redraw_After_User_Scroll() {
  // Holding an arrow or dragging the thumb changes the value faster than a long recording draws;
  // the offsets follow every change, the picture is drawn once for the lot.
  if (redraw_pending_) return;
  redraw_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    redraw_pending_ = false;
    if (!unloaded_) Refresh_2D_Full(State().Full_Picture_Index);
  });
}

void Full_Form::Picture_2d_Full_MouseDown(int, int, int, float X, float Y) {
  Guarded(QStringLiteral("Picture_2D_Full_MouseDown"),
          [&] { Session().Full_Mouse_Down(To_Int16(X), To_Int16(Y)); });
}

void Full_Form::Picture_2d_Full_MouseUp(int, int, int, float X, float Y) {
  Guarded(QStringLiteral("Picture_2D_Full_MouseUp"), [&] {
    Session().Full_Window_Drag(X, Y);
    Refresh_2D_Full(State().Full_Picture_Index);
  });
}

void Full_Form::Tailoring(int32_t Point) {
  Guarded(QStringLiteral("Tailoring"), [&] {
    Session().Full_Window_Fit(Point);
    Command_Refresh_Click();
  });
}
