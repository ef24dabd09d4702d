// The settings frame's shared behaviour: the six numeric fields (their limits, evaluated anew at
// every call from the window's own fields, and Enter) and the paired check boxes.
#include <cmath>

#include "frame/Numeric_Input.h"
#include "frame/Plot_Form.h"
#include "session/Trajectory_Session.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"

namespace {
// A limit read from another field's text; one that is not a number is Numeric's failure, and the
// field is left as it is.
std::optional<double> Limit_From(const std::function<double()>& read) {
  std::optional<double> limit;
  Guarded(QStringLiteral("Numeric"), [&] { limit = read(); });
  return limit;
}

// M: the duration of the trajectory in whole seconds at the window's period.
std::optional<double> Duration_Seconds(const Plot_Form& form) {
  return Limit_From([&] {
    return std::trunc(Text_To_Real(form.Text_Period->text()) * form.Session().Last_Index / 1000.0);
  });
}

// The low limit of a segment bound: the window's shift plus extra.
std::optional<double> Shift_Limit(const Plot_Form& form, double extra) {
  return Limit_From([&] { return Limit_From_Text(form.Text_Deviation_Time->text()) + extra; });
}

bool Segment_Bound_In_Limits(Plot_Form& form, Numeric_Field* field, double extra) {
  const auto low = Shift_Limit(form, extra);
  const auto high = low ? Duration_Seconds(form) : std::nullopt;
  return high && Numeric(field, low, high, form.Session().Drawing);
}

// Each field's limits.
bool In_Limits(Plot_Form& form, Numeric_Field* field) {
  const Trajectory_Session& session = form.Session();
  const bool drawing = session.Drawing;
  if (field == form.Text_Deviation_Time) return Numeric(field, 0.0, std::nullopt, drawing);
  if (field == form.Text_Period) return Numeric(field, 1.0, std::nullopt, drawing);
  if (field == form.Text_Thickness_Graphics) return Numeric(field, 1.0, 10.0, drawing);
  if (field == form.Text_View_Value)
    return Numeric(field, session.Deviation_Points + 1.0, static_cast<double>(session.Count_Max),
                   drawing);
  if (field == form.Text_Color_Values_Begin) return Segment_Bound_In_Limits(form, field, 0.0);
  return Segment_Bound_In_Limits(form, field, 1.0);
}

void Lost_Focus(Plot_Form& form, const char* name, Numeric_Field* field) {
  Guarded(QString::fromLatin1(name), [&] { In_Limits(form, field); });
}
}  // namespace

void Plot_Form::Connect_Field_Handlers() {
  struct Wiring {
    Numeric_Field* field;
    void (Plot_Form::*lost_focus)();
    void (Plot_Form::*key_press)();
  };
  const Wiring wiring[] = {
      {Text_Deviation_Time, &Plot_Form::Text_Deviation_Time_LostFocus,
       &Plot_Form::Text_Deviation_Time_KeyPress},
      {Text_Period, &Plot_Form::Text_Period_LostFocus, &Plot_Form::Text_Period_KeyPress},
      {Text_Thickness_Graphics, &Plot_Form::Text_Thickness_Graphics_LostFocus,
       &Plot_Form::Text_Thickness_Graphics_KeyPress},
      {Text_View_Value, &Plot_Form::Text_View_Value_LostFocus,
       &Plot_Form::Text_View_Value_KeyPress},
      {Text_Color_Values_Begin, &Plot_Form::Text_Color_Values_Begin_LostFocus,
       &Plot_Form::Text_Color_Values_Begin_KeyPress},
      {Text_Color_Values_End, &Plot_Form::Text_Color_Values_End_LostFocus,
       &Plot_Form::Text_Color_Values_End_KeyPress},
  };
  for (const auto& w : wiring) {
    Numeric_Field* field = w.field;
    connect(field, &Numeric_Field::Got_Focus, this, [field] { Select_Text(field); });
    connect(field, &Numeric_Field::Lost_Focus, this, [this, w] { (this->*w.lost_focus)(); });
    connect(field, &Numeric_Field::Enter_Pressed, this, [this, w] { (this->*w.key_press)(); });
  }
  // A change by code runs the handler as a click would.
  connect(Check_Full_Axes, &QCheckBox::stateChanged, this, [this] { Check_Full_Axes_Click(); });
  connect(Check_Fine_Axes, &QCheckBox::stateChanged, this, [this] { Check_Fine_Axes_Click(); });
  connect(Check_Aproximation_Delete, &QCheckBox::stateChanged, this,
          [this] { Check_Aproximation_Delete_Click(); });
  connect(Check_Aproximation_Average, &QCheckBox::stateChanged, this,
          [this] { Check_Aproximation_Average_Click(); });
}

