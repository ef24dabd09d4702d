#include "app/Trajectory_Reader.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"

namespace {

// Below this size one thread reads faster than starting others.
constexpr size_t Parallel_Threshold = size_t(1) << 20;
// Pieces are taken from a queue: small enough that a slow core holds the end back by little, large
// enough that a piece's read and its bookkeeping cost next to nothing.
constexpr size_t Piece_Size = size_t(256) << 10;
// Read beyond a piece so that its last line is usually whole in one read.
constexpr size_t Read_Margin = size_t(4) << 10;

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

enum class Piece_End { Whole, Bad_Line, Ended, Changed, Skipped };

struct Lines_Result {
  size_t lines = 0;
  Piece_End end = Piece_End::Whole;
  const char* bad_line = nullptr;  // where the bad line starts
};

bool Has_Line_End(const char* p, const char* end) {
  for (; p != end; ++p)
    if (*p == '\n' || *p == '\r') return true;
  return false;
}

// Parses up to limit lines from p into x, y, z. at_data_end tells whether end is the end of the
// text; when it is not, a line that runs into end was cut by the read, and the text must have
// changed since its lines were counted. A piece gives up once an earlier piece has stopped.
Lines_Result Parse_Lines(const char* p, const char* end, bool at_data_end, char decimal,
                         size_t limit, double* x, double* y, double* z,
                         const std::atomic<size_t>* first_stop, size_t index) {
  size_t n = 0;
  while (n < limit) {
    if (p == end) return {n, at_data_end ? Piece_End::Ended : Piece_End::Changed};
    const char* const line = p;
    double a, b, c;
    bool good = Scan_Field(p, end, decimal, a) && p != end && *p == ';';
    if (good) {
      ++p;
      good = Scan_Field(p, end, decimal, b) && p != end && *p == ';';
    }
    if (good) {
      ++p;
      good = Scan_Field(p, end, decimal, c);
    }
    if (good) {
      if (p != end) {
        if (*p == '\n') {
          ++p;
        } else if (*p == '\r') {
          ++p;
          if (p != end && *p == '\n') ++p;
        } else {
          good = false;  // a fourth field, or stray bytes after the third
        }
      } else if (!at_data_end) {
        return {n, Piece_End::Changed};
      }
    }
    if (!good) {
      if (!at_data_end && !Has_Line_End(line, end)) return {n, Piece_End::Changed};
      return {n, Piece_End::Bad_Line, line};
    }
    x[n] = a;
    y[n] = b;
    z[n] = c;
    ++n;
    if (first_stop && (n & 4095) == 0 && first_stop->load(std::memory_order_relaxed) < index)
      return {n, Piece_End::Skipped};
  }
  return {n, Piece_End::Whole};
}

// Lines that start in [from, to) of the text whose bytes from `offset` on are at `bytes`; a line
// starts at `begin` and after every line end (LF, CR LF, or a CR alone). The byte before `from` must
// be there unless from is begin.
size_t Count_Line_Starts(const char* bytes, size_t offset, size_t begin, size_t from, size_t to) {
  if (from >= to) return 0;
  size_t count = 0;
  if (from <= begin) {
    if (begin >= to) return 0;
    count = 1;
    from = begin + 1;
  }
  const char* cur = bytes + (from - offset);
  const char* const last = bytes + (to - offset);
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  // Sixteen bytes at a time; each byte lane counts up to 255 starts before the lanes are summed.
  while (last - cur >= 16) {
    __m128i lanes = _mm_setzero_si128();
    for (int k = 0; k < 255 && last - cur >= 16; ++k, cur += 16) {
      const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur - 1));
      const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur));
      const __m128i starts = _mm_or_si128(
          _mm_cmpeq_epi8(prev, lf),
          _mm_andnot_si128(_mm_cmpeq_epi8(now, lf), _mm_cmpeq_epi8(prev, cr)));
      lanes = _mm_sub_epi8(lanes, starts);  // a match is -1
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si64(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; cur != last; ++cur) count += cur[-1] == '\n' || (cur[-1] == '\r' && *cur != '\n');
  return count;
}

bool Is_Line_Start(const char* at, size_t position, size_t begin) {
  if (position == begin) return true;
  if (position < begin) return false;
  return at[-1] == '\n' || (at[-1] == '\r' && *at != '\n');
}

