// The six overview plots: trajectory, coloured time segment, reference, markers and the shown
// sample's coordinates.
#include <QCheckBox>

#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "platform/Regional_Numbers.h"
#include "frame/Playback_Bar.h"

void Main_Form::Refresh_2D(int16_t Count_Picture) {
  // The session draws on the canvases with the frame's values; the window shows what it forced
  // and stepped there, and moves its markers and read-out as the session places them.
  const Frame_Values before = Frame_Values_Now();
  Frame_Values frame = before;
  Overview_Target target;
  for (int k = 0; k < 6; ++k) target.pictures[k] = Picture_2d[k];
  target.frame = &frame;
  target.size_marker = [this](int k, int side) { Shape[k]->resize(side, side); };
  target.place_marker = [this](int k, float left, float top) { Shape[k]->Move_To(left, top); };
  target.show_sample = [this](int axis, double value) {
    Numeric_Field* shown[3] = {Text_X, Text_Y, Text_Z};
    shown[axis]->setText(Session().Read_Out_Head(axis) + Real_To_Text(value));
  };
  const bool drawn = Session().Refresh_2D(Count_Picture, target);

  Show_Frame(frame);
  if (frame.Aproximation_Enabled != before.Aproximation_Enabled)
    for (QCheckBox* box : {Check_Aproximation_Average, Check_Aproximation_Delete})
      box->setEnabled(frame.Aproximation_Enabled);
  // The playback's time follows the period, which it hears of through the field's text.
  if (frame.Period != before.Period) Playback_Controls->Refresh_Time();
  if (drawn)
    for (Canvas* picture : Picture_2d) picture->Refresh();
}
