#pragma once
// What a run without windows asks about files before it starts, so that it writes nothing over a
// file unasked and keeps quiet where a window would say a save is done.
#include <QString>
#include <QStringList>

// Whether something is at path that a write would replace: a symbolic link counts even when it
// dangles, as it does for the pictures.
bool File_Taken(const QString& path);
// The messages a finished save shows in a window.
QStringList Save_Done_Messages();
