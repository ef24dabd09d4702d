// The 3D window's handlers: refresh, projection and axis options, rotation, scroll bars, fields,
// buttons and dragging.
#include <cmath>

#include "session/Trajectory_Session.h"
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

// Draws from the text fields, which hold the degrees the user sees, and only then moves the scroll
// bars to match. A bar that now agrees with its field makes Scroll_Change return early, so the
// move causes no second drawing.
void Form_3D::Command_Refresh_Click() {
  Busy_Scope busy(busy_);
  Guarded(QStringLiteral("Command_Refresh"), [&] {
    if (Option_GV->isChecked()) {
      const double g = Field_Value(Text_G_GV), v = Field_Value(Text_V_GV);
      // Fields and bars count in degrees, the drawing in radians: 90 is passed as about 1.571.
      PX3D_GV(g / Degrees_Per_Radian, v / Degrees_Per_Radian);
      Scroll_G->setValue(To_Int16(Field_Value(Text_G_GV)));
      Scroll_V->setValue(To_Int16(Field_Value(Text_V_GV)));
      // The tag remembers where the bar stood after this drawing. Scroll_Change reads it as the
      // position before the next move, to tell a step down from 1.
      Scroll_G_Tag = QString::number(Scroll_G->value());
      Scroll_V_Tag = QString::number(Scroll_V->value());
    }
    if (!Option_IZO->isChecked()) return;
    // The one angle field serves three axes. Only the chosen axis takes its value; the other two
    // keep their last angles, and all three go to the drawing.
    const double angle = Field_Value(Text_XYZ) / Degrees_Per_Radian;
    if (Option_X->isChecked()) {
      Rotation_Axis = 1;
      Angle_X = angle;
    }
    if (Option_Y->isChecked()) {
      Rotation_Axis = 2;
      Angle_Y = angle;
    }
    if (Option_Z->isChecked()) {
      Rotation_Axis = 3;
      Angle_Z = angle;
    }
    PX3D_IZO(Rotation_Axis, Angle_X, Angle_Y, Angle_Z);
    Scroll_XYZ->setValue(To_Int16(Field_Value(Text_XYZ)));
    Scroll_XYZ_Tag = QString::number(Scroll_XYZ->value());
  });
}

void Form_3D::Option_GV_Click() {
  Guarded(QStringLiteral("Option_GV_Click"), [&] {
    Frame_GV->show();
    Frame_IZO->hide();
    // Turning stops with a change of projection, since the timer chooses the field it advances by
    // the projection in use.
    Check_Rotate->setChecked(false);
    Timer_Refresh->stop();
    Check_Rotate->setText(QStringLiteral("Вращать по оси G"));
    Picture_3D->Set_Tag(Caption_GV);
    Command_Refresh_Click();
  });
}

void Form_3D::Option_IZO_Click() {
  Guarded(QStringLiteral("Option_IZO_Click"), [&] {
    Frame_GV->hide();
    Frame_IZO->show();
    Check_Rotate->setChecked(false);
    Timer_Refresh->stop();
    Picture_3D->Set_Tag(Caption_IZO);
    // Brings back the axis last drawn, with its caption and angle. The refresh below is still
    // needed, because a bar already at that angle draws nothing.
    switch (Rotation_Axis) {
      case 1: Set_Axis_Option(QStringLiteral("Вращать по оси X"), Angle_X); break;
      case 2: Set_Axis_Option(QStringLiteral("Вращать по оси Y"), Angle_Y); break;
      case 3: Set_Axis_Option(QStringLiteral("Вращать по оси Z"), Angle_Z); break;
      default: break;
    }
    Command_Refresh_Click();
  });
}

// The angle arrives in radians and the bar takes whole degrees, so pi / 2 moves it to 90.
// Scroll_Change then copies the bar into Text_XYZ, and the refresh stores it for the newly chosen
// axis. Rotation_Axis itself changes only in that refresh.
void Form_3D::Set_Axis_Option(const QString& caption, double angle) {
  Check_Rotate->setText(caption);
  // A different value redraws through the bar's handler; the same value draws nothing.
  Scroll_XYZ->setValue(To_Int16(angle * Degrees_Per_Radian));
}

