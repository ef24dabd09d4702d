// The six numeric fields of the settings frame: their limits and what Enter does.
#include <QLineEdit>
#include <cmath>

#include "app/Main_Form.h"
#include "app/Numeric_Input.h"
#include "app/Public_Variables.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"

namespace {
// The duration of the trajectory in whole seconds at the period typed in the form. A period
// that is not a number is Numeric's failure, and the field is left as it is.
std::optional<double> Duration_Seconds(const Main_Form& form) {
  std::optional<double> limit;
  Guarded(QStringLiteral("Numeric"), [&] {
    limit = std::trunc(Text_To_Real(form.Text_Period->text()) * Vars.Last_Index / 1000.0);
  });
  return limit;
}
// The low limit of a segment bound: the shift field's number plus extra. A shift that is not a
// number is Numeric's failure, and the field is left as it is.
std::optional<double> Shift_Limit(const Main_Form& form, double extra) {
  std::optional<double> limit;
  Guarded(QStringLiteral("Numeric"),
          [&] { limit = Limit_From_Text(form.Text_Deviation_Time->text()) + extra; });
  return limit;
}
}  // namespace

void Main_Form::Connect_Field_Handlers() {
  struct Wiring {
    Numeric_Field* field;
    void (Main_Form::*lost_focus)();
    void (Main_Form::*key_press)();
  };
  const Wiring wiring[] = {
      {Text_Deviation_Time, &Main_Form::Text_Deviation_Time_LostFocus,
       &Main_Form::Text_Deviation_Time_KeyPress},
      {Text_Period, &Main_Form::Text_Period_LostFocus, &Main_Form::Text_Period_KeyPress},
      {Text_Thickness_Graphics, &Main_Form::Text_Thickness_Graphics_LostFocus,
       &Main_Form::Text_Thickness_Graphics_KeyPress},
      {Text_View_Value, &Main_Form::Text_View_Value_LostFocus,
       &Main_Form::Text_View_Value_KeyPress},
      {Text_Color_Values_Begin, &Main_Form::Text_Color_Values_Begin_LostFocus,
       &Main_Form::Text_Color_Values_Begin_KeyPress},
      {Text_Color_Values_End, &Main_Form::Text_Color_Values_End_LostFocus,
       &Main_Form::Text_Color_Values_End_KeyPress},
  };
  for (const auto& w : wiring) {
    Numeric_Field* field = w.field;
    connect(field, &Numeric_Field::Got_Focus, this, [field] { Select_Text(field); });
    connect(field, &Numeric_Field::Lost_Focus, this, [this, w] { (this->*w.lost_focus)(); });
    connect(field, &Numeric_Field::Enter_Pressed, this, [this, w] { (this->*w.key_press)(); });
  }
}

// Focus loss: bring the field into its limits; the result is not used.

void Main_Form::Text_Deviation_Time_LostFocus() {
  Guarded(QStringLiteral("Text_Deviation_Time_LostFocus"),
          [&] { Numeric(Text_Deviation_Time, 0.0, std::nullopt); });
}

void Main_Form::Text_Period_LostFocus() {
  Guarded(QStringLiteral("Text_Period_LostFocus"),
          [&] { Numeric(Text_Period, 1.0, std::nullopt); });
}

void Main_Form::Text_Thickness_Graphics_LostFocus() {
  Guarded(QStringLiteral("Thickness_Graphics_LostFocus"),
          [&] { Numeric(Text_Thickness_Graphics, 1.0, 10.0); });
}

void Main_Form::Text_View_Value_LostFocus() {
  Guarded(QStringLiteral("Text_View_Value_LostFocus"), [&] {
    Numeric(Text_View_Value, Vars.Deviation_Points + 1.0, static_cast<double>(Vars.Count_Max));
  });
}

void Main_Form::Text_Color_Values_Begin_LostFocus() {
  Guarded(QStringLiteral("Text_Color_Values_Begin_LostFocus"), [&] {
    const auto low = Shift_Limit(*this, 0.0);
    const auto high = low ? Duration_Seconds(*this) : std::nullopt;
    if (high) Numeric(Text_Color_Values_Begin, low, high);
  });
}

void Main_Form::Text_Color_Values_End_LostFocus() {
  Guarded(QStringLiteral("Text_Color_Values_End_LostFocus"), [&] {
    const auto low = Shift_Limit(*this, 1.0);
    const auto high = low ? Duration_Seconds(*this) : std::nullopt;
    if (high) Numeric(Text_Color_Values_End, low, high);
  });
}

// Enter: the same correction, and the field's action when nothing had to be corrected.

void Main_Form::Text_Deviation_Time_KeyPress() {
  Guarded(QStringLiteral("Text_Deviation_Time_KeyPress"), [&] {
    if (Numeric(Text_Deviation_Time, 0.0, std::nullopt)) {
      bool was_started = false;
      Auto_Scale(was_started);
    }
  });
}

void Main_Form::Text_Period_KeyPress() {
  Guarded(QStringLiteral("Text_Period_KeyPress"), [&] {
    if (Numeric(Text_Period, 1.0, std::nullopt)) {
      bool was_started = false;
      Auto_Scale(was_started);
    }
  });
}

void Main_Form::Text_Thickness_Graphics_KeyPress() {
  Guarded(QStringLiteral("Text_Thickness_Graphics_KeyPress"), [&] {
    if (Numeric(Text_Thickness_Graphics, 1.0, 10.0)) Command_Refresh_Click();
  });
}

void Main_Form::Text_View_Value_KeyPress() {
  Guarded(QStringLiteral("Text_View_Value_KeyPress"), [&] {
    if (Numeric(Text_View_Value, Vars.Deviation_Points + 1.0,
                static_cast<double>(Vars.Count_Max)))
      Command_Refresh_Click();
  });
}

void Main_Form::Text_Color_Values_Begin_KeyPress() {
  Guarded(QStringLiteral("Text_Color_Values_Begin_KeyPress"), [&] {
    const auto low = Shift_Limit(*this, 0.0);
    const auto high = low ? Duration_Seconds(*this) : std::nullopt;
    if (high && Numeric(Text_Color_Values_Begin, low, high)) Command_Refresh_Click();
  });
}

void Main_Form::Text_Color_Values_End_KeyPress() {
  Guarded(QStringLiteral("Text_Color_Values_End_KeyPress"), [&] {
    const auto low = Shift_Limit(*this, 1.0);
    const auto high = low ? Duration_Seconds(*this) : std::nullopt;
    if (high && Numeric(Text_Color_Values_End, low, high)) Command_Refresh_Click();
  });
}

void Main_Form::Run_Field_Lost_Focus_Handlers() {
  Text_View_Value_LostFocus();
  Text_Color_Values_Begin_LostFocus();
  Text_Color_Values_End_LostFocus();
  Text_Thickness_Graphics_LostFocus();
  Text_Period_LostFocus();
  Text_Deviation_Time_LostFocus();
}

void Main_Form::Timer_Color_Timer() {
  Guarded(QStringLiteral("Timer_Color_Timer"), [&] {
    // The full-screen window whitens its own fields while it is open.
    if (!(Vars.Full_Form_Open && Whiten_Full_Form_Fields())) {
      for (Numeric_Field* field : findChildren<Numeric_Field*>())
        field->Set_Back_Color(Rgb(255, 255, 255));
    }
    Timer_Color->stop();
  });
}
