#pragma once
// The text is cut into pieces that reading threads take from a queue. Each piece counts its lines
// and parses them into a block of its own; only once every piece up to the first bad line is
// parsed are the series made, of exactly the good samples, and the blocks moved into them. So a
// file of one good line and a billion empty ones takes no more than its one sample, and the time
// of a good file goes into one read of each piece.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include <sys/mman.h>

#include "platform/Parallel.h"
#include "platform/Series.h"
#include "reader/Line_Parsing.h"
#include "reader/Sample_Block.h"
#include "reader/Text_Views.h"
#include "reader/Trajectory_Reader.h"

namespace Reader_Internals {

// Read beyond a piece so that its last line is usually whole in one read.
inline constexpr size_t Read_Margin = size_t(4) << 10;
// A good line is at least "1;2;3" and a line end.
inline constexpr size_t Shortest_Good_Line = 6;

// The caller's flag and report, looked at once a piece: a piece takes far longer than a look.
class Read_Meter {
public:
  // Moving a piece's samples into the series costs about a third of parsing them.
  static constexpr size_t Parse_Weight = 3, Gather_Weight = 1;

  Read_Meter(const Read_Control* control, size_t pieces)
      : control_(control), total_(std::max<size_t>(1, pieces * (Parse_Weight + Gather_Weight))) {}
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

struct Piece_State {
  size_t lines = 0;  // line starts counted in the piece
  Lines_Result parsed;
  size_t bad_line_start = 0;  // offset in the text
  Sample_Block block;         // the parsed samples, until they are in the series
};

// Long series get huge pages, so that the system fills them with a few dozen page faults instead of
// thousands.
inline void Advise_Huge_Pages(Series& s) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t Huge = uintptr_t(2) << 20;
  const auto first = (reinterpret_cast<uintptr_t>(s.data()) + Huge - 1) & ~(Huge - 1);
  const auto last = (reinterpret_cast<uintptr_t>(s.data() + s.capacity())) & ~(Huge - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)s;
#endif
}

// Grown to exactly size, the new samples unwritten: the gathering threads write them first.
inline void Grow_To(Series& s, size_t size) {
  if (s.capacity() < size) {
    s.reserve(size);
    Advise_Huge_Pages(s);
  }
  s.resize(size);
}

// Runs worker(w) for w = 0 to threads - 1 side by side; once one fails, the others stop at their
// next piece, and the first failure is rethrown here.
template <class Worker>
void Run_Workers(int threads, Worker&& worker) {
  std::atomic<bool> failed{false};
  Run_Tasks(threads, threads, [&](int w) {
    try {
      worker(w, failed);
    } catch (...) {
      failed.store(true, std::memory_order_relaxed);
      throw;
    }
  });
}

// Parses the text into series appended to x, y, z (which must be of one size), stopping at the
// first bad line. Before the series grow, accept(good lines) may still refuse the read by throwing.
template <class Text, class Accept>
Parse_Outcome Parse_Text(const Text& text, char decimal, Series& x, Series& y, Series& z,
                         int threads, size_t piece_size, const Read_Control* control,
                         Accept&& accept) {
  const size_t size = text.size();
  Parse_Outcome outcome;
  if (size == 0) {
    accept(size_t{0});
    return outcome;
  }
  std::vector<char> first_bytes;
  size_t begin = 0;
  {
    const Text_View view = text.Read(0, 3, first_bytes);
    if (view.end - view.offset >= 3 && std::memcmp(view.bytes, "\xEF\xBB\xBF", 3) == 0) begin = 3;
  }
  const size_t piece_count = (size + piece_size - 1) / piece_size;
  threads = static_cast<int>(
      std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1, piece_count));
  std::vector<Piece_State> pieces(piece_count);
  Read_Meter meter(control, piece_count);
  meter.Check();
  // Made here, so that they come from this thread's heap and go back to it.
  std::vector<std::vector<char>> buffers(static_cast<size_t>(threads));
  if (!std::is_same_v<Text, Memory_Text>)
    for (std::vector<char>& buffer : buffers) buffer.reserve(piece_size + Read_Margin + 1);

