// The twelve scale lists and the automatic choice of scales and axis origins.
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "compute/Ranges.h"
#include "frame/Plot_Drawing.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"

void Main_Form::Combo_Scale_Click(int Index) {
  Guarded(QStringLiteral("Combo_Scale_Click"), [&] {
    const double value = Text_To_Real(Combo_Scale[Index]->currentText());
    if (value == 0) Raise(Error_Number::Division_By_Zero);
    if (Is_Time_List(Index)) {
      const double period = Text_To_Real(Text_Period->text());
      Session().Scale_Factor[Index] = period * (Session().Division_Pixels / value) / 1000.0;
    } else {
      Session().Scale_Factor[Index] = Session().Division_Pixels / value;
    }
    if (Session().Ready) Refresh_2D(To_Int16(Index * 0.5 + 0.4));
  });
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

    Session().Ready = false;
    if (Was_Started) {
      for (int k = 0; k < 6; ++k) {
        Combo_Scale[2 * k + 1]->setCurrentIndex(static_cast<int>(Session().Limits.Width_Index[k]));
        Combo_Scale[2 * k + 2]->setCurrentIndex(static_cast<int>(Session().Limits.Height_Index[k]));
      }
    } else {
      Limits_Record& lim = Session().Limits;
      lim = Limits_Record{};
      Min_Max(Session().Data_X, Session().Deviation_Points, lim.Min_X, lim.Max_X);
      Min_Max(Session().Data_Y, Session().Deviation_Points, lim.Min_Y, lim.Max_Y);
      Min_Max(Session().Data_Z, Session().Deviation_Points, lim.Min_Z, lim.Max_Z);
      if (Value(Check_Standard_Graph) == 1) {
        Min_Max(Session().Standard_X, Session().Deviation_Points, lim.Min_X, lim.Max_X);
        Min_Max(Session().Standard_Y, Session().Deviation_Points, lim.Min_Y, lim.Max_Y);
        Min_Max(Session().Standard_Z, Session().Deviation_Points, lim.Min_Z, lim.Max_Z);
      }
      const double period = Text_To_Real(Text_Period->text());
      for (Session().Counter_2 = 0; Session().Counter_2 <= 5; ++Session().Counter_2) {
        const int k = Session().Counter_2;
        double hlo = 0, hhi = 0, vlo = 0, vhi = 0;
        switch (k) {
          case 0: hlo = lim.Min_X; hhi = lim.Max_X; vlo = lim.Min_Y; vhi = lim.Max_Y; break;
          case 1: hlo = lim.Min_X; hhi = lim.Max_X; vlo = lim.Min_Z; vhi = lim.Max_Z; break;
          case 2: hlo = lim.Min_Y; hhi = lim.Max_Y; vlo = lim.Min_Z; vhi = lim.Max_Z; break;
          case 3: hhi = Session().Time_Max; vlo = lim.Min_X; vhi = lim.Max_X; break;
          case 4: hhi = Session().Time_Max; vlo = lim.Min_Y; vhi = lim.Max_Y; break;
          default: hhi = Session().Time_Max; vlo = lim.Min_Z; vhi = lim.Max_Z; break;
        }
        const int32_t w = To_Int32(Picture_2d[k]->Scale_Width());
        const int32_t h = To_Int32(Picture_2d[k]->Scale_Height());
        Session().Origin_Left[k] = To_Int32(Deviation_Calculation(hlo, hhi, w, Session().Margin_Percent));
        Session().Origin_Top[k] = To_Int32(Deviation_Calculation(vlo, vhi, h, Session().Margin_Percent));
        if (k < 3) {
          lim.Width_Units[k] = Span(hlo, hhi) / w * Session().Division_Pixels;
        } else {
          if (period == 0) Raise(Error_Number::Division_By_Zero);
          lim.Width_Units[k] =
              Session().Time_Max /
              (((static_cast<double>(w) - Session().Origin_Left[k]) / Session().Division_Pixels * 1000.0) /
               period);
        }
        lim.Height_Units[k] = Span(vlo, vhi) / h * Session().Division_Pixels;

        // The coarsest listed scale at which the range fits; a range too large for every entry
        // takes the last one.
        const auto choose = [&](QComboBox* combo, double needed) {
          QStringList entries;
          for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
          Session().Scale_Steps = std::max(0, Scale_Index_For(entries, needed));
          combo->setCurrentIndex(Session().Scale_Steps);
          return Session().Scale_Steps;
        };
        lim.Width_Index[k] = choose(Combo_Scale[2 * k + 1], lim.Width_Units[k]);
        lim.Height_Index[k] = choose(Combo_Scale[2 * k + 2], lim.Height_Units[k]);
        Session().Scale_Steps = 0;
      }
      Text_Period->Set_Tag(Text_Period->text());
    }
    Session().Ready = true;

    Limits_Record& lim = Session().Limits;
    for (double v : {lim.Max_X, lim.Max_Y, lim.Max_Z, lim.Min_X, lim.Min_Y, lim.Min_Z})
      lim.Max_Radius = Span(lim.Max_Radius, std::fabs(v));

    Command_Refresh_Click();
  });
}
