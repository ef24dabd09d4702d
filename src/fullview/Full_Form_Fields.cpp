// The six numeric fields of the full-screen window: the main window's limits, evaluated from this
// window's own fields, and "Обновить" of this window on Enter.
#include <cmath>

#include "app/Numeric_Input.h"
#include "fullview/Full_Form.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"

namespace {
// The duration of the trajectory in whole seconds at this window's period.
double Duration_Seconds(const Full_Form& form) {
  const double period = Text_To_Real(form.Text_Period->text());
  return std::trunc(period * Vars.Last_Index / 1000.0);
}

// The limits of each field, evaluated anew at each call.
bool Deviation_Time_In_Limits(Full_Form& f) { return Numeric(f.Text_Deviation_Time, 0.0, {}); }
bool Period_In_Limits(Full_Form& f) { return Numeric(f.Text_Period, 1.0, {}); }
bool Thickness_In_Limits(Full_Form& f) { return Numeric(f.Text_Thickness_Graphics, 1.0, 10.0); }
bool View_Value_In_Limits(Full_Form& f) {
  return Numeric(f.Text_View_Value, Vars.Deviation_Points + 1.0,
                 static_cast<double>(Vars.Count_Max));
}
bool Color_Begin_In_Limits(Full_Form& f) {
  return Numeric(f.Text_Color_Values_Begin, Limit_From_Text(f.Text_Deviation_Time->text()),
                 Duration_Seconds(f));
}
bool Color_End_In_Limits(Full_Form& f) {
  return Numeric(f.Text_Color_Values_End, Limit_From_Text(f.Text_Deviation_Time->text()) + 1.0,
                 Duration_Seconds(f));
}
}  // namespace

void Full_Form::Connect_Field_Handlers() {
  struct Wiring {
    Numeric_Field* field;
    void (Full_Form::*lost_focus)();
    void (Full_Form::*key_press)();
  };
  const Wiring wiring[] = {
      {Text_Deviation_Time, &Full_Form::Text_Deviation_Time_LostFocus,
       &Full_Form::Text_Deviation_Time_KeyPress},
      {Text_Period, &Full_Form::Text_Period_LostFocus, &Full_Form::Text_Period_KeyPress},
      {Text_Thickness_Graphics, &Full_Form::Text_Thickness_Graphics_LostFocus,
       &Full_Form::Text_Thickness_Graphics_KeyPress},
      {Text_View_Value, &Full_Form::Text_View_Value_LostFocus,
       &Full_Form::Text_View_Value_KeyPress},
      {Text_Color_Values_Begin, &Full_Form::Text_Color_Values_Begin_LostFocus,
       &Full_Form::Text_Color_Values_Begin_KeyPress},
      {Text_Color_Values_End, &Full_Form::Text_Color_Values_End_LostFocus,
       &Full_Form::Text_Color_Values_End_KeyPress},
  };
  for (const auto& w : wiring) {
    Numeric_Field* field = w.field;
    connect(field, &Numeric_Field::Got_Focus, this, [field] { Select_Text(field); });
    connect(field, &Numeric_Field::Lost_Focus, this, [this, w] { (this->*w.lost_focus)(); });
    connect(field, &Numeric_Field::Enter_Pressed, this, [this, w] { (this->*w.key_press)(); });
  }
}

void Full_Form::Text_Deviation_Time_LostFocus() {
  Guarded(QStringLiteral("Text_Deviation_Time_LostFocus"),
          [&] { Deviation_Time_In_Limits(*this); });
}

void Full_Form::Text_Period_LostFocus() {
  Guarded(QStringLiteral("Text_Period_LostFocus"), [&] { Period_In_Limits(*this); });
}

void Full_Form::Text_Thickness_Graphics_LostFocus() {
  Guarded(QStringLiteral("Thickness_Graphics_LostFocus"), [&] { Thickness_In_Limits(*this); });
}

void Full_Form::Text_View_Value_LostFocus() {
  Guarded(QStringLiteral("Text_View_Value_LostFocus"), [&] { View_Value_In_Limits(*this); });
}

void Full_Form::Text_Color_Values_Begin_LostFocus() {
  Guarded(QStringLiteral("Text_Color_Values_Begin_LostFocus"),
          [&] { Color_Begin_In_Limits(*this); });
}

void Full_Form::Text_Color_Values_End_LostFocus() {
  Guarded(QStringLiteral("Text_Color_Values_End_LostFocus"), [&] { Color_End_In_Limits(*this); });
}

// Enter: the same correction, and this window's refresh when nothing had to be corrected. A new
// shift or period here does not re-scale: it takes effect in this view at its redraw.

void Full_Form::Text_Deviation_Time_KeyPress() {
  Guarded(QStringLiteral("Text_Deviation_Time_KeyPress"), [&] {
    if (Deviation_Time_In_Limits(*this)) Command_Refresh_Click();
  });
}

void Full_Form::Text_Period_KeyPress() {
  Guarded(QStringLiteral("Text_Period_KeyPress"), [&] {
    if (Period_In_Limits(*this)) Command_Refresh_Click();
  });
}

void Full_Form::Text_Thickness_Graphics_KeyPress() {
  Guarded(QStringLiteral("Text_Thickness_Graphics_KeyPress"), [&] {
    if (Thickness_In_Limits(*this)) Command_Refresh_Click();
  });
}

void Full_Form::Text_View_Value_KeyPress() {
  Guarded(QStringLiteral("Text_View_Value_KeyPress"), [&] {
    if (View_Value_In_Limits(*this)) Command_Refresh_Click();
  });
}

void Full_Form::Text_Color_Values_Begin_KeyPress() {
  Guarded(QStringLiteral("Text_Color_Values_Begin_KeyPress"), [&] {
    if (Color_Begin_In_Limits(*this)) Command_Refresh_Click();
  });
}

void Full_Form::Text_Color_Values_End_KeyPress() {
  Guarded(QStringLiteral("Text_Color_Values_End_KeyPress"), [&] {
    if (Color_End_In_Limits(*this)) Command_Refresh_Click();
  });
}

void Full_Form::Run_Field_Lost_Focus_Handlers() {
  Text_View_Value_LostFocus();
  Text_Color_Values_Begin_LostFocus();
  Text_Color_Values_End_LostFocus();
  Text_Thickness_Graphics_LostFocus();
  Text_Period_LostFocus();
  Text_Deviation_Time_LostFocus();
}
