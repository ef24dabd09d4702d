/*
 * Decides where data and settings live by looking at what is on disk around the program folder.
 * Data beside the executable wins over the installed folder, and the same two tests tell an
 * installed program from a local copy, which in turn picks the place of the settings file.
 */
#include "session/Data_Folder.h"

#include <QDir>
#include <QFileInfo>

#include "settings/INI_Functions.h"

namespace {
QString Installed_Data_Folder(const QString& program_folder) {
  // The ".." is resolved in the text alone: /usr/bin gives /usr/share/trajelo.
  return QDir::cleanPath(QDir(program_folder).filePath(QStringLiteral("../share/trajelo")));
}

bool Data_Beside(const QString& program_folder) {
  const QDir beside(program_folder);
  return QFileInfo::exists(beside.filePath(QStringLiteral("Справка.txt"))) ||
         QFileInfo(beside.filePath(QStringLiteral("Standards"))).isDir();
}
}  // namespace

QString Find_Data_Folder(const QString& program_folder) {
  if (Data_Beside(program_folder)) return program_folder;
  const QString installed = Installed_Data_Folder(program_folder);
  if (QFileInfo(installed).isDir()) return installed;
  return program_folder;
}

// cleanPath drops a trailing slash, after which fileName would be empty and never equal "bin".
bool Is_Installed(const QString& program_folder) {
  return !program_folder.isEmpty() &&
         QFileInfo(QDir::cleanPath(program_folder)).fileName() == QStringLiteral("bin") &&
         !Data_Beside(program_folder) && QFileInfo(Installed_Data_Folder(program_folder)).isDir();
}

QString Find_Settings_File(const QString& program_folder) {
  if (Is_Installed(program_folder)) {
    // With no user file to name, the choice falls back to the program folder.
    const QString user = User_Settings_File();
    if (!user.isEmpty()) return user;
  }
  return Settings_File_In(program_folder);
}
