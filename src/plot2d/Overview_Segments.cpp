#include "plot2d/Overview_Segments.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/Parallel.h"
#include "platform/Run_Error.h"
#include "plot2d/Colour_Bar.h"
#include "plot2d/Public_Functions.h"
#include "plot2d/Segment_Colouring.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Rounding in the processor's default mode (halves to even) for values already known to lie
// within 32 bits: the same result as Round_To_Pixel, without its test. To a pixel, one
// conversion in that mode where the processor has one (Whole_Pixel). This file's lines stay
// where they are: the error messages name them.
constexpr double Shift = 6755399441055744.0;
inline double Rounded_Unchecked(double value) { return (value + Shift) - Shift; }
inline int32_t Pixel_Unchecked(double value) { return Whole_Pixel(value); }
// Segments below which a part costs more in its layer than its drawing on a thread of its own
// saves.
constexpr int64_t Part_Segments = 16384;

// What Round_To_Pixel takes without an overflow.
inline bool Rounds_In_32_Bits(double value) {
  return value >= -2147483648.5 && value < 2147483647.5;
}

double At(const Series& series, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(series.size()))
    Raise(Error_Number::Subscript_Out_Of_Range);
  return series[static_cast<size_t>(index)];
}

// The step K between the samples drawn.
int64_t Step_Of(const Overview_Description& d) {
  // A coefficient below 1 (the filter step failed) would never advance the loops.
  if (d.Aproximation_Coefficient < 1) Raise(Error_Number::Invalid_Argument);
  return d.Aproximation_Coefficient;
}

int64_t Smallest_Size(const Overview_Polyline& line) {
  return static_cast<int64_t>(std::min({line.x->size(), line.y->size(), line.z->size()}));
}

// How one plot maps a sample to its pixels: which quantities it shows (0 X, 1 Y, 2 Z, 3 time)
// and the scales and origins.
struct Plot_Map {
  int horizontal, vertical;
  double scale_h, scale_v, origin_left, origin_top, ph;
  int64_t dp;

  double X(double h) const { return h * scale_h + origin_left; }
  double Y(double v) const { return ph - v * scale_v - origin_top; }
};

Plot_Map Map_Of(const Overview_Description& d, int k) {
  return {Overview_Horizontal_Of[k],
          Overview_Vertical_Of[k],
          d.Scale_Factor[2 * k + 1],
          d.Scale_Factor[2 * k + 2],
          static_cast<double>(d.Origin_Left[k]),
          static_cast<double>(d.Origin_Top[k]),
          static_cast<double>(d.Picture_Height),
          d.Deviation_Points};
}

const Series& Series_Of(const Overview_Polyline& line, int quantity) {
  return quantity == 0 ? *line.x : quantity == 1 ? *line.y : *line.z;
}

// Where the serial drawing stops: at segment j of the polylines, at one of its places in the
// order samples (0), trajectory on plot k (1 + k), reference on plot k (7 + k).
struct Stop {
  int64_t j = 0;
  int slot = 0;
  std::exception_ptr error;
  // The averaging step before the failing read failed too, and reports itself first: 1 on the
  // first polyline, 2 on the second.
  int averaging_failed = 0;
  // Segments each plot draws before the stop, of the first and the second polyline.
  int64_t First_Count(int k, const Overview_Polyline& first) const {
    return std::min(first.Count, j + (slot > 1 + k ? 1 : 0));
  }
  int64_t Second_Count(int k, const Overview_Polyline& second) const {
    return std::min(second.Count, j + (slot > 7 + k ? 1 : 0));
  }
};

// The serial order run without drawing, every rounding checked as the drawing loop checks it:
// the first failure and where it happens.
class Stop_Finder {
public:
  Stop_Finder(const Overview_Description& d, const std::array<bool, 6>& marked, bool averaging)
      : d_(d), marked_(marked), averaging_(averaging), k_step_(d.Aproximation_Coefficient) {}

  std::optional<Stop> Find(const Overview_Polyline& first, const Overview_Polyline& second) {
    std::optional<Stop> stop;
    const auto attempt = [&](int64_t j, int slot, auto&& body) {
      try {
        body();
        return true;
      } catch (...) {
        stop = Stop{j, slot, std::current_exception(), averaging_failed_};
        return false;
      }
    };
    for (int64_t j = 0; j < first.Count; ++j) {
      const bool with_second = j < second.Count;
      if (!attempt(j, 0, [&] {
            if (j == 0) Sample(first, 0, 0);
            Sample(first, j + 1, 1);
            if (with_second) {
              if (j == 0) Sample(second, 0, 0);
              Sample(second, j + 1, 2);
            }
          }))
        return stop;
      for (int k = 0; k < 6; ++k) {
        if (!marked_[k]) continue;
        if (!attempt(j, 1 + k, [&] { Positions(first, j, k); })) return stop;
      }
      if (!with_second) continue;
      for (int k = 0; k < 6; ++k) {
        if (!marked_[k]) continue;
        if (!attempt(j, 7 + k, [&] { Positions(second, j, k); })) return stop;
      }
    }
    return stop;
  }

private:
  int64_t Index(const Overview_Polyline& line, int64_t n) const { return line.First + n * k_step_; }

  // Sample n's coordinates rounded, in the order X, Y, Z; `which` names the polyline whose
  // averaging step ran before an end sample was read.
  void Sample(const Overview_Polyline& line, int64_t n, int which) {
    const int64_t i = Index(line, n);
    if (which != 0 && averaging_ && (i < 0 || i >= Smallest_Size(line))) averaging_failed_ = which;
    for (int q = 0; q < 3; ++q) {
      At(Series_Of(line, q), i);
      Round_To_Pixel(line.Value(q, n));
    }
  }

