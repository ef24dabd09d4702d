// The 3D window's handlers: refresh, projection and axis options, rotation, scroll bars, fields,
// buttons and dragging.
#include <QSignalBlocker>
#include <cmath>

#include "session/Trajectory_Session.h"
#include "session/View_3D_Values.h"
#include "frame/Numeric_Input.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"
#include "view3d/Form_3D.h"
namespace {

double Field_Value(const Numeric_Field* field) { return Text_To_Real(field->text()); }

// Holds off timer ticks while a handler of the window runs: a message box opened inside a drawing
// runs its own event loop, and a tick there would start a drawing inside the drawing.
class Busy_Scope {
public:
  // A count, not a flag, because handlers nest: a timer tick raises it to 1, the refresh it calls
  // to 2, and only when the outermost scope ends is it 0 again. The destructor lowers it on an
  // early return or an exception too.
  explicit Busy_Scope(int& busy) : busy_(busy) { ++busy_; }
  ~Busy_Scope() { --busy_; }
  Busy_Scope(const Busy_Scope&) = delete;
  Busy_Scope& operator=(const Busy_Scope&) = delete;

private:
  int& busy_;
};

}  // namespace

void Form_3D::Refresh_Picture() {
  Busy_Scope busy(busy_);
  Guarded(QStringLiteral("Command_Refresh"), [&] {
    const View_3D_Values& v = Session().View_3D();
    if (!v.Isometry) {
      PX3D_GV(View_3D_Radians(v.G), View_3D_Radians(v.V));
      // The bars follow the fields; a bar that moves draws through its handler.
      Scroll_G->setValue(To_Int16(Session().View_3D().G));
      Scroll_V->setValue(To_Int16(Session().View_3D().V));
      Scroll_G_Tag = QString::number(Scroll_G->value());
      Scroll_V_Tag = QString::number(Scroll_V->value());
      return;
    }
    // The isometry turns about the axis chosen to its field's angle; each axis keeps its own.
    Session().Turn_3D_To_Fields();
    const std::array<double, 3>& angles = Session().View_3D().Axis_Angles;
    PX3D_IZO(Session().View_3D().Rotation_Axis, angles[0], angles[1], angles[2]);
    Scroll_XYZ->setValue(To_Int16(Session().View_3D().XYZ));
    Scroll_XYZ_Tag = QString::number(Scroll_XYZ->value());
  });
}

void Form_3D::Option_GV_Click() {
  Guarded(QStringLiteral("Option_GV_Click"), [&] {
    Session().Choose_3D_Projection(false);
    Frame_GV->show();
    Frame_IZO->hide();
    Check_Rotate->setChecked(false);
    Timer_Refresh->stop();
    Check_Rotate->setText(QStringLiteral("Вращать по оси G"));
    Picture_3D->Set_Tag(Caption_GV);
    Command_Refresh_Click();
  });
}

void Form_3D::Option_IZO_Click() {
  Guarded(QStringLiteral("Option_IZO_Click"), [&] {
    Session().Choose_3D_Projection(true);
    Frame_GV->hide();
    Frame_IZO->show();
    Check_Rotate->setChecked(false);
    Timer_Refresh->stop();
    Picture_3D->Set_Tag(Caption_IZO);
    // The axis the last refresh turned about, whichever option is checked.
    const int16_t axis = Session().View_3D().Rotation_Axis;
    if (axis >= 1 && axis <= 3) Set_Axis_Option(axis);
    Command_Refresh_Click();
  });
}

void Form_3D::Set_Axis_Option(int16_t axis) {
  Check_Rotate->setText(QStringLiteral("Вращать по оси ") + QLatin1Char("XYZ"[axis - 1]));
  // A different value redraws through the bar's handler; the same value draws nothing.
  Scroll_XYZ->setValue(To_Int16(Session().View_3D_Axis_Degrees(axis)));
}

void Form_3D::Option_X_Click() {
  Guarded(QStringLiteral("Option_X_Click"), [&] {
    Session().Choose_3D_Axis(1);
    Set_Axis_Option(1);
  });
}
void Form_3D::Option_Y_Click() {
  Guarded(QStringLiteral("Option_Y_Click"), [&] {
    Session().Choose_3D_Axis(2);
    Set_Axis_Option(2);
  });
}

void Form_3D::Option_Z_Click() {
  Guarded(QStringLiteral("Option_Z_Click"), [&] {
    Session().Choose_3D_Axis(3);
    Set_Axis_Option(3);
  });
}

void Form_3D::Check_Rotate_Click() {
  Guarded(QStringLiteral("Check_Rotate_Click"), [&] {
    if (Check_Rotate->checkState() != Qt::Unchecked)
      Timer_Refresh->start();
    else
      Timer_Refresh->stop();
  });
}

void Form_3D::Timer_Refresh_Timer() {
  // A tick that arrives inside another handler of the window (through a message box's event loop)
  // is dropped; the next one draws.
  if (busy_ > 0) return;
  Busy_Scope busy(busy_);
  Guarded(QStringLiteral("Timer_Refresh_Timer"), [&] {
    if (!isVisible()) Timer_Refresh->stop();
    Command_Refresh_Click();
    // A drawing that failed would fail again at every tick, each time with its message.
    if (drawing_failed_) {
      Check_Rotate->setChecked(false);
      return;
    }
    Session().Turn_3D_Tick();
  });
}

