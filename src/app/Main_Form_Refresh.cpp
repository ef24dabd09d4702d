// The six overview plots: the session draws them on the window's canvases; the window shows its
// frame, lists and pictures from the session's values as it hears of their change.
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include "app/Main_Form.h"
#include "session/Main_View_Values.h"
#include "session/Overview_Target.h"
#include "session/Trajectory_Session.h"
#include "platform/Regional_Numbers.h"
#include "frame/Playback_Bar.h"

// Gives the session the six canvases and three callbacks, so it can draw and move the markers
// without knowing the window's widgets. The callbacks hold this window and look up the shapes when
// they are called.
void Main_Form::Show_Overview_On_Canvases() {
  Overview_Target target;
  for (int k = 0; k < 6; ++k) target.pictures[k] = Picture_2d[k];
  target.size_marker = [this](int k, int side) { Shape[k]->resize(side, side); };
  target.place_marker = [this](int k, float left, float top) { Shape[k]->Move_To(left, top); };
  target.show_sample = [this](int axis, double value) {
    // The axis indexes this array unchecked, so it must be 0, 1 or 2: X, Y, Z.
    Numeric_Field* shown[3] = {Text_X, Text_Y, Text_Z};
    shown[axis]->setText(Session().Read_Out_Head(axis) + Real_To_Text(value));
  };
  Session().Show_Overview_On(target, Picture_Print);
}

// Called before a redraw or scale command, so that the session works with what the controls hold
// at that moment.
void Main_Form::Take_Frame() { Session().Take_Main_Frame(Frame_Values_Now()); }

// Several changes can arrive in one call as a set; each part of the window is updated only if its
// own change is in it.
void Main_Form::Show_Changes(unsigned what) {
  if (!Has(what, Change::Counts) && !Has(what, Change::Lists) && !Has(what, Change::Fields) &&
      !Has(what, Change::Pictures))
    return;
  const Main_View_Values view = Session().Main_View();
  if (Has(what, Change::Counts)) Text_Count_Max->setText(QString::number(view.count_max));
  if (Has(what, Change::Counts)) Text_Period->setToolTip(Session().Period_Note());
  if (Has(what, Change::Lists))
    for (int i = 1; i <= 12; ++i) {
      // Without the blocker, setting the index here would be signalled as if the user had picked a
      // scale.
      const QSignalBlocker quiet(Combo_Scale[i]);
      Combo_Scale[i]->setCurrentIndex(view.scale_position[static_cast<size_t>(i)]);
    }
  if (Has(what, Change::Fields)) {
    // Both comparisons must come before Show_Frame: it writes the new values into the controls,
    // after which the difference could no longer be seen.
    const bool period_changed = view.frame.Period != Text_Period->text();
    const bool enabled_changed =
        view.frame.Aproximation_Enabled != Check_Aproximation_Average->isEnabled();
    Show_Frame(view.frame);
    if (enabled_changed)
      for (QCheckBox* box : {Check_Aproximation_Average, Check_Aproximation_Delete})
        box->setEnabled(view.frame.Aproximation_Enabled);
    // The playback's time follows the period, which it hears of through the field's text.
    if (period_changed) Playback_Controls->Refresh_Time();
  }
  if (Has(what, Change::Pictures) && view.drawn)
    for (Canvas* picture : Picture_2d) picture->Refresh();
}

void Main_Form::Refresh_2D(int16_t Count_Picture) {
  Take_Frame();
  Session().Refresh_2D(Count_Picture);
}
