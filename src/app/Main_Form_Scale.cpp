// The twelve scale lists and the automatic choice of scales and axis origins.
#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>

#include "app/Main_Form.h"
#include "session/Frame_Values.h"
#include "session/Trajectory_Session.h"
#include "frame/Plot_Drawing.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"

void Main_Form::Combo_Scale_Click(int Index, bool redraw) {
  Guarded(QStringLiteral("Combo_Scale_Click"), [&] {
    Session().Take_Scale(Index, Combo_Scale[Index]->currentText(), Text_Period->text());
    if (redraw && Session().Scales_Chosen) Refresh_2D(To_Int16(Index * 0.5 + 0.4));
  });
}

void Main_Form::Show_Scale(int list, int position) {
  QComboBox* combo = Combo_Scale[list];
  const int before = combo->currentIndex();
  {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(position);
  }
  if (combo->currentIndex() != before && combo->currentIndex() >= 0) Combo_Scale_Click(list, false);
}

void Main_Form::Command_Auto_Scale_Click() {
  Guarded(QStringLiteral("Command_Auto_Scale_Click"), [&] {
    bool was_started = true;
    Auto_Scale(was_started);
  });
}

void Main_Form::Auto_Scale(bool& Was_Started) {
  Guarded(QStringLiteral("Auto_Scale"), [&] {
    if (Text_Deviation_Time->text() != Text_Deviation_Time->Tag() ||
        Text_Period->text() != Text_Period->Tag())
      Was_Started = false;

    if (!Deviation_Points_Calculation(*this)) Deviation_Points_Calculation(*this);

    Session().Scales_Chosen = false;  // until every list is set (a failure leaves it down)
    if (Was_Started) {
      for (int k = 0; k < 6; ++k) {
        Show_Scale(2 * k + 1, static_cast<int>(Session().Limits.Width_Index[k]));
        Show_Scale(2 * k + 2, static_cast<int>(Session().Limits.Height_Index[k]));
      }
    } else {
      std::array<int32_t, 6> widths{}, heights{};
      for (int k = 0; k < 6; ++k) {
        widths[k] = To_Int32(Picture_2d[k]->Scale_Width());
        heights[k] = To_Int32(Picture_2d[k]->Scale_Height());
      }
      Session().Fit_Scales(Frame_Values_Now(), widths, heights,
                           [this](int list, int position) { Show_Scale(list, position); });
      Text_Period->Set_Tag(Text_Period->text());
    }
    Session().Scales_Chosen = true;

    Session().Take_Max_Radius();

    Command_Refresh_Click();
  });
}
