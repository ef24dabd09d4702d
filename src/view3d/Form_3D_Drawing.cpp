// The 3D picture's drawing as the window runs it, and what happens when a coordinate leaves the
// range the picture can take: the scale steps down until the picture fits.
#include <algorithm>
#include <cmath>

#include "session/Trajectory_Session.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "frame/Plot_Drawing.h"
#include "plot2d/Public_Functions.h"
#include "view3d/Form_3D.h"
#include "plot2d/Projection_Pictures.h"

Liner_Frame Form_3D::Liner_Frame_Now() {
  return {Session().Picture_Width, Session().Picture_Height, [this] { Overflow_In_Drawing(true); }};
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

void Form_3D::PX3D_GV(double G, double V) {
  Run_Drawing(QStringLiteral("PX3D_GV"), [&] { Draw_GV(G, V); });
}

void Form_3D::PX3D_IZO(int16_t Nos, double Ang_X, double Ang_Y, double Ang_Z) {
  Run_Drawing(QStringLiteral("PX3D_IZO"), [&] { Draw_IZO(Nos, Ang_X, Ang_Y, Ang_Z); });
}

void Form_3D::Draw_GV(double G, double V) {
  const int64_t last = Session().Last_Index, s_last = Session().Standard_Last_Index;
  const bool standard = Session().Standard_Checked == 1;
  if (last < 0 || (standard && s_last < 0)) Raise(Error_Number::Subscript_Out_Of_Range);

  Picture_3D->Cls();
  Step_Aproximation_Calculation(Session(), Check_Aproximation_Average, Check_Aproximation_Delete,
                                Picture_3D);
  Session().Picture_Height = Picture_3D->Scale_Height();
  Session().Picture_Width = Picture_3D->Scale_Width();
  marker_frame_.reset();
  if (Session().Draw_GV(*Picture_3D, Projection_Now(), Tables(), G, V)) {
    Keep_Drawn_Frame();
    Picture_3D->Refresh();
  }
}

void Form_3D::Draw_IZO(int16_t Nos, double Ang_X, double Ang_Y, double Ang_Z) {
  const int64_t last = Session().Last_Index, s_last = Session().Standard_Last_Index;
  if (last < 0 || s_last < 0) Raise(Error_Number::Subscript_Out_Of_Range);

  Picture_3D->Cls();
  Step_Aproximation_Calculation(Session(), Check_Aproximation_Average, Check_Aproximation_Delete,
                                Picture_3D);
  Session().Picture_Height = Picture_3D->Scale_Height();
  Session().Picture_Width = Picture_3D->Scale_Width();
  marker_frame_.reset();
  if (Session().Draw_IZO(*Picture_3D, Projection_Now(), Tables(), Nos, Ang_X, Ang_Y, Ang_Z)) {
    Keep_Drawn_Frame();
    Picture_3D->Refresh();
  }
}

Projection_Description Form_3D::Projection_Now() {
  Projection_Description d = Session().Projection_Description_For(
      Scale_3D, Shift_Left, Shift_Top, {Color_X, Color_Y, Color_Z}, Liner_Frame_Now());
  // A drag's thinned preview: every Preview_Step-th sample of those the filter draws.
  if (Preview_Step > 1)
    d.Aproximation_Coefficient = static_cast<int16_t>(std::clamp<int64_t>(
        d.Aproximation_Coefficient * Preview_Step, d.Aproximation_Coefficient, 32767));
  return d;
}

Projection_Tables Form_3D::Tables() {
  return {Projected, Projected_Standard, Axis_Ends, &Layers_3D};
}

bool Form_3D::Scale_Can_Shrink() const {
  const double s = Text_To_Real(Text_Scale->text());
  return s - std::trunc(s / 2) < s;
}

bool Form_3D::Shift_Beyond_Range() const {
  const Screen_Frame frame{static_cast<double>(Picture_3D->Scale_Width()),
                           static_cast<double>(Picture_3D->Scale_Height()), Shift_Left, Shift_Top};
  const auto outside = [](double v) {
    const double r = std::nearbyint(v);
    return !(r >= -2147483648.0 && r <= 2147483647.0);
  };
  return outside(frame.Centre_X()) || outside(frame.Centre_Y());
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
