/*
 * Turns a path into a descriptor for a regular file and supplies the steps Read_Open_File repeats
 * on it: take a stamp, trim an unfinished last line, choose a thread count, and raise once the
 * attempts run out. Short stretches are fetched with pread, so the descriptor's file position is
 * neither used nor moved. System call failures mostly surface as Error_Number values through
 * Raise.
 */
#include "reader/File_Reading.h"

#include <vector>

#include <QFile>
#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include "platform/Parallel.h"

namespace Reader_Internals {

namespace {

// Below this size one thread reads faster than starting others.
constexpr size_t Parallel_Threshold = size_t(1) << 20;

const QString Changed_While_Read = QStringLiteral("Файл изменялся во время чтения");

std::string Read_At(int fd, size_t offset, size_t bytes) {
  std::string text(bytes, '\0');
  ssize_t got;
  do {
    got = ::pread(fd, text.data(), text.size(), static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  // Only a one-byte request, as Read_Open_File makes to probe a file of size 0, raises on failure;
  // a longer one yields an empty string.
  if (got < 0 && bytes == 1) Raise(Error_Number::Device_Io);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

}  // namespace

File_Descriptor::~File_Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int Open_Regular_File(const QString& path) {
  if (path.isEmpty()) Raise(Error_Number::File_Not_Found);
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR:
      case ENAMETOOLONG:
      case ELOOP: Raise(Error_Number::File_Not_Found);
      case EACCES:
      case EPERM: Raise(Error_Number::Permission_Denied);
      default: Raise(Error_Number::Path_File_Access);
    }
  }
  struct stat status;
  const bool stated = ::fstat(fd, &status) == 0;
  // The caller owns the descriptor from here; on the other paths it is closed before raising.
  if (stated && S_ISREG(status.st_mode)) return fd;
  ::close(fd);
  Raise(stated ? Error_Number::Path_File_Access : Error_Number::Device_Io);
}

File_Stamp Stamp_Of(int fd) {
  struct stat status;
  if (::fstat(fd, &status) != 0) Raise(Error_Number::Device_Io);
  if (!S_ISREG(status.st_mode)) Raise(Error_Number::Path_File_Access);
  return {status.st_size, status.st_mtim};
}

std::string Line_At(int fd, size_t offset) {
  std::string line = Read_At(fd, offset, 4096);
  // Without a line end find_first_of gives npos, the largest size_t, so min keeps the whole text.
  line.resize(std::min(line.find_first_of("\r\n"), line.size()));
  return line;
}

std::string Head_Of(int fd, size_t bytes) { return Read_At(fd, 0, bytes); }

void Return_Freed_Series_To_The_System() {
  static std::once_flag once;
  // Setting the threshold explicitly also turns off glibc's own adjustment of it.
  std::call_once(once, [] { ::mallopt(M_MMAP_THRESHOLD, 1 << 20); });
}

int Reader_Threads(size_t size) {
  if (size <= Parallel_Threshold) return 1;
  return Usable_Processors();  // a narrowed affinity counts
}

void Raise_Changed_While_Read() { Raise(Error_Number::Device_Io, Changed_While_Read); }

// Searches backwards a buffer at a time: with size 10000 the first window is 5904 to 10000, and a
// line end at 9000 gives 9001.
size_t Complete_Lines_Size(int fd, size_t size, size_t longest_line) {
  std::vector<char> buffer(4096);
  size_t end = size;
  while (end > 0 && size - end <= longest_line) {
    const size_t from = end > buffer.size() ? end - buffer.size() : 0;
    const File_Text text(fd, size);
    const Text_View view = text.Read(from, end, buffer);
    for (size_t i = end - from; i-- > 0;)
      if (view.bytes[i] == '\n' || view.bytes[i] == '\r') return from + i + 1;
    end = from;
  }
  // A short text with no line end at all is one unfinished line, so nothing of it counts.
  return end == 0 && size <= longest_line ? 0 : size;
}

}  // namespace Reader_Internals
