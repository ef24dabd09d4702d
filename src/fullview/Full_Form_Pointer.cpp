// The wheel, the pointer and the arrow keys over the full-screen picture: scale steps, the
// read-out of the values under the pointer, and panning by divisions.
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "session/Trajectory_Session.h"
#include "fullview/Full_Form.h"
#include "fullview/Full_View_Pointer.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"

namespace {
// With further flights shown: the name of the one drawn under the pointer, on a line of its own.
QString Flight_Under_Pointer(const Trajectory_Session& session, int k, float X, float Y,
                             Full_View::Pointer_Frame frame, const QString& period_text) {
  if (session.Flights().Empty()) return {};
  const std::optional<double> period = Text_To_Real_Opt(period_text);
  if (!period) return {};
  // In the plot's own units: a time axis in sample steps from the first drawn.
  frame.time_axis = false;
  const Full_View::Pointer_Values at = Full_View::Values_At(X, Y, frame);
  if (!at.valid) return {};
  const QString name = session.Flight_Name_Near(static_cast<int16_t>(k), at.across, at.up,
                                                frame.scale_across, frame.scale_up, 6, *period);
  return name.isEmpty() ? QString() : QStringLiteral("\n") + name;
}
}  // namespace

void Full_Form::Picture_2d_Full_MouseWheel(int Delta, bool Across) {
  Guarded(QStringLiteral("Picture_2d_Full_MouseWheel"), [&] {
    const int e = Across ? 1 : 2;
    int& rest = wheel_rest_[e];
    rest += Delta;
    const int notches = rest / Full_View::Wheel_Notch;
    rest -= notches * Full_View::Wheel_Notch;
    if (notches == 0) return;
    QComboBox* list = Combo_Scale[e];
    const int position = Full_View::Wheel_Position(list->currentIndex(), list->count(), notches);
    // The list's own handler runs on the change, as on a choice by the user.
    if (position >= 0) list->setCurrentIndex(position);
  });
}

void Full_Form::Picture_2d_Full_MouseMove(float X, float Y) {
  // The read-out never raises a message: what it cannot read it leaves empty.
  const int k = State().Full_Picture_Index;
  Full_View::Pointer_Frame frame;
  frame.origin_left = State().Origin_Left[6];
  frame.origin_top = State().Origin_Top[6];
  frame.offset_x = State().Offset_X;
  frame.offset_y = State().Offset_Y;
  frame.picture_height = Picture_2d_Full->Scale_Height();
  frame.scale_across = Full_Scale_Factor[1];
  frame.scale_up = Full_Scale_Factor[2];
  frame.time_axis = k > 2;
  if (frame.time_axis) {
    // The numbers along a time axis count from the whole seconds of the shift.
    const auto period = Text_To_Real_Opt(Text_Period->text());
    const auto shift = Text_To_Real_Opt(Text_Deviation_Time->text());
    if (!period || !shift || !(std::fabs(*shift) < 2147483647.0)) {
      Label_Cursor->clear();
      return;
    }
    frame.period_ms = *period;
    frame.shift_seconds = std::nearbyint(*shift);  // halves to even, as the axis rounds it
    // A recording with a time column is placed from its first drawn sample's own time.
    if (const std::optional<double> origin = Session().Time_Axis_Origin(*period))
      frame.shift_seconds = *origin;
  }
  Label_Cursor->setText(
      Full_View::Readout_Text(k, Full_View::Values_At(X, Y, frame), Session().East_North_Up()) +
      Flight_Under_Pointer(Session(), k, X, Y, frame, Text_Period->text()));
}

void Full_Form::Picture_2d_Full_Leave() { Label_Cursor->clear(); }

bool Full_Form::Form_KeyDown(int Key_Code) {
  QScrollBar* bar = nullptr;
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  switch (Key_Code) {
    case Qt::Key_Left: bar = Scroll_X, action = QAbstractSlider::SliderSingleStepSub; break;
    case Qt::Key_Right: bar = Scroll_X, action = QAbstractSlider::SliderSingleStepAdd; break;
    case Qt::Key_Up: bar = Scroll_Y, action = QAbstractSlider::SliderSingleStepSub; break;
    case Qt::Key_Down: bar = Scroll_Y, action = QAbstractSlider::SliderSingleStepAdd; break;
    default: return false;
  }
  // Through the bar's own action, so the pan is the one its arrow makes.
  bar->triggerAction(action);
  return true;
}

bool Full_Form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Picture_2d_Full) {
    switch (event->type()) {
      case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // Some systems turn Shift and the wheel into a sideways turn themselves.
        const bool across = (wheel->modifiers() & Qt::ShiftModifier) || delta.y() == 0;
        Picture_2d_Full_MouseWheel(delta.y() != 0 ? delta.y() : delta.x(), across);
        Picture_2d_Full_MouseMove(static_cast<float>(wheel->position().x()),
                                  static_cast<float>(wheel->position().y()));
        return true;  // the picture's wheel is the scale's, not the client area's
      }
      case QEvent::MouseMove: {
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        Picture_2d_Full_MouseMove(static_cast<float>(at.x()), static_cast<float>(at.y()));
        break;
      }
      case QEvent::Leave: Picture_2d_Full_Leave(); break;
      default: break;
    }
  }
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* target = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // A text field, a list and a bar use the arrows themselves, also those they pass on.
    const QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;
    const bool own_arrows = qobject_cast<const QLineEdit*>(focus) ||
                            qobject_cast<const QComboBox*>(focus) ||
                            qobject_cast<const QAbstractSlider*>(focus);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (target->window() == this && target->isEnabled() && !own_arrows && plain &&
        Form_KeyDown(key->key()))
      return true;
  }
  return Plot_Form::eventFilter(watched, event);
}
