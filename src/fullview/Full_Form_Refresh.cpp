// The full-screen plot: numbers along both axes, the trajectory with its red time segment, the
// reference, the marker and the shown sample's coordinates, all shifted by the pan.
#include <QCheckBox>

#include "session/Full_Target.h"
#include "session/Trajectory_Session.h"
#include "frame/Plot_Form.h"
#include "fullview/Full_Form.h"
#include "platform/Regional_Numbers.h"

void Full_Form::Refresh_2D_Full(int16_t Index) {
  // The session draws on the canvas with this window's frame values and scales; the window
  // shows what it forced and stepped there, and its marker and read-out as the session places
  // them.
  const Frame_Values before = Frame_Values_Now();
  Frame_Values frame = before;
  Full_Target target;
  target.picture = Picture_2d_Full;
  target.frame = &frame;
  target.scale_across = Full_Scale_Factor[1];
  target.scale_up = Full_Scale_Factor[2];
  target.main_thickness = Main().Text_Thickness_Graphics->text();
  target.main_period = Main().Text_Period->text();
  target.size_marker = [this](int side) { Shape->resize(side, side); };
  target.place_marker = [this](float left, float top, const Full_Picture_Description&) {
    Shape->Move_To(left, top);
    if (!Session().Trajectory_Shown()) Shape->hide();  // flight 1 hidden, its marker too
  };
  target.show_sample = [this](int axis, double value) {
    Numeric_Field* shown[3] = {Text_X, Text_Y, Text_Z};
    shown[axis]->setText(Session().Read_Out_Head(axis) + Real_To_Text(value));
  };
  const bool drawn = Session().Refresh_2D_Full_Window(Index, target);

  Show_Frame(frame);
  if (frame.Aproximation_Enabled != before.Aproximation_Enabled)
    for (QCheckBox* box : {Check_Aproximation_Average, Check_Aproximation_Delete})
      box->setEnabled(frame.Aproximation_Enabled);
  if (drawn) Picture_2d_Full->Refresh();
}