// The text in memory: every view is the text itself, to its end.
class Memory_Text {
public:
  Memory_Text(const char* data, size_t size) : data_(data), size_(size) {}
  size_t size() const { return size_; }
  struct View {
    const char* bytes;  // the byte at `offset`
    size_t offset, end;
    bool at_data_end;
  };
  View Read(size_t from, size_t, std::vector<char>&, size_t) const {
    return {data_ + from, from, size_, true};
  }

private:
  const char* data_;
  size_t size_;
};

// The text in a file, read in pieces with pread: a file cut short while it is read only ends
// sooner, and no more than the pieces in hand is ever in memory.
class File_Text {
public:
  File_Text(int fd, size_t size) : fd_(fd), size_(size) {}
  size_t size() const { return size_; }
  using View = Memory_Text::View;
  // The bytes [from, to), or fewer where the file now ends. kept: bytes already in buffer from an
  // earlier read of the same from.
  View Read(size_t from, size_t to, std::vector<char>& buffer, size_t kept) const {
    to = std::min(to, size_);
    if (buffer.size() < to - from) buffer.resize(to - from);
    size_t got = kept;
    while (from + got < to) {
      const ssize_t n = ::pread(fd_, buffer.data() + got, to - from - got,
                                static_cast<off_t>(from + got));
      if (n < 0) {
        if (errno == EINTR) continue;
        Raise(Error_Number::Device_Io);
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    return {buffer.data(), from, from + got, from + got == size_ || from + got < to};
  }

private:
  int fd_;
  size_t size_;
};

// Runs task(worker) on `threads` threads, this one among them, and rethrows the first failure.
template <class Task>
void Run_On_Threads(int threads, Task&& task) {
  std::exception_ptr failure;
  std::mutex failure_lock;
  auto guarded = [&](int worker) {
    try {
      task(worker);
    } catch (...) {
      const std::lock_guard lock(failure_lock);
      if (!failure) failure = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> workers;
    int started = 1;
    try {
      for (; started < threads; ++started) workers.emplace_back(guarded, started);
    } catch (const std::system_error&) {
      // No more threads to be had: the queue is shared, so fewer workers still take every piece.
    }
    guarded(0);
  }
  if (failure) std::rethrow_exception(failure);
}

// Long series get huge pages, so that the system fills them with a few dozen page faults instead of
// thousands.
void Advise_Huge_Pages(Series& s) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t Huge = uintptr_t(2) << 20;
  const auto first = (reinterpret_cast<uintptr_t>(s.data()) + Huge - 1) & ~(Huge - 1);
  const auto last = (reinterpret_cast<uintptr_t>(s.data() + s.capacity())) & ~(Huge - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)s;
#endif
}

void Grow_To(Series& s, size_t size) {
  if (s.capacity() < size) {
    s.reserve(size);
    Advise_Huge_Pages(s);
  }
  s.resize(size);
}

// Cut by a text that changed between counting its lines and parsing them; the read starts again.
struct Text_Changed {};

struct Piece_State {
  size_t lines = 0;  // line starts counted in the piece
  size_t base = 0;   // lines in the pieces before it
  Lines_Result parsed;
  size_t bad_line_start = 0;  // offset in the text
};

// Thrown from a reading thread once the caller asked the read to stop.
struct Read_Cancelled {};

// The caller's flag and report, looked at once a piece: a piece takes far longer than a look.
class Read_Meter {
public:
  // Counting a piece costs about a third of parsing it.
  static constexpr size_t Count_Weight = 1, Parse_Weight = 3;

  Read_Meter(const Read_Control* control, size_t pieces)
      : control_(control), total_(pieces * (Count_Weight + Parse_Weight)) {}
  void Check() const {
    if (control_ && control_->cancel && control_->cancel->load(std::memory_order_relaxed))
      throw Read_Cancelled{};
  }
  void Done(size_t weight) {
    if (!control_ || !control_->progress) return;
    const size_t now = done_.fetch_add(weight, std::memory_order_relaxed) + weight;
    control_->progress(std::min(1.0, static_cast<double>(now) / static_cast<double>(total_)));
  }

private:
  const Read_Control* control_;
  size_t total_;
  std::atomic<size_t> done_{0};
};

// Counts the lines of every piece in parallel, gives each piece its slice of the series, and parses
// every piece straight into its slice.
template <class Text>
Parse_Outcome Parse_Text(const Text& text, char decimal, Series& x, Series& y, Series& z,
                         int threads, size_t piece_size, const Read_Control* control = nullptr) {
  const size_t start = x.size();
  if (y.size() != start) y.resize(start);
  if (z.size() != start) z.resize(start);
  size_t size = text.size();
  if (size == 0) return {};
  std::vector<char> first_bytes;
  size_t begin = 0;
  {
    const auto view = text.Read(0, 3, first_bytes, 0);
    if (view.end - view.offset >= 3 && std::memcmp(view.bytes, "\xEF\xBB\xBF", 3) == 0) begin = 3;
  }
  size_t piece_count = (size + piece_size - 1) / piece_size;
  threads = static_cast<int>(std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1,
                                                piece_count));
  std::vector<Piece_State> pieces(piece_count);
  std::vector<size_t> data_end(piece_count);
  Read_Meter meter(control, piece_count);
  meter.Check();
  // Made here, so that they come from this thread's heap and go back to it.
  std::vector<std::vector<char>> buffers(static_cast<size_t>(threads));
  if (!std::is_same_v<Text, Memory_Text>)
    for (std::vector<char>& buffer : buffers) buffer.reserve(piece_size + Read_Margin + 1);

  // The lines of each piece, counted in parallel. The first line is also parsed on the way: a file
  // of the wrong format is damaged there, and is then told without room made for all its lines.
  std::atomic<bool> first_line_bad{false};
  std::atomic<size_t> next{0};
  Run_On_Threads(threads, [&](int worker) {
    std::vector<char>& buffer = buffers[static_cast<size_t>(worker)];
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < piece_count;) {
      meter.Check();
      const size_t from = k * piece_size;
      const size_t to = std::min(from + piece_size, size);
      const size_t read_from = from == 0 ? 0 : from - 1;
      const auto view = text.Read(read_from, to, buffer, 0);
      data_end[k] = std::min(view.end, to);
      pieces[k].lines =
          Count_Line_Starts(view.bytes, read_from, begin, from, std::min(view.end, to));
      if (k == 0 && view.end > begin) {
        const char* const first = view.bytes + begin;
        const char* const view_end = view.bytes + view.end;
        if (view.at_data_end || Has_Line_End(first, view_end)) {
          double a, b, c;
          first_line_bad = Parse_Lines(first, view_end, view.at_data_end, decimal, 1, &a, &b, &c,
                                       nullptr, 0)
                               .end == Piece_End::Bad_Line;
        }
      }
      meter.Done(Read_Meter::Count_Weight);
    }
  });
  if (first_line_bad) return {0, 1, begin};
  // A file cut short while it was counted ends where the first piece found it ending.
  for (size_t k = 0; k < piece_count; ++k) {
    const size_t to = std::min((k + 1) * piece_size, size);
    if (data_end[k] < to) {
      size = data_end[k];
      piece_count = k + 1;
      pieces.resize(piece_count);
      break;
    }
  }
  size_t total = 0;
  for (Piece_State& piece : pieces) {
    piece.base = total;
    total += piece.lines;
  }

