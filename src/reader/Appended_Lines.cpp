#include "reader/Appended_Lines.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "reader/Recording_Reader.h"
#include "reader/Trajectory_Reader.h"

namespace {
// The file's own descriptor, closed on every path out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// The reader's own text for a damaged line (Trajectory_Reader.cpp words it the same).
QString Bad_Line_Text(const QString& file_name, int64_t line) {
  return QStringLiteral("Файл \"") + file_name + QStringLiteral("\" поврежден в строке ") +
         QString::number(line) +
         QStringLiteral(
             ": неверно указанные данные или данные отсутствуют. Для анализа файла "
             "желательно использовать Notepad++.");
}

// Reads size bytes at offset, however many calls the system needs.
bool Read_At(int fd, int64_t offset, char* out, int64_t size) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, out, static_cast<size_t>(size), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += got;
    size -= got;
  }
  return true;
}

// Enough threads for a burst to be read as fast as the disk gives it, few enough to leave the
// machine to the rest.
constexpr int Parse_Threads = 4;

// The samples of the pieces read, each in series of its own: parsing onto the end of the samples
// so far would copy them all again for every piece. They are joined once, at their total size.
struct Piece_Samples {
  std::vector<Series> X, Y, Z, T;

  void Add(Series&& x, Series&& y, Series&& z, Series&& t = {}) {
    X.push_back(std::move(x));
    Y.push_back(std::move(y));
    Z.push_back(std::move(z));
    T.push_back(std::move(t));
  }
  void Hand_To(Append_Result& result) {
    const auto join = [](std::vector<Series>& pieces, Series& to) {
      if (pieces.size() == 1) {
        to.swap(pieces.front());
        return;
      }
      size_t total = 0;
      for (const Series& piece : pieces) total += piece.size();
      to.reserve(total);
      for (Series& piece : pieces) {
        to.insert(to.end(), piece.begin(), piece.end());
        Series().swap(piece);
      }
    };
    join(X, result.X);
    join(Y, result.Y);
    join(Z, result.Z);
    if (!T.empty()) join(T, result.T);
  }
};

int Open_Read_Only(const QString& path) {
  return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}
}  // namespace

bool Appended_Lines::Start(const QString& path, int64_t samples, std::optional<Run_Error>& error,
                           bool unfinished_in_series) {
  started_ = false;
  path_ = path;
  layout_.reset();
  time_origin_ = 0;
  header_lines_ = 0;
  Descriptor file{Open_Read_Only(path)};
  struct stat info {};
  if (file.fd < 0) {
    error = Run_Error(errno == EACCES || errno == EPERM ? Error_Number::Permission_Denied
                                                        : Error_Number::File_Not_Found);
    return false;
  }
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = Run_Error(Error_Number::File_Not_Found);
    return false;
  }
  device_ = info.st_dev;
  inode_ = info.st_ino;
  size_seen_ = info.st_size;
  consumed_ = info.st_size;
  lines_ = samples;
  partial_loaded_ = false;
  after_cr_ = false;
  if (info.st_size > 0) {
    // Back from the end to the last line end: what follows it is an unfinished line, loaded as a
    // sample, which the writer may still complete.
    constexpr int64_t Step = 4096;
    std::vector<char> buffer(Step);
    int64_t end = info.st_size;
    bool found = false;
    // No further than a good line can reach: a last line longer than that was damaged for the
    // load, and there is nothing of it to wait for.
    while (end > 0 && !found &&
           info.st_size - end <= static_cast<int64_t>(Longest_Trajectory_Line)) {
      const int64_t from = std::max<int64_t>(0, end - Step);
      if (!Read_At(file.fd, from, buffer.data(), end - from)) {
        error = Run_Error(Error_Number::Device_Io);
        return false;
      }
      for (int64_t i = end - from - 1; i >= 0; --i) {
        const char c = buffer[static_cast<size_t>(i)];
        if (c == '\n' || c == '\r') {
          consumed_ = from + i + 1;
          after_cr_ = c == '\r';
          found = true;
          break;
        }
      }
      end = from;
    }
    if (!found) consumed_ = end == 0 ? 0 : info.st_size;
    if (consumed_ < info.st_size) {
      partial_loaded_ = unfinished_in_series && samples > 0;
      if (partial_loaded_) --lines_;
    }
  }
  if (!Keep_Tail(file.fd)) {
    error = Run_Error(Error_Number::Device_Io);
    return false;
  }
  started_ = true;
  return true;
}

void Appended_Lines::Read_As(const Recording_Layout& layout, int64_t time_origin) {
  layout_ = layout;
  time_origin_ = time_origin;
  header_lines_ = 1;
}

bool Appended_Lines::Still_Holds_Tail(int fd) const {
  if (tail_.isEmpty()) return true;
  QByteArray now(tail_.size(), Qt::Uninitialized);
  return Read_At(fd, tail_from_, now.data(), now.size()) && now == tail_;
}

bool Appended_Lines::Keep_Tail(int fd) {
  tail_from_ = std::max<int64_t>(0, size_seen_ - Tail_Bytes);
  tail_.resize(static_cast<qsizetype>(size_seen_ - tail_from_));
  return Read_At(fd, tail_from_, tail_.data(), tail_.size());
}

