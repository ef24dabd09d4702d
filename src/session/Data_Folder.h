#pragma once
// Where the help text, the Standards folder and Settings.ini are found.
#include <QString>

// The program folder when the help text or Standards lie beside the executable (a build, an
// unpacked copy); else the installed data folder program_folder/../share/trajelo when it exists;
// else the program folder, so that what is missing is reported there.
QString Find_Data_Folder(const QString& program_folder);

// Installed: the executable sits in a bin/ whose ../share/trajelo/ holds its data, and nothing of
// it lies beside the executable.
bool Is_Installed(const QString& program_folder);

// Settings.ini of the program in program_folder. An installed program keeps it in the user's
// configuration folder, whoever runs it: a system folder such as /usr/bin is no place for a
// user's settings (and a package would leave the file behind). A build or an unpacked copy keeps
// it beside the executable while that folder is writable.
QString Find_Settings_File(const QString& program_folder);