  double Value(const Overview_Polyline& line, int64_t n, int quantity) const {
    if (quantity == 3 && line.Times) return line.Times->Steps(Index(line, n));
    if (quantity == 3) return static_cast<double>(Index(line, n) - d_.Deviation_Points);
    return Rounded_Unchecked(line.Value(quantity, n));
  }

  void Positions(const Overview_Polyline& line, int64_t j, int k) {
    const Plot_Map map = Map_Of(d_, k);
    const auto position = [&](int64_t n) {
      Round_To_Pixel(map.X(Value(line, n, map.horizontal)));
      Round_To_Pixel(map.Y(Value(line, n, map.vertical)));
    };
    if (j == 0) position(0);
    position(j + 1);
  }

  const Overview_Description& d_;
  const std::array<bool, 6>& marked_;
  bool averaging_;
  int64_t k_step_;
  int averaging_failed_ = 0;
};

// Segments j_from to j_to - 1 of one plot, drawn unchecked: of the first polyline those below
// first_count, of the second those below second_count. Coloured, the first polyline's segments
// beyond the marked range take their colours from the colouring.
template <bool Time_Across, bool Coloured>
void Draw_Plot(Segment_Writer& writer, const Overview_Description& d, int k,
               const Overview_Polyline& first, int64_t first_count, int32_t first_color,
               int64_t red_count, const Overview_Polyline& second, int64_t second_count,
               int64_t j_from, int64_t j_to) {
  const Plot_Map map = Map_Of(d, k);
  const int64_t k_step = d.Aproximation_Coefficient;
  // Sample j of a polyline: its values at base[j * stride], its time First + j K - DP.
  struct Cursor {
    const double* h;
    const double* v;
    int64_t stride;
    double time, time_step;
  };
  const auto cursor = [&](const Overview_Polyline& line) {
    const double* h = Time_Across ? nullptr : line.Values[map.horizontal] + line.Offset;
    return Cursor{h, line.Values[map.vertical] + line.Offset, line.Stride,
                  static_cast<double>(line.First - map.dp), static_cast<double>(k_step)};
  };
  const auto pixel = [&](const Cursor& c, int64_t j, int32_t& x, int32_t& y) {
    if constexpr (Time_Across)
      x = Pixel_Unchecked(map.X(c.time + static_cast<double>(j) * c.time_step));
    else
      x = Pixel_Unchecked(map.X(Rounded_Unchecked(c.h[j * c.stride])));
    y = Pixel_Unchecked(map.Y(Rounded_Unchecked(c.v[j * c.stride])));
  };
  const int64_t first_to = std::min(j_to, first_count);
  const int64_t second_to = std::min(j_to, second_count);
  if (first_to <= j_from) return;
  const Cursor f = cursor(first);
  int32_t x1, y1, sx1 = 0, sy1 = 0;
  pixel(f, j_from, x1, y1);
  Cursor s{};
  if (second_to > j_from) {
    s = cursor(second);
    pixel(s, j_from, sx1, sy1);
  }
  const auto sink = [&writer](int32_t a, int32_t b, int32_t c, int32_t e, int32_t colour) {
    writer.Draw(a, b, c, e, colour);
  };
  const auto colour = [&](int64_t j) {
    const int64_t start = first.First + j * k_step;
    return j < red_count ? d.Color_Segment : d.Colouring->Colour_Of(start, start + k_step);
  };
  Segment_Run run(sink, colour);
  for (int64_t j = j_from; j < first_to; ++j) {
    int32_t x2, y2;
    pixel(f, j + 1, x2, y2);
    if constexpr (Coloured) {
      run.Draw(x1, y1, x2, y2, j);
    } else {
      writer.Draw(x1, y1, x2, y2, j < red_count ? d.Color_Segment : first_color);
    }
    x1 = x2;
    y1 = y2;
    if (j < second_to) {
      if constexpr (Coloured) run.Flush();
      int32_t sx2, sy2;
      pixel(s, j + 1, sx2, sy2);
      writer.Draw(sx1, sy1, sx2, sy2, d.Color_Standard);
      sx1 = sx2;
      sy1 = sy2;
    }
  }
  run.Flush();
}

