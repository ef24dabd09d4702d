#include "fullview/Full_Picture.h"

#include <QFontMetrics>
#include <cmath>

#include "fullview/Full_View_Math.h"
#include "platform/Colors.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "platform/Whole_Numbers.h"
#include "plot2d/Public_Functions.h"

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
    for (int c = -1000; c <= 1000; c += 5) {
      const Full_View::Text_Place h_place =
          Full_View::Horizontal_Number_Place(c, ol, ot, ox, oy, ph, d);
      const int32_t nh = time_axis ? Full_View::Time_Number(c, s1, d, period, shift)
                                   : Full_View::Coordinate_Number(c, s1, d);
      if (nh != 0) printer.Print(h_place.x, h_place.y, nh);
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
      : D_(D), reference_h_(reference_h), reference_v_(reference_v), rh_(reference_h),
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

void Draw_Full_Trajectory(Raster& picture, const Full_Picture_Description& D, Plot_Series& Series_H,
                          Plot_Series& Series_V, Plot_Series& reference_h,
                          Plot_Series& reference_v) {
  const int64_t k_step = Step_Of(D);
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
    sink.Draw(x1, y1, x2, y2, color);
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
