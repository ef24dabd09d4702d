#include "platform/File_System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace File_System {

bool File_Exists(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

QString Get_Parent_Folder_Name(const QString& path) {
  if (path.isEmpty()) return {};
  const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
  const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return {};
  if (slash == 0) return QStringLiteral("/");
  return clean.left(slash);
}

QString File_Title_Of(const QString& path) {
  if (path.isEmpty()) return {};
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || info.isHidden()) return {};
  return info.fileName();
}

QString Program_Folder() {
  const QString dir = QCoreApplication::applicationDirPath();
  return dir.isEmpty() ? QDir::currentPath() : dir;
}

QString Join(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  if (folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

}  // namespace File_System