// Draw_Plot for polylines at times of their own: on a time plot each sample lies at its time,
// and on every plot the segments across a gap are left out. Kept apart from Draw_Plot so that
// the loop of a plain recording stays as it was.
template <bool Time_Across, bool Coloured>
void Draw_Timed_Segments(Segment_Writer& writer, const Overview_Description& d, int k,
                         const Overview_Polyline& first, int64_t first_count, int32_t first_color,
                         int64_t red_count, const Overview_Polyline& second, int64_t second_count,
                         int64_t j_from, int64_t j_to) {
  const Plot_Map map = Map_Of(d, k);
  const int64_t k_step = d.Aproximation_Coefficient;
  // Sample j of a polyline: its values at base[j * stride], its time that of sample First + j K.
  struct Cursor {
    const double* h;
    const double* v;
    int64_t stride;
    const Sample_Times* times;
    int64_t first;
  };
  const auto cursor = [&](const Overview_Polyline& line) {
    const double* h = Time_Across ? nullptr : line.Values[map.horizontal] + line.Offset;
    return Cursor{h, line.Values[map.vertical] + line.Offset, line.Stride, line.Times, line.First};
  };
  const auto pixel = [&](const Cursor& c, int64_t j, int32_t& x, int32_t& y) {
    if constexpr (Time_Across)
      x = Pixel_Unchecked(map.X(c.times->Steps(c.first + j * k_step)));
    else
      x = Pixel_Unchecked(map.X(Rounded_Unchecked(c.h[j * c.stride])));
    y = Pixel_Unchecked(map.Y(Rounded_Unchecked(c.v[j * c.stride])));
  };
  const int64_t first_to = std::min(j_to, first_count);
  const int64_t second_to = std::min(j_to, second_count);
  if (first_to <= j_from) return;
  const Cursor f = cursor(first);
  int32_t x1, y1, sx1 = 0, sy1 = 0;
  pixel(f, j_from, x1, y1);
  Cursor s{};
  if (second_to > j_from) {
    s = cursor(second);
    pixel(s, j_from, sx1, sy1);
  }
  const auto sink = [&writer](int32_t a, int32_t b, int32_t c, int32_t e, int32_t colour) {
    writer.Draw(a, b, c, e, colour);
  };
  const auto colour = [&](int64_t j) {
    const int64_t start = first.First + j * k_step;
    return j < red_count ? d.Color_Segment : d.Colouring->Colour_Of(start, start + k_step);
  };
  Segment_Run run(sink, colour);
  Gap_Walk first_gaps(*first.Times, first.First + j_from * k_step), second_gaps;
  if (second_to > j_from) second_gaps = Gap_Walk(*second.Times, second.First + j_from * k_step);
  for (int64_t j = j_from; j < first_to; ++j) {
    int32_t x2, y2;
    pixel(f, j + 1, x2, y2);
    if (!first_gaps.Crosses(first.First + j * k_step, first.First + (j + 1) * k_step)) {
      if constexpr (Coloured) {
        run.Draw(x1, y1, x2, y2, j);
      } else {
        writer.Draw(x1, y1, x2, y2, j < red_count ? d.Color_Segment : first_color);
      }
    }
    x1 = x2;
    y1 = y2;
    if (j < second_to) {
      if constexpr (Coloured) run.Flush();
      int32_t sx2, sy2;
      pixel(s, j + 1, sx2, sy2);
      if (!second_gaps.Crosses(second.First + j * k_step, second.First + (j + 1) * k_step))
        writer.Draw(sx1, sy1, sx2, sy2, d.Color_Standard);
      sx1 = sx2;
      sy1 = sy2;
    }
  }
  run.Flush();
}