Append_Result Appended_Lines::Read_New(char decimal) {
  Append_Result result;
  const auto failed = [&](int error_number) {
    result.status = Append_Status::Failed;
    result.Error = Run_Error(error_number);
    return result;
  };
  struct stat named {};
  if (::stat(QFile::encodeName(path_).constData(), &named) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      result.status = Append_Status::Vanished;
      return result;
    }
    return failed(errno == EACCES ? Error_Number::Permission_Denied : Error_Number::Device_Io);
  }
  if (named.st_dev != device_ || named.st_ino != inode_ || named.st_size < size_seen_) {
    result.status = Append_Status::Restart;
    return result;
  }

  Descriptor file{Open_Read_Only(path_)};
  if (file.fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      result.status = Append_Status::Vanished;
      return result;
    }
    return failed(errno == EACCES || errno == EPERM ? Error_Number::Permission_Denied
                                                    : Error_Number::Device_Io);
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return failed(Error_Number::Device_Io);
  // Replaced between the two looks, or rewritten in place (the bytes last seen are not there):
  // only a read from the start tells what it holds.
  if (info.st_dev != device_ || info.st_ino != inode_ || info.st_size < size_seen_ ||
      !Still_Holds_Tail(file.fd)) {
    result.status = Append_Status::Restart;
    return result;
  }
  const int64_t size = info.st_size;
  if (size == size_seen_) return result;

  // A piece at a time, so that a burst of gigabytes is never held at once; an unfinished line is
  // taken up again at the next look, and one longer than any good line is damaged.
  result.Replace_Last = partial_loaded_;
  Piece_Samples samples;
  QByteArray bytes;
  while (consumed_ < size) {
    const int64_t piece_end = std::min(size, consumed_ + Piece_Bytes);
    bytes.resize(static_cast<qsizetype>(piece_end - consumed_));
    // Shorter than it said: cut meanwhile.
    if (!Read_At(file.fd, consumed_, bytes.data(), bytes.size())) {
      Append_Result again;
      again.status = Append_Status::Restart;
      return again;
    }
    int64_t skip = 0;
    // The LF of a CR LF whose CR ended the last complete line.
    if (after_cr_ && !bytes.isEmpty() && bytes.front() == '\n') skip = 1;
    const char* const raw = bytes.constData();
    int64_t last_end = -1;
    for (int64_t i = bytes.size() - 1; i >= skip; --i)
      if (raw[i] == '\n' || raw[i] == '\r') {
        last_end = i;
        break;
      }
    if (last_end < 0) {
      consumed_ += skip;
      after_cr_ = after_cr_ && skip == 0;
      if (bytes.size() - skip > static_cast<int64_t>(Longest_Trajectory_Line)) {
        result.status = Append_Status::Damaged;
        result.Bad_Line = header_lines_ + lines_ + 1;
        result.Message = Bad_Line_Text(path_, result.Bad_Line);
        samples.Hand_To(result);
        return result;
      }
      break;
    }
    // A CR at the very end may be the first half of a CR LF still to come: the line is complete
    // either way, and a following LF is skipped next time.
    const char* const data = raw + skip;
    const auto length = static_cast<size_t>(last_end + 1 - skip);
    Series x, y, z, t;
    Parse_Outcome outcome;
    if (layout_) {
      // The recording's own columns, separators and times.
      Recording_Result read = Parse_Added_Recording_Lines(data, length, *layout_, time_origin_);
      if (read.status == Read_Status::Failed) {
        result.status = Append_Status::Failed;
        result.Error = read.error;
        return result;
      }
      x = std::move(read.X), y = std::move(read.Y), z = std::move(read.Z), t = std::move(read.T);
      outcome.good_lines = static_cast<int64_t>(x.size());
      outcome.bad_line = read.status == Read_Status::Damaged ? read.bad_line : 0;
    } else {
      // A burst of megabytes is parsed on several threads; a few lines on this one.
      outcome = Parse_Trajectory_In_Pieces(data, length, decimal, x, y, z, Parse_Threads);
    }
    samples.Add(std::move(x), std::move(y), std::move(z), std::move(t));
    if (outcome.bad_line != 0) {
      result.status = Append_Status::Damaged;
      result.Bad_Line = header_lines_ + lines_ + outcome.bad_line;
      result.Message = Bad_Line_Text(path_, result.Bad_Line);
      const std::string_view rest(data + outcome.bad_line_start,
                                  std::min(length - outcome.bad_line_start, size_t(4096)));
      const std::string_view line = rest.substr(0, rest.find_first_of("\r\n"));
      if (const char other = layout_ ? 0 : Other_Decimal_Separator_Of(line, decimal))
        result.Message += QLatin1Char(' ') + Separator_Hint(other, decimal);
      samples.Hand_To(result);
      return result;
    }
    lines_ += outcome.good_lines;
    consumed_ += last_end + 1;
    after_cr_ = raw[last_end] == '\r';
    partial_loaded_ = false;
  }
  size_seen_ = size;
  if (!Keep_Tail(file.fd)) {
    Append_Result again;
    again.status = Append_Status::Restart;
    return again;
  }
  samples.Hand_To(result);
  result.status = result.X.empty() ? Append_Status::Nothing_New : Append_Status::Appended;
  if (result.X.empty()) result.Replace_Last = false;
  return result;
}
