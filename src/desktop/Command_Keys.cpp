#include "desktop/Command_Keys.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QWidget>

#include "desktop/Physical_Keys.h"

void Add_Command_Key(QWidget* window, const QKeySequence& key, QAbstractButton* button) {
  // The key is found by its place too, whatever the keyboard layout.
  Watch_Physical_Keys();
  auto* shortcut = new QShortcut(key, window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, button, [button] {
    // A disabled button, also one inside a disabled frame, does nothing.
    if (!button->isEnabled()) return;
    // A click takes the focus first, so a field being edited runs its focus-loss handler before
    // the command reads it.
    if (button->focusPolicy() & Qt::ClickFocus) button->setFocus(Qt::ShortcutFocusReason);
    button->click();
  });
}

void Add_Close_Key(QWidget* window, const QKeySequence& key) {
  Watch_Physical_Keys();
  auto* shortcut = new QShortcut(key, window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window, [window] { window->close(); });
}