// Whether values[0], values[stride], ... values[count * stride] all round within 32 bits, and
// their smallest and largest value then. The stripes of a proof are short and in the cache: the
// comparisons, not the memory, are what it waits on, so two pairs of values go side by side.
bool Values_Fit(const double* values, int64_t stride, int64_t count, double& low, double& high) {
  low = high = values[0];
  int64_t n = 0;
  bool fits = true;
#ifdef __SSE2__
  if (stride == 1 && count >= 4) {
    const __m128d below = _mm_set1_pd(-2147483648.5), above = _mm_set1_pd(2147483647.5);
    __m128d low0 = _mm_set1_pd(low), low1 = low0, high0 = low0, high1 = low0;
    __m128d inside = _mm_castsi128_pd(_mm_set1_epi32(-1));
    for (; n + 4 <= count + 1; n += 4) {
      const __m128d a = _mm_loadu_pd(values + n), b = _mm_loadu_pd(values + n + 2);
      // A NaN fails both comparisons, as Round_To_Pixel's test fails it.
      inside = _mm_and_pd(inside, _mm_and_pd(_mm_cmpge_pd(a, below), _mm_cmplt_pd(a, above)));
      inside = _mm_and_pd(inside, _mm_and_pd(_mm_cmpge_pd(b, below), _mm_cmplt_pd(b, above)));
      low0 = _mm_min_pd(low0, a);
      low1 = _mm_min_pd(low1, b);
      high0 = _mm_max_pd(high0, a);
      high1 = _mm_max_pd(high1, b);
    }
    fits = _mm_movemask_pd(inside) == 3;
    double lanes[4];
    _mm_storeu_pd(lanes, _mm_min_pd(low0, low1));
    _mm_storeu_pd(lanes + 2, _mm_max_pd(high0, high1));
    low = std::min(lanes[0], lanes[1]);
    high = std::max(lanes[2], lanes[3]);
  }
#endif
  for (; n <= count; ++n) {
    const double v = values[n * stride];
    fits &= (v >= -2147483648.5) & (v < 2147483647.5);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  return fits;
}

// Whether the samples from to to (included) of a polyline round within 32 bits, and their pixels
// on plot k: the proof of the whole drawing, for one stripe of one plot. The coordinates the plot
// does not show are proved by the plots that show them.
bool Stripe_Fits(const Overview_Description& d, int k, const Overview_Polyline& line, int64_t from,
                 int64_t to) {
  const Plot_Map map = Map_Of(d, k);
  const auto range = [&](int q, double& low, double& high) {
    if (!Values_Fit(line.Values[q] + line.Offset + from * line.Stride, line.Stride, to - from, low,
                    high))
      return false;
    low = Rounded_Unchecked(low);
    high = Rounded_Unchecked(high);
    return true;
  };
  double h_low, h_high, v_low, v_high;
  if (map.horizontal == 3 && line.Times) {
    // Times go forward: the ends bound the stripe.
    h_low = line.Times->Steps(line.First + from * d.Aproximation_Coefficient);
    h_high = line.Times->Steps(line.First + to * d.Aproximation_Coefficient);
  } else if (map.horizontal == 3) {
    const double time = static_cast<double>(line.First - d.Deviation_Points);
    h_low = time + static_cast<double>(from * d.Aproximation_Coefficient);
    h_high = time + static_cast<double>(to * d.Aproximation_Coefficient);
  } else if (!range(map.horizontal, h_low, h_high)) {
    return false;
  }
  return range(map.vertical, v_low, v_high) && Rounds_In_32_Bits(map.X(h_low)) &&
         Rounds_In_32_Bits(map.X(h_high)) && Rounds_In_32_Bits(map.Y(v_low)) &&
         Rounds_In_32_Bits(map.Y(v_high));
}

// One polyline of a drawing with what it is drawn by: the trajectory with the reference beside
// it, the reference's tail, or a further flight alone.
struct Drawn_Piece {
  const Overview_Description* d;
  const Overview_Polyline* first;
  const Overview_Polyline* second;
  int32_t color;
  int64_t red;    // the leading segments drawn in the marked range's colour
  bool coloured;  // the first polyline's colours come from the description's colouring
};

// The segments of one drawing cut into parts, each plot's parts in order: the first on the
// picture, each later one on a layer laid over it. The pieces are drawn one after another, as
// one run of segments: a part may end in one piece and the next part begin in it.
struct Part_Drawing {
  std::span<const Drawn_Piece> pieces;  // of one picture size
  int threads;

  // Draws up to the stop, if there is one (one piece only). Checked, each stripe of a plot is
  // proved before it is drawn; when one fails, the pictures are as they were and the result is
  // false.
  bool Draw(const std::array<Raster*, 6>& pictures, const std::array<bool, 6>& marked,
            const Stop* stop, bool checked) const;

private:
  int64_t Count() const {
    int64_t count = 0;
    for (const Drawn_Piece& piece : pieces) count += piece.first->Count;
    return count;
  }
  // Segments from to to - 1 of the run, of a plot, in stripes when checked: false at a stripe
  // that fails.
  bool Draw_Part(Segment_Writer& writer, int plot, int64_t from, int64_t to, const Stop* stop,
                 bool checked, const std::atomic<bool>* failed) const {
    int64_t base = 0;
    for (const Drawn_Piece& piece : pieces) {
      const int64_t count = piece.first->Count;
      const int64_t a = std::max<int64_t>(from - base, 0), b = std::min(to - base, count);
      if (a < b && !Draw_Piece(piece, writer, plot, a, b, stop, checked, failed)) return false;
      base += count;
      if (base >= to) break;
    }
    return true;
  }
  bool Draw_Piece(const Drawn_Piece& piece, Segment_Writer& writer, int plot, int64_t from,
                  int64_t to, const Stop* stop, bool checked,
                  const std::atomic<bool>* failed) const;
  // Draw_Plot along the samples' own times.
  static void Draw_Timed_Plot(const Drawn_Piece& piece, Segment_Writer& writer, int plot, bool time,
                              int64_t first_count, int64_t second_count, int64_t j_from,
                              int64_t j_to);
};

void Part_Drawing::Draw_Timed_Plot(const Drawn_Piece& piece, Segment_Writer& writer, int plot,
                                   bool time, int64_t first_count, int64_t second_count,
                                   int64_t j_from, int64_t j_to) {
  const Overview_Description& d = *piece.d;
  const Overview_Polyline& first = *piece.first;
  const Overview_Polyline& second = *piece.second;
  const int32_t color = piece.color;
  const int64_t red = piece.red;
  if (piece.coloured) {
    if (time)
      Draw_Timed_Segments<true, true>(writer, d, plot, first, first_count, color, red, second,
                                      second_count, j_from, j_to);
    else
      Draw_Timed_Segments<false, true>(writer, d, plot, first, first_count, color, red, second,
                                       second_count, j_from, j_to);
  } else if (time) {
    Draw_Timed_Segments<true, false>(writer, d, plot, first, first_count, color, red, second,
                                     second_count, j_from, j_to);
  } else {
    Draw_Timed_Segments<false, false>(writer, d, plot, first, first_count, color, red, second,
                                      second_count, j_from, j_to);
  }
}

bool Part_Drawing::Draw_Piece(const Drawn_Piece& piece, Segment_Writer& writer, int plot,
                              int64_t from, int64_t to, const Stop* stop, bool checked,
                              const std::atomic<bool>* failed) const {
  const Overview_Description& d = *piece.d;
  const Overview_Polyline& first = *piece.first;
  const Overview_Polyline& second = *piece.second;
  const int32_t color = piece.color;
  const int64_t red = piece.red;
  const bool coloured = piece.coloured;
  const int64_t first_count = stop ? stop->First_Count(plot, first) : first.Count;
  const int64_t second_count = stop ? stop->Second_Count(plot, second) : second.Count;
  const auto draw = [&](int64_t j_from, int64_t j_to) {
    const bool time = Overview_Horizontal_Of[plot] == 3;
    if (first.Times) {
      Draw_Timed_Plot(piece, writer, plot, time, first_count, second_count, j_from, j_to);
    } else if (coloured) {
      if (time)
        Draw_Plot<true, true>(writer, d, plot, first, first_count, color, red, second, second_count,
                              j_from, j_to);
      else
        Draw_Plot<false, true>(writer, d, plot, first, first_count, color, red, second,
                               second_count, j_from, j_to);
    } else if (time) {
      Draw_Plot<true, false>(writer, d, plot, first, first_count, color, red, second, second_count,
                             j_from, j_to);
    } else {
      Draw_Plot<false, false>(writer, d, plot, first, first_count, color, red, second, second_count,
                              j_from, j_to);
    }
  };
  if (!checked) {
    draw(from, to);
    return true;
  }
  // Stripes small enough to stay in the cache from their proof to their drawing.
  constexpr int64_t Stripe = 4096;
  for (int64_t j = from; j < to; j += Stripe) {
    const int64_t end = std::min(to, j + Stripe);
    // Another part failed: this one is drawn again anyway.
    if (failed && failed->load(std::memory_order_relaxed)) return false;
    if (j < first_count && !Stripe_Fits(d, plot, first, j, std::min(end, first_count)))
      return false;
    if (j < second_count && !Stripe_Fits(d, plot, second, j, std::min(end, second_count)))
      return false;
    draw(j, end);
  }
  return true;
}

bool Part_Drawing::Draw(const std::array<Raster*, 6>& pictures, const std::array<bool, 6>& marked,
                        const Stop* stop, bool checked) const {
  const Overview_Description& d = *pieces.front().d;
  const int64_t total = Count();
  int plots[6], count = 0;
  for (int plot = 0; plot < 6; ++plot)
    if (marked[plot]) plots[count++] = plot;
  // What a failed proof puts back.
  std::vector<QImage> saved(static_cast<size_t>(checked ? count : 0));
  const auto save = [&](int n) {
    if (checked) saved[static_cast<size_t>(n)] = pictures[plots[n]]->Picture().copy();
  };
  const auto put_back = [&] {
    for (int n = 0; n < count; ++n) {
      QImage& picture = pictures[plots[n]]->Picture();
      const QImage& before = saved[static_cast<size_t>(n)];
      std::copy_n(before.constBits(), before.sizeInBytes(), picture.bits());
    }
    return false;
  };

  // Each writer alone draws on its lines. Where one colour runs long (no reference beside the
  // line, no colouring), the many segments that join the same pixels again are left out.
  const bool one_colour = std::ranges::all_of(
      pieces, [](const Drawn_Piece& piece) { return !piece.coloured && piece.second->Count == 0; });
  const auto start = [&](Segment_Writer& writer) {
    if (one_colour) writer.Leave_Out_Repeats();
  };

  if (threads == 1) {
    // One thread: the plots take turns over stripes of samples, so that each stripe is read from
    // memory once for all of them.
    constexpr int64_t Stripe = 4096;
    std::vector<std::unique_ptr<Segment_Writer>> writers;
    for (int n = 0; n < count; ++n) {
      save(n);
      writers.push_back(
          std::make_unique<Segment_Writer>(*pictures[plots[n]], d.Picture_Width, d.Picture_Height));
      start(*writers.back());
    }
    for (int64_t from = 0; from < total; from += Stripe)
      for (int n = 0; n < count; ++n)
        if (!Draw_Part(*writers[static_cast<size_t>(n)], plots[n], from,
                       std::min(total, from + Stripe), stop, checked, nullptr))
          return put_back();
    for (int n = 0; n < count; ++n)
      pictures[plots[n]]->Memo() = writers[static_cast<size_t>(n)]->Memo();
    return true;
  }

  // Every plot is cut into parts by samples, as many as there are threads. The tasks go part by
  // part, every plot of a part before the next part, so that the threads at work read the same
  // stretch of the samples; each thread takes the next task when it is done with one, so that
  // the plots that cost more do not keep the others waiting.
  const bool solid = [&] {
    for (int n = 0; n < count; ++n)
      if (pictures[plots[n]]->Draw_Style() != Line_Style::Solid) return false;
    return true;
  }();
  const int parts = count == 0 || !solid
                        ? 1
                        : static_cast<int>(std::clamp<int64_t>(total / Part_Segments, 1, threads));
  const int tasks = count * parts;
  std::vector<std::unique_ptr<Raster_Layer>> layers(static_cast<size_t>(tasks));
  std::vector<Liner_Memo_Record> memos(static_cast<size_t>(tasks));
  // A part done is laid over its picture as soon as every part before it is, and its layer goes
  // back for a later part: only the parts under way and those waiting for an earlier one hold a
  // layer.
  struct Plot_Progress {
    std::mutex mutex;
    int laid = 0;  // parts in the picture
    std::vector<bool> done;
  };
  std::vector<Plot_Progress> progress(static_cast<size_t>(count));
  for (Plot_Progress& plot : progress) plot.done.assign(static_cast<size_t>(parts), false);
  std::mutex spare_mutex;
  std::vector<std::unique_ptr<Raster_Layer>> spare;
  const auto take_layer = [&](const Raster& picture) {
    {
      const std::lock_guard lock(spare_mutex);
      for (auto& layer : spare)
        if (layer->Sized(picture.Scale_Width(), picture.Scale_Height())) {
          std::swap(layer, spare.back());
          auto taken = std::move(spare.back());
          spare.pop_back();
          return taken;
        }
    }
    return std::make_unique<Raster_Layer>(picture.Scale_Width(), picture.Scale_Height());
  };
  const auto lay_done_parts = [&](int n, int part) {
    Plot_Progress& plot = progress[static_cast<size_t>(n)];
    const std::lock_guard lock(plot.mutex);
    plot.done[static_cast<size_t>(part)] = true;
    while (plot.laid < parts && plot.done[static_cast<size_t>(plot.laid)]) {
      auto& layer = layers[static_cast<size_t>(plot.laid * count + n)];
      if (layer) {
        layer->Lay_Over(pictures[plots[n]]->Lines());
        layer->Forget_Touched();
        const std::lock_guard spare_lock(spare_mutex);
        spare.push_back(std::move(layer));
      }
      ++plot.laid;
    }
  };
  std::atomic<int> next_task = 0;
  std::atomic<bool> failed = false;
  const int workers = std::min(threads, tasks);
  Run_Tasks(workers, workers, [&](int) {
    for (int task; (task = next_task.fetch_add(1, std::memory_order_relaxed)) < tasks;) {
      const int part = task / count, n = task % count;
      const int plot = plots[n];
      Raster& picture = *pictures[plot];
      const int64_t from = total * part / parts, to = total * (part + 1) / parts;
      std::optional<Segment_Writer> writer;
      if (part == 0) {
        save(n);
        writer.emplace(picture, d.Picture_Width, d.Picture_Height);
      } else if (const std::lock_guard lock(progress[static_cast<size_t>(n)].mutex);
                 progress[static_cast<size_t>(n)].laid == part) {
        // Every part before it is in the picture already, and none after it goes there before
        // it is done: it draws on the picture itself, as on a layer (with no memory), and
        // spares one.
        writer.emplace(picture.Lines(), d.Picture_Width, d.Picture_Height, picture.Draw_Width());
      } else {
        auto& layer = layers[static_cast<size_t>(task)];
        layer = take_layer(picture);
        layer->Touch_All();
        writer.emplace(layer->Lines(), d.Picture_Width, d.Picture_Height, picture.Draw_Width());
      }
      start(*writer);
      if (!Draw_Part(*writer, plot, from, to, stop, checked, &failed))
        failed.store(true, std::memory_order_relaxed);
      memos[static_cast<size_t>(task)] = writer->Memo();
      // What a failed proof leaves is put back whole.
      if (!failed.load(std::memory_order_relaxed)) lay_done_parts(n, part);
    }
  });
  if (failed.load()) return put_back();
  for (int n = 0; n < count; ++n) {
    // The picture remembers the segment drawn last, in whichever part that was.
    Liner_Memo_Record memo = memos[static_cast<size_t>(n)];
    for (int part = 1; part < parts; ++part)
      if (memos[static_cast<size_t>(part * count + n)].valid)
        memo = memos[static_cast<size_t>(part * count + n)];
    pictures[plots[n]]->Memo() = memo;
  }
  return true;
}

}  // namespace

