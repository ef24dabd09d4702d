#include "plot2d/Full_Picture.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <optional>

#include "plot2d/Full_View_Math.h"
#include "platform/Colors.h"
#include "platform/Parallel.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "platform/Whole_Numbers.h"
#include "plot2d/Colour_Bar.h"
#include "plot2d/Public_Functions.h"
#include "plot2d/Segment_Colouring.h"

namespace {

constexpr int32_t Number_Color = Rgb(255, 255, 0);

// Half to even without a library call: adding 1.5 * 2^52 leaves no bits below the units.
inline int32_t Pixel(double value) {
  constexpr double Magic = 6755399441055744.0;
  if (!(std::fabs(value) < 2147483647.0)) return To_Int32(value);  // the edges, and overflow
  return static_cast<int32_t>((value + Magic) - Magic);
}

// Reading a series in the drawing loops: an array, or the time steps computed on the fly.
struct Axis {
  const double* values;
  int64_t size;
  int64_t first_drawn;

  explicit Axis(const Plot_Series& series)
      : values(series.Values()), size(series.Size()), first_drawn(series.First_Drawn()) {}

  double At(int64_t n) const {
    if (static_cast<uint64_t>(n) >= static_cast<uint64_t>(size))
      Raise(Error_Number::Subscript_Out_Of_Range);
    if (values) return values[n];
    return n >= first_drawn ? static_cast<double>(n - first_drawn) : 0.0;
  }
};

// Sample values are scaled exactly; only the pixel result is rounded.
struct Mapping {
  double s1, s2, ol, ox, ph, ot, oy;
  int32_t X(double h) const { return Pixel(h * s1 + ol - ox); }
  int32_t Y(double v) const { return Pixel(ph - v * s2 - ot - oy); }
};

// Segments go through the segment routine; the many exact repeats of a long recording at coarse
// scales are tested first, sparing the call.
class Segment_Sink {
public:
  Segment_Sink(Raster& canvas, const Liner_Frame& frame) : canvas_(canvas), frame_(frame) {}

  void Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) {
    if (!Repeats_Last_Segment(canvas_, x1, y1, x2, y2, color))
      Picture_Liner(canvas_, frame_, x1, y1, x2, y2, color);
  }

private:
  Raster& canvas_;
  Liner_Frame frame_;
};

// Prints one number at a text position; one that would fall wholly outside the picture is not
// rendered, and the text position moves on as printing would move it.
class Number_Printer {
public:
  explicit Number_Printer(Raster& canvas)
      : canvas_(canvas), line_height_(QFontMetrics(canvas.Canvas_Font()).height()) {}

  void Print(int32_t x, int32_t y, int32_t number) {
    canvas_.Set_Current(x, y);
    const bool outside = x >= canvas_.Scale_Width() || y >= canvas_.Scale_Height() || x < -400 ||
                         y < -4 * line_height_;
    if (outside)
      canvas_.Set_Current(0, static_cast<double>(y) + line_height_);
    else
      canvas_.Print(QString::number(number));
  }
  // A time of a recording's own clock, in the regional format.
  void Print_Time(int32_t x, int32_t y, double seconds) {
    canvas_.Set_Current(x, y);
    const bool outside = x >= canvas_.Scale_Width() || y >= canvas_.Scale_Height() || x < -400 ||
                         y < -4 * line_height_;
    if (outside)
      canvas_.Set_Current(0, static_cast<double>(y) + line_height_);
    else
      canvas_.Print(Real_To_Text(seconds));
  }

private:
  Raster& canvas_;
  int line_height_;
};

}  // namespace

