// The shared cursor on the full-screen window: the marker and coordinates follow each move of it,
// and a Ctrl+click on the picture picks a sample.
#include <QGuiApplication>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "compute/Sample_Picking.h"
#include "frame/Cursor_Keys.h"
#include "fullview/Full_Form.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"

namespace {

// The negated test also catches NaN, which fails every comparison, so NaN and infinity raise
// Overflow just as a finite value beyond FLT_MAX does.
float To_Single(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) Raise(Error_Number::Overflow);
  return static_cast<float>(value);
}

}  // namespace

void Full_Form::Show_Cursor(int32_t sample) {
  if (unloaded_) return;
  Guarded(QStringLiteral("Move_Cursor"), [&] {
    Text_View_Value->setText(QString::number(sample));
    // The marker sits on the values the last drawing kept (with averaging, its block means).
    const std::optional<Pick_Point> p = Session().Full_Window_Position(sample, true);
    if (!p) return;
    const int64_t view = sample - 1;
    Shape->Move_To(To_Single(p->x - 4), To_Single(p->y - 4));
    const auto coordinate = [view](const Series& series) {
      if (view < 0 || view >= static_cast<int64_t>(series.size()))
        Raise(Error_Number::Subscript_Out_Of_Range);
      return Real_To_Text(series[static_cast<size_t>(view)]);
    };
    Text_X->setText(Session().Read_Out_Head(0) + coordinate(State().Data_X));
    Text_Y->setText(Session().Read_Out_Head(1) + coordinate(State().Data_Y));
    Text_Z->setText(Session().Read_Out_Head(2) + coordinate(State().Data_Z));
  });
}

int64_t Full_Form::Full_Sample_At(double X, double Y) const {
  return Session().Full_Window_Sample_At(X, Y);
}

void Full_Form::Pick_Full(double X, double Y) {
  Guarded(QStringLiteral("Picture_2D_Full_MouseUp"), [&] {
    if (!Session().Trajectory_Shown()) {
      // A hidden flight 1 takes no clicks: the cursor goes to the time of the shown flight's
      // sample clicked; its markers A and B are not set where they cannot be seen.
      if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) return;
      const int32_t sample = Session().Full_Window_Cursor_Pick(
          X, Y, Trajectory_Session::Playback_Period_Ms(Text_Period->text()));
      if (sample > 0) Session().Move_Cursor(sample);
      return;
    }
    const int64_t sample = Full_Sample_At(X, Y);
    if (sample >= 0) Take_Picked_Sample(Session(), static_cast<int32_t>(sample + 1));
  });
}