Overview_Segments::Overview_Segments(const Overview_Description& description, const Series& x,
                                     const Series& y, const Series& z, const Series& standard_x,
                                     const Series& standard_y, const Series& standard_z)
    : d_(description),
      // At K = 1 the averaging filter changes nothing.
      averaging_(description.Average && description.Aproximation_Coefficient > 1),
      threads_(description.Threads > 0 ? description.Threads : Usable_Processors()),
      x_(x),
      y_(y),
      z_(z) {
  trajectory_ = {&x, &y, &z, d_.Deviation_Points, 0};
  reference_ = {&standard_x, &standard_y, &standard_z, d_.Deviation_Points, 0};
  tail_ = {&standard_x, &standard_y, &standard_z, d_.Last_Index, 0};
  if (d_.Flight_Times && d_.Reference_Times) {
    trajectory_.Times = &*d_.Flight_Times;
    reference_.Times = tail_.Times = &*d_.Reference_Times;
  }
  if (d_.Aproximation_Coefficient < 1) return;  // the drawing refuses it
  const int64_t k = d_.Aproximation_Coefficient;
  const int64_t dp = d_.Deviation_Points, last = d_.Last_Index;
  const int64_t standard_end = static_cast<int64_t>(d_.Standard_Last_Index) - k;
  // The loops of the serial drawing: C from DP to Last_Index - K, the reference alongside while
  // C < Standard_Last_Index - K, its tail from Last_Index to Standard_Last_Index - K.
  if (dp <= last - k) trajectory_.Count = (last - k - dp) / k + 1;
  if (d_.Standard && dp < standard_end)
    reference_.Count = std::min(trajectory_.Count, (standard_end - 1 - dp) / k + 1);
  if (d_.Standard && last < d_.Standard_Last_Index && last <= standard_end)
    tail_.Count = (standard_end - last) / k + 1;

  Average(trajectory_, trajectory_means_, nullptr, nullptr, trajectory_ranges_);
  Average(reference_, reference_means_, nullptr, nullptr, reference_ranges_);
  // The tail starts on the sample the reference's last averaging step may have written.
  Average(tail_, tail_means_, &reference_, &reference_means_, tail_ranges_);
}

