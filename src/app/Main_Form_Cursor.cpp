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

// The test is written as a negated "<=" so that NaN, which fails every comparison, raises Overflow
// just as a value beyond the float range does.
float To_Single(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) Raise(Error_Number::Overflow);
  return static_cast<float>(value);
}

double At(const Series& series, int64_t index) {
  // Tested while still signed: cast first, an index of -1 would turn into a huge unsigned one.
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
    // Flight 1 hidden: the fields show the flight whose marker the plots show.
    const std::optional<std::array<double, 3>> shown =
        s.Trajectory_Shown()
            ? std::array{values[0], values[1], values[2]}
            : s.Cursor_Field_Values(Trajectory_Session::Playback_Period_Ms(Text_Period->text()));
    QLineEdit* const fields[3] = {Text_X, Text_Y, Text_Z};
    for (size_t axis = 0; axis < 3; ++axis)
      fields[axis]->setText(s.Read_Out_Head(int(axis)) +
                            (shown ? Real_To_Text((*shown)[axis]) : QString()));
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
    if (!Session().Trajectory_Shown()) {
      // A hidden flight 1 takes no clicks: the cursor goes to the time of the shown flight's
      // sample clicked; its markers A and B are not set where they cannot be seen.
      if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) return;
      const int32_t sample = Session().Overview_Cursor_Pick(
          Index, X, Y, Picture_2d[static_cast<size_t>(Index)]->Scale_Height(),
          Trajectory_Session::Playback_Period_Ms(Text_Period->text()));
      if (sample > 0) Session().Move_Cursor(sample);
      return;
    }
    const int64_t sample = Overview_Sample_At(Index, X, Y);
    if (sample >= 0) Take_Picked_Sample(Session(), static_cast<int32_t>(sample + 1));
  });
}
