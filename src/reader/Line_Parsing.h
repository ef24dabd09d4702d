#pragma once
// Lines of the text: where they start, and parsing them into three arrays up to the first bad one.
#include <atomic>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "reader/Field_Scan.h"
#include "reader/Trajectory_Reader.h"

namespace Reader_Internals {

enum class Piece_End { Whole, Bad_Line, Ended, Changed, Skipped };

struct Lines_Result {
  size_t lines = 0;
  Piece_End end = Piece_End::Whole;
  const char* bad_line = nullptr;  // where the bad line starts
};

inline bool Has_Line_End(const char* p, const char* end) {
  for (; p != end; ++p)
    if (*p == '\n' || *p == '\r') return true;
  return false;
}

// Parses up to limit lines from p into x, y, z. at_data_end tells whether end is the end of the
// text; when it is not, a line that runs into end was cut by the read, and the text must have
// changed since its lines were counted. A piece gives up once an earlier piece has stopped.
inline Lines_Result Parse_Lines(const char* p, const char* end, bool at_data_end, char decimal,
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
    if (good && p - line > static_cast<ptrdiff_t>(Longest_Trajectory_Line)) good = false;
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
      // A line cut by the end of what was read is judged once it is longer than any good one.
      if (!at_data_end && !Has_Line_End(line, end) &&
          end - line <= static_cast<ptrdiff_t>(Longest_Trajectory_Line))
        return {n, Piece_End::Changed};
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
// starts at `begin` and after every line end (LF, CR LF, or a CR alone). The byte before `from`
// must be there unless from is begin.
inline size_t Count_Line_Starts(const char* bytes, size_t offset, size_t begin, size_t from,
                                size_t to) {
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
      const __m128i starts =
          _mm_or_si128(_mm_cmpeq_epi8(prev, lf),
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

inline bool Is_Line_Start(const char* at, size_t position, size_t begin) {
  if (position == begin) return true;
  if (position < begin) return false;
  return at[-1] == '\n' || (at[-1] == '\r' && *at != '\n');
}

}  // namespace Reader_Internals
