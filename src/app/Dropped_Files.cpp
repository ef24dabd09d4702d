/*
 * Turns dropped URLs into paths to load or into the first reason to refuse. Judge_Flights_Drop
 * passes its URLs one at a time to Judge_Drop, so the limit of one file never applies there.
 */
#include "app/Dropped_Files.h"

#include <QFileInfo>

const QString Drop_Several_Message =
    QStringLiteral("Можно загрузить только один файл траектории за раз.");
const QString Drop_Folder_Message =
    QStringLiteral("Папку загрузить нельзя: перетащите файл траектории.");
const QString Drop_Not_Local_Message =
    QStringLiteral("Загрузить можно только файл, лежащий на этом компьютере.");
const QString Drop_Missing_Message = QStringLiteral("Перетащенный файл не найден.");

Drop_Verdict Judge_Drop(const QList<QUrl>& urls) {
  // The count is tested before front() is read, and an empty list gets the same refusal as a
  // remote URL.
  if (urls.size() > 1) return {{}, Drop_Several_Message};
  if (urls.isEmpty() || !urls.front().isLocalFile()) return {{}, Drop_Not_Local_Message};
  const QString path = urls.front().toLocalFile();
  const QFileInfo info(path);
  if (info.isDir()) return {{}, Drop_Folder_Message};
  // Checked here, before the load clears what is shown: a drop that cannot load loses nothing.
  if (!info.exists()) return {{}, Drop_Missing_Message};
  return {info.absoluteFilePath(), {}};
}

Flights_Drop_Verdict Judge_Flights_Drop(const QList<QUrl>& urls) {
  Flights_Drop_Verdict verdict;
  if (urls.isEmpty()) return {{}, Drop_Not_Local_Message};
  for (const QUrl& url : urls) {
    const Drop_Verdict one = Judge_Drop({url});
    // Returning a fresh verdict drops the files gathered so far, so a refused drop carries no
    // partial list.
    if (!one.refusal.isEmpty()) return {{}, one.refusal};
    verdict.files << one.file;
  }
  return verdict;
}
