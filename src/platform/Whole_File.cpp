#include "platform/Whole_File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>

#include "platform/File_System.h"
#include "platform/Run_Error.h"

namespace {
constexpr int Bad_File_Name = 52;
constexpr int Disk_Full = 61;
constexpr int Path_Not_Found = 76;
constexpr qsizetype Longest_File_Name = 255;  // bytes, as Linux file systems allow
constexpr size_t Largest_Write = size_t(1) << 30;

// Why no new file could be made in the target's folder.
[[noreturn]] void Raise_Open_Error(const QFileInfo& target, int error) {
  if (!QFileInfo(target.absolutePath()).isDir()) Raise(Path_Not_Found);
  if (QFile::encodeName(target.fileName()).size() > Longest_File_Name) Raise(Bad_File_Name);
  if (File_System::Is_Disk_Full(error)) Raise(Disk_Full);
  Raise(Error_Number::Permission_Denied);
}

QByteArray Temporary_Name(const QString& folder) {
  return QFile::encodeName(File_System::Join(folder, QStringLiteral(".trajelo-"))) +
         QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
}
}  // namespace

Whole_File::Whole_File(const QString& path) : path_(path) {
  const QFileInfo target(path);
  if (QFile::encodeName(target.fileName()).size() > Longest_File_Name) Raise(Bad_File_Name);
  const QByteArray name = QFile::encodeName(path);
  struct stat existing {};
  const bool exists = ::lstat(name.constData(), &existing) == 0;
  // Only a regular file is ever replaced: a folder, a FIFO, a device or a socket stays what it
  // is. A link is replaced itself (the new file is renamed over it), so where it points is safe.
  if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
    Raise(Error_Number::Path_File_Access);
  const bool replaces_file = exists && S_ISREG(existing.st_mode);
  if (replaces_file && ::access(name.constData(), W_OK) != 0)
    Raise(Error_Number::Permission_Denied);
  // A new file takes the usual permissions; one that replaces a file keeps that file's, and until
  // then is the owner's alone.
  const mode_t mode = replaces_file ? 0600 : 0666;
  const QString folder = target.absolutePath();
  int error = 0;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = Temporary_Name(folder);
    fd_ =
        ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    error = errno;
    if (fd_ < 0 && error != EEXIST) break;
  }
  if (fd_ < 0) {
    temporary_.clear();
    Raise_Open_Error(target, error);
  }
  if (replaces_file && ::fchmod(fd_, existing.st_mode & 07777) != 0) Fail(errno);
}

Whole_File::~Whole_File() { Discard(); }

Whole_File::Whole_File(Whole_File&& other) noexcept { *this = static_cast<Whole_File&&>(other); }

Whole_File& Whole_File::operator=(Whole_File&& other) noexcept {
  if (this != &other) {
    Discard();
    path_ = other.path_;
    temporary_ = other.temporary_;
    fd_ = other.fd_;
    written_ = other.written_;
    other.temporary_.clear();
    other.fd_ = -1;
  }
  return *this;
}

void Whole_File::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
  temporary_.clear();
}

void Whole_File::Fail(int error) {
  Discard();
  if (File_System::Is_Disk_Full(error)) Raise(Disk_Full);
  // Some file systems say no more than that the write fell short.
  const QStorageInfo storage(QFileInfo(path_).absolutePath());
  if (storage.isValid() && storage.bytesAvailable() < qint64(written_) + 1) Raise(Disk_Full);
  Raise(Error_Number::Device_Io);
}

void Whole_File::Write(const char* data, size_t size) {
  if (fd_ < 0) Raise(Error_Number::Device_Io);
  while (size > 0) {
    const ssize_t done = ::write(fd_, data, std::min(size, Largest_Write));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) Fail(done < 0 ? errno : ENOSPC);
    data += done;
    size -= size_t(done);
    written_ += size_t(done);
  }
}

void Whole_File::Write(const QByteArray& bytes) { Write(bytes.constData(), size_t(bytes.size())); }

void Whole_File::Finish() {
  if (fd_ < 0) Raise(Error_Number::Device_Io);
  // A file system may keep a write's failure until the data reach the disk or the file closes.
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) Fail(errno);
}

void Whole_File::Put_In_Place() {
  if (fd_ >= 0) Finish();
  if (temporary_.isEmpty()) Raise(Error_Number::Device_Io);
  if (::rename(temporary_.constData(), QFile::encodeName(path_).constData()) != 0) {
    const int error = errno;
    Discard();
    if (File_System::Is_Disk_Full(error)) Raise(Disk_Full);
    Raise(error == EACCES || error == EPERM ? Error_Number::Permission_Denied
                                            : Error_Number::Device_Io);
  }
  temporary_.clear();
}
