// The shared cursor on the 3D window (a marker floating over the picture, so the picture, its save
// and its print stay as they were), a Ctrl+click picking the drawn sample nearest to the pointer,
// and turning the view by dragging with the right button.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "compute/Sample_Picking.h"
#include "frame/Cursor_Keys.h"
#include "frame/Plot_Form.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "desktop/Marker_Shape.h"
#include "platform/Regional_Numbers.h"
#include "desktop/Twips.h"
#include "session/Trajectory_Session.h"
#include "view3d/Form_3D.h"

void Form_3D::Build_Cursor_Marker() {
  Shape_3D = new Marker_Shape(Picture_3D);
  Place(Shape_3D, 0, 0, 120, 120);
  Shape_3D->hide();
  cursor_listener_ = Session().Subscribe_Changes([this](Changes what) {
    if (Has(what, Change::Cursor)) Show_Cursor(Session().Cursor_Sample());
    // The view's values are the session's: the fields show them when an operation changed them.
    if (Has(what, Change::Fields)) Show_View_Values();
  });
}

void Form_3D::Blink_Shape(bool visible) {
  Shape_3D->setVisible(visible && marker_placed_);
  Shape_3D->Set_Fill_Color(Shape_3D->Fill_Color() == Rgb(255, 0, 0) ? Rgb(0, 255, 0)
                                                                    : Rgb(255, 0, 0));
}

std::optional<Pick_Point> Form_3D::Drawn_Position(int64_t index) const {
  return Session().View_3D_Position(index);
}

void Form_3D::Show_Cursor(int32_t sample) {
  const std::optional<Pick_Point> p = Drawn_Position(sample - 1);
  marker_placed_ = p && std::fabs(p->x) < 1e9 && std::fabs(p->y) < 1e9;
  if (!marker_placed_) {
    Shape_3D->hide();
    return;
  }
  Shape_3D->Move_To(static_cast<float>(p->x - 4), static_cast<float>(p->y - 4));
  if (owner_ && Value(owner_->Check_Shape_Visible) != 0 && Session().Trajectory_Shown())
    Shape_3D->show();
}

int64_t Form_3D::Sample_At(double X, double Y) const { return Session().View_3D_Sample_At(X, Y); }

void Form_3D::Pick_3D(double X, double Y) {
  Guarded(QStringLiteral("Picture_3D_MouseUp"), [&] {
    if (!Session().Trajectory_Shown() && owner_) {
      // A hidden flight 1 takes no clicks: the cursor goes to the time of the shown flight's
      // sample clicked; its markers A and B are not set where they cannot be seen.
      if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) return;
      const int32_t sample = Session().View_3D_Cursor_Pick(
          X, Y, Trajectory_Session::Playback_Period_Ms(owner_->Text_Period->text()));
      if (sample > 0) Session().Move_Cursor(sample);
      return;
    }
    const int64_t sample = Sample_At(X, Y);
    if (sample >= 0) Take_Picked_Sample(Session(), static_cast<int32_t>(sample + 1));
  });
}

// ---- Turning by dragging with the right button: half a degree a pixel, the angle fields
// changing as their arrows change them (0 to 359, wrapping round), one drawing per move.

void Form_3D::Rotate_Start(double X, double Y) {
  rotating_ = true;
  rotate_last_ = {X, Y};
  rotate_rest_ = {0, 0};
  Preview_Step = 1;
}

void Form_3D::Rotate_Move(double X, double Y) {
  if (!rotating_) return;
  Guarded(QStringLiteral("Picture_3D_MouseMove"), [&] {
    rotate_rest_.x += (X - rotate_last_.x) * Degrees_Per_Drag_Pixel;
    rotate_rest_.y += (Y - rotate_last_.y) * Degrees_Per_Drag_Pixel;
    rotate_last_ = {X, Y};
    const int across = static_cast<int>(std::trunc(rotate_rest_.x));
    const int up = static_cast<int>(std::trunc(rotate_rest_.y));
    if (across == 0 && up == 0) return;
    rotate_rest_.x -= across;
    rotate_rest_.y -= up;
    Session().Turn_3D_By(across, up);
    QElapsedTimer clock;
    clock.start();
    Command_Refresh_Click();
    Adapt_Preview(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  });
}

// Full detail while a frame takes at most a display frame; above that the next frames thin the
// samples by the share the frame overran, and the thinning eases off again when they are quick.
void Form_3D::Adapt_Preview(double frame_ms) {
  if (frame_ms > Drag_Frame_Ms)
    Preview_Step = std::min<int64_t>(
        int64_t{1} << 20, static_cast<int64_t>(std::ceil(Preview_Step * frame_ms / 12.0)));
  else if (Preview_Step > 1 && frame_ms < Drag_Frame_Ms / 4)
    Preview_Step = std::max<int64_t>(1, Preview_Step / 2);
}

void Form_3D::Rotate_End() {
  if (!rotating_) return;
  rotating_ = false;
  const bool thinned = Preview_Step > 1;
  Preview_Step = 1;
  if (thinned) Command_Refresh_Click();
}

bool Form_3D::Cursor_Mouse_Event(QEvent* event) {
  if (event->type() != QEvent::MouseMove || !rotating_) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (!(mouse->buttons() & Qt::RightButton)) return false;
  Rotate_Move(mouse->position().x(), mouse->position().y());
  return true;
}
