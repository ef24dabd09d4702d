#pragma once
// Keyboard shortcuts for a window's commands. A key works while its window is the active one and
// does exactly what a click on the button does: nothing while the button is disabled. A letter key
// is also found by its place on the keyboard, so a layout without Latin letters keeps the keys.
#include <QKeySequence>

class QAbstractButton;
class QWidget;

void Add_Command_Key(QWidget* window, const QKeySequence& key, QAbstractButton* button);
// A key that closes the window as its title bar's close button does.
void Add_Close_Key(QWidget* window, const QKeySequence& key);