// Carries a bar's move to its field and draws. The ends are joined first: 359 up to 360 becomes 0,
// and 1 down to 0 becomes 359. The field must be written before the refresh, which reads the angle
// from there.
void Form_3D::Scroll_Change(QScrollBar* bar, QString& tag, Numeric_Field* partner) {
  if (bar->value() == 360) bar->setValue(0);
  // Down from 1 skips 0 and wraps to 359; up from 359 wraps to 0 above.
  if (tag.toInt() == 1 && bar->value() == 0) {
    tag = QStringLiteral("359");
    bar->setValue(359);
  }
  // Ends the circle of bar, field, refresh and bar. It compares whole degrees, so a typed 30.2
  // agrees with a bar at 30 and keeps its fraction.
  if (bar->value() == To_Int16(Field_Value(partner))) return;
  partner->setText(QString::number(bar->value()));
  Command_Refresh_Click();
}

void Form_3D::Scroll_G_Change() {
  Guarded(QStringLiteral("Scroll_G_Change"),
          [&] { Scroll_Change(Scroll_G, Scroll_G_Tag, Text_G_GV); });
}

void Form_3D::Scroll_V_Change() {
  Guarded(QStringLiteral("Scroll_V_Change"),
          [&] { Scroll_Change(Scroll_V, Scroll_V_Tag, Text_V_GV); });
}

void Form_3D::Scroll_XYZ_Change() {
  Guarded(QStringLiteral("Scroll_XYZ_Change"),
          [&] { Scroll_Change(Scroll_XYZ, Scroll_XYZ_Tag, Text_XYZ); });
}

// Fields: every change of the text is clamped at once, and the session takes the value the field
// then holds: the view's values are the session's, and the field shows them. A value the session
// changed itself (a button, a drag, a tick) comes back here through Show_View_Values, so it is
// checked as typed text is.
void Form_3D::Numeric_3D(Numeric_Field* field, Limit low, Limit high) {
  // A correction flashes the field; this window ends its own flash.
  if (!Numeric(field, low, high, Session().State().Drawing) && !Timer_Color->isActive())
    Timer_Color->start();
}

void Form_3D::Timer_Color_Timer() {
  Guarded(QStringLiteral("Timer_Color_Timer"), [&] {
    // All six fields turn white, as nothing records which one was corrected. Numeric_3D does not
    // restart a running timer, so a second correction shares the end of the first flash.
    for (Numeric_Field* f :
         {Text_G_GV, Text_V_GV, Text_XYZ, Text_Scale, Text_Deviation_Left, Text_Deviation_Top})
      f->Set_Back_Color(Rgb(255, 255, 255));
  });
}

// The angle fields: degrees within 0 .. 360.
void Form_3D::Text_G_GV_Change() {
  Guarded(QStringLiteral("Text_G_GV_Change"), [&] { Angle_Field_Change(Text_G_GV); });
}

void Form_3D::Text_V_GV_Change() {
  Guarded(QStringLiteral("Text_V_GV_Change"), [&] { Angle_Field_Change(Text_V_GV); });
}

void Form_3D::Text_XYZ_Change() {
  Guarded(QStringLiteral("Text_XYZ_Change"), [&] { Angle_Field_Change(Text_XYZ); });
}

void Form_3D::Text_Scale_Change() {
  Guarded(QStringLiteral("Sub Text_Scale_Change"), [&] {
    Numeric_3D(Text_Scale, 1.0, std::nullopt);
    Session().Set_3D_Scale(Field_Value(Text_Scale));
    // The user's new scale may draw again: a stop after an overflow is for the old one.
    if (!overflow_cascade_) overflow_quiet_ = false;
  });
}

// The shift fields: the field's value, and the whole pixels it moves the picture by (up is
// negative on the picture); a value too large for a pixel shift is reported here.
void Form_3D::Text_Deviation_Left_Change() {
  Guarded(QStringLiteral("Text_Deviation_Left_Change"), [&] {
    Numeric_3D(Text_Deviation_Left, std::nullopt, std::nullopt);
    const int32_t pixels = To_Int32(Field_Value(Text_Deviation_Left));
    Session().Set_3D_Shift_Across(Field_Value(Text_Deviation_Left), pixels);
    overflow_quiet_ = false;
  });
}
void Form_3D::Text_Deviation_Top_Change() {
  Guarded(QStringLiteral("Text_Deviation_Top_Change"), [&] {
    Numeric_3D(Text_Deviation_Top, std::nullopt, std::nullopt);
    const int32_t pixels = To_Int32(-Field_Value(Text_Deviation_Top));
    Session().Set_3D_Shift_Up(Field_Value(Text_Deviation_Top), pixels);
    overflow_quiet_ = false;
  });
}