  std::atomic<size_t> next{0};
  std::atomic<size_t> first_stop{piece_count};
  auto stop_at = [&](size_t index) {
    size_t seen = first_stop.load();
    while (index < seen && !first_stop.compare_exchange_weak(seen, index)) {
    }
  };
  Run_Workers(threads, [&](int worker, const std::atomic<bool>& failed) {
    std::vector<char>& buffer = buffers[static_cast<size_t>(worker)];
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < piece_count;) {
      if (failed.load(std::memory_order_relaxed)) return;
      meter.Check();
      Piece_State& piece = pieces[k];
      if (first_stop.load(std::memory_order_relaxed) < k) {
        piece.parsed.end = Piece_End::Skipped;
        meter.Done(Read_Meter::Parse_Weight);
        continue;
      }
      const size_t from = k * piece_size;
      const size_t to = std::min(from + piece_size, size);
      const size_t read_from = from == 0 ? 0 : from - 1;
      Text_View view = text.Read(read_from, to + Read_Margin, buffer);
      piece.lines = Count_Line_Starts(view.bytes, read_from, begin, from, to);
      if (piece.lines == 0) {
        meter.Done(Read_Meter::Parse_Weight);
        continue;
      }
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
              meter.Check();
              const Text_View part = text.Read(at, at + piece_size + Read_Margin, window);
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
          view = text.Read(read_from, need, buffer);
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
        // Room for the lines that can be good: however many line ends the piece holds, each good
        // line but the last lies in it whole.
        const size_t room = std::min(piece.lines, (to - line) / Shortest_Good_Line + 1);
        piece.block = Sample_Block(room);
        piece.parsed = Parse_Lines(p, view_end, view.at_data_end, decimal, room,
                                   piece.block.X(), piece.block.Y(), piece.block.Z(),
                                   &first_stop, k);
        if (piece.parsed.end == Piece_End::Whole && room < piece.lines) {
          // Never so by the length of a good line; if it were, the piece is parsed again in full.
          piece.block = Sample_Block(piece.lines);
          piece.parsed = Parse_Lines(p, view_end, view.at_data_end, decimal, piece.lines,
                                     piece.block.X(), piece.block.Y(), piece.block.Z(),
                                     &first_stop, k);
        }
        if (piece.parsed.end == Piece_End::Bad_Line)
          piece.bad_line_start = read_from + static_cast<size_t>(piece.parsed.bad_line - view.bytes);
      }
      if (piece.parsed.end != Piece_End::Whole) stop_at(k);
      meter.Done(Read_Meter::Parse_Weight);
    }
  });

  // The text read is the pieces up to the first that stopped.
  size_t good = 0;
  size_t used = piece_count;
  for (size_t k = 0; k < piece_count; ++k) {
    const Piece_State& piece = pieces[k];
    good += piece.parsed.lines;
    if (piece.parsed.end == Piece_End::Whole) continue;
    if (piece.parsed.end == Piece_End::Changed) throw Text_Changed{};
    if (piece.parsed.end == Piece_End::Bad_Line) {
      outcome.bad_line = static_cast<int64_t>(good) + 1;
      outcome.bad_line_start = piece.bad_line_start;
    }
    used = k + 1;
    break;  // Skipped never comes before the piece that stopped
  }
  pieces.resize(used);  // the pieces read past the stop give their memory back now
  outcome.good_lines = static_cast<int64_t>(good);
  accept(good);

  // The series, of just the good samples; each piece moves its own into place and lets its block go.
  const size_t start = x.size();
  if (y.size() != start) y.resize(start);
  if (z.size() != start) z.resize(start);
  std::vector<size_t> base(used);
  for (size_t k = 0, sum = start; k < used; ++k) {
    base[k] = sum;
    sum += pieces[k].parsed.lines;
  }
  Grow_To(x, start + good);
  Grow_To(y, start + good);
  Grow_To(z, start + good);
  next = 0;
  Run_Workers(threads, [&](int, const std::atomic<bool>& failed) {
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < used;) {
      if (failed.load(std::memory_order_relaxed)) return;
      meter.Check();
      Piece_State& piece = pieces[k];
      const size_t n = piece.parsed.lines;
      if (n != 0) {
        std::memcpy(x.data() + base[k], piece.block.X(), n * sizeof(double));
        std::memcpy(y.data() + base[k], piece.block.Y(), n * sizeof(double));
        std::memcpy(z.data() + base[k], piece.block.Z(), n * sizeof(double));
      }
      piece.block.Release();
      meter.Done(Read_Meter::Gather_Weight);
    }
  });
  return outcome;
}

}  // namespace Reader_Internals
