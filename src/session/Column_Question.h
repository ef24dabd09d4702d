#pragma once
// What a chooser of columns asks and answers, as plain values: a window shows the question
// without knowing how recordings are read.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What a chooser of columns shows: the file, its header's names, its first lines, why its columns
// are in doubt, and the columns guessed ("t,x,y,z" or "x,y,z", numbers from 1).
struct Column_Question {
  QString File;
  QStringList Names, Lines;
  QString Doubt;
  QString Suggested;
};
// The user's choice in the same form; none: cancelled.
using Column_Asker = std::function<std::optional<QString>(const Column_Question&)>;