double Overview_Segments::Drawn_Value(int quantity, int64_t index) const {
  const double value = At(Series_Of(trajectory_, quantity), index);
  if (!averaging_) return value;
  const int64_t k = d_.Aproximation_Coefficient, steps = index - trajectory_.First;
  const auto& means = trajectory_means_[static_cast<size_t>(quantity)];
  if (steps > 0 && steps % k == 0 && steps / k < static_cast<int64_t>(means.size()))
    return means[static_cast<size_t>(steps / k)];
  return value;
}

// The averaging steps of one polyline: each block's mean, which the serial drawing writes over
// the block's last sample (the blocks are apart, so they are shared out over threads), and the
// ranges of the values the polyline is drawn through. Without averaging only whether its samples
// exist: the ranges are measured when a drawing needs them.
void Overview_Segments::Average(Overview_Polyline& line, std::array<std::vector<double>, 3>& means,
                                const Overview_Polyline* written_before,
                                const std::array<std::vector<double>, 3>* written_means,
                                Ranges& ranges) {
  const int64_t k = d_.Aproximation_Coefficient;
  for (int q = 0; q < 3; ++q) line.Values[q] = Series_Of(line, q).data();
  line.Offset = line.First;
  line.Stride = k;
  if (line.Count == 0) {
    ranges.measured = true;
    return;
  }
  const int64_t size = Smallest_Size(line);
  if (line.First < 0 || line.First >= size) {
    ranges.fits = false;
    ranges.measured = true;
    return;
  }
  // Blocks whose samples all exist; a shorter series stops the drawing at the first one missing.
  ranges.present = std::min(line.Count, (size - 1 - line.First) / k);
  if (ranges.present < line.Count) ranges.fits = false;

  if (averaging_) {
    for (int q = 0; q < 3; ++q) {
      means[q].resize(static_cast<size_t>(ranges.present + 1));
      double start = Series_Of(line, q)[static_cast<size_t>(line.First)];
      // A polyline drawn before may have put a mean on this one's first sample.
      if (written_before) {
        const int64_t steps = line.First - written_before->First;
        const auto& earlier = (*written_means)[static_cast<size_t>(q)];
        if (steps > 0 && steps % k == 0 && steps / k < static_cast<int64_t>(earlier.size()))
          start = earlier[static_cast<size_t>(steps / k)];
      }
      means[q][0] = start;
    }
    Measure(line, means, ranges);
  }
}

