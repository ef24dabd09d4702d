/*
 * Turns key presses in plot windows into changes of the session's markers, cursor and events. The
 * filter sits on the whole application, looks at presses that reach an enabled widget of a
 * Plot_Form, and returns true for the keys it uses so that the widget does not get them.
 * Add_Event_At_Cursor asks for the label through Ask_Event_Label before it changes the session.
 * The session is held by reference, so it has to outlive this object.
 */
#include "frame/Mark_Keys.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QKeyEvent>

#include "frame/Plot_Form.h"
#include "platform/Error_Guard.h"
#include "session/Trajectory_Session.h"

namespace {
// The places of "[" and "]" as the X and Wayland servers number them (evdev + 8).
constexpr quint32 Left_Bracket_Code = 34, Right_Bracket_Code = 35;
const QString Event_Label_Title = QStringLiteral("Новое событие");
const QString Event_Label_Prompt = QStringLiteral("Название события:");
}  // namespace

Mark_Keys::Mark_Keys(Trajectory_Session& session, std::function<double()> period_ms,
                     QObject* parent)
    : QObject(parent), session_(session), period_ms_(std::move(period_ms)) {
  qApp->installEventFilter(this);
}

Mark_Keys::~Mark_Keys() { qApp->removeEventFilter(this); }

std::optional<QString> Mark_Keys::Ask_Event_Label(QWidget* window, const QString& label) {
  QInputDialog dialog(window);
  dialog.setWindowTitle(Event_Label_Title);
  dialog.setLabelText(Event_Label_Prompt);
  dialog.setTextValue(label);
  // Wide enough for its title, which a window manager cuts short on a narrow window, and a label
  // of a few words.
  if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMinimumWidth(320);
  // A cancel gives nullopt, while accepting an empty box gives an empty string, which the caller
  // passes on as a label.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().trimmed();
}

void Mark_Keys::Add_Event_At_Cursor(Trajectory_Session& session, double period_ms,
                                    QWidget* window) {
  if (session.State().Data_X.empty()) return;
  const std::optional<QString> label = Ask_Event_Label(window);
  if (!label) return;
  // The cursor's time is read here, after the dialog has closed, but the period was read before it
  // opened.
  Guarded(QStringLiteral("Add_Event"),
          [&] { session.Add_Event(session.Cursor_Time(period_ms), *label); });
}

bool Mark_Keys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // Once, on the focused widget, and only in a plot window (as the cursor's keys).
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !widget->isEnabled() || !qobject_cast<Plot_Form*>(widget->window())) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier) {
    // Codes up to 0xff are Latin-1 characters and count only if they are the bracket itself.
    // Beyond them the key's place decides: a Russian "х" comes as 0x425 with scan code 34, so it
    // sets A.
    const bool left = key->key() == Qt::Key_BracketLeft ||
                      (key->key() > 0xff && key->nativeScanCode() == Left_Bracket_Code);
    const bool right = key->key() == Qt::Key_BracketRight ||
                       (key->key() > 0xff && key->nativeScanCode() == Right_Bracket_Code);
    if (left || right) {
      // A held key sets the marker once; its repeats are still taken, so they do not reach the
      // widget.
      if (!key->isAutoRepeat()) session_.Set_Mark_At_Cursor(left ? Mark::A : Mark::B);
      return true;
    }
    return false;
  }
  if (modifiers == Qt::ShiftModifier &&
      (key->key() == Next_Event_Key || key->key() == Previous_Event_Key)) {
    // Repeats are let through here, so holding the keys runs from event to event.
    session_.Cursor_To_Event(key->key() == Next_Event_Key, period_ms_());
    return true;
  }
  if (modifiers == Qt::ControlModifier && key->key() == Qt::Key_E) {
    if (!key->isAutoRepeat()) Add_Event_At_Cursor(session_, period_ms_(), widget->window());
    return true;
  }
  return false;
}
