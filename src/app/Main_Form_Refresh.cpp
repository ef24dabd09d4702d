// The six overview plots: the session draws them on the window's canvases; the window shows its
// frame, lists and pictures from the session's values as it hears of their change.
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "platform/Regional_Numbers.h"
#include "frame/Playback_Bar.h"

void Main_Form::Show_Overview_On_Canvases() {
  Overview_Target target;
  for (int k = 0; k < 6; ++k) target.pictures[k] = Picture_2d[k];
  target.size_marker = [this](int k, int side) { Shape[k]->resize(side, side); };
  target.place_marker = [this](int k, float left, float top) { Shape[k]->Move_To(left, top); };
  target.show_sample = [this](int axis, double value) {
    static const QString heads[3] = {QStringLiteral("X: "), QStringLiteral("Y: "),
                                     QStringLiteral("Z: ")};
    Numeric_Field* shown[3] = {Text_X, Text_Y, Text_Z};
    shown[axis]->setText(heads[axis] + Real_To_Text(value));
  };
  Session().Show_Overview_On(target, Picture_Print);
}

void Main_Form::Take_Frame() { Session().Take_Main_Frame(Frame_Values_Now()); }

void Main_Form::Show_Changes(unsigned what) {
  const Trajectory_Session& s = Session();
  if (Has(what, Change::Counts)) Text_Count_Max->setText(QString::number(s.Count_Max));
  if (Has(what, Change::Lists))
    for (int i = 1; i <= 12; ++i) {
      const QSignalBlocker quiet(Combo_Scale[i]);
      Combo_Scale[i]->setCurrentIndex(s.Scale_Position[static_cast<size_t>(i)]);
    }
  if (Has(what, Change::Fields)) {
    const bool period_changed = s.Main_Frame.Period != Text_Period->text();
    const bool enabled_changed =
        s.Main_Frame.Aproximation_Enabled != Check_Aproximation_Average->isEnabled();
    Show_Frame(s.Main_Frame);
    if (enabled_changed)
      for (QCheckBox* box : {Check_Aproximation_Average, Check_Aproximation_Delete})
        box->setEnabled(s.Main_Frame.Aproximation_Enabled);
    // The playback's time follows the period, which it hears of through the field's text.
    if (period_changed) Playback_Controls->Refresh_Time();
  }
  if (Has(what, Change::Pictures) && s.Overview_Drawn())
    for (Canvas* picture : Picture_2d) picture->Refresh();
}

void Main_Form::Refresh_2D(int16_t Count_Picture) {
  Take_Frame();
  Session().Refresh_2D(Count_Picture);
}