void Overview_Segments::Measure(Overview_Polyline& line, std::array<std::vector<double>, 3>& means,
                                Ranges& ranges) {
  // An empty polyline shares the ranges of the one it stands beside.
  if (ranges.measured || line.Count == 0) return;
  ranges.measured = true;
  const int64_t k = d_.Aproximation_Coefficient, present = ranges.present;
  const int chunks = present < 65536 ? 1 : threads_;
  struct Slice_Range {
    bool fits = true;
    double low[3], high[3];
  };
  std::vector<Slice_Range> parts(static_cast<size_t>(chunks));
  Run_Tasks(chunks, threads_, [&](int c) {
    Slice_Range& part = parts[static_cast<size_t>(c)];
    const int64_t from = present * c / chunks, to = present * (c + 1) / chunks;
    for (int q = 0; q < 3; ++q) {
      const double* values = Series_Of(line, q).data();
      double* target = averaging_ ? means[q].data() : nullptr;
      double low = target ? target[0] : values[line.First], high = low;
      bool fits = c > 0 || Rounds_In_32_Bits(low);
      for (int64_t j = from; j < to; ++j) {
        const int64_t end = line.First + (j + 1) * k;
        double v;
        if (target) {
          // As the averaging step sums: from the block's first sample on, then divides.
          double sum = 0;
          for (int64_t n = end - k + 1; n <= end; ++n) sum += values[n];
          v = target[j + 1] = sum / k;
        } else {
          v = values[end];
        }
        fits = fits && Rounds_In_32_Bits(v);
        low = std::min(low, v);
        high = std::max(high, v);
      }
      part.fits = part.fits && fits;
      part.low[q] = low;
      part.high[q] = high;
    }
  });
  if (averaging_) {
    for (int q = 0; q < 3; ++q) line.Values[q] = means[q].data();
    line.Offset = 0;
    line.Stride = 1;
  }
  for (int q = 0; q < 3; ++q) {
    ranges.low[q] = parts[0].low[q];
    ranges.high[q] = parts[0].high[q];
  }
  for (const Slice_Range& part : parts) {
    ranges.fits = ranges.fits && part.fits;
    for (int q = 0; q < 3; ++q) {
      ranges.low[q] = std::min(ranges.low[q], part.low[q]);
      ranges.high[q] = std::max(ranges.high[q], part.high[q]);
    }
  }
  if (!ranges.fits) return;
  for (int q = 0; q < 3; ++q) {
    ranges.low[q] = Rounded_Unchecked(ranges.low[q]);
    ranges.high[q] = Rounded_Unchecked(ranges.high[q]);
  }
}

void Overview_Segments::Draw_Trajectory(const std::array<Raster*, 6>& pictures,
                                        const std::array<bool, 6>& marked) {
  Step_Of(d_);
  if (d_.Trajectory_Hidden) {
    // The reference alone along the stretch it shares with the trajectory, as it is drawn there.
    if (reference_.Count == 0) return;
    Overview_Polyline none{reference_.x, reference_.y, reference_.z, 0, 0};
    Draw(pictures, marked, reference_, none, Line_Kind::Reference);
    return;
  }
  Draw(pictures, marked, trajectory_, reference_, Line_Kind::Trajectory);
}

void Overview_Segments::Draw_Reference_Tail(const std::array<Raster*, 6>& pictures,
                                            const std::array<bool, 6>& marked) {
  Step_Of(d_);
  if (!Reference_Beyond_End()) return;
  Overview_Polyline none{tail_.x, tail_.y, tail_.z, 0, 0};
  Draw(pictures, marked, tail_, none, Line_Kind::Tail);
}

void Overview_Segments::Draw_Colour_Bars(const std::array<Raster*, 6>& pictures,
                                         const std::array<bool, 6>& marked) const {
  if (!d_.Colouring) return;
  for (int k = 0; k < 6; ++k)
    if (marked[k]) Draw_Colour_Bar(*pictures[k], *d_.Colouring);
}

namespace {
// The failure the serial drawing met, raised on the calling thread after the drawing.
void Report_Stop(const std::optional<Stop>& stop, const Overview_Polyline& first,
                 const Overview_Polyline& second, const Overview_Description& d) {
  if (!stop) return;
  if (stop->averaging_failed) {
    // The step reports itself; it fails on the lengths alone, before it writes anything, so it
    // is shown the series' copies.
    const Overview_Polyline& line = stop->averaging_failed == 1 ? first : second;
    Series x = *line.x, y = *line.y, z = *line.z;
    const int64_t c = line.First + stop->j * d.Aproximation_Coefficient;
    Aproximation_Average_Arrays(x, y, z, static_cast<int32_t>(c), 3, d.Last_Index,
                                d.Aproximation_Coefficient);
  }
  std::rethrow_exception(stop->error);
}
}  // namespace

