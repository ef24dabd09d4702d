#include "app/Trajectory_Reader.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>

#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"

namespace {

// Below this size one thread reads faster than starting others.
constexpr size_t Parallel_Threshold = size_t(1) << 20;
constexpr size_t Min_Piece_Size = size_t(256) << 10;

constexpr double Powers_Of_Ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int64_t Max_Exact_Power = 22;
// Integers up to 2^53 and powers of ten up to 1e22 are exact doubles, so one multiplication or
// division rounds once and gives the correctly rounded value.
constexpr uint64_t Max_Exact_Mantissa = uint64_t(1) << 53;
constexpr int64_t Max_Mantissa_Digits = 19;  // still fits 64 bits

inline bool Is_Digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
inline bool Is_Blank(char c) { return c == ' ' || c == '\t'; }

constexpr uint64_t Powers_Of_Ten_Whole[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                            100000000};

// Eight digit values (0 to 9, the first digit in the lowest byte) as one number.
inline uint64_t Eight_Digits_Value(uint64_t digits) {
  digits = digits * 10 + (digits >> 8);
  return (((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
          (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
         32;
}

// Appends the digits at p to mantissa (wrapping past 19 digits, which the caller then leaves to
// the exact slow path) and moves p past them; eight bytes at a time while they are there.
[[gnu::always_inline]] inline void Read_Digits(const char*& p, const char* end,
                                               uint64_t& mantissa) {
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    // '0' to '9' become 0 to 9 and nothing else does; the top bit of a byte then marks a non-digit.
    const uint64_t values = word ^ 0x3030303030303030;
    const uint64_t non_digits =
        (((values & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | values) & 0x8080808080808080;
    if (non_digits == 0) {
      mantissa = mantissa * 100000000 + Eight_Digits_Value(values);
      p += 8;
      continue;
    }
    const int count = std::countr_zero(non_digits) >> 3;
    if (count != 0) {
      // The digits moved to the top, zeros before them: the same number.
      mantissa = mantissa * Powers_Of_Ten_Whole[count] +
                 Eight_Digits_Value(values << (8 * (8 - count)));
      p += count;
    }
    return;
  }
  while (p != end && Is_Digit(*p)) {
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    ++p;
  }
}

// Scans one field: blanks, a number, blanks. On success p stops at the byte that follows the field
// (';', a line end, anything else, or the end), which the caller judges. The grammar is that of
// Parse_Real; the common short numbers are converted here, the rest by Parse_Real itself.
[[gnu::always_inline]] inline bool Scan_Field(const char*& p, const char* end, char decimal,
                                              double& value) {
  const char* const field = p;
  while (p != end && Is_Blank(*p)) ++p;
  // Signs come in no pattern in real recordings: no branch on them.
  uint64_t sign_bit = 0;
  if (p != end) {
    const char c = *p;
    sign_bit = static_cast<uint64_t>(c == '-') << 63;
    p += (c == '-') | (c == '+');
  }
  uint64_t mantissa = 0;
  const char* const integer = p;
  Read_Digits(p, end, mantissa);
  int64_t digit_count = p - integer;
  int64_t fraction_digits = 0;
  if (p != end && *p == decimal) {
    ++p;
    const char* const fraction = p;
    Read_Digits(p, end, mantissa);
    fraction_digits = p - fraction;
    digit_count += fraction_digits;
  }
  if (digit_count == 0) return false;
  int64_t exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative_exponent = false;
    if (p != end && (*p == '-' || *p == '+')) {
      negative_exponent = *p == '-';
      ++p;
    }
    if (p == end || !Is_Digit(*p)) return false;
    while (p != end && Is_Digit(*p)) {
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');  // far beyond any double
      ++p;
    }
    if (negative_exponent) exponent = -exponent;
  }
  while (p != end && Is_Blank(*p)) ++p;

  if (digit_count <= Max_Mantissa_Digits) {
    if (mantissa == 0) {
      value = std::bit_cast<double>(sign_bit);  // 0 or -0 whatever the exponent
      return true;
    }
    const int64_t power = exponent - fraction_digits;
    if (mantissa <= Max_Exact_Mantissa && power >= -Max_Exact_Power && power <= Max_Exact_Power) {
      const double m = static_cast<double>(mantissa);
      const double v = power < 0 ? m / Powers_Of_Ten[-power] : m * Powers_Of_Ten[power];
      value = std::bit_cast<double>(std::bit_cast<uint64_t>(v) | sign_bit);
      return true;
    }
  }
  return Parse_Real(field, p, decimal, value);
}

enum class Piece_End { Whole, Bad_Line, Abandoned };

// Parses the lines of [p, end), appending to x, y, z; stops at the first bad line. A piece after
// the first gives up once an earlier piece has met a bad line, since its lines will not be used.
Piece_End Parse_Piece(const char* p, const char* end, char decimal, Series& x, Series& y,
                      Series& z, const std::atomic<size_t>* first_bad_piece, size_t index) {
  uint32_t lines = 0;
  while (p != end) {
    double a, b, c;
    if (!Scan_Field(p, end, decimal, a) || p == end || *p != ';') return Piece_End::Bad_Line;
    ++p;
    if (!Scan_Field(p, end, decimal, b) || p == end || *p != ';') return Piece_End::Bad_Line;
    ++p;
    if (!Scan_Field(p, end, decimal, c)) return Piece_End::Bad_Line;
    if (p != end) {
      if (*p == '\n') {
        ++p;
      } else if (*p == '\r') {
        ++p;
        if (p != end && *p == '\n') ++p;
      } else {
        return Piece_End::Bad_Line;  // a fourth field, or stray bytes after the third
      }
    }
    x.push_back(a);
    y.push_back(b);
    z.push_back(c);
    if (first_bad_piece && (++lines & 4095) == 0 &&
        first_bad_piece->load(std::memory_order_relaxed) < index)
      return Piece_End::Abandoned;
  }
  return Piece_End::Whole;
}

// The first byte after the line end at or after from (CR LF stays whole); end when there is none.
const char* After_Line_End(const char* from, const char* end) {
  const char* q = from;
  while (q != end && *q != '\n' && *q != '\r') ++q;
  if (q == end) return end;
  if (*q == '\r' && q + 1 != end && q[1] == '\n') return q + 2;
  return q + 1;
}

// Lines a piece will likely hold, judged from its opening bytes, so the series grow at most once.
size_t Estimated_Lines(const char* begin, const char* end) {
  const size_t size = static_cast<size_t>(end - begin);
  const size_t sample = std::min<size_t>(size, 64 << 10);
  size_t line_ends = 0;  // CR LF counts once
  for (size_t i = 0; i < sample; ++i) {
    const bool lone_cr = begin[i] == '\r' && (i + 1 == sample || begin[i + 1] != '\n');
    line_ends += begin[i] == '\n' || lone_cr;
  }
  if (line_ends == 0) return 1;
  return static_cast<size_t>(static_cast<double>(size) * line_ends / sample * 1.02) + 16;
}

void Reserve_More(Series& s, size_t more) { s.reserve(s.size() + more); }

struct Piece {
  Series x, y, z;
  Piece_End result = Piece_End::Abandoned;
  std::exception_ptr error;
};

QString Bad_Line_Message(const QString& file_name, int64_t line) {
  return QStringLiteral("Файл \"") + file_name + QStringLiteral("\" поврежден в строке ") +
         QString::number(line) +
         QStringLiteral(": неверно указанные данные или данные отсутствуют. Для анализа файла "
                        "желательно использовать Notepad++.");
}

// A file's bytes in one block. Long recordings get a block aligned for huge pages, so that the
// system fills it with a few dozen page faults instead of thousands.
class File_Bytes {
public:
  File_Bytes() = default;
  File_Bytes(const File_Bytes&) = delete;
  File_Bytes& operator=(const File_Bytes&) = delete;
  ~File_Bytes() { std::free(data_); }

  char* data() { return data_; }
  size_t capacity() const { return capacity_; }
  // Makes room for at least the given number of bytes, keeping the first `keep`.
  void Reserve(size_t bytes, size_t keep) {
    const bool huge = bytes >= Huge_Page;
    const size_t rounded = huge ? (bytes + Huge_Page - 1) / Huge_Page * Huge_Page : bytes;
    char* block = static_cast<char*>(huge ? std::aligned_alloc(Huge_Page, rounded)
                                          : std::malloc(std::max<size_t>(rounded, 1)));
    if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    if (huge) ::madvise(block, rounded, MADV_HUGEPAGE);  // only advice; refused is fine
#endif
    if (keep != 0) std::memcpy(block, data_, keep);
    std::free(data_);
    data_ = block;
    capacity_ = rounded;
  }

private:
  static constexpr size_t Huge_Page = size_t(2) << 20;
  char* data_ = nullptr;
  size_t capacity_ = 0;
};

// Reads the whole file into bytes and returns its size. Only regular files: a pipe or a device
// could block or never end.
size_t Read_Whole_File(const QString& path, File_Bytes& bytes) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) Raise(Error_Number::File_Not_Found);
  if (!info.isFile()) Raise(Error_Number::Path_File_Access);
  // Checked apart from the existence: a file removed in between is not found, not forbidden.
  if (!info.isReadable())
    Raise(QFileInfo::exists(path) ? Error_Number::Permission_Denied : Error_Number::File_Not_Found);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    Raise(QFileInfo::exists(path) ? Error_Number::Path_File_Access : Error_Number::File_Not_Found);
  // One byte more than the size, so that the end is seen without growing the block.
  bytes.Reserve(static_cast<size_t>(std::max<qint64>(file.size(), 0)) + 1, 0);
  size_t filled = 0;
  for (;;) {
    // A file that grew since its size was taken is read to its new end.
    if (filled == bytes.capacity())
      bytes.Reserve(bytes.capacity() + std::max<size_t>(bytes.capacity() / 2, 1 << 16), filled);
    const qint64 got =
        file.read(bytes.data() + filled, static_cast<qint64>(bytes.capacity() - filled));
    if (got < 0) Raise(Error_Number::Device_Io);
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  return filled;
}

}  // namespace

bool Parse_Field(const char* first, const char* last, char decimal_separator, double& value) {
  const char* p = first;
  return Scan_Field(p, last, decimal_separator, value) && p == last;
}

Parse_Outcome Parse_Trajectory_In_Pieces(const char* data, size_t size, char decimal_separator,
                                         Series& x, Series& y, Series& z, int pieces) {
  const char* begin = data;
  const char* const end = data + size;
  if (size >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0) begin += 3;

  // Cut at line ends only, so every piece holds whole lines.
  std::vector<const char*> cuts{begin};
  const size_t body = static_cast<size_t>(end - begin);
  for (int i = 1; i < pieces; ++i) {
    const char* target = begin + body / static_cast<size_t>(pieces) * static_cast<size_t>(i);
    const char* cut = After_Line_End(std::max(target, cuts.back()), end);
    if (cut == end) break;
    if (cut > cuts.back()) cuts.push_back(cut);
  }
  cuts.push_back(end);
  const size_t count = cuts.size() - 1;

  const size_t x_start = x.size();
  if (count == 1) {
    const size_t estimate = Estimated_Lines(begin, end);
    Reserve_More(x, estimate);
    Reserve_More(y, estimate);
    Reserve_More(z, estimate);
    const Piece_End result = Parse_Piece(begin, end, decimal_separator, x, y, z, nullptr, 0);
    const auto good = static_cast<int64_t>(x.size() - x_start);
    return {good, result == Piece_End::Bad_Line ? good + 1 : 0};
  }

  // Piece 0 goes straight into the caller's series on this thread, room made for the whole text
  // so that the other pieces, parsed into their own series, are appended without moving it.
  const size_t whole_estimate = Estimated_Lines(begin, end);
  Reserve_More(x, whole_estimate);
  Reserve_More(y, whole_estimate);
  Reserve_More(z, whole_estimate);
  std::vector<Piece> rest(count - 1);
  std::atomic<size_t> first_bad_piece{count};
  // Nothing after a bad or failed piece can be used: later pieces may stop.
  auto stop_after = [&](size_t index) {
    size_t seen = first_bad_piece.load();
    while (index < seen && !first_bad_piece.compare_exchange_weak(seen, index)) {
    }
  };
  auto run = [&](size_t index, Series& px, Series& py, Series& pz) {
    if (index != 0) {
      const size_t estimate = Estimated_Lines(cuts[index], cuts[index + 1]);
      Reserve_More(px, estimate);
      Reserve_More(py, estimate);
      Reserve_More(pz, estimate);
    }
    const Piece_End result = Parse_Piece(cuts[index], cuts[index + 1], decimal_separator, px, py,
                                         pz, &first_bad_piece, index);
    if (result == Piece_End::Bad_Line) stop_after(index);
    return result;
  };
  auto run_rest = [&](size_t index) {
    Piece& piece = rest[index - 1];
    try {
      piece.result = run(index, piece.x, piece.y, piece.z);
    } catch (...) {
      piece.error = std::current_exception();
      stop_after(index);
    }
  };

  Piece_End first_result = Piece_End::Abandoned;
  std::exception_ptr first_error;
  {
    std::vector<std::jthread> workers;
    workers.reserve(count - 1);
    size_t started = 1;
    try {
      for (; started < count; ++started) workers.emplace_back(run_rest, started);
    } catch (const std::system_error&) {
      // No more threads to be had: this thread takes the remaining pieces.
    }
    try {
      first_result = run(0, x, y, z);
    } catch (...) {
      first_error = std::current_exception();
      stop_after(0);
    }
    for (size_t index = started; index < count; ++index) {
      if (first_error || first_result == Piece_End::Bad_Line) break;
      run_rest(index);
    }
  }  // joins the workers
  if (first_error) std::rethrow_exception(first_error);

  int64_t good = static_cast<int64_t>(x.size() - x_start);
  if (first_result == Piece_End::Bad_Line) return {good, good + 1};

  size_t used = 0;
  size_t more = 0;
  bool bad = false;
  for (const Piece& piece : rest) {
    if (piece.error) std::rethrow_exception(piece.error);
    ++used;
    more += piece.x.size();
    if (piece.result == Piece_End::Bad_Line) {
      bad = true;
      break;
    }
  }
  Reserve_More(x, more);
  Reserve_More(y, more);
  Reserve_More(z, more);
  for (size_t i = 0; i < used; ++i) {
    Piece& piece = rest[i];
    x.insert(x.end(), piece.x.begin(), piece.x.end());
    y.insert(y.end(), piece.y.begin(), piece.y.end());
    z.insert(z.end(), piece.z.begin(), piece.z.end());
    Series().swap(piece.x);
    Series().swap(piece.y);
    Series().swap(piece.z);
  }
  good = static_cast<int64_t>(x.size() - x_start);
  return {good, bad ? good + 1 : 0};
}

Parse_Outcome Parse_Trajectory(const char* data, size_t size, char decimal_separator, Series& x,
                               Series& y, Series& z) {
  int pieces = 1;
  if (size > Parallel_Threshold) {
    // The processors this process may run on (a narrowed affinity counts), at least two.
    const auto threads = static_cast<size_t>(std::max(2, QThread::idealThreadCount()));
    pieces = static_cast<int>(std::max<size_t>(2, std::min(threads, size / Min_Piece_Size)));
  }
  return Parse_Trajectory_In_Pieces(data, size, decimal_separator, x, y, z, pieces);
}

bool Read_Data(const QString& FileName, Series& Array_X, Series& Array_Y, Series& Array_Z) {
  bool whole = false;
  Guarded(QStringLiteral("Read_Data"), [&] {
    if (Vars.Counter < 0) Raise(Error_Number::Subscript_Out_Of_Range);
    Parse_Outcome outcome;
    {
      File_Bytes bytes;
      const size_t size = Read_Whole_File(FileName, bytes);
      // The series hold exactly the samples before Counter; new ones follow them.
      const auto start = static_cast<size_t>(Vars.Counter);
      if (Array_X.size() != start) Array_X.resize(start);
      if (Array_Y.size() != start) Array_Y.resize(start);
      if (Array_Z.size() != start) Array_Z.resize(start);
      outcome = Parse_Trajectory(bytes.data(), size, Regional_Decimal_Separator(), Array_X, Array_Y,
                                 Array_Z);
    }  // the file's bytes are let go before any message is shown
    const int64_t counter = int64_t{Vars.Counter} + outcome.good_lines;
    if (counter > std::numeric_limits<int32_t>::max()) Raise(Error_Number::Overflow);
    Vars.Counter = static_cast<int32_t>(counter);
    if (outcome.bad_line != 0) {
      Msg_Box(Bad_Line_Message(FileName, counter + 1), Message_Buttons::Ok);
      return;
    }
    whole = true;
  });
  return whole;
}
