/*
 * Reads text files whose encoding is not declared and cuts text into lines. Read_Ansi_File turns
 * each failure to open or read into a run-time error and passes the bytes to Decode_Ansi;
 * Split_Lines works separately on text already decoded.
 */
#include "platform/Ansi_Text.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/File_System.h"
#include "platform/Run_Error.h"

QString Decode_Ansi(const QByteArray& bytes) {
  QByteArray body = bytes;
  if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
  // Stateless decoding counts a multi-byte character cut off at the end as an error, so such bytes
  // go on to windows-1251.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(body);
  if (!utf8.hasError()) return text;
  QStringDecoder cp1251("windows-1251");
  if (cp1251.isValid()) return cp1251.decode(body);
  return QString::fromLatin1(body);
}

QStringList Split_Lines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines.append(text.mid(start, i - start));
      // Skipping the LF of a CR LF pair avoids a false empty line: "a\r\n\r\nb" gives "a", "" and
      // "b".
      if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
      start = i + 1;
    }
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

QString Read_Ansi_File(const QString& path) {
  QFile file;
  switch (File_System::Open_For_Reading(path, file)) {
    case File_System::Open_Result::Opened: break;
    case File_System::Open_Result::Missing: Raise(Error_Number::File_Not_Found);
    case File_System::Open_Result::Folder:
    case File_System::Open_Result::Refused: Raise(Error_Number::Path_File_Access);
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFile::NoError) Raise(Error_Number::Device_Io);
  return Decode_Ansi(bytes);
}
