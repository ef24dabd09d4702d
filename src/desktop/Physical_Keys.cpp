/*
 * Turns presses of non-Latin letters into Latin ones and acts on them. Watch_Physical_Keys puts
 * one filter on the application object, where it sees a press before the widget does. The filter
 * gets the Latin key from Latin_Key_At, offers it to the widget as a shortcut override, then
 * searches the widget's window for a shortcut. Returning true stops the original press.
 */
#include "desktop/Physical_Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>
#include <array>

namespace {

// The US layout's letters by scan code, from 24 (Q) to 58 (M); 0 where no letter lies.
constexpr std::array<char, 35> Letters_From_24 = {
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0,   0,   0,   0,   'A', 'S', 'D', 'F',
    'G', 'H', 'J', 'K', 'L', 0,   0,   0,   0,   0,   'Z', 'X', 'C', 'V', 'B', 'N', 'M'};

bool Is_Latin_Key(int key) {
  return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

class Physical_Key_Filter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Only a letter beyond Latin-1 (Cyrillic, Greek...): everything else matches as it is.
    if (key->key() <= 0xff || key->key() >= Qt::Key_Escape) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    const int latin = Latin_Key_At(key->nativeScanCode(), key->nativeVirtualKey());
    if (latin == 0) return false;
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    QKeyEvent latin_key(QEvent::KeyPress, latin, modifiers, key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), QString(),
                        key->isAutoRepeat(), key->count());
    // The focused control may want the key itself, as before any shortcut.
    QKeyEvent override_key(QEvent::ShortcutOverride, latin, modifiers, key->nativeScanCode(),
                           key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                           key->isAutoRepeat(), key->count());
    // A new event starts out accepted, so it is cleared first: accepted afterwards means the
    // widget claimed the key, and the shortcut search is skipped.
    override_key.ignore();
    QCoreApplication::sendEvent(widget, &override_key);
    if (!override_key.isAccepted()) {
      const QKeySequence sequence(QKeyCombination(modifiers, Qt::Key(latin)));
      const QList<QShortcut*> shortcuts = widget->window()->findChildren<QShortcut*>();
      for (QShortcut* shortcut : shortcuts) {
        // The first enabled match wins and ends the press; a disabled one is passed over.
        if (!shortcut->isEnabled() || !shortcut->keys().contains(sequence)) continue;
        emit shortcut->activated();
        return true;
      }
    }
    // Without Ctrl the original press goes on, so plain typing keeps its own letter.
    if (!(modifiers & Qt::ControlModifier)) return false;
    // This event meets the filter again, but its Latin key is not above 0xff, so it passes
    // straight through and nothing recurses.
    QCoreApplication::sendEvent(widget, &latin_key);
    return latin_key.isAccepted();
  }
};

}  // namespace

int Latin_Key_At(quint32 native_scan_code, quint32 native_virtual_key) {
  const int virtual_key = int(native_virtual_key);
  if (Is_Latin_Key(virtual_key)) return virtual_key;
  const quint32 code = native_scan_code;
  if (code >= 10 && code <= 18) return Qt::Key_1 + int(code - 10);
  if (code == 19) return Qt::Key_0;
  if (code >= 24 && code < 24 + Letters_From_24.size()) {
    // Scan code 39 gives index 15, 'S', which is also the value of Qt::Key_S.
    const char letter = Letters_From_24[code - 24];
    return letter ? int(letter) : 0;
  }
  return 0;
}

void Watch_Physical_Keys() {
  // The pointer turns null when the application object deletes the filter, its child, so a later
  // application object can get a new one.
  static QPointer<QObject> filter;
  if (filter || !qApp) return;
  filter = new Physical_Key_Filter(qApp);
  qApp->installEventFilter(filter);
}
