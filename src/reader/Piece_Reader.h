#pragma once
// The text is cut into pieces that reading threads take from a queue, in order. Each piece counts
// its line starts and says so at once; from the counts of the pieces before it, it learns where its
// samples go, and parses its lines straight into their place in the series. The series are room
// for as many samples as the file could hold, of which a page becomes memory only when a sample is
// written there: a file of one good line and a billion empty ones takes no more than its one
// sample, and the samples of a good file are written once, by the thread that parsed them.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/Parallel.h"
#include "platform/Run_Error.h"
#include "platform/Series.h"
#include "reader/Line_Parsing.h"
#include "reader/Piece_Place.h"
#include "reader/Recording_Lines.h"
#include "reader/Sample_Reservation.h"
#include "reader/Text_Hash.h"
#include "reader/Text_Views.h"
#include "reader/Trajectory_Reader.h"

namespace Reader_Internals {

// Read beyond a piece so that its last line is usually whole in one read.
inline constexpr size_t Read_Margin = size_t(4) << 10;
// A good line is at least "1;2;3" and a line end; the last one may lack the line end.
inline constexpr size_t Shortest_Good_Line = 6;
// More good samples than a 32-bit index reaches are an overflow (error 6).
inline constexpr size_t Most_Samples = static_cast<size_t>(std::numeric_limits<int32_t>::max());

// The caller's flag and report, looked at once a piece: a piece takes far longer than a look.
class Read_Meter {
public:
  Read_Meter(const Read_Control* control, size_t pieces)
      : control_(control), total_(std::max<size_t>(1, pieces)) {}
  void Check() const {
    if (control_ && control_->cancel && control_->cancel->load(std::memory_order_relaxed))
      throw Read_Cancelled{};
  }
  void Done() {
    if (!control_ || !control_->progress) return;
    const size_t now = done_.fetch_add(1, std::memory_order_relaxed) + 1;
    control_->progress(std::min(1.0, static_cast<double>(now) / static_cast<double>(total_)));
  }

private:
  const Read_Control* control_;
  size_t total_;
  std::atomic<size_t> done_{0};
};

struct Piece_State {
  Piece_Place place;
  Lines_Result parsed{0, Piece_End::Skipped, nullptr};
  bool out_of_room = false;   // more good lines came before its end than a series may hold
  size_t bad_line_start = 0;  // offset in the text
  // The bytes the piece judged, [from, to) and the ones after it that its last line took, to
  // tell later whether the file still holds them.
  size_t read_end = 0;
  Text_Hash own, beyond;
  // Where its samples were written, and the lines it skipped (when bad lines are skipped).
  size_t base = 0;
  std::vector<Skipped_Run> skipped;
};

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

// Room for the good samples a text of `size` bytes from `begin` on can hold (not above the most a
// series may hold, and one more to tell an overflow).
inline size_t Room_For(size_t size, size_t begin) {
  return std::min((size - begin + 1) / Shortest_Good_Line + 1, Most_Samples + 1);
}

// Parses the text from `begin` on into Outputs series appended to targets (which must be of one
// size), by lines(p, end, at_data_end, limit, outputs, first_stop, piece, skipped), which parses a
// piece's lines as Parse_Lines does. Stops at the first bad line, unless lines skips bad lines:
// the samples are then moved together at the end, and the skipped lines (0-based from `begin`)
// are added to skipped_out (skips_bad_lines says so). Before the series take the samples,
// accept(good lines, unchanged) may still refuse the read by throwing; unchanged() reads the bytes
// judged again and tells whether the text still holds them.
template <size_t Outputs, class Text, class Accept, class Lines>
Parse_Outcome Parse_Pieces(const Text& text, size_t begin, Series* const* targets, int threads,
                           size_t piece_size, const Read_Control* control, Accept&& accept,
                           Lines&& parse_lines, std::vector<Skipped_Run>* skipped_out,
                           bool skips_bad_lines = false) {
  constexpr bool From_File = !std::is_same_v<Text, Memory_Text>;
  const size_t size = text.size();
  Parse_Outcome outcome;
  if (size == 0) {
    accept(size_t{0}, [] { return true; });
    return outcome;
  }
  const size_t piece_count = (size + piece_size - 1) / piece_size;
  threads = static_cast<int>(
      std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1, piece_count));
  std::vector<Piece_State> pieces(piece_count);
  Read_Meter meter(control, piece_count);
  meter.Check();

  const size_t start = targets[0]->size();
  for (size_t s = 1; s < Outputs; ++s)
    if (targets[s]->size() != start) targets[s]->resize(start);
  const size_t room = Room_For(size, begin);
  Sample_Reservation series[Outputs];
  double* outputs[Outputs];
  for (size_t s = 0; s < Outputs; ++s) {
    series[s] = Sample_Reservation(start + room);
    if (start != 0) std::memcpy(series[s].data(), targets[s]->data(), start * sizeof(double));
    outputs[s] = series[s].data() + start;
  }

