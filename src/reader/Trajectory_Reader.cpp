#include "reader/Trajectory_Reader.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Parallel.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "reader/Piece_Reader.h"

namespace {

using namespace Reader_Internals;

// Below this size one thread reads faster than starting others.
constexpr size_t Parallel_Threshold = size_t(1) << 20;
// Pieces are taken from a queue: small enough that a slow core holds the end back by little, large
// enough that a piece's read and its bookkeeping cost next to nothing.
constexpr size_t Piece_Size = size_t(256) << 10;
// A file rewritten or cut while it is read is read again, up to this many times in all.
constexpr int Read_Attempts = 4;

const QString Changed_While_Read = QStringLiteral("Файл изменялся во время чтения");

int Reader_Threads(size_t size) {
  if (size <= Parallel_Threshold) return 1;
  return Usable_Processors();  // a narrowed affinity counts
}

QString Bad_Line_Message(const QString& file_name, int64_t line) {
  return QStringLiteral("Файл \"") + file_name + QStringLiteral("\" поврежден в строке ") +
         QString::number(line) +
         QStringLiteral(
             ": неверно указанные данные или данные отсутствуют. Для анализа файла "
             "желательно использовать Notepad++.");
}

// Large blocks go straight back to the system when freed. Otherwise glibc raises its threshold
// after the first large free, and the series of one load stay in the heap after the next.
void Return_Freed_Series_To_The_System() {
  static std::once_flag once;
  std::call_once(once, [] { ::mallopt(M_MMAP_THRESHOLD, 1 << 20); });
}

class File_Descriptor {
public:
  explicit File_Descriptor(int fd) : fd_(fd) {}
  File_Descriptor(const File_Descriptor&) = delete;
  File_Descriptor& operator=(const File_Descriptor&) = delete;
  ~File_Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

private:
  int fd_;
};

// Opens the path as the system resolves it, and only a regular file. Opened without blocking and
// judged on the descriptor itself: a pipe put in place of the file must not hang the program, and
// nothing checked by name beforehand can differ from what is read.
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
  if (stated && S_ISREG(status.st_mode)) return fd;
  ::close(fd);
  Raise(stated ? Error_Number::Path_File_Access : Error_Number::Device_Io);
}

// What tells a file changed: its size and the time of its last write.
struct File_Stamp {
  off_t size = 0;
  struct timespec written {};
  bool operator==(const File_Stamp& other) const {
    return size == other.size && written.tv_sec == other.written.tv_sec &&
           written.tv_nsec == other.written.tv_nsec;
  }
};

File_Stamp Stamp_Of(int fd) {
  struct stat status;
  if (::fstat(fd, &status) != 0) Raise(Error_Number::Device_Io);
  if (!S_ISREG(status.st_mode)) Raise(Error_Number::Path_File_Access);
  return {status.st_size, status.st_mtim};
}