void Form_3D::Field_KeyPress(int16_t KeyAscii) {
  // 13 is the Enter key. Typing only stores the new value; the drawing waits for Enter, or for a
  // button that sends the same code.
  if (KeyAscii == 13) Command_Refresh_Click();
}

void Form_3D::Text_G_GV_KeyPress(int16_t KeyAscii) {
  Guarded(QStringLiteral("Text_G_GV_KeyPress"), [&] { Field_KeyPress(KeyAscii); });
}
void Form_3D::Text_V_GV_KeyPress(int16_t KeyAscii) {
  Guarded(QStringLiteral("Text_V_GV_KeyPress"), [&] { Field_KeyPress(KeyAscii); });
}
void Form_3D::Text_XYZ_KeyPress(int16_t KeyAscii) {
  Guarded(QStringLiteral("Text_XYZ_KeyPress"), [&] { Field_KeyPress(KeyAscii); });
}
void Form_3D::Text_Scale_KeyPress(int16_t KeyAscii) {
  Guarded(QStringLiteral("Text_Scale_KeyPress"), [&] { Field_KeyPress(KeyAscii); });
}
void Form_3D::Text_Deviation_Left_KeyPress(int16_t KeyAscii) {
  Guarded(QStringLiteral("Text_Deviation_Left_KeyPress"), [&] { Field_KeyPress(KeyAscii); });
}
void Form_3D::Text_Deviation_Top_KeyPress(int16_t KeyAscii) {
  Guarded(QStringLiteral("Text_Deviation_Top_KeyPress"), [&] { Field_KeyPress(KeyAscii); });
}

// Buttons: each changes its value in the session, which the field shows, then presses Enter in
// the field.
void Form_3D::Command_Scale_Minus_Click() {
  Guarded(QStringLiteral("Command_Scale_Minus_Click"), [&] {
    Session().Step_3D_Scale(false);
    Text_Scale_KeyPress(13);
  });
}

void Form_3D::Command_Scale_Plus_Click() {
  Guarded(QStringLiteral("Command_Scale_Plus_Click"), [&] {
    Session().Step_3D_Scale(true);
    Text_Scale_KeyPress(13);
  });
}

void Form_3D::Shift_Field_Add(bool across, double amount) {
  Session().Move_3D_Shift(across, amount);
  Field_KeyPress(13);
}

void Form_3D::Command_Deviation_Left_Minus_Click() {
  Guarded(QStringLiteral("Command_Deviation_Left_Minus_Click"),
          [&] { Shift_Field_Add(true, -100); });
}
void Form_3D::Command_Deviation_Left_Plus_Click() {
  Guarded(QStringLiteral("Command_Deviation_Left_Plus_Click"), [&] { Shift_Field_Add(true, 100); });
}
void Form_3D::Command_Deviation_Top_Minus_Click() {
  Guarded(QStringLiteral("Command_Deviation_Top_Minus_Click"),
          [&] { Shift_Field_Add(false, -100); });
}
void Form_3D::Command_Deviation_Top_Plus_Click() {
  Guarded(QStringLiteral("Command_Deviation_Top_Plus_Click"), [&] { Shift_Field_Add(false, 100); });
}

// Dragging: the picture follows the mouse from press to release.
void Form_3D::Picture_3D_MouseDown(int, double X, double Y) {
  Guarded(QStringLiteral("Picture_3D_MouseDown"),
          [&] { Session().Start_3D_Drag(To_Int16(X), To_Int16(Y)); });
}

void Form_3D::Picture_3D_MouseUp(int, double X, double Y) {
  Guarded(QStringLiteral("Picture_3D_MouseUp"), [&] {
    Session().End_3D_Drag(X, Y);
    Command_Refresh_Click();
  });
}

void Form_3D::Angle_Field_Change(Numeric_Field* field) {
  Numeric_3D(field, 0.0, 360.0);
  const View_3D_Angle which = field == Text_G_GV   ? View_3D_Angle::G
                              : field == Text_V_GV ? View_3D_Angle::V
                                                   : View_3D_Angle::XYZ;
  Session().Set_3D_Angle(which, Field_Value(field));
}

// A value the session changed is shown, and then checked as a typed one is (its limits, the red
// flash, what the field can hold), which hands the session what the field holds.
void Form_3D::Show_View_Values() {
  const View_3D_Values& v = Session().View_3D();
  const auto show = [this](Numeric_Field* field, double value, void (Form_3D::*check)()) {
    if (Field_Value(field) == value) return;
    {
      const QSignalBlocker blocker(field);
      field->setText(Real_To_Text(value));
    }
    (this->*check)();
  };
  show(Text_G_GV, v.G, &Form_3D::Text_G_GV_Change);
  show(Text_V_GV, v.V, &Form_3D::Text_V_GV_Change);
  show(Text_XYZ, v.XYZ, &Form_3D::Text_XYZ_Change);
  show(Text_Scale, v.Scale_Percent, &Form_3D::Text_Scale_Change);
  show(Text_Deviation_Left, v.Shift_Across, &Form_3D::Text_Deviation_Left_Change);
  show(Text_Deviation_Top, v.Shift_Up, &Form_3D::Text_Deviation_Top_Change);
}