  // Made here, so that they come from this thread's heap and go back to it.
  std::vector<std::vector<char>> buffers(static_cast<size_t>(threads));
  if (From_File)
    for (std::vector<char>& buffer : buffers) buffer.reserve(piece_size + Read_Margin + 1);

  std::atomic<size_t> next{0};
  std::atomic<size_t> first_stop{piece_count};
  auto stop_at = [&](size_t index) {
    size_t seen = first_stop.load();
    while (index < seen && !first_stop.compare_exchange_weak(seen, index)) {
    }
  };
  // Where piece k's samples start: the lines of the pieces before it, each piece looked at until
  // one that knows its own place. None when one of them stopped: piece k is not needed then.
  auto place_of = [&](size_t k) -> std::optional<size_t> {
    size_t before = 0;
    for (size_t j = k; j-- > 0;) {
      const Piece_Place::State state = pieces[j].place.Wait_Known();
      if (state == Piece_Place::Stopped) return std::nullopt;
      if (state == Piece_Place::Placed) return before + pieces[j].place.Through();
      before += pieces[j].place.Lines();
    }
    return before;
  };

  Run_Workers(threads, [&](int worker, const std::atomic<bool>& failed) {
    std::vector<char>& buffer = buffers[static_cast<size_t>(worker)];
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < piece_count;) {
      Piece_State& piece = pieces[k];
      // Every piece taken says where it stands, or that it stopped: later pieces wait for it.
      try {
        if (failed.load(std::memory_order_relaxed)) {
          piece.place.Stop();
          return;
        }
        meter.Check();
        if (first_stop.load(std::memory_order_relaxed) < k) {
          piece.place.Stop();
          meter.Done();
          continue;
        }
        const size_t from = k * piece_size;
        const size_t to = std::min(from + piece_size, size);
        const size_t read_from = from == 0 ? 0 : from - 1;
        Text_View view = text.Read(read_from, to + Read_Margin, buffer);
        const size_t lines = Count_Line_Starts(view.bytes, read_from, begin, from, to);
        piece.place.Count(lines);
        // Without a line start, a piece longer than any good line lies inside a line too long to
        // be good, which the piece where it starts judges: nothing after it is read. (Where bad
        // lines are skipped, the lines after it still count.)
        if (lines == 0 && !skips_bad_lines && from > begin &&
            to - from > Longest_Trajectory_Line + 2)
          stop_at(k);
        const std::optional<size_t> base = place_of(k);
        if (!base) {
          piece.place.Stop();
          meter.Done();
          continue;
        }
        piece.place.Place(*base + lines);
        piece.base = *base;

        // The piece's last line may run on past what was read (a line of kilobytes): where it
        // ends is found a window at a time, then the piece is read once into a buffer of just
        // that size, so such a line is held once and never moved. A line longer than any good
        // one is read no further than it takes to judge it.
        if (lines != 0) {
          const char* const view_end = view.bytes + (view.end - read_from);
          const char* q = view.bytes + (to - 1 - read_from);
          while (q < view_end && *q != '\n' && *q != '\r') ++q;
          if (!view.at_data_end && view_end - q < 2) {
            size_t need = 0;  // the end of what must be read, with the byte after the line end
            if (q < view_end) {
              need = read_from + static_cast<size_t>(q - view.bytes) + 2;
            } else {
              std::vector<char> window;
              const size_t judged = to + Longest_Trajectory_Line + 2;
              for (size_t at = view.end;;) {
                if (at >= judged) {
                  need = judged;
                  break;
                }
                meter.Check();
                const Text_View part =
                    text.Read(at, std::min(at + piece_size + Read_Margin, judged), window);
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
        if constexpr (From_File) {
          piece.read_end = view.end;
          piece.own = Hash_Bytes(view.bytes + (from - read_from), to - from);
          piece.beyond = Hash_Bytes(view.bytes + (to - read_from), view.end - to);
        }
        if (lines == 0) {
          piece.parsed = {0, Piece_End::Whole, nullptr};
          meter.Done();
          continue;
        }

        size_t line = std::max(from, begin);
        const char* p = view.bytes + (line - read_from);
        const char* const view_end = view.bytes + (view.end - read_from);
        while (line < to && p < view_end && !Is_Line_Start(p, line, begin)) {
          ++line;
          ++p;
        }
        if (line >= to || p >= view_end) {
          piece.parsed = {
              0, view.at_data_end && p >= view_end ? Piece_End::Ended : Piece_End::Changed};
        } else {
          // The room holds every good line of the text: a piece whose lines would not fit comes
          // after a bad line, unless there are more than a series may hold.
          const size_t fits = *base < room ? std::min(lines, room - *base) : 0;
          double* at[Outputs];
          for (size_t s = 0; s < Outputs; ++s) at[s] = outputs[s] + *base;
          piece.parsed =
              parse_lines(p, view_end, view.at_data_end, fits, static_cast<double* const*>(at),
                          &first_stop, k, piece.skipped);
          if (piece.parsed.end == Piece_End::Whole && fits < lines) piece.out_of_room = true;
          if (piece.parsed.end == Piece_End::Bad_Line)
            piece.bad_line_start =
                read_from + static_cast<size_t>(piece.parsed.bad_line - view.bytes);
        }
        if (piece.parsed.end != Piece_End::Whole || piece.out_of_room) stop_at(k);
        meter.Done();
      } catch (...) {
        piece.place.Stop();
        throw;
      }
    }
  });
  // A cancel asked for by the last report is still heeded.
  meter.Check();

  // The text read is the pieces up to the first that stopped.
  size_t good = 0;
  size_t used = piece_count;
  for (size_t k = 0; k < piece_count; ++k) {
    const Piece_State& piece = pieces[k];
    good += piece.parsed.lines;
    if (piece.out_of_room) Raise(Error_Number::Overflow);
    if (piece.parsed.end == Piece_End::Whole) continue;
    if (piece.parsed.end == Piece_End::Changed) throw Text_Changed{};
    if (piece.parsed.end == Piece_End::Bad_Line) {
      outcome.bad_line = static_cast<int64_t>(good) + 1;
      outcome.bad_line_start = piece.bad_line_start;
    }
    used = k + 1;
    break;  // Skipped never comes before the piece that stopped
  }
  outcome.good_lines = static_cast<int64_t>(good);

  // The bytes of the pieces used, read again: the same as judged, or the text changed since.
  const auto unchanged = [&]() -> bool {
    if constexpr (!From_File) {
      return true;
    } else {
      std::atomic<bool> same{true};
      next = 0;
      Run_Workers(threads, [&](int worker, const std::atomic<bool>& failed) {
        std::vector<char>& buffer = buffers[static_cast<size_t>(worker)];
        for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < used;) {
          if (failed.load(std::memory_order_relaxed) || !same.load(std::memory_order_relaxed))
            return;
          const Piece_State& piece = pieces[k];
          const size_t from = k * piece_size;
          if (piece.read_end == 0) continue;  // never read: it lies past the stop
          const size_t to = std::min(from + piece_size, size);
          const Text_View view = text.Read(from, piece.read_end, buffer);
          if (!(Hash_Bytes(view.bytes, to - from) == piece.own &&
                Hash_Bytes(view.bytes + (to - from), piece.read_end - to) == piece.beyond))
            same.store(false, std::memory_order_relaxed);
        }
      });
      return same.load();
    }
  };
  accept(good, unchanged);

  // Skipped lines left holes: each piece's samples move down behind the ones before.
  bool any_skipped = false;
  for (size_t k = 0; k < used; ++k) any_skipped = any_skipped || !pieces[k].skipped.empty();
  if (any_skipped) {
    size_t to = 0;
    for (size_t k = 0; k < used; ++k) {
      const Piece_State& piece = pieces[k];
      if (piece.base != to && piece.parsed.lines != 0)
        for (size_t s = 0; s < Outputs; ++s)
          std::memmove(outputs[s] + to, outputs[s] + piece.base,
                       piece.parsed.lines * sizeof(double));
      to += piece.parsed.lines;
      if (skipped_out)
        for (const Skipped_Run& run : piece.skipped) {
          const int64_t first = static_cast<int64_t>(piece.base) + run.first;
          // A run that goes on over a piece's end is one run, however the text was cut.
          if (!skipped_out->empty() &&
              skipped_out->back().first + skipped_out->back().count == first)
            skipped_out->back().count += run.count;
          else
            skipped_out->push_back({first, run.count});
        }
    }
  }

  for (size_t s = 0; s < Outputs; ++s) series[s].Hand_Over(*targets[s], start + good);
  return outcome;
}

// Parses the plain layout's text into series appended to x, y, z (which must be of one size),
// stopping at the first bad line; accept as for Parse_Pieces.
template <class Text, class Accept>
Parse_Outcome Parse_Text(const Text& text, char decimal, Series& x, Series& y, Series& z,
                         int threads, size_t piece_size, const Read_Control* control,
                         Accept&& accept) {
  size_t begin = 0;
  if (text.size() != 0) {
    std::vector<char> first_bytes;
    const Text_View view = text.Read(0, 3, first_bytes);
    if (view.end - view.offset >= 3 && std::memcmp(view.bytes, "\xEF\xBB\xBF", 3) == 0) begin = 3;
  }
  Series* const targets[3] = {&x, &y, &z};
  return Parse_Pieces<3>(
      text, begin, targets, threads, piece_size, control, accept,
      [decimal](const char* p, const char* end, bool at_data_end, size_t limit, double* const* out,
                const std::atomic<size_t>* first_stop, size_t index, std::vector<Skipped_Run>&) {
        return Parse_Lines(p, end, at_data_end, decimal, limit, out[0], out[1], out[2], first_stop,
                           index);
      },
      nullptr);
}

}  // namespace Reader_Internals
