#pragma once
// The columns the user chose for a header whose columns could not be told, remembered for that
// header: the next file with the same header line reads with them without asking. Kept in a file
// of the user's own data folder, replaced whole (a crash leaves the old file or the new one).
#include <QString>
#include <QStringList>
#include <optional>

class Column_Choices {
public:
  explicit Column_Choices(QString path) : path_(std::move(path)) {}
  // The file in the user's data folder (made when a choice is first kept).
  static QString Default_Path();
  // The choice kept for a header with these names; none when there is none, or the file cannot
  // be read (a damaged file is as good as none: the user is asked again).
  std::optional<QString> Find(const QStringList& names) const;
  // Keeps choice for these names, replacing the one kept before (the folder made when missing);
  // raises the writer's errors.
  void Remember(const QStringList& names, const QString& choice) const;

private:
  QString path_;
};