  // Room for every line, the three series at once.
  if (threads >= 3 && total >= (size_t(1) << 16)) {
    Series* const series[] = {&x, &y, &z};
    Run_On_Threads(3, [&](int worker) { Grow_To(*series[worker], start + total); });
  } else {
    Grow_To(x, start + total);
    Grow_To(y, start + total);
    Grow_To(z, start + total);
  }

  // Each piece parses its own lines into its own slice.
  next = 0;
  std::atomic<size_t> first_stop{piece_count};
  auto stop_at = [&](size_t index) {
    size_t seen = first_stop.load();
    while (index < seen && !first_stop.compare_exchange_weak(seen, index)) {
    }
  };
  Run_On_Threads(threads, [&](int worker) {
    std::vector<char>& buffer = buffers[static_cast<size_t>(worker)];
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < piece_count;) {
      meter.Check();
      Piece_State& piece = pieces[k];
      if (piece.lines == 0) {
        meter.Done(Read_Meter::Parse_Weight);
        continue;
      }
      if (first_stop.load(std::memory_order_relaxed) < k) {
        piece.parsed.end = Piece_End::Skipped;
        continue;
      }
      const size_t from = k * piece_size;
      const size_t to = std::min(from + piece_size, size);
      const size_t read_from = from == 0 ? 0 : from - 1;
      auto view = text.Read(read_from, to + Read_Margin, buffer, 0);
      // The piece's last line may run on past what was read (a line of megabytes): where it ends
      // is found a window at a time, then the piece is read once into a block of just that size,
      // so such a line is held once and never moved.
      {
        const char* const view_end = view.bytes + (view.end - read_from);
        const char* q = view.bytes + (to - 1 - read_from);
        while (q < view_end && *q != '\n' && *q != '\r') ++q;
        if (!view.at_data_end && view_end - q < 2) {
          size_t need = 0;  // the end of what must be read, with the byte after the line end
          if (q < view_end) {
            need = read_from + static_cast<size_t>(q - view.bytes) + 2;
          } else {
            std::vector<char> window;
            for (size_t at = view.end;;) {
              const auto part = text.Read(at, at + piece_size + Read_Margin, window, 0);
              const char* const part_end = part.bytes + (part.end - at);
              const char* const found = std::find_if(
                  part.bytes, part_end, [](char c) { return c == '\n' || c == '\r'; });
              if (found != part_end) {
                need = at + static_cast<size_t>(found - part.bytes) + 2;
                break;
              }
              if (part.at_data_end) {
                need = part.end;
                break;
              }
              at = part.end;
            }
          }
          std::vector<char>().swap(buffer);
          buffer.reserve(std::min(need, size) - read_from);
          view = text.Read(read_from, need, buffer, 0);
        }
      }
      size_t line = std::max(from, begin);
      const char* p = view.bytes + (line - read_from);
      const char* const view_end = view.bytes + (view.end - read_from);
      while (line < to && p < view_end && !Is_Line_Start(p, line, begin)) {
        ++line;
        ++p;
      }
      if (line >= to || p >= view_end) {
        piece.parsed = {0, view.at_data_end && p >= view_end ? Piece_End::Ended
                                                             : Piece_End::Changed};
      } else {
        const size_t slice = start + piece.base;
        piece.parsed = Parse_Lines(p, view_end, view.at_data_end, decimal, piece.lines,
                                   x.data() + slice, y.data() + slice, z.data() + slice,
                                   &first_stop, k);
        if (piece.parsed.end == Piece_End::Bad_Line)
          piece.bad_line_start = read_from + static_cast<size_t>(piece.parsed.bad_line - view.bytes);
      }
      if (piece.parsed.end != Piece_End::Whole) stop_at(k);
      meter.Done(Read_Meter::Parse_Weight);
    }
  });

  // The text read is the pieces up to the first that stopped.
  Parse_Outcome outcome;
  size_t good = 0;
  for (const Piece_State& piece : pieces) {
    good += piece.parsed.lines;
    if (piece.parsed.end == Piece_End::Whole) continue;
    if (piece.parsed.end == Piece_End::Changed) throw Text_Changed{};
    if (piece.parsed.end == Piece_End::Bad_Line) {
      outcome.bad_line = static_cast<int64_t>(good) + 1;
      outcome.bad_line_start = piece.bad_line_start;
    }
    break;  // Skipped never comes before the piece that stopped
  }
  outcome.good_lines = static_cast<int64_t>(good);
  x.resize(start + good);
  y.resize(start + good);
  z.resize(start + good);
  return outcome;
}

