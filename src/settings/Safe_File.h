#pragma once
// The program's own small text files (Settings.ini, events, sessions) read whole within a limit
// and written crash-safely: the new bytes go to a new file in the same folder that replaces the
// old one only once complete, so a failure or a full disk leaves the old file as it was.
#include <QByteArray>
#include <QString>

// What a message says of the file, in the forms the messages need (the path follows each).
struct File_Texts {
  QString Missing;  // "Не найден файл событий: "
  QString Folder;   // "На месте файла событий папка: "
  QString Refused;  // "Не удалось открыть файл событий: " (also a FIFO or a device)
  QString Unread;  // "Не удалось прочитать файл событий: "
  QString Too_Large;  // "Файл событий больше %1 МБ и не прочитан: "; %1 the limit in MB
  QString Link;  // "Файл событий является символической ссылкой и не записан: "
  QString Unwritten;  // "Не удалось записать файл событий, прежний файл не изменён: "
};

// The file's bytes; raises the run-time error with the text and the path for a missing file (53),
// a folder, a FIFO, a device, an unreadable file or one larger than limit bytes (75), a read that
// fails (57). Never waits on a FIFO or a device.
QByteArray Read_Bounded_File(const QString& path, qint64 limit, const File_Texts& texts);

// Replaces the file as a whole or not at all; a symbolic link at the path is never written
// through, and a folder there is refused. Raises 61 for a full disk, 75 otherwise.
void Write_File_Safely(const QString& path, const QByteArray& bytes, const File_Texts& texts);
