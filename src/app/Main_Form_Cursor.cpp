// The shared cursor on the main window: the markers and coordinates follow every move of it, a
// Ctrl+click on a plot picks a sample, and the playback controls sit right of the plots.
// Where a plot shows a sample and which sample a click means are the session's
// (session/Session_Overview_Places.cpp), as the last drawing placed them.
#include <QGuiApplication>
#include <QLineEdit>
#include <cfloat>
#include <cmath>

#include "app/Main_Form.h"
#include "compute/Sample_Picking.h"
#include "frame/Cursor_Keys.h"
#include "frame/Playback_Bar.h"
#include "frame/Playback_Driver.h"
#include "desktop/Client_Area.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "desktop/Twips.h"
#include "session/Trajectory_Session.h"

namespace {

float To_Single(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) Raise(Error_Number::Overflow);
  return static_cast<float>(value);
}

double At(const Series& series, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(series.size()))
    Raise(Error_Number::Subscript_Out_Of_Range);
  return series[static_cast<size_t>(index)];
}

}  // namespace

void Main_Form::Build_Cursor_Controls() {
  Playback = new Playback_Driver(
      Session(), [this] { return Trajectory_Session::Playback_Period_Ms(Text_Period->text()); },
      this);
  Playback_Controls = new Playback_Bar(Session(), *Playback, client_->Holder());
  Playback_Controls->setObjectName(QStringLiteral("Playback_Controls"));
  // Right of the plots, in the space a large screen leaves beyond the designed window; on a
  // screen too small for it the window scrolls to it, as to the designed controls.
  Place(Playback_Controls, 19230, 120, 3600, 2400);
  // A new period gives the cursor another time.
  connect(Text_Period, &QLineEdit::textChanged, Playback_Controls, &Playback_Bar::Refresh_Time);
  new Cursor_Keys(*Playback, this);
  changes_listener_ = Session().Subscribe_Changes([this](Changes what) {
    Show_Changes(what);
    if (Has(what, Change::Cursor)) Show_Cursor(Session().Cursor_Sample());
  });
  Show_Overview_On_Canvases();
}

// With the averaging filter the markers sit on block means only a drawing computes.
bool Main_Form::Cursor_Needs_Redraw() const { return Value(Check_Aproximation_Average) == 1; }

void Main_Form::Show_Cursor(int32_t sample) {
  Guarded(QStringLiteral("Move_Cursor"), [&] {
    Text_View_Value->setText(QString::number(sample));
    if (Cursor_Needs_Redraw()) {
      Refresh_2D(7);
      return;
    }
    const Trajectory_Session& s = Session();
    const int64_t view = sample - 1;
    const double values[3] = {At(s.State().Data_X, view), At(s.State().Data_Y, view),
                              At(s.State().Data_Z, view)};
    for (int k = 0; k < 6; ++k) {
      const Pick_Point p = s.Overview_Position(k, {values[0], values[1], values[2]}, view,
                                               Picture_2d[static_cast<size_t>(k)]->Scale_Height());
      Shape[static_cast<size_t>(k)]->Move_To(To_Single(p.x - 4), To_Single(p.y - 4));
    }
    Text_X->setText(s.Read_Out_Head(0) + Real_To_Text(values[0]));
    Text_Y->setText(s.Read_Out_Head(1) + Real_To_Text(values[1]));
    Text_Z->setText(s.Read_Out_Head(2) + Real_To_Text(values[2]));
  });
}

int64_t Main_Form::Overview_Sample_At(int Index, double X, double Y) const {
  if (Index < 0 || Index > 5) return -1;
  return Session().Overview_Sample_At(Index, X, Y,
                                      Picture_2d[static_cast<size_t>(Index)]->Scale_Height());
}

void Main_Form::Pick_Overview(int Index, double X, double Y) {
  Guarded(QStringLiteral("Picture_2d_MouseDown"), [&] {
    if (!Combo_Scale[1]->isEnabled()) return;
    const int64_t sample = Overview_Sample_At(Index, X, Y);
    if (sample >= 0) Take_Picked_Sample(Session(), static_cast<int32_t>(sample + 1));
  });
}