int Reader_Threads(size_t size) {
  if (size <= Parallel_Threshold) return 1;
  // The processors this process may run on (a narrowed affinity counts).
  return std::max(1, QThread::idealThreadCount());
}

QString Bad_Line_Message(const QString& file_name, int64_t line) {
  return QStringLiteral("Файл \"") + file_name + QStringLiteral("\" поврежден в строке ") +
         QString::number(line) +
         QStringLiteral(": неверно указанные данные или данные отсутствуют. Для анализа файла "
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

// Opens a regular file for reading. Opened without blocking and checked on the descriptor itself:
// a pipe put in place of the file after the checks by name must not hang the program.
int Open_Regular_File(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) Raise(Error_Number::File_Not_Found);
  if (!info.isFile()) Raise(Error_Number::Path_File_Access);
  // Checked apart from the existence: a file removed in between is not found, not forbidden.
  if (!info.isReadable())
    Raise(QFileInfo::exists(path) ? Error_Number::Permission_Denied : Error_Number::File_Not_Found);
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) Raise(Error_Number::File_Not_Found);
    if (errno == EACCES) Raise(Error_Number::Permission_Denied);
    Raise(Error_Number::Path_File_Access);
  }
  return fd;
}

}  // namespace

bool Parse_Field(const char* first, const char* last, char decimal_separator, double& value) {
  const char* p = first;
  return Scan_Field(p, last, decimal_separator, value) && p == last;
}

