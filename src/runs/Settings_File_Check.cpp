/*
 * Opens the settings file as a trial and turns the kind of failure into a message; the local QFile
 * closes the handle again on return.
 */
#include "runs/Settings_File_Check.h"

#include <QFile>
#include <QFileInfo>

#include "platform/File_System.h"

QString Settings_File_Problem(const QString& path) {
  QFile file;
  switch (File_System::Open_For_Reading(path, file)) {
    case File_System::Open_Result::Opened:
    case File_System::Open_Result::Missing: return {};
    case File_System::Open_Result::Folder:
      return QStringLiteral("На месте файла настроек папка: ") + path;
    case File_System::Open_Result::Refused: break;
  }
  // The refusal does not say why, so the path is looked at again: a thing that exists but is no
  // regular file gets its own message.
  const QFileInfo info(path);
  if (info.exists() && !info.isFile())
    return QStringLiteral("Файл настроек не является обычным файлом: ") + path;
  return QStringLiteral("Не удалось открыть файл настроек: ") + path;
}
