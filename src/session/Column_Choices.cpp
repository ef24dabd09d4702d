/*
 * Keeps the choices as a JSON object whose "headers" array holds one entry per header, with its
 * "names" and its "columns". Nothing is cached between calls: a lookup scans the array as it
 * stands on disk, and keeping a choice reads the array again, changes it and writes the whole
 * document back.
 */
#include "session/Column_Choices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "platform/Whole_File.h"

namespace {
// These keys are the file's format: with another spelling, choices kept earlier would no longer be
// found.
const QString Headers_Key = QStringLiteral("headers");
const QString Names_Key = QStringLiteral("names");
const QString Columns_Key = QStringLiteral("columns");
// A file far beyond any list of headers a person chooses for is not read.
constexpr qint64 Largest_File = qint64(4) << 20;

// A missing, unparsable or differently shaped file also ends as an empty array, since Qt's JSON
// accessors give empty values for what is not there.
QJsonArray Read_Headers(const QString& path) {
  QFile file(path);
  if (file.size() > Largest_File || !file.open(QIODevice::ReadOnly)) return {};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  return document.object().value(Headers_Key).toArray();
}

QStringList Names_Of(const QJsonObject& entry) {
  QStringList names;
  for (const QJsonValue& name : entry.value(Names_Key).toArray()) names << name.toString();
  return names;
}
}  // namespace

QString Column_Choices::Default_Path() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return QDir(folder).filePath(QStringLiteral("Column_Choices.json"));
}

std::optional<QString> Column_Choices::Find(const QStringList& names) const {
  for (const QJsonValue& value : Read_Headers(path_)) {
    const QJsonObject entry = value.toObject();
    const QString columns = entry.value(Columns_Key).toString();
    // Names must match in number, order and case; an entry without columns is passed over as if
    // nothing were kept.
    if (Names_Of(entry) == names && !columns.isEmpty()) return columns;
  }
  return std::nullopt;
}

void Column_Choices::Remember(const QStringList& names, const QString& choice) const {
  QJsonArray headers;
  // Entries for other headers are carried over untouched, and dropping the old one for these names
  // keeps a single entry per header.
  for (const QJsonValue& value : Read_Headers(path_))
    if (Names_Of(value.toObject()) != names) headers.append(value);
  QJsonObject entry;
  entry.insert(Names_Key, QJsonArray::fromStringList(names));
  entry.insert(Columns_Key, choice);
  headers.append(entry);
  QJsonObject root;
  root.insert(Headers_Key, headers);
  QDir().mkpath(QFileInfo(path_).absolutePath());
  Whole_File file(path_);
  file.Write(QJsonDocument(root).toJson(QJsonDocument::Indented));
  file.Commit();
}
