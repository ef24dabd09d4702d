// Scales, panning by the scroll bars and by dragging, and fitting the view to the data.
#include <QComboBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include "session/Trajectory_Session.h"
#include "fullview/Full_Form.h"
#include "plot2d/Full_View_Math.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"

void Full_Form::Show_Scale(int Index, int position) {
  QComboBox* combo = Combo_Scale[Index];
  const int before = combo->currentIndex();
  {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(position);
  }
  if (combo->currentIndex() != before && combo->currentIndex() >= 0)
    Combo_Scale_Click(Index, false);
}

void Full_Form::Set_Bar(QScrollBar* bar, const std::function<void()>& set) {
  const int before = bar->value();
  {
    const QSignalBlocker quiet(bar);
    set();  // a new maximum may move the value too
  }
  if (bar->value() == before) return;
  if (bar == Scroll_X)
    Scroll_X_Change(false);
  else
    Scroll_Y_Change(false);
}

void Full_Form::Combo_Scale_Click(int Index, bool redraw) {
  Guarded(QStringLiteral("Combo_Scale_Click"), [&] {
    if (Index < 1 || Index > 2) Raise(Error_Number::Subscript_Out_Of_Range);
    const int k = Session().Full_Picture_Index;
    const double d = Session().Division_Pixels;
    const auto units = [&](int e) {
      const double value = Text_To_Real(Combo_Scale[e]->currentText());
      if (value == 0) Raise(Error_Number::Division_By_Zero);
      return value;
    };
    const auto period = [&] { return Text_To_Real(Text_Period->text()); };

    if (Index == 1 && k > 2)
      Full_Scale_Factor[1] = period() * (d / units(1)) / 1000.0;
    else
      Full_Scale_Factor[Index] = d / units(Index);

    if (Combo_Scale[1]->currentIndex() >= 0 && Combo_Scale[2]->currentIndex() >= 0) {
      const Full_View::Fitting_Limits limits = Session().Take_Full_Limits(k);

      const int32_t v = Full_View::Step_Count(limits.min_2, limits.max_2, units(2));
      const int32_t h = k < 3 ? Full_View::Step_Count(limits.min_1, limits.max_1, units(1))
                              : Full_View::Time_Step_Count(Session().Time_Max, period(), units(1));
      const int old_x_value = Scroll_X->value(), old_x_maximum = Scroll_X->maximum();
      const int old_y_value = Scroll_Y->value(), old_y_maximum = Scroll_Y->maximum();

      const int16_t y_maximum = To_Int16(2.0 * v);
      Set_Bar(Scroll_Y, [&] { Scroll_Y->setMaximum(y_maximum); });
      const int16_t x_maximum = To_Int16(2.0 * h);
      Set_Bar(Scroll_X, [&] { Scroll_X->setMaximum(x_maximum); });
      Set_Bar(Scroll_X, [&] {
        Scroll_X->setValue(Full_View::Kept_Value(old_x_value, old_x_maximum, x_maximum));
      });
      Set_Bar(Scroll_Y, [&] {
        Scroll_Y->setValue(Full_View::Kept_Value(old_y_value, old_y_maximum, y_maximum));
      });
    }
    if (redraw && Session().Scales_Chosen) Refresh_2D_Full(static_cast<int16_t>(k));
  });
}

void Full_Form::Scroll_X_Change(bool redraw) {
  Guarded(QStringLiteral("Scroll_X_Change"), [&] {
    const bool by_user = user_scroll_;
    user_scroll_ = false;
    Session().Pan_Full_X(Full_View::Offset_For_Value(Scroll_X->value(), Scroll_X->maximum(),
                                                     Session().Division_Pixels));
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
    Session().Pan_Full_Y(Full_View::Offset_For_Value(Scroll_Y->value(), Scroll_Y->maximum(),
                                                     Session().Division_Pixels));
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
    const auto [dx, dy] = Session().Full_Drag_To(X, Y);
    Set_Bar(Scroll_X, [&] {
      Scroll_X->setValue(Full_View::Dragged_Value(Scroll_X->value(), dx, Scroll_X->minimum(),
                                                  Scroll_X->maximum()));
    });
    Set_Bar(Scroll_Y, [&] {
      Scroll_Y->setValue(Full_View::Dragged_Value(Scroll_Y->value(), dy, Scroll_Y->minimum(),
                                                  Scroll_Y->maximum()));
    });
    Session().Take_Scales_As_They_Stand();
    Refresh_2D_Full(Session().Full_Picture_Index);
  });
}

void Full_Form::Tailoring(int32_t Point) {
  Guarded(QStringLiteral("Tailoring"), [&] {
    const double s1 = Full_Scale_Factor[1], s2 = Full_Scale_Factor[2];
    Full_View::View_Point point =
        Point == -1 ? Full_View::Current_View_Point(Session().Offset_X, Session().Offset_Y, s1, s2)
                    : Full_View::Sample_View_Point(Series_H.At(Point), Series_V.At(Point));
    const Limits_Record& l = Session().Limits;
    point = Full_View::Clamped(point, {l.Full_Max_1, l.Full_Max_2, l.Full_Min_1, l.Full_Min_2});
    const Full_View::Offsets offsets = Full_View::Offsets_For(point, s1, s2);
    Session().Pan_Full_X(offsets.x);
    Session().Pan_Full_Y(offsets.y);

    // A bar whose value changes maps it back to whole divisions within its range; one that
    // stays leaves the offset just set.
    const int d = Session().Division_Pixels;
    Set_Bar(Scroll_X, [&] {
      Scroll_X->setValue(Full_View::Value_For_Offset(Session().Offset_X, Scroll_X->maximum(), d));
    });
    Set_Bar(Scroll_Y, [&] {
      Scroll_Y->setValue(Full_View::Value_For_Offset(Session().Offset_Y, Scroll_Y->maximum(), d));
    });
    Session().Take_Scales_As_They_Stand();
    Command_Refresh_Click();
  });
}
