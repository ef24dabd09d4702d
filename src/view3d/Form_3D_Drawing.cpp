// The 3D picture's drawing as the window runs it, and what happens when a coordinate leaves the
// range the picture can take: the scale steps down until the picture fits.
#include <QEvent>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

#include "session/Trajectory_Session.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "session/Frame_Values.h"
#include "session/View_3D_Values.h"
#include "view3d/Form_3D.h"

std::function<void()> Form_3D::Overflow_Hook() {
  return [this] { Overflow_In_Drawing(true); };
}

template <typename Body>
void Form_3D::Run_Drawing(const QString& name, Body&& body) {
  drawing_failed_ = false;
  try {
    body();
  } catch (const Run_Error& error) {
    if (error.number() == Error_Number::Overflow) {
      Overflow_In_Drawing(false);
      return;
    }
    drawing_failed_ = true;
    Report_Error(name, error);
  } catch (...) {
    drawing_failed_ = true;
    Guarded(name, [] { throw; });
  }
}

// The window draws through the session, which keeps what the drawing projected; the checks
// below stay here, where a drawing without its samples has always been reported from. A failed
// check, an error of the drawing or an overflow the scale cannot cure leaves the picture as far
// as it got and marks the drawing failed, which stops a rotation.
void Form_3D::PX3D_GV(double G, double V) {
  Run_Drawing(QStringLiteral("PX3D_GV"), [&] {
    View_3D_Drawing how;
    how.G = G;
    how.V = V;
    // A reference that is shown must be there to be drawn.
    const int64_t last = State().Last_Index, s_last = State().Standard_Last_Index;
    const bool standard = State().Standard_Checked == 1;
    if (last < 0 || (standard && s_last < 0)) Raise(Error_Number::Subscript_Out_Of_Range);
    Draw_3D(std::move(how));
  });
}

void Form_3D::PX3D_IZO(int16_t Nos, double Ang_X, double Ang_Y, double Ang_Z) {
  Run_Drawing(QStringLiteral("PX3D_IZO"), [&] {
    View_3D_Drawing how;
    how.isometry = true;
    how.Nos = Nos;
    how.Ang_X = Ang_X;
    how.Ang_Y = Ang_Y;
    how.Ang_Z = Ang_Z;
    // The isometry draws the reference's axes from its length, shown or not: it must be there
    // (a trajectory without one has a length of 0, so this holds).
    const int64_t last = State().Last_Index, s_last = State().Standard_Last_Index;
    if (last < 0 || s_last < 0) Raise(Error_Number::Subscript_Out_Of_Range);
    Draw_3D(std::move(how));
  });
}

void Form_3D::Draw_3D(View_3D_Drawing how) {
  Frame_Values boxes;
  boxes.Aproximation_Average = static_cast<int16_t>(Value(Check_Aproximation_Average));
  boxes.Aproximation_Delete = static_cast<int16_t>(Value(Check_Aproximation_Delete));
  // Unchanged unless the filter step enables or clears the boxes.
  const bool enabled = Check_Aproximation_Average->isEnabled();
  boxes.Aproximation_Enabled = enabled;
  how.boxes = &boxes;
  how.overflow = Overflow_Hook();
  how.preview_step = Preview_Step;
  marker_placed_ = false;
  const bool drawn = Session().Draw_3D(*Picture_3D, how);
  Show_Filter_Boxes(boxes, enabled);
  if (drawn) {
    Show_Cursor(State().View_Index + 1);
    Picture_3D->Refresh();
  }
}
// As the filter step leaves them: both enabled, or both cleared and disabled.
void Form_3D::Show_Filter_Boxes(const Frame_Values& boxes, bool was_enabled) {
  if (boxes.Aproximation_Enabled) {
    Check_Aproximation_Average->setEnabled(true);
    Check_Aproximation_Delete->setEnabled(true);
    return;
  }
  if (!was_enabled && Value(Check_Aproximation_Average) == boxes.Aproximation_Average &&
      Value(Check_Aproximation_Delete) == boxes.Aproximation_Delete)
    return;  // the step did not reach the boxes
  Set_Value(Check_Aproximation_Average, boxes.Aproximation_Average);
  Check_Aproximation_Average->setEnabled(false);
  Set_Value(Check_Aproximation_Delete, boxes.Aproximation_Delete);
  Check_Aproximation_Delete->setEnabled(false);
}

bool Form_3D::Scale_Can_Shrink() const {
  const double s = Session().View_3D().Scale_Percent;
  return s - std::trunc(s / 2) < s;
}

bool Form_3D::Shift_Beyond_Range() const {
  return Session().View_3D_Centre_Beyond_Range(Picture_3D->Scale_Width(),
                                               Picture_3D->Scale_Height());
}

// Drawn only where it is seen: while the window is minimised a refresh (the main window's, a
// rotation's tick) is remembered, and the picture is drawn once when the window shows again.
void Form_3D::Command_Refresh_Click() {
  if (!Picture_Shown()) {
    redraw_when_shown_ = true;
    return;
  }
  Refresh_Now();
}

void Form_3D::Refresh_Now() {
  redraw_when_shown_ = false;
  Refresh_Picture();
}

bool Form_3D::Picture_Shown() const { return isVisible() && !isMinimized(); }

void Form_3D::changeEvent(QEvent* event) {
  Plot_Form::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && redraw_when_shown_ && Picture_Shown())
    Command_Refresh_Click();
}

void Form_3D::showEvent(QShowEvent* event) {
  Plot_Form::showEvent(event);
  if (redraw_when_shown_ && Picture_Shown()) Command_Refresh_Click();
}

// A coordinate left the range: one message, then the scale halves and the picture is drawn again
// until it fits. The halving runs here in a loop rather than by drawings nested in drawings, so a
// scale typed a hundred orders of magnitude too large costs one message and no deep recursion.
void Form_3D::Overflow_In_Drawing(bool message_shown) {
  if (overflow_cascade_) {
    overflow_again_ = true;
    return;
  }
  if (!Scale_Can_Shrink() || Shift_Beyond_Range()) {
    Stop_After_Overflow();
    return;
  }
  if (!message_shown) Msg_Box(Overflow_Message);
  overflow_cascade_ = true;
  do {
    overflow_again_ = false;
    Command_Scale_Minus_Click();
  } while (overflow_again_ && Scale_Can_Shrink() && !Shift_Beyond_Range());
  overflow_cascade_ = false;
  if (overflow_again_) Stop_After_Overflow();
}

// Drawing again with the same values would overflow again: stop, say so once for this scale and
// shift, and stop rotating.
void Form_3D::Stop_After_Overflow() {
  drawing_failed_ = true;
  if (!overflow_quiet_) {
    overflow_quiet_ = true;
    Msg_Box(Overflow_Stop_Message);
  }
  Check_Rotate->setChecked(false);
}