// The bad line's own text (up to a few kilobytes) is read while the file is still open: it is what
// was judged, even if the file is replaced afterwards.
std::string Line_At(int fd, size_t offset) {
  std::string line(4096, '\0');
  ssize_t got;
  do {
    got = ::pread(fd, line.data(), line.size(), static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  line.resize(got > 0 ? static_cast<size_t>(got) : 0);
  line.resize(std::min(line.find_first_of("\r\n"), line.size()));
  return line;
}

// Where the file's last line end is followed by a line still being written: the size up to that
// line end. A last line longer than any good one is left in, to be judged.
size_t Complete_Lines_Size(int fd, size_t size) {
  std::vector<char> buffer(4096);
  size_t end = size;
  while (end > 0 && size - end <= Longest_Trajectory_Line) {
    const size_t from = end > buffer.size() ? end - buffer.size() : 0;
    const File_Text text(fd, size);
    const Text_View view = text.Read(from, end, buffer);
    for (size_t i = end - from; i-- > 0;)
      if (view.bytes[i] == '\n' || view.bytes[i] == '\r') return from + i + 1;
    end = from;
  }
  return end == 0 && size <= Longest_Trajectory_Line ? 0 : size;
}

// Reads the file into x, y, z, which are empty. Raises a run-time error, or Read_Cancelled.
Parse_Outcome Read_File(const QString& path, char decimal, Series& x, Series& y, Series& z,
                        int threads, std::string& bad_line_text, const Read_Control* control,
                        bool complete_lines) {
  Return_Freed_Series_To_The_System();
  const File_Descriptor file(Open_Regular_File(path));
  for (int attempt = 0; attempt < Read_Attempts; ++attempt) {
    const File_Stamp before = Stamp_Of(file.get());
    const auto size = static_cast<size_t>(std::max<off_t>(before.size, 0));
    if (size == 0) {
      // Files of the system's own (under /proc) say 0 and hold more; a read tells them apart.
      char probe;
      const ssize_t got = ::pread(file.get(), &probe, 1, 0);
      if (got < 0) Raise(Error_Number::Device_Io);
      if (got > 0) continue;  // grown since, or not a plain file: looked at again
    }
    try {
      const size_t text_size = complete_lines ? Complete_Lines_Size(file.get(), size) : size;
      // Once the text is parsed and before the series are given: the file must hold what was read
      // when the read began, and the samples must be countable. A recording still being written
      // only grows; what it held at the start is read as it was, when its bytes are still there.
      // One that shrank, or changed at the same size, is read again.
      const auto accept = [&](size_t good, const auto& unchanged) {
        const File_Stamp now = Stamp_Of(file.get());
        if (!(now == before) && (now.size <= before.size || !unchanged())) throw Text_Changed{};
        if (good > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
          Raise(Error_Number::Overflow);
      };
      const Parse_Outcome outcome = Parse_Text(File_Text(file.get(), text_size), decimal, x, y, z,
                                               threads > 0 ? threads : Reader_Threads(text_size),
                                               Piece_Size, control, accept);
      if (outcome.bad_line != 0) bad_line_text = Line_At(file.get(), outcome.bad_line_start);
      return outcome;
    } catch (const Text_Changed&) {
      Series().swap(x);
      Series().swap(y);
      Series().swap(z);
    }
  }
  Raise(Error_Number::Device_Io, Changed_While_Read);
}

Read_Result Read_In_Format(const QString& path, char decimal, const Read_Control* control,
                           int threads, bool complete_lines = false) {
  Read_Result result;
  try {
    std::string bad_line_text;
    const Parse_Outcome outcome = Read_File(path, decimal, result.X, result.Y, result.Z, threads,
                                            bad_line_text, control, complete_lines);
    if (outcome.bad_line == 0) {
      result.status = Read_Status::Whole;
      return result;
    }
    result.status = Read_Status::Damaged;
    result.bad_line = outcome.bad_line;
    result.message = Bad_Line_Message(path, outcome.bad_line);
    if (const char other = Other_Decimal_Separator_Of(bad_line_text, decimal))
      result.message += QLatin1Char(' ') + Separator_Hint(other, decimal);
    return result;
  } catch (const Read_Cancelled&) {
    result.status = Read_Status::Cancelled;
  } catch (const Run_Error& error) {
    result.error = error;
  } catch (const std::bad_alloc&) {
    result.error = Run_Error(Error_Number::Out_Of_Memory);
  } catch (const std::exception& other) {
    result.error = Run_Error(Error_Number::Invalid_Argument, QString::fromUtf8(other.what()));
  }
  // What a read that did not finish filled goes back to the system, not to the caller.
  Series().swap(result.X);
  Series().swap(result.Y);
  Series().swap(result.Z);
  result.bad_line = 0;
  result.message.clear();
  return result;
}

// The read as the platform runs it, on a thread of the platform's choosing.
class File_Read : public Background_Work {
public:
  File_Read(const QString& path, char decimal, bool complete_lines)
      : path_(path), decimal_(decimal), complete_lines_(complete_lines) {}
  void Run(const std::function<void(double)>& report) override {
    const Read_Control control{&cancel_, report};
    result = Read_In_Format(path_, decimal_, &control, 0, complete_lines_);
  }
  void Cancel() override { cancel_.store(true, std::memory_order_relaxed); }

  Read_Result result;

private:
  const QString path_;
  const char decimal_;
  const bool complete_lines_;
  std::atomic<bool> cancel_{false};
};

}  // namespace

Read_Result Read_Trajectory(const QString& path, const Read_Control* control, int threads) {
  return Read_In_Format(path, Regional_Decimal_Separator(), control, threads);
}

QString Reading_Text(const QString& FileName) {
  return QStringLiteral("Загрузка файла \"") + FileName + QStringLiteral("\"");
}

Read_Result Read_Trajectory_Waiting(const QString& path, bool complete_lines) {
  // Taken here: the regional format belongs to the caller's thread.
  File_Read read(path, Regional_Decimal_Separator(), complete_lines);
  try {
    The_Platform().Wait_For(read, Reading_Text(path));
  } catch (const std::bad_alloc&) {
    Read_Result failed;
    failed.error = Run_Error(Error_Number::Out_Of_Memory);
    return failed;
  }
  return std::move(read.result);
}

Parse_Outcome Parse_Trajectory_In_Pieces(const char* data, size_t size, char decimal_separator,
                                         Series& x, Series& y, Series& z, int pieces) {
  pieces = std::max(pieces, 1);
  const size_t piece =
      std::max<size_t>(1, (size + static_cast<size_t>(pieces) - 1) / static_cast<size_t>(pieces));
  // Short texts are cut all the same, so that every cut is tried, but parsed on this thread.
  const int threads =
      size < (size_t(64) << 10) ? 1 : std::min(pieces, std::max(1, Usable_Processors()));
  return Parse_Text(Memory_Text(data, size), decimal_separator, x, y, z, threads, piece, nullptr,
                    [](size_t, const auto&) {});
}
