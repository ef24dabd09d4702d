#include "settings/Safe_File.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "platform/File_System.h"
#include "platform/Run_Error.h"

namespace {
constexpr int Disk_Full = 61;
}

QByteArray Read_Bounded_File(const QString& path, qint64 limit, const File_Texts& texts) {
  QFile file;
  switch (File_System::Open_For_Reading(path, file)) {
    case File_System::Open_Result::Opened: break;
    case File_System::Open_Result::Missing:
      Raise(Error_Number::File_Not_Found, texts.Missing + path);
    case File_System::Open_Result::Folder:
      Raise(Error_Number::Path_File_Access, texts.Folder + path);
    case File_System::Open_Result::Refused:
      Raise(Error_Number::Path_File_Access, texts.Refused + path);
  }
  // One byte past the limit tells a file that is too large without reading all of it.
  const QByteArray bytes = file.read(limit + 1);
  if (file.error() != QFile::NoError) Raise(Error_Number::Device_Io, texts.Unread + path);
  if (bytes.size() > limit)
    Raise(Error_Number::Path_File_Access,
          texts.Too_Large.arg(QString::number(double(limit) / (1 << 20))) + path);
  return bytes;
}

void Write_File_Safely(const QString& path, const QByteArray& bytes, const File_Texts& texts) {
  // A link at the path would make the save land wherever the link points (even where a dangling
  // one points).
  if (QFileInfo(path).isSymLink()) Raise(Error_Number::Path_File_Access, texts.Link + path);
  if (QFileInfo(path).isDir()) Raise(Error_Number::Path_File_Access, texts.Folder + path);
  QSaveFile file(path);
  // A short write (a full disk, a file-size limit) is not always reported as an error, and a
  // buffered write would only meet it inside commit(), which then renames the cut file into place
  // and says it succeeded. So the write goes straight to the file, and the temporary file must
  // hold every byte before it may replace the old one.
  const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  // Qt keeps no errno of a failed open: a folder out of room for a new file is asked directly.
  const bool full = !opened && File_System::Is_Disk_Full(
                                   File_System::Creation_Error(QFileInfo(path).absolutePath()));
  errno = 0;
  const bool written =
      opened && file.write(bytes) == bytes.size() && file.size() == bytes.size() && file.commit();
  if (!written)
    Raise(full || File_System::Is_Disk_Full(errno) || file.error() == QFileDevice::ResourceError
              ? Disk_Full
              : Error_Number::Path_File_Access,
          texts.Unwritten + path);
}
