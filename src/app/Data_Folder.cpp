/*
 * Picks the folder by testing for the data beside the executable first, so an unpacked copy
 * prefers its own files over an installed set.
 */
#include "app/Data_Folder.h"

#include <QDir>
#include <QFileInfo>

QString Find_Data_Folder(const QString& program_folder) {
  const QDir beside(program_folder);
  if (QFileInfo::exists(beside.filePath(QStringLiteral("Справка.txt"))) ||
      QFileInfo(beside.filePath(QStringLiteral("Standards"))).isDir())
    return program_folder;
  const QString installed = QDir::cleanPath(beside.filePath(QStringLiteral("../share/trajelo")));
  if (QFileInfo(installed).isDir()) return installed;
  return program_folder;
}