int64_t Overview_Segments::Red_Count(const Overview_Polyline& first, bool tail) const {
  // Only a leading run is red: from DP while C lies in the marked range.
  const int64_t k = d_.Aproximation_Coefficient;
  if (!tail && d_.Color_Begin_Index <= first.First && first.First < d_.Color_End_Index)
    return std::min(first.Count, (d_.Color_End_Index - 1 - first.First) / k + 1);
  return 0;
}

namespace {
// Whether the plots marked read every one of X, Y and Z: the stripes' proof covers them all
// then.
bool Every_Coordinate_Read(const std::array<bool, 6>& marked) {
  bool read[3] = {false, false, false};
  for (int plot = 0; plot < 6; ++plot)
    if (marked[plot])
      for (const int q : {Overview_Horizontal_Of[plot], Overview_Vertical_Of[plot]})
        if (q < 3) read[q] = true;
  return read[0] && read[1] && read[2];
}
}  // namespace

bool Overview_Segments::Draw_Trajectories_Together(std::span<Overview_Segments* const> drawings,
                                                   const std::array<Raster*, 6>& pictures,
                                                   const std::array<bool, 6>& marked) {
  if (drawings.empty()) return true;
  if (!Every_Coordinate_Read(marked)) return false;
  const Overview_Description& shape = drawings.front()->d_;
  std::vector<Drawn_Piece> pieces;
  pieces.reserve(drawings.size());
  for (Overview_Segments* s : drawings) {
    const Overview_Description& d = s->d_;
    if (d.Aproximation_Coefficient < 1 || s->averaging_ || !s->trajectory_ranges_.fits ||
        !s->reference_ranges_.fits || d.Picture_Width != shape.Picture_Width ||
        d.Picture_Height != shape.Picture_Height)
      return false;
    pieces.push_back({&s->d_, &s->trajectory_, &s->reference_, d.Color_Graph,
                      s->Red_Count(s->trajectory_, false), d.Colouring != nullptr});
  }
  return Part_Drawing{pieces, drawings.front()->threads_}.Draw(pictures, marked, nullptr, true);
}

void Overview_Segments::Draw(const std::array<Raster*, 6>& pictures,
                             const std::array<bool, 6>& marked, Overview_Polyline& first,
                             Overview_Polyline& second, Line_Kind kind) {
  const int64_t k = d_.Aproximation_Coefficient;
  const bool tail = kind != Line_Kind::Trajectory;  // a reference's own line, in its colour
  Ranges no_ranges;
  no_ranges.measured = true;
  Ranges& first_ranges = kind == Line_Kind::Tail        ? tail_ranges_
                         : kind == Line_Kind::Reference ? reference_ranges_
                                                        : trajectory_ranges_;
  Ranges& second_ranges = kind == Line_Kind::Reference ? no_ranges : reference_ranges_;
  std::array<std::vector<double>, 3>& first_means = kind == Line_Kind::Tail ? tail_means_
                                                    : kind == Line_Kind::Reference
                                                        ? reference_means_
                                                        : trajectory_means_;
  std::array<std::vector<double>, 3> no_means;
  std::array<std::vector<double>, 3>& second_means =
      kind == Line_Kind::Reference ? no_means : reference_means_;

  const int64_t red = Red_Count(first, tail);
  const Drawn_Piece piece{&d_,     &first,
                          &second, tail ? d_.Color_Standard : d_.Color_Graph,
                          red,     !tail && d_.Colouring != nullptr};
  const Part_Drawing drawing{{&piece, 1}, threads_};

  // When every sample exists and the plots read each coordinate, the ranges need not be measured
  // first: each stripe of a part is proved as it is drawn. A stripe that fails the proof means the
  // drawing fails somewhere; the pictures are put back and drawn again as below, stopping there.
  if (!d_.Lines_Unseen && !averaging_ && Every_Coordinate_Read(marked) && first_ranges.fits &&
      second_ranges.fits && drawing.Draw(pictures, marked, nullptr, true))
    return;

  Measure(first, first_means, first_ranges);
  Measure(second, second_means, second_ranges);
  // The proof: a map is monotone in each coordinate, so the corners of the ranges bound every
  // pixel of the plot.
  const auto fits = [&](const Overview_Polyline& line, const Ranges& ranges, int plot) {
    if (line.Count == 0) return true;
    if (!ranges.fits) return false;
    const Plot_Map map = Map_Of(d_, plot);
    double time_low = static_cast<double>(line.First - d_.Deviation_Points);
    double time_high = time_low + static_cast<double>(line.Count * k);
    if (line.Times) {
      time_low = line.Times->Steps(line.First);
      time_high = line.Times->Steps(line.First + line.Count * k);
    }
    const double h_low = map.horizontal == 3 ? time_low : ranges.low[map.horizontal];
    const double h_high = map.horizontal == 3 ? time_high : ranges.high[map.horizontal];
    return Rounds_In_32_Bits(map.X(h_low)) && Rounds_In_32_Bits(map.X(h_high)) &&
           Rounds_In_32_Bits(map.Y(ranges.low[map.vertical])) &&
           Rounds_In_32_Bits(map.Y(ranges.high[map.vertical]));
  };
  // The samples are read and rounded whether or not a plot is marked.
  bool proven =
      (first.Count == 0 || first_ranges.fits) && (second.Count == 0 || second_ranges.fits);
  for (int plot = 0; plot < 6; ++plot)
    if (marked[plot])
      proven = proven && fits(first, first_ranges, plot) && fits(second, second_ranges, plot);
  std::optional<Stop> stop;
  if (!proven) stop = Stop_Finder(d_, marked, averaging_).Find(first, second);
  if (d_.Lines_Unseen && !stop) return;
  drawing.Draw(pictures, marked, stop ? &*stop : nullptr, false);
  Report_Stop(stop, first, second, d_);
}
