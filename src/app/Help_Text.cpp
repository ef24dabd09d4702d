/*
 * Reads a size-limited help file, decodes it and indents its lines for display. Failures leave
 * through Raise, and the switch relies on that: its failing cases have no break.
 */
#include "app/Help_Text.h"

#include <QFile>
#include <QStringList>

#include "platform/Ansi_Text.h"
#include "platform/File_System.h"
#include "platform/Run_Error.h"

QString Read_Help_Text(const QString& path) {
  QFile file;
  switch (File_System::Open_For_Reading(path, file)) {
    case File_System::Open_Result::Opened: break;
    case File_System::Open_Result::Missing: Raise(Error_Number::File_Not_Found);
    case File_System::Open_Result::Folder:
    case File_System::Open_Result::Refused: Raise(Error_Number::Path_File_Access);
  }
  // One byte past the limit tells a file at the limit from a larger one without reading the rest.
  const QByteArray bytes = file.read(Help_File_Limit + 1);
  // Tested before the size, because a failed read can return few bytes and pass for a short file.
  if (file.error() != QFile::NoError) Raise(Error_Number::Device_Io);
  if (bytes.size() > Help_File_Limit)
    Raise(Error_Number::Path_File_Access,
          QStringLiteral("Файл справки больше 1 МБ и не прочитан: ") + path);
  const QStringList lines = Split_Lines(Decode_Ansi(bytes));
  QStringList indented;
  indented.reserve(lines.size());
  for (const QString& line : lines) indented << QStringLiteral("     ") + line;
  // CR LF goes between lines only; an empty line becomes five blanks.
  return indented.join(QStringLiteral("\r\n"));
}
