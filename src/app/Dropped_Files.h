#pragma once
// What a drop on the main window carries: one local trajectory file, or a reason to refuse it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

struct Drop_Verdict {
  QString file;     // the local path to load; empty when refused
  QString refusal;  // the message telling the user why nothing was loaded
};

Drop_Verdict Judge_Drop(const QList<QUrl>& urls);

extern const QString Drop_Several_Message;
extern const QString Drop_Folder_Message;
extern const QString Drop_Not_Local_Message;
extern const QString Drop_Missing_Message;

// Several files dropped at once: each judged as one file is, all of them added as flights; the
// first refusal refuses the drop.
struct Flights_Drop_Verdict {
  QStringList files;
  QString refusal;
};
Flights_Drop_Verdict Judge_Flights_Drop(const QList<QUrl>& urls);
