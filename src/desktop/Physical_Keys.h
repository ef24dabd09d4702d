#pragma once
// The windows' shortcuts by the key's place on the keyboard as well as by its letter. With a
// layout that has no Latin letters (Russian alone) the key marked S gives "Ы", so Ctrl+S would
// never match; such a key is also taken as the Latin letter at its place. A key that already gives
// a Latin letter, a digit or a function key is left to the window system as it is.
#include <QtGlobal>

// The key (Qt::Key_A .. Qt::Key_Z, Qt::Key_0 .. Qt::Key_9) at a key's place: its virtual key
// where that names the letter or digit itself (as Windows' do), else its scan code as the X and
// Wayland servers number them (evdev + 8). 0 when the place holds no letter or digit.
int Latin_Key_At(quint32 native_scan_code, quint32 native_virtual_key);

// From now on, for the whole application: a key press giving a letter outside Latin-1 runs the
// shortcut of the window that the Latin letter at its place would run (unless the focused control
// takes that key itself, as a text field takes a plain letter); with Ctrl and no such shortcut the
// focused control gets the Latin key, so Ctrl+A, Ctrl+C and Ctrl+V work in a field too.
// Installed once however often it is called.
void Watch_Physical_Keys();
