#pragma once
// The file-system object: existence, parent folder, a file's listed name, the program folder.
#include <QString>

namespace File_System {
bool File_Exists(const QString& path);
// The folder part of a path, without the trailing separator ("/data/run.csv" -> "/data").
QString Get_Parent_Folder_Name(const QString& path);
// The name with extension of an existing, visible regular file; empty otherwise.
QString File_Title_Of(const QString& path);
// The folder that holds the executable.
QString Program_Folder();
// Joins a folder and a name with the platform's separator.
QString Join(const QString& folder, const QString& name);
}  // namespace File_System