Parse_Outcome Parse_Trajectory_In_Pieces(const char* data, size_t size, char decimal_separator,
                                         Series& x, Series& y, Series& z, int pieces) {
  pieces = std::max(pieces, 1);
  const size_t piece = std::max<size_t>(1, (size + static_cast<size_t>(pieces) - 1) /
                                               static_cast<size_t>(pieces));
  // Short texts are cut all the same, so that every cut is tried, but parsed on this thread.
  const int threads = size < (size_t(64) << 10)
                          ? 1
                          : std::min(pieces, std::max(1, QThread::idealThreadCount()));
  return Parse_Text(Memory_Text(data, size), decimal_separator, x, y, z, threads, piece);
}

namespace {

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

Parse_Outcome Read_File(const QString& path, char decimal_separator, Series& x, Series& y,
                        Series& z, int threads, std::string* bad_line_text,
                        const Read_Control* control) {
  Return_Freed_Series_To_The_System();
  const File_Descriptor file(Open_Regular_File(path));
  const size_t start = x.size();
  // A file rewritten in place between the count and the parse is read again; one that keeps
  // changing is a failed read.
  for (int attempt = 0; attempt < 4; ++attempt) {
    struct stat status;
    if (::fstat(file.get(), &status) != 0) Raise(Error_Number::Device_Io);
    if (!S_ISREG(status.st_mode)) Raise(Error_Number::Path_File_Access);
    auto size = static_cast<size_t>(std::max<off_t>(status.st_size, 0));
    if (size == 0) {
      // Files of the system's own (under /proc) say 0 and hold more; a read tells them apart.
      char probe;
      const ssize_t got = ::pread(file.get(), &probe, 1, 0);
      if (got < 0) Raise(Error_Number::Device_Io);
      if (got > 0) continue;  // grown since, or not a plain file: looked at again
    }
    try {
      const Parse_Outcome outcome =
          Parse_Text(File_Text(file.get(), size), decimal_separator, x, y, z,
                     threads > 0 ? threads : Reader_Threads(size), Piece_Size, control);
      if (outcome.bad_line != 0 && bad_line_text)
        *bad_line_text = Line_At(file.get(), outcome.bad_line_start);
      return outcome;
    } catch (const Text_Changed&) {
      x.resize(start);
      y.resize(start);
      z.resize(start);
    } catch (...) {
      // A failed read leaves the series as they were, not with room made for lines never read.
      x.resize(start);
      y.resize(start);
      z.resize(start);
      throw;
    }
  }
  Raise(Error_Number::Device_Io);
}

// A cancelled read leaves the series as they were; the outcome says so.
Parse_Outcome Read_Cancellable(const QString& path, char decimal_separator, Series& x, Series& y,
                               Series& z, int threads, std::string* bad_line_text,
                               const Read_Control* control) {
  try {
    return Read_File(path, decimal_separator, x, y, z, threads, bad_line_text, control);
  } catch (const Read_Cancelled&) {
    Parse_Outcome outcome;
    outcome.cancelled = true;
    return outcome;
  }
}

}  // namespace

Parse_Outcome Read_Trajectory_File(const QString& path, char decimal_separator, Series& x,
                                   Series& y, Series& z, int threads, const Read_Control* control) {
  return Read_Cancellable(path, decimal_separator, x, y, z, threads, nullptr, control);
}

