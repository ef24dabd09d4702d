#pragma once
// What a drop on the main window carries: one local trajectory file, or a reason to refuse it.
#include <QList>
#include <QString>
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
