#include "frame/Cursor_Keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include "frame/Playback_Driver.h"
#include "frame/Plot_Form.h"
#include "platform/Error_Guard.h"
#include "session/Trajectory_Session.h"

Cursor_Keys::Cursor_Keys(Playback_Driver& driver, QObject* parent)
    : QObject(parent), driver_(driver) {
  qApp->installEventFilter(this);
}

Cursor_Keys::~Cursor_Keys() { qApp->removeEventFilter(this); }

namespace {
// The mark of a window served as the plot windows are.
constexpr char Served_Window[] = "Cursor_Keys_Served";
}  // namespace

void Cursor_Keys::Serve(QWidget* window) { window->setProperty(Served_Window, true); }

bool Cursor_Keys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // A key reaches the window first and then its focused widget: act once, on the widget, and
  // only in a plot window or one served as they are (not in a message box, a dialog or the help
  // window).
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !widget->isEnabled()) return false;
  const QWidget* window = widget->window();
  if (!qobject_cast<const Plot_Form*>(window) && !window->property(Served_Window).toBool())
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_Space:
      // A focused button or box takes Space as its own: pressed, ticked or chosen.
      if (qobject_cast<QAbstractButton*>(widget)) return false;
      if (!key->isAutoRepeat()) driver_.Toggle();
      return true;
    case Step_Back_Key: driver_.Step(-1); return true;
    case Step_Key: driver_.Step(1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter presses the focused button too (a default button aside, a plain window's button
      // takes no key but Space).
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (!key->isAutoRepeat()) button->click();
        return true;
      }
      return false;
    default: return false;
  }
}

bool Picks_Sample(int button) {
  return button == 1 && (QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
}

bool Shift_Ctrl_Held() {
  const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
  return (held & Qt::ControlModifier) && (held & Qt::ShiftModifier);
}

void Take_Picked_Sample(Trajectory_Session& session, int32_t sample) {
  if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) {
    if (const std::optional<Mark> which = session.Mark_To_Move(sample))
      session.Set_Mark(*which, sample);
    return;
  }
  session.Move_Cursor(sample);
}

bool Start_Mark_Drag(Trajectory_Session& session, int& dragged, int button, const QString& handler,
                     const std::function<int64_t()>& sample_at) {
  if (dragged >= 0) return true;
  if (button != 1 || !Shift_Ctrl_Held()) return false;
  if (!session.Trajectory_Shown()) return false;
  Guarded(handler, [&] {
    const int64_t sample = sample_at();
    if (sample < 0) return;
    Take_Picked_Sample(session, static_cast<int32_t>(sample + 1));
    if (session.Mark_Sample(Mark::A) == sample + 1)
      dragged = 0;
    else if (session.Mark_Sample(Mark::B) == sample + 1)
      dragged = 1;
  });
  return dragged >= 0;
}

bool End_Mark_Drag(Trajectory_Session& session, int& dragged, int button, const QString& handler,
                   const std::function<int64_t()>& sample_at) {
  if (dragged < 0) return false;
  if (button != 1) return true;
  const Mark which = dragged == 0 ? Mark::A : Mark::B;
  dragged = -1;
  Guarded(handler, [&] {
    const int64_t sample = sample_at();
    if (sample >= 0) session.Set_Mark(which, static_cast<int32_t>(sample + 1));
  });
  return true;
}
