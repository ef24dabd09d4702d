/*
 * Path questions are answered here partly as text and partly by asking the system. Text work goes
 * through Qt, while opening, resolving and probing use POSIX calls on names encoded by
 * QFile::encodeName, because their outcome depends on descriptors and errno. An empty path gets an
 * early answer in the functions that take one.
 */
#include "platform/File_System.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace File_System {

bool File_Exists(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

QString Get_Parent_Folder_Name(const QString& path) {
  if (path.isEmpty()) return {};
  const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
  const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return {};
  // For "/run.csv" the slash is at 0 and left(0) would be empty, so the root is returned by
  // itself; a bare "run.csv" has no slash and gives an empty folder.
  if (slash == 0) return QStringLiteral("/");
  return clean.left(slash);
}

QString File_Title_Of(const QString& path) {
  if (path.isEmpty()) return {};
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || info.isHidden()) return {};
  return info.fileName();
}

QString Program_Folder() {
  const QString dir = QCoreApplication::applicationDirPath();
  return dir.isEmpty() ? QDir::currentPath() : dir;
}

QString Absolute_Path(const QString& path) {
  if (path.isEmpty()) return path;
  const QString absolute = QDir::isAbsolutePath(path) ? path : Join(QDir::currentPath(), path);
  if (!absolute.split(QLatin1Char('/')).contains(QStringLiteral("..")))
    return QDir::cleanPath(absolute);
  // Only the folder goes to realpath, so the file itself need not exist and a link in the last
  // place keeps its own name. With "/data/link/../run.csv" the system resolves "/data/link/.." and
  // "run.csv" is joined to the result.
  const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
  const QString name = absolute.mid(slash + 1);
  if (name == QStringLiteral("..") || name == QStringLiteral(".")) return absolute;
  const QByteArray folder =
      QFile::encodeName(slash == 0 ? QStringLiteral("/") : absolute.left(slash));
  char resolved[PATH_MAX];
  if (!::realpath(folder.constData(), resolved) || !Name_Round_Trips(resolved)) return absolute;
  return Join(QFile::decodeName(resolved), name);
}

bool Name_Round_Trips(const QByteArray& native_name) {
  return QFile::encodeName(QFile::decodeName(native_name)) == native_name;
}

QString Join(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  if (folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

Open_Result Open_For_Reading(const QString& path, QFile& file) {
  if (path.isEmpty()) return Open_Result::Missing;
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. The type is then read from the descriptor, not the
  // path, so a swap in between cannot matter.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? Open_Result::Missing : Open_Result::Refused;
  struct stat status {};
  Open_Result result = Open_Result::Refused;
  if (::fstat(fd, &status) == 0) {
    if (S_ISDIR(status.st_mode))
      result = Open_Result::Folder;
    else if (S_ISREG(status.st_mode))
      result = Open_Result::Opened;
  }
  // A regular file reads the same either way; the flag only had to keep the open from waiting.
  if (result == Open_Result::Opened) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) result = Open_Result::Refused;
  }
  if (result == Open_Result::Opened &&
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    result = Open_Result::Refused;
  // The descriptor passes to file only on Opened; every other result closes it here.
  if (result != Open_Result::Opened) ::close(fd);
  return result;
}

int Creation_Error(const QString& folder) {
  // mkostemp replaces the X's in this buffer, so afterwards it holds the real name that unlink
  // needs.
  QByteArray name = QFile::encodeName(Join(folder, QStringLiteral(".trajelo-probe-XXXXXX")));
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(name.constData());
  return 0;
}

bool Is_Disk_Full(int error) { return error == ENOSPC || error == EDQUOT; }

}  // namespace File_System
