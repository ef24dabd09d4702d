// The shared cursor on the 3D window (a marker floating over the picture, so the picture, its save
// and its print stay as they were), a Ctrl+click picking the drawn sample nearest to the pointer,
// and turning the view by dragging with the right button.
#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "compute/Sample_Picking.h"
#include "frame/Cursor_Keys.h"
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
  });
}

void Form_3D::Blink_Shape(bool visible) {
  Shape_3D->setVisible(visible && marker_placed_);
  Shape_3D->Set_Fill_Color(Shape_3D->Fill_Color() == Rgb(255, 0, 0) ? Rgb(0, 255, 0)
                                                                    : Rgb(255, 0, 0));
}

std::optional<Pick_Point> Form_3D::Drawn_Position(int64_t index) const {
  if (!marker_frame_) return std::nullopt;
  const Trajectory_Session& s = Session();
  if (index < s.Deviation_Points || index > s.Last_Index ||
      index >= static_cast<int64_t>(Projected.size()))
    return std::nullopt;
  const Offset& o = Projected[static_cast<size_t>(index)];
  return Pick_Point{marker_frame_->X(o.right), marker_frame_->Y(o.up)};
}

void Form_3D::Show_Cursor(int32_t sample) {
  const std::optional<Pick_Point> p = Drawn_Position(sample - 1);
  marker_placed_ = p && std::fabs(p->x) < 1e9 && std::fabs(p->y) < 1e9;
  if (!marker_placed_) {
    Shape_3D->hide();
    return;
  }
  Shape_3D->Move_To(static_cast<float>(p->x - 4), static_cast<float>(p->y - 4));
  if (owner_ && Value(owner_->Check_Shape_Visible) != 0) Shape_3D->show();
}

// After each drawing: where it put the samples, and the marker on them.
void Form_3D::Keep_Drawn_Frame() {
  marker_frame_ =
      Screen_Frame{static_cast<double>(Session().Picture_Width),
                   static_cast<double>(Session().Picture_Height), Shift_Left, Shift_Top};
  Show_Cursor(Session().View_Index + 1);
}

int64_t Form_3D::Sample_At(double X, double Y) const {
  const Trajectory_Session& s = Session();
  if (!marker_frame_ || s.Data_X.empty()) return -1;
  const int64_t last = std::min<int64_t>(s.Last_Index, static_cast<int64_t>(Projected.size()) - 1);
  return Pick_Nearest(s.Deviation_Points, last, std::max<int64_t>(1, s.Aproximation_Coefficient), X,
                      Y, [&](int64_t i) { return *Drawn_Position(i); });
}

void Form_3D::Pick_3D(double X, double Y) {
  Guarded(QStringLiteral("Picture_3D_MouseUp"), [&] {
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

namespace {

// An angle field's value turned by whole degrees, kept within 0 .. 359.
QString Turned(const Numeric_Field* field, int degrees) {
  const int value = static_cast<int>(std::lround(Text_To_Real(field->text())));
  return QString::number(((value + degrees) % 360 + 360) % 360);
}

}  // namespace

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
    if (Option_GV->isChecked()) {
      Text_G_GV->setText(Turned(Text_G_GV, across));
      Text_V_GV->setText(Turned(Text_V_GV, up));
    } else {
      Text_XYZ->setText(Turned(Text_XYZ, across != 0 ? across : up));
    }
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
