#pragma once
// Text files in the ANSI code page. Bytes that form valid UTF-8 are read as UTF-8 (what files made
// on Linux hold), anything else as windows-1251 (what the Russian ANSI code page writes).
#include <QByteArray>
#include <QString>
#include <QStringList>

QString Decode_Ansi(const QByteArray& bytes);

// Splits text into lines at CR LF, LF or a lone CR; a line end after the last line adds no line.
QStringList Split_Lines(const QString& text);

// Reads a whole text file and decodes it; raises the run-time error of the failure (53 missing,
// 75 a folder, unreadable, or not a regular file at all).
QString Read_Ansi_File(const QString& path);