void Form_3D::Option_X_Click() {
  Guarded(QStringLiteral("Option_X_Click"),
          [&] { Set_Axis_Option(QStringLiteral("Вращать по оси X"), Angle_X); });
}

void Form_3D::Option_Y_Click() {
  Guarded(QStringLiteral("Option_Y_Click"),
          [&] { Set_Axis_Option(QStringLiteral("Вращать по оси Y"), Angle_Y); });
}

void Form_3D::Option_Z_Click() {
  Guarded(QStringLiteral("Option_Z_Click"),
          [&] { Set_Axis_Option(QStringLiteral("Вращать по оси Z"), Angle_Z); });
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
    // Draws the angle now in the field; the step to the next angle comes afterwards and is shown
    // by the next tick.
    Command_Refresh_Click();
    // A drawing that failed would fail again at every tick, each time with its message.
    if (drawing_failed_) {
      Check_Rotate->setChecked(false);
      // Returning before the step leaves the angle that failed in the field.
      return;
    }
    // In the GV projection only G turns, while V stays as it was set.
    Numeric_Field* angle = Option_GV->isChecked() ? Text_G_GV : Text_XYZ;
    const double value = Field_Value(angle);
    // The angle runs 358, 359, 0, so a full turn never shows 360 beside 0.
    angle->setText(Real_To_Text(value == 359 ? 0 : value + 1));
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

// Fields: every change of the text is clamped at once.
void Form_3D::Numeric_3D(Numeric_Field* field, Limit low, Limit high) {
  // A correction flashes the field; this window ends its own flash.
  if (!Numeric(field, low, high, Session().Drawing) && !Timer_Color->isActive())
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

void Form_3D::Text_G_GV_Change() {
  Guarded(QStringLiteral("Text_G_GV_Change"), [&] { Numeric_3D(Text_G_GV, 0.0, 360.0); });
}

void Form_3D::Text_V_GV_Change() {
  Guarded(QStringLiteral("Text_V_GV_Change"), [&] { Numeric_3D(Text_V_GV, 0.0, 360.0); });
}

void Form_3D::Text_XYZ_Change() {
  Guarded(QStringLiteral("Text_XYZ_Change"), [&] { Numeric_3D(Text_XYZ, 0.0, 360.0); });
}

void Form_3D::Text_Scale_Change() {
  Guarded(QStringLiteral("Sub Text_Scale_Change"), [&] {
    Numeric_3D(Text_Scale, 1.0, std::nullopt);
    // Read after the clamping, which may have rewritten the text. The field counts thousandths:
    // 1500 gives 1.5, and the lowest value, 1, gives 0.001.
    Scale_3D = Field_Value(Text_Scale) / 1000;
    // The user's new scale may draw again: a stop after an overflow is for the old one.
    if (!overflow_cascade_) overflow_quiet_ = false;
  });
}

void Form_3D::Text_Deviation_Left_Change() {
  Guarded(QStringLiteral("Text_Deviation_Left_Change"), [&] {
    Numeric_3D(Text_Deviation_Left, std::nullopt, std::nullopt);
    Shift_Left = To_Int32(Field_Value(Text_Deviation_Left));
    // A new shift may fit, so the stop message may appear again. No test of overflow_cascade_ is
    // needed as for the scale, because the cascade changes only the scale.
    overflow_quiet_ = false;
  });
}

void Form_3D::Text_Deviation_Top_Change() {
  Guarded(QStringLiteral("Text_Deviation_Top_Change"), [&] {
    Numeric_3D(Text_Deviation_Top, std::nullopt, std::nullopt);
    // The sign is turned round: 100 in the field gives a Shift_Top of -100.
    Shift_Top = To_Int32(-Field_Value(Text_Deviation_Top));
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

// Buttons: each sets its field, then presses Enter in it.
void Form_3D::Command_Scale_Minus_Click() {
  Guarded(QStringLiteral("Command_Scale_Minus_Click"), [&] {
    const double s = Field_Value(Text_Scale);
    // Takes off the whole part of half: 1000 gives 500, 5 gives 3, 2 gives 1, and 1 stays 1.
    // Scale_Can_Shrink uses the same formula to end the overflow loop, so the two must change
    // together.
    Text_Scale->setText(Real_To_Text(s - std::trunc(s / 2)));
    // The new text has already set Scale_3D through Text_Scale_Change, so this drawing uses the
    // new scale.
    Text_Scale_KeyPress(13);
  });
}

void Form_3D::Command_Scale_Plus_Click() {
  Guarded(QStringLiteral("Command_Scale_Plus_Click"), [&] {
    const double s = Field_Value(Text_Scale);
    const double grown = s + std::trunc(s / 2);
    // Half of 1 has no whole part, so 1 would never grow; it goes to 2 instead. From there 2 gives
    // 3 and 1000 gives 1500. Minus does not undo plus: 1500 goes down to 750.
    Text_Scale->setText(std::trunc(grown / 2) == 0 ? QStringLiteral("2") : Real_To_Text(grown));
    Text_Scale_KeyPress(13);
  });
}

void Form_3D::Shift_Field_Add(Numeric_Field* field, double amount) {
  field->setText(Real_To_Text(Field_Value(field) + amount));
  Field_KeyPress(13);
}

void Form_3D::Command_Deviation_Left_Minus_Click() {
  Guarded(QStringLiteral("Command_Deviation_Left_Minus_Click"),
          [&] { Shift_Field_Add(Text_Deviation_Left, -100); });
}
void Form_3D::Command_Deviation_Left_Plus_Click() {
  Guarded(QStringLiteral("Command_Deviation_Left_Plus_Click"),
          [&] { Shift_Field_Add(Text_Deviation_Left, 100); });
}
void Form_3D::Command_Deviation_Top_Minus_Click() {
  Guarded(QStringLiteral("Command_Deviation_Top_Minus_Click"),
          [&] { Shift_Field_Add(Text_Deviation_Top, -100); });
}
void Form_3D::Command_Deviation_Top_Plus_Click() {
  Guarded(QStringLiteral("Command_Deviation_Top_Plus_Click"),
          [&] { Shift_Field_Add(Text_Deviation_Top, 100); });
}

// Dragging: the picture follows the mouse from press to release.
void Form_3D::Picture_3D_MouseDown(int, double X, double Y) {
  Guarded(QStringLiteral("Picture_3D_MouseDown"), [&] {
    // Holds the press point until the release, which overwrites it with the distance moved.
    Session().Mouse_Down_X = To_Int16(X);
    Session().Mouse_Down_Y = To_Int16(Y);
  });
}

void Form_3D::Picture_3D_MouseUp(int, double X, double Y) {
  Guarded(QStringLiteral("Picture_3D_MouseUp"), [&] {
    // From here the pair holds a distance: pressed at 100 and released at 130 gives 30. Each
    // release therefore needs its own press before it.
    Session().Mouse_Down_X = To_Int16(X - Session().Mouse_Down_X);
    Session().Mouse_Down_Y = To_Int16(Y - Session().Mouse_Down_Y);
    Text_Deviation_Left->setText(
        Real_To_Text(Field_Value(Text_Deviation_Left) + Session().Mouse_Down_X));
    // Subtracted because the field's sign is opposite to Shift_Top: 40 down the picture lowers the
    // field by 40 and raises Shift_Top by 40.
    Text_Deviation_Top->setText(
        Real_To_Text(Field_Value(Text_Deviation_Top) - Session().Mouse_Down_Y));
    // One drawing for both shifts, made even when the mouse has not moved.
    Command_Refresh_Click();
  });
}