void Draw_Full_Numbers(Raster& picture, const Full_Picture_Description& D) {
  const int d = D.Division_Pixels;
  const int32_t ol = D.Origin_Left, ot = D.Origin_Top;
  const int32_t ox = D.Offset_X, oy = D.Offset_Y;
  const int32_t ph = D.Picture_Height, pw = D.Picture_Width;
  const double s1 = D.Scale_Across, s2 = D.Scale_Up;

  // A number at every fifth division along both axes.
  picture.Set_Fore_Color(Number_Color);
  {
    Number_Printer printer(picture);
    const bool time_axis = D.Index > 2;
    const double period = time_axis ? Text_To_Real(D.Period_Text) : 0;
    const int32_t shift = time_axis ? To_Int32(Text_To_Real(D.Shift_Text)) : 0;
    const bool own_clock = time_axis && D.Flight_Times.has_value();
    for (int c = -1000; c <= 1000; c += 5) {
      const Full_View::Text_Place h_place =
          Full_View::Horizontal_Number_Place(c, ol, ot, ox, oy, ph, d);
      const int32_t nh = time_axis ? Full_View::Time_Number(c, s1, d, period, shift)
                                   : Full_View::Coordinate_Number(c, s1, d);
      if (own_clock) {
        // Counted on the file's clock; the count from the first drawn sample still says when
        // the numbers end.
        const double at = Full_View::Own_Time_Number(c, s1, d, period, D.Flight_Times->Origin);
        if (at != 0) printer.Print_Time(h_place.x, h_place.y, at);
      } else if (nh != 0) {
        printer.Print(h_place.x, h_place.y, nh);
      }
      const Full_View::Text_Place v_place =
          Full_View::Vertical_Number_Place(c, ol, ot, ox, oy, pw, ph, d);
      const int32_t nv = Full_View::Coordinate_Number(c, s2, d);
      if (nv != 0) printer.Print(v_place.x, v_place.y, nv);
      if (nh >= D.Max_Radius && nv >= D.Max_Radius) break;
    }
  }

  picture.Set_Draw_Width(To_Int16(Text_To_Real(D.Thickness_Text)));
  picture.Set_Fore_Color(Rgb(255, 255, 255));
}

namespace {
// The step K between the samples drawn.
int64_t Step_Of(const Full_Picture_Description& D) {
  // A coefficient below 1 (the filter step failed) would never advance the loops.
  if (D.Aproximation_Coefficient < 1) Raise(Error_Number::Invalid_Argument);
  return D.Aproximation_Coefficient;
}

// Samples to pixels, the pan included.
Mapping Mapping_Of(const Full_Picture_Description& D) {
  return {D.Scale_Across,
          D.Scale_Up,
          static_cast<double>(D.Origin_Left),
          static_cast<double>(D.Offset_X),
          static_cast<double>(D.Picture_Height),
          static_cast<double>(D.Origin_Top),
          static_cast<double>(D.Offset_Y)};
}

// One segment of the reference from sample c to c + K at a time; each starts where the last one
// ended.
class Reference_Steps {
public:
  Reference_Steps(const Full_Picture_Description& D, Plot_Series& reference_h,
                  Plot_Series& reference_v)
      : D_(D),
        reference_h_(reference_h),
        reference_v_(reference_v),
        rh_(reference_h),
        rv_(reference_v) {}
  void Begin_At(const Mapping& map, int64_t c) {
    rx1_ = map.X(rh_.At(c));
    ry1_ = map.Y(rv_.At(c));
  }
  void Draw_Step(const Mapping& map, Segment_Sink& sink, int64_t c) {
    const int64_t k_step = D_.Aproximation_Coefficient;
    if (D_.Copies)
      Aproximation_Average_Arrays(reference_h_.Working(), reference_v_.Working(),
                                  reference_v_.Working(), static_cast<int32_t>(c), 2,
                                  D_.Standard_Last_Index, D_.Aproximation_Coefficient);
    const int32_t rx2 = map.X(rh_.At(c + k_step));
    const int32_t ry2 = map.Y(rv_.At(c + k_step));
    if (!D_.Reference_Times || !D_.Reference_Times->Gap_Between(c, c + k_step))
      sink.Draw(rx1_, ry1_, rx2, ry2, D_.Color_Standard);
    rx1_ = rx2;
    ry1_ = ry2;
  }

private:
  const Full_Picture_Description& D_;
  Plot_Series& reference_h_;
  Plot_Series& reference_v_;
  const Axis rh_, rv_;
  int32_t rx1_ = 0, ry1_ = 0;
};
}  // namespace