namespace {

bool Reads_As_Three_Numbers(std::string_view line, char decimal) {
  const char* p = line.data();
  const char* const end = p + line.size();
  for (int field = 0; field < 3; ++field) {
    const char* const stop = field < 2 ? std::find(p, end, ';') : end;
    if (stop == end && field < 2) return false;
    double value;
    if (!Parse_Real(p, stop, decimal, value)) return false;
    p = stop == end ? end : stop + 1;
  }
  return true;
}

}  // namespace

char Other_Decimal_Separator_Of(std::string_view line, char decimal_separator) {
  const char other = decimal_separator == ',' ? '.' : ',';
  // A line good in both formats (whole numbers) says nothing about the separator.
  if (Reads_As_Three_Numbers(line, decimal_separator)) return 0;
  return Reads_As_Three_Numbers(line, other) ? other : 0;
}

QString Separator_Hint(char file_separator, char regional_separator) {
  return QStringLiteral("Похоже, в файле десятичный разделитель «") + QChar(file_separator) +
         QStringLiteral("», а региональные настройки ожидают «") + QChar(regional_separator) +
         QStringLiteral("».");
}

namespace {

// The read as the platform runs it: into series of its own, so that nothing the program shows
// meanwhile (the 3D window turns on a timer) sees them half filled.
class File_Read : public Background_Work {
public:
  File_Read(const QString& path, char decimal) : path_(path), decimal_(decimal) {}
  void Run(const std::function<void(double)>& report) override {
    try {
      const Read_Control control{&cancel_, report};
      outcome = Read_Cancellable(path_, decimal_, x, y, z, 0, &bad_line_text, &control);
    } catch (...) {
      failure = std::current_exception();  // reported on the caller's thread
    }
  }
  void Cancel() override { cancel_.store(true, std::memory_order_relaxed); }

  Series x, y, z;
  Parse_Outcome outcome;
  std::string bad_line_text;
  std::exception_ptr failure;

private:
  const QString path_;
  const char decimal_;
  std::atomic<bool> cancel_{false};
};

void Append(Series& to, Series& from) {
  if (to.empty())
    to.swap(from);
  else
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

QString Reading_Text(const QString& FileName) {
  return QStringLiteral("Загрузка файла \"") + FileName + QStringLiteral("\"");
}

Read_Status Read_Data_Status(const QString& FileName, Series& Array_X, Series& Array_Y,
                             Series& Array_Z, int32_t& Counter) {
  Read_Status status = Read_Status::Failed;
  Guarded(QStringLiteral("Read_Data"), [&] {
    if (Counter < 0) Raise(Error_Number::Subscript_Out_Of_Range);
    const char decimal = Regional_Decimal_Separator();
    File_Read read(FileName, decimal);
    The_Platform().Wait_For(read, Reading_Text(FileName));
    if (read.outcome.cancelled && !read.failure) {
      status = Read_Status::Cancelled;
      return;
    }
    // The series hold exactly the samples before Counter; new ones follow them.
    const auto start = static_cast<size_t>(Counter);
    if (Array_X.size() != start) Array_X.resize(start);
    if (Array_Y.size() != start) Array_Y.resize(start);
    if (Array_Z.size() != start) Array_Z.resize(start);
    if (read.failure) std::rethrow_exception(read.failure);
    const Parse_Outcome& outcome = read.outcome;
    const int64_t counter = int64_t{Counter} + outcome.good_lines;
    if (counter > std::numeric_limits<int32_t>::max()) Raise(Error_Number::Overflow);
    Append(Array_X, read.x);
    Append(Array_Y, read.y);
    Append(Array_Z, read.z);
    Counter = static_cast<int32_t>(counter);
    if (outcome.bad_line != 0) {
      status = Read_Status::Damaged;
      QString message = Bad_Line_Message(FileName, counter + 1);
      if (const char other = Other_Decimal_Separator_Of(read.bad_line_text, decimal))
        message += QLatin1Char(' ') + Separator_Hint(other, decimal);
      Msg_Box(message, Message_Buttons::Ok);
      return;
    }
    status = Read_Status::Whole;
  });
  return status;
}

bool Read_Data(const QString& FileName, Series& Array_X, Series& Array_Y, Series& Array_Z,
               int32_t& Counter) {
  return Read_Data_Status(FileName, Array_X, Array_Y, Array_Z, Counter) == Read_Status::Whole;
}
