/*
 * Ties keys to a button's click or to closing the window, through shortcuts the window owns and
 * deletes.
 */
#include "platform/Command_Keys.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QWidget>

void Add_Command_Key(QWidget* window, const QKeySequence& key, QAbstractButton* button) {
  auto* shortcut = new QShortcut(key, window);
  shortcut->setContext(Qt::WindowShortcut);
  // click() refuses a disabled button, also one inside a disabled frame.
  QObject::connect(shortcut, &QShortcut::activated, button, [button] { button->click(); });
}

void Add_Close_Key(QWidget* window, const QKeySequence& key) {
  auto* shortcut = new QShortcut(key, window);
  shortcut->setContext(Qt::WindowShortcut);
  // close() sends a close event first, so a window that ignores that event stays open.
  QObject::connect(shortcut, &QShortcut::activated, window, [window] { window->close(); });
}