namespace {

// Rounding for values known to lie inside 32 bits: Pixel without its test.
inline int32_t Pixel_Unchecked(double value) {
  constexpr double Magic = 6755399441055744.0;
  return static_cast<int32_t>((value + Magic) - Magic);
}

// The smallest and largest value of a series from index `from` to `to`, on several threads;
// false when one is not a number.
bool Range_Of(const Axis& axis, int64_t from, int64_t to, int threads, double& low, double& high) {
  if (!axis.values) {
    // Time steps: 0 below the first drawn sample, counting up from it.
    const auto at = [&](int64_t n) {
      return n >= axis.first_drawn ? static_cast<double>(n - axis.first_drawn) : 0.0;
    };
    low = std::min(at(from), at(to));
    high = std::max(at(from), at(to));
    if (from < axis.first_drawn && axis.first_drawn <= to) low = std::min(low, 0.0);
    return true;
  }
  const int64_t count = to - from + 1;
  const int parts = count < 65536 ? 1 : threads;
  struct Slice_Range {
    double low, high;
    bool numbers;
  };
  std::vector<Slice_Range> found(static_cast<size_t>(parts));
  Run_Tasks(parts, threads, [&](int part) {
    const int64_t a = from + count * part / parts, b = from + count * (part + 1) / parts;
    double lo = axis.values[a], hi = lo;
    bool numbers = true;
    for (int64_t i = a; i < b; ++i) {
      const double v = axis.values[i];
      numbers = numbers && v == v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    found[static_cast<size_t>(part)] = {lo, hi, numbers};
  });
  low = found[0].low;
  high = found[0].high;
  bool numbers = true;
  for (const Slice_Range& p : found) {
    low = std::min(low, p.low);
    high = std::max(high, p.high);
    numbers = numbers && p.numbers;
  }
  return numbers;
}

// The main loop of the trajectory without a check per segment, cut into parts by samples drawn on
// the picture and on layers laid over it in order. It runs when every sample it reads exists and
// the ranges prove every pixel fits 32 bits; false, with nothing drawn, otherwise.
bool Draw_Full_Trajectory_In_Slices(Raster& picture, const Full_Picture_Description& D,
                                    const Plot_Series& series_h, const Plot_Series& series_v,
                                    const Plot_Series& reference_h,
                                    const Plot_Series& reference_v) {
  const int64_t k = D.Aproximation_Coefficient;
  if (D.Threads == 1 || D.Copies || k < 1 || picture.Draw_Width() > 1 ||
      picture.Draw_Style() != Line_Style::Solid || D.Trajectory_Hidden)
    return false;
  const int64_t dp = D.Deviation_Points, last = D.Last_Index, s_last = D.Standard_Last_Index;
  const int64_t count = dp <= last - k ? (last - k - dp) / k + 1 : 0;
  if (count == 0) return true;
  // The reference is drawn alongside while it has the segment's end sample.
  int64_t with_reference = 0;
  if (D.Standard && dp + k <= s_last) with_reference = std::min(count, (s_last - dp) / k);
  const Axis h(series_h), v(series_v), rh(reference_h), rv(reference_v);
  const int64_t main_last = dp + count * k, reference_last = dp + with_reference * k;
  if (dp < 0 || main_last >= std::min(h.size, v.size)) return false;
  if (with_reference > 0 && reference_last >= std::min(rh.size, rv.size)) return false;

  const int threads = D.Threads == 0 ? Usable_Processors() : D.Threads;
  const Mapping map = Mapping_Of(D);
  const auto fits = [&](const Axis& across, const Axis& up, int64_t to) {
    double h_low, h_high, v_low, v_high;
    if (!Range_Of(across, dp, to, threads, h_low, h_high) ||
        !Range_Of(up, dp, to, threads, v_low, v_high))
      return false;
    const auto inside = [](double value) { return std::fabs(value) < 2147483647.0; };
    return inside(h_low * map.s1 + map.ol - map.ox) && inside(h_high * map.s1 + map.ol - map.ox) &&
           inside(map.ph - v_low * map.s2 - map.ot - map.oy) &&
           inside(map.ph - v_high * map.s2 - map.ot - map.oy);
  };
  if (!fits(h, v, main_last) || (with_reference > 0 && !fits(rh, rv, reference_last))) return false;

  // Only a leading run is red: from DP while C lies in the marked range.
  int64_t red = 0;
  if (D.Color_Begin_Index <= dp && dp < D.Color_End_Index)
    red = std::min(count, (D.Color_End_Index - 1 - dp) / k + 1);

  constexpr int64_t Slice_Segments = 50000;
  const int parts =
      static_cast<int>(std::clamp<int64_t>(count / Slice_Segments, 1, std::min(threads, 8)));
  std::vector<std::unique_ptr<Raster_Layer>> own_layers;
  std::vector<std::unique_ptr<Raster_Layer>>& layers = D.Layers ? *D.Layers : own_layers;
  const int32_t w = picture.Scale_Width(), hgt = picture.Scale_Height();
  if (static_cast<int>(layers.size()) < parts - 1) layers.resize(static_cast<size_t>(parts - 1));
  for (int part = 1; part < parts; ++part) {
    auto& layer = layers[static_cast<size_t>(part - 1)];
    if (!layer || !layer->Sized(w, hgt)) layer = std::make_unique<Raster_Layer>(w, hgt);
  }
  const auto x_of = [&](const Axis& a, int64_t n) {
    return Pixel_Unchecked((a.values             ? a.values[n]
                            : n >= a.first_drawn ? static_cast<double>(n - a.first_drawn)
                                                 : 0.0) *
                               map.s1 +
                           map.ol - map.ox);
  };
  const auto y_of = [&](const Axis& a, int64_t n) {
    return Pixel_Unchecked(map.ph -
                           (a.values             ? a.values[n]
                            : n >= a.first_drawn ? static_cast<double>(n - a.first_drawn)
                                                 : 0.0) *
                               map.s2 -
                           map.ot - map.oy);
  };
  std::vector<Liner_Memo_Record> memos(static_cast<size_t>(parts));
  const bool timed = D.Flight_Times && D.Reference_Times;
  Run_Tasks(parts, threads, [&](int part) {
    Raster_Layer* layer = part == 0 ? nullptr : layers[static_cast<size_t>(part - 1)].get();
    std::optional<Segment_Writer> on_picture, on_layer;
    if (layer) {
      on_layer.emplace(layer->Lines(), D.Picture_Width, D.Picture_Height, 1);
    } else {
      on_picture.emplace(picture, D.Picture_Width, D.Picture_Height);
    }
    Segment_Writer& writer = layer ? *on_layer : *on_picture;
    const int64_t from = count * part / parts, to = count * (part + 1) / parts;
    const int64_t reference_to = std::min(to, with_reference);
    int64_t c = dp + from * k;
    int32_t x1 = x_of(h, c), y1 = y_of(v, c), rx1 = 0, ry1 = 0;
    if (from < reference_to) {
      rx1 = x_of(rh, c);
      ry1 = y_of(rv, c);
    }
    // The rows this part may draw on, so that only they are laid over.
    int32_t low = y1, high = y1;
    if (from < reference_to) {
      low = std::min(low, ry1);
      high = std::max(high, ry1);
    }
    const auto sink = [&writer](int32_t a, int32_t b, int32_t e, int32_t f, int32_t colour) {
      writer.Draw(a, b, e, f, colour);
    };
    const auto colour = [&](int64_t j) {
      const int64_t start = dp + j * k;
      return j < red ? D.Color_Segment : D.Colouring->Colour_Of(start, start + k);
    };
    Segment_Run run(sink, colour);
    Gap_Walk gaps, reference_gaps;
    if (timed) {
      gaps = Gap_Walk(*D.Flight_Times, c);
      reference_gaps = Gap_Walk(*D.Reference_Times, c);
    }
    for (int64_t j = from; j < to; ++j, c += k) {
      const int32_t x2 = x_of(h, c + k), y2 = y_of(v, c + k);
      if (timed && gaps.Crosses(c, c + k))
        run.Flush();
      else if (D.Colouring)
        run.Draw(x1, y1, x2, y2, j);
      else
        writer.Draw(x1, y1, x2, y2, j < red ? D.Color_Segment : D.Color_Graph);
      x1 = x2;
      y1 = y2;
      low = std::min(low, y2);
      high = std::max(high, y2);
      if (j < reference_to) {
        run.Flush();
        const int32_t rx2 = x_of(rh, c + k), ry2 = y_of(rv, c + k);
        if (!timed || !reference_gaps.Crosses(c, c + k))
          writer.Draw(rx1, ry1, rx2, ry2, D.Color_Standard);
        rx1 = rx2;
        ry1 = ry2;
        low = std::min(low, ry2);
        high = std::max(high, ry2);
      }
    }
    run.Flush();
    if (layer) layer->Touch(low, high);
    memos[static_cast<size_t>(part)] = writer.Memo();
  });
  Liner_Memo_Record memo = memos[0];
  if (parts > 1) {
    const Scan_Lines lines = picture.Lines();
    const int bands = std::min(threads, 16);
    Run_Tasks(bands, threads, [&](int band) {
      const int32_t from = static_cast<int32_t>(int64_t(hgt) * band / bands);
      const int32_t to = static_cast<int32_t>(int64_t(hgt) * (band + 1) / bands);
      for (int part = 1; part < parts; ++part)
        layers[static_cast<size_t>(part - 1)]->Lay_Over(lines, from, to);
    });
    for (int part = 1; part < parts; ++part) {
      layers[static_cast<size_t>(part - 1)]->Forget_Touched();
      if (memos[static_cast<size_t>(part)].valid) memo = memos[static_cast<size_t>(part)];
    }
  }
  picture.Memo() = memo;
  return true;
}

}  // namespace

void Draw_Full_Trajectory(Raster& picture, const Full_Picture_Description& D, Plot_Series& Series_H,
                          Plot_Series& Series_V, Plot_Series& reference_h,
                          Plot_Series& reference_v) {
  const int64_t k_step = Step_Of(D);
  if (Draw_Full_Trajectory_In_Slices(picture, D, Series_H, Series_V, reference_h, reference_v))
    return;
  const int32_t dp = D.Deviation_Points;
  const int64_t last = D.Last_Index;
  const int64_t standard_last = D.Standard_Last_Index;
  const bool standard = D.Standard;
  const bool copies = D.Copies;
  const Mapping map = Mapping_Of(D);
  Segment_Sink sink(picture, Liner_Frame{D.Picture_Width, D.Picture_Height, {}});
  const Axis h(Series_H), v(Series_V);
  Reference_Steps reference(D, reference_h, reference_v);

  bool segment_passed = false;
  int32_t color = D.Color_Graph;
  int32_t x1 = 0, y1 = 0;
  bool reference_started = false;
  const int64_t main_end = last - k_step;
  for (int64_t c = dp; c <= main_end; c += k_step) {
    // Each start is the previous end: the averaging step writes only the end sample.
    if (c == dp) {
      x1 = map.X(h.At(c));
      y1 = map.Y(v.At(c));
    }
    if (copies)
      Aproximation_Average_Arrays(Series_H.Working(), Series_V.Working(), Series_V.Working(),
                                  static_cast<int32_t>(c), 2, D.Last_Index,
                                  D.Aproximation_Coefficient);
    const int32_t x2 = map.X(h.At(c + k_step));
    const int32_t y2 = map.Y(v.At(c + k_step));
    if (!segment_passed) {
      if (D.Color_Begin_Index <= c && c < D.Color_End_Index) {
        color = D.Color_Segment;
      } else {
        segment_passed = true;
        color = D.Color_Graph;
      }
    }
    // Hidden, its samples are still read (and averaged) as drawn: only the segment is left out.
    if (!D.Trajectory_Hidden && (!D.Flight_Times || !D.Flight_Times->Gap_Between(c, c + k_step)))
      sink.Draw(x1, y1, x2, y2,
                segment_passed && D.Colouring ? D.Colouring->Colour_Of(c, c + k_step) : color);
    x1 = x2;
    y1 = y2;

    // The reference has this segment's end sample, its final one included.
    if (standard && c + k_step <= standard_last) {
      if (!reference_started) {
        reference.Begin_At(map, c);
        reference_started = true;
      }
      reference.Draw_Step(map, sink, c);
    }
  }
}

void Draw_Full_Colour_Bar(Raster& picture, const Full_Picture_Description& D) {
  if (D.Colouring) Draw_Colour_Bar(picture, *D.Colouring);
}

void Draw_Full_Reference_Tail(Raster& picture, const Full_Picture_Description& D,
                              Plot_Series& reference_h, Plot_Series& reference_v) {
  const int64_t k_step = Step_Of(D);
  const int64_t last = D.Last_Index;
  const int64_t standard_last = D.Standard_Last_Index;
  if (!(D.Standard && last < standard_last)) return;
  const Mapping map = Mapping_Of(D);
  Segment_Sink sink(picture, Liner_Frame{D.Picture_Width, D.Picture_Height, {}});
  Reference_Steps reference(D, reference_h, reference_v);
  const int64_t tail_end = standard_last - k_step;
  for (int64_t c = last; c <= tail_end; c += k_step) {
    if (c == last) reference.Begin_At(map, c);
    reference.Draw_Step(map, sink, c);
  }
}
