#pragma once
// The trajectories loaded last, newest first, kept in Settings.ini in a section of their own
// ("[Recent_Files]", keys File1 to File10), so that the file's other lines stay as they were.
#include <QString>
#include <QStringList>

constexpr int Recent_Files_Limit = 10;
extern const QString Recent_Files_Section;  // "Recent_Files"

// The list the file keeps: empty entries and repeats left out, and entries that are not UTF-8,
// which this program never writes: read in the ANSI code page, their text would name another file
// than their bytes do.
QStringList Read_Recent_Files(const QString& settings_file);
// Writes the list (cut to the limit) in UTF-8, whatever the file's other lines are written in;
// keys the file has past its end are emptied. Failures are reported as Write_Ini reports them.
void Write_Recent_Files(const QString& settings_file, const QStringList& files);

// The list with path first and no other copy of it, cut to the limit. A path the file could not
// give back as it is (too long for a value, a line break, blanks at an end) is not taken.
QStringList With_Recent_File(const QStringList& files, const QString& path);
// Whether the file can hold the path and give it back unchanged.
bool Recent_File_Keepable(const QString& path);
