// The settings frame's shared behaviour: the six numeric fields (their limits, evaluated anew at
// every call from the window's own fields, and Enter) and the paired check boxes.
#include <cmath>

#include "frame/Numeric_Input.h"
#include "frame/Plot_Form.h"
#include "session/Frame_Values.h"
#include "session/Trajectory_Session.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"

namespace {
// Finds the field's kind by comparing pointers with the window's own fields. Whatever is not one
// of the first five counts as Color_End, so pass only the six numeric fields.
Frame_Field Field_Of(const Plot_Form& form, const Numeric_Field* field) {
  if (field == form.Text_Deviation_Time) return Frame_Field::Deviation_Time;
  if (field == form.Text_Period) return Frame_Field::Period;
  if (field == form.Text_Thickness_Graphics) return Frame_Field::Thickness;
  if (field == form.Text_View_Value) return Frame_Field::View_Value;
  if (field == form.Text_Color_Values_Begin) return Frame_Field::Color_Begin;
  return Frame_Field::Color_End;
}

// Each field's limits, evaluated anew from the window's own fields.
bool In_Limits(Plot_Form& form, Numeric_Field* field) {
  const std::optional<Field_Limits> limits =
      Limits_Of(Field_Of(form, field), form.Frame_Values_Now(), form.Session());
  // Without limits the answer is false and the field's text is not checked, so Enter then applies
  // nothing.
  return limits && Numeric(field, limits->low, limits->high, form.State().Drawing);
}

// The result is dropped on purpose: leaving a field may correct it but never runs Enter_Action.
void Lost_Focus(Plot_Form& form, const char* name, Numeric_Field* field) {
  Guarded(QString::fromLatin1(name), [&] { In_Limits(form, field); });
}

// The frame's controls with the values they hold, one list for reading them and for showing a
// frame: text(field, value) for each numeric field's text, tag(field, value) for the accepted
// texts of the shift and the period, check(box, value) for the boxes.
template <class Form, class Frame, class Text, class Tag, class Check>
void Each_Frame_Control(Form& form, Frame& frame, Text&& text, Tag&& tag, Check&& check) {
  // The form and the frame are template parameters because reading passes a const form and a
  // writable frame, and showing passes them the other way round. A control added to the frame
  // needs its line here, or it is neither read nor shown.
  text(form.Text_Deviation_Time, frame.Deviation_Time);
  text(form.Text_Period, frame.Period);
  text(form.Text_Thickness_Graphics, frame.Thickness);
  text(form.Text_View_Value, frame.View_Value);
  text(form.Text_Color_Values_Begin, frame.Color_Begin);
  text(form.Text_Color_Values_End, frame.Color_End);
  tag(form.Text_Deviation_Time, frame.Deviation_Time_Tag);
  tag(form.Text_Period, frame.Period_Tag);
  check(form.Check_Full_Axes, frame.Full_Axes);
  check(form.Check_Fine_Axes, frame.Fine_Axes);
  check(form.Check_Aproximation_Delete, frame.Aproximation_Delete);
  check(form.Check_Aproximation_Average, frame.Aproximation_Average);
  check(form.Check_Standard_Graph, frame.Standard_Graph);
  check(form.Check_Shape_Visible, frame.Shape_Visible);
  check(form.Check_Thickness_Graphics_Axes, frame.Thickness_Axes);
}
}  // namespace

// Ties each field's focus, focus-loss and Enter signals to its handlers through one table, then
// ties the four paired boxes. The controls must exist already, and a second call would make every
// handler run twice.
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
    // The table row is copied into the lambda, since the table itself is gone once this method
    // returns.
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

// The box just ticked wins and the other is cleared. With Delete set and Average then ticked, both
// read 1, so Delete is set to 0; that change runs Check_Aproximation_Delete_Click, which reads 0
// and stops. Unticking a box leaves the other alone, so both may be clear.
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

// Whether the other box is set need not be asked: clearing a clear box changes nothing and signals
// nothing. If it was set, its own handler runs, finds it clear and ends there.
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

// Windows that do not override this get only the limit check on Enter.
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

// Enter_Action runs only for a value that passed as typed. When the check had to correct the
// field, the user sees the new value and must press Enter again to apply it.
void Plot_Form::Field_Key_Press(const char* name, Numeric_Field* field) {
  Guarded(QString::fromLatin1(name), [&] {
    if (In_Limits(*this, field)) Enter_Action(field);
  });
}

void Plot_Form::Text_Deviation_Time_KeyPress() {
  Field_Key_Press("Text_Deviation_Time_KeyPress", Text_Deviation_Time);
}
void Plot_Form::Text_Period_KeyPress() { Field_Key_Press("Text_Period_KeyPress", Text_Period); }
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

// Checks all six fields, whether or not they had the focus. Limits are worked out from the fields'
// present texts, so a correction made by one call is what the later ones see; another order could
// give other values.
void Plot_Form::Run_Field_Lost_Focus_Handlers() {
  Text_View_Value_LostFocus();
  Text_Color_Values_Begin_LostFocus();
  Text_Color_Values_End_LostFocus();
  Text_Thickness_Graphics_LostFocus();
  Text_Period_LostFocus();
  Text_Deviation_Time_LostFocus();
}

Frame_Values Plot_Form::Frame_Values_Now() const {
  // A window without some of the frame's controls (the 3D window) keeps the designed values there.
  Frame_Values frame;
  // A null pointer means the window lacks that control, and the frame's default stays in place.
  const auto text = [](const Numeric_Field* field, QString& value) {
    if (field) value = field->text();
  };
  const auto tag = [](const Numeric_Field* field, QString& value) {
    if (field) value = field->Tag();
  };
  const auto check = [](const QCheckBox* box, int16_t& value) {
    if (box) value = Value(box);
  };
  Each_Frame_Control(*this, frame, text, tag, check);
  // Read apart from the shared list because it goes one way only: Show_Frame does not enable or
  // disable the box.
  if (Check_Aproximation_Average)
    frame.Aproximation_Enabled = Check_Aproximation_Average->isEnabled();
  return frame;
}

// With signals blocked the paired boxes do not clear each other, so the frame must already hold at
// most one grid kind and one approximation: Full_Axes and Fine_Axes both 1 would both be shown
// ticked.
void Plot_Form::Show_Frame(const Frame_Values& frame) {
  const auto text = [](Numeric_Field* field, const QString& value) {
    if (!field) return;
    const QSignalBlocker quiet(field);
    field->setText(value);
  };
  const auto tag = [](Numeric_Field* field, const QString& value) {
    if (field) field->Set_Tag(value);
  };
  const auto check = [](QCheckBox* box, int16_t value) {
    if (!box) return;
    // The block lasts until the lambda returns and is also lifted if Set_Value throws on a value
    // other than 0 or 1.
    const QSignalBlocker quiet(box);
    Set_Value(box, value);
  };
  Each_Frame_Control(*this, frame, text, tag, check);
}

// The session pointer is null until Attach is called, so a window must attach before anything here
// reads its state.
const Session_State& Plot_Form::State() const { return session_->State(); }
