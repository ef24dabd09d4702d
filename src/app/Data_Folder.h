#pragma once
// Where the help text and the Standards folder are found.
#include <QString>

// The program folder when the help text or Standards lie beside the executable (a build, an
// unpacked copy); else the installed data folder program_folder/../share/trajelo when it exists;
// else the program folder, so that what is missing is reported there.
QString Find_Data_Folder(const QString& program_folder);
