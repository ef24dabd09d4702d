#pragma once
// The help text the help window shows and prints, read from Справка.txt.
#include <QString>

// The help file is a few kilobytes; one far larger is not ours and is not read, as with
// Settings.ini.
constexpr qint64 Help_File_Limit = qint64(1) << 20;

// The file's lines, each indented by five blanks, joined with CR LF. Raises 53 for a missing
// file, 75 for a folder, an unreadable file, anything but a regular file, or a file larger than
// Help_File_Limit, and 57 for a failed read.
QString Read_Help_Text(const QString& path);
