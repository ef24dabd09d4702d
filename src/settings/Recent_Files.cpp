/*
 * Keeps a list of paths in one section of the settings file, one path to a key. Reading yields the
 * list without gaps or repeats, With_Recent_File puts a path first in it, and writing stores it
 * again; no list is held between calls.
 */
#include "settings/Recent_Files.h"

#include "settings/INI_Functions.h"

const QString Recent_Files_Section = QStringLiteral("Recent_Files");

namespace {
QStringList Recent_Keys() {
  QStringList keys;
  for (int i = 1; i <= Recent_Files_Limit; ++i) keys << QStringLiteral("File%1").arg(i);
  return keys;
}
}  // namespace

bool Recent_File_Keepable(const QString& path) {
  return !path.isEmpty() && path.size() <= Ini_Value_Limit && path.trimmed() == path &&
         !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

QStringList Read_Recent_Files(const QString& settings_file) {
  QStringList files;
  for (const QString& value :
       Read_Ini_File_Names(settings_file, Recent_Files_Section, Recent_Keys()))
    if (!value.isEmpty() && !files.contains(value)) files << value;
  return files;
}

void Write_Recent_Files(const QString& settings_file, const QStringList& files) {
  std::vector<Ini_Entry> entries;
  const QStringList keys = Recent_Keys();
  // Keys past the list are emptied only where the file has them: a short list adds no empty lines.
  const QStringList kept = Read_Ini_Values(settings_file, Recent_Files_Section, keys);
  // With three files and File1 to File5 filled, File4 and File5 are written empty and File6 to
  // File10 are left alone.
  for (int i = 0; i < Recent_Files_Limit; ++i)
    if (i < files.size() || !kept[i].isEmpty())
      entries.push_back(
          {Recent_Files_Section, keys[i], i < files.size() ? files[i] : QString(), true});
  Write_Ini_Entries(settings_file, entries);
}

QStringList With_Recent_File(const QStringList& files, const QString& path) {
  if (!Recent_File_Keepable(path)) return files;
  // Starting from path alone moves a path already listed to the front; a new one pushes the last
  // entry off a list of ten.
  QStringList result{path};
  for (const QString& file : files)
    if (file != path && result.size() < Recent_Files_Limit) result << file;
  return result;
}