void Plot_Form::Check_Aproximation_Average_Click() {
  Guarded(QStringLiteral("Check_Aproximation_Average_Click"), [&] {
    if (Value(Check_Aproximation_Average) == 1 && Value(Check_Aproximation_Delete) == 1)
      Set_Value(Check_Aproximation_Delete, 0);
  });
}

void Plot_Form::Check_Aproximation_Delete_Click() {
  Guarded(QStringLiteral("Check_Aproximation_Delete_Click"), [&] {
    if (Value(Check_Aproximation_Delete) == 1 && Value(Check_Aproximation_Average) == 1)
      Set_Value(Check_Aproximation_Average, 0);
  });
}

void Plot_Form::Check_Full_Axes_Click() {
  Guarded(QStringLiteral("Check_Full_Axes_Click"), [&] {
    if (Value(Check_Full_Axes) == 1) Set_Value(Check_Fine_Axes, 0);
  });
}

void Plot_Form::Check_Fine_Axes_Click() {
  Guarded(QStringLiteral("Check_Fine_Axes_Click"), [&] {
    if (Value(Check_Fine_Axes) == 1) Set_Value(Check_Full_Axes, 0);
  });
}

void Plot_Form::Enter_Action(Numeric_Field*) {}

void Plot_Form::Text_Deviation_Time_LostFocus() {
  Lost_Focus(*this, "Text_Deviation_Time_LostFocus", Text_Deviation_Time);
}
void Plot_Form::Text_Period_LostFocus() { Lost_Focus(*this, "Text_Period_LostFocus", Text_Period); }
void Plot_Form::Text_Thickness_Graphics_LostFocus() {
  Lost_Focus(*this, "Thickness_Graphics_LostFocus", Text_Thickness_Graphics);
}
void Plot_Form::Text_View_Value_LostFocus() {
  Lost_Focus(*this, "Text_View_Value_LostFocus", Text_View_Value);
}
void Plot_Form::Text_Color_Values_Begin_LostFocus() {
  Lost_Focus(*this, "Text_Color_Values_Begin_LostFocus", Text_Color_Values_Begin);
}
void Plot_Form::Text_Color_Values_End_LostFocus() {
  Lost_Focus(*this, "Text_Color_Values_End_LostFocus", Text_Color_Values_End);
}

void Plot_Form::Field_Key_Press(const char* name, Numeric_Field* field) {
  Guarded(QString::fromLatin1(name), [&] {
    if (In_Limits(*this, field)) Enter_Action(field);
  });
}

void Plot_Form::Text_Deviation_Time_KeyPress() {
  Field_Key_Press("Text_Deviation_Time_KeyPress", Text_Deviation_Time);
}
void Plot_Form::Text_Period_KeyPress() {
  Field_Key_Press("Text_Period_KeyPress", Text_Period);
}
void Plot_Form::Text_Thickness_Graphics_KeyPress() {
  Field_Key_Press("Text_Thickness_Graphics_KeyPress", Text_Thickness_Graphics);
}
void Plot_Form::Text_View_Value_KeyPress() {
  Field_Key_Press("Text_View_Value_KeyPress", Text_View_Value);
}
void Plot_Form::Text_Color_Values_Begin_KeyPress() {
  Field_Key_Press("Text_Color_Values_Begin_KeyPress", Text_Color_Values_Begin);
}
void Plot_Form::Text_Color_Values_End_KeyPress() {
  Field_Key_Press("Text_Color_Values_End_KeyPress", Text_Color_Values_End);
}

void Plot_Form::Run_Field_Lost_Focus_Handlers() {
  Text_View_Value_LostFocus();
  Text_Color_Values_Begin_LostFocus();
  Text_Color_Values_End_LostFocus();
  Text_Thickness_Graphics_LostFocus();
  Text_Period_LostFocus();
  Text_Deviation_Time_LostFocus();
}
