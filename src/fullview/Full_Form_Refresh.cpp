// The full-screen plot: numbers along both axes, the trajectory with its red time segment, the
// reference, the marker and the shown sample's coordinates, all shifted by the pan.
#include <QFontMetrics>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "frame/Plot_Form.h"
#include "fullview/Full_Form.h"
#include "fullview/Full_View_Math.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"
#include "frame/Plot_Drawing.h"
#include "plot2d/Public_Functions.h"

namespace {

constexpr int32_t Number_Color = Rgb(255, 255, 0);

// Half to even without a library call: adding 1.5 * 2^52 leaves no bits below the units.
inline int32_t Pixel(double value) {
  constexpr double Magic = 6755399441055744.0;
  if (!(std::fabs(value) < 2147483647.0)) return To_Int32(value);  // the edges, and overflow
  return static_cast<int32_t>((value + Magic) - Magic);
}

float To_Single(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) Raise(Error_Number::Overflow);
  return static_cast<float>(value);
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
  Segment_Sink(Canvas& canvas, const Liner_Frame& frame) : canvas_(canvas), frame_(frame) {}

  void Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) {
    if (!Repeats_Last_Segment(canvas_, x1, y1, x2, y2, color))
      Picture_Liner(canvas_, frame_, x1, y1, x2, y2, color);
  }

private:
  Canvas& canvas_;
  Liner_Frame frame_;
};

// Prints one number at a text position; one that would fall wholly outside the picture is not
// rendered, and the text position moves on as printing would move it.
class Number_Printer {
public:
  explicit Number_Printer(Canvas& canvas)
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
  Canvas& canvas_;
  int line_height_;
};

}  // namespace

void Full_Form::Refresh_2D_Full(int16_t Index) {
  Guarded(QStringLiteral("Refresh_2D_Full"), [&] {
    Vars.Drawing = true;
    Run_Field_Lost_Focus_Handlers();
    Vars.Average_Checked = Value(Check_Aproximation_Average);
    Vars.Standard_Checked = Value(Check_Standard_Graph);
    Step_Aproximation_Calculation(*this);
    Canvas& picture = *Picture_2d_Full;
    Prepare_Picture(picture, *this);
    if (Index < 0 || Index > 5) Raise(Error_Number::Subscript_Out_Of_Range);

    const int64_t k_step = Vars.Aproximation_Coefficient;
    // A coefficient below 1 (the filter step failed) would never advance the loops.
    if (k_step < 1) Raise(Error_Number::Invalid_Argument);
    const int32_t dp = Vars.Deviation_Points;
    const int64_t last = Vars.Last_Index;
    const int64_t standard_last = Vars.Standard_Last_Index;
    const bool standard = Vars.Standard_Checked == 1;
    const bool averaging = Vars.Average_Checked == 1;
    // At K = 1 the averaging step changes nothing: the loaded values are read in place.
    const bool copies = averaging && k_step > 1;

    const Series* const data[3] = {&Vars.Data_X, &Vars.Data_Y, &Vars.Data_Z};
    const Series* const reference[3] = {&Vars.Standard_X, &Vars.Standard_Y, &Vars.Standard_Z};
    constexpr int Horizontal_Of[6] = {0, 0, 1, -1, -1, -1};
    constexpr int Vertical_Of[6] = {1, 2, 2, 0, 1, 2};
    const auto build = [&](Plot_Series& series, int quantity, const Series* const sources[3],
                           int32_t last_index) {
      if (quantity < 0)
        series.Time_Steps(last_index, dp, copies);
      else if (copies)
        series.Copy_Of(*sources[quantity]);
      else
        series.Refer_To(*sources[quantity]);
    };
    build(Series_H, Horizontal_Of[Index], data, Vars.Last_Index);
    build(Series_V, Vertical_Of[Index], data, Vars.Last_Index);
    Plot_Series reference_h, reference_v;
    if (standard) {
      build(reference_h, Horizontal_Of[Index], reference, Vars.Standard_Last_Index);
      build(reference_v, Vertical_Of[Index], reference, Vars.Standard_Last_Index);
    }

    const int d = Vars.Division_Pixels;
    const int32_t ol = Vars.Origin_Left[6], ot = Vars.Origin_Top[6];
    const int32_t ox = Vars.Offset_X, oy = Vars.Offset_Y;
    const int32_t ph = Vars.Picture_Height, pw = Vars.Picture_Width;
    const double s1 = Full_Scale_Factor[1], s2 = Full_Scale_Factor[2];

    // A number at every fifth division along both axes.
    picture.Set_Fore_Color(Number_Color);
    {
      Number_Printer printer(picture);
      const bool time_axis = Index > 2;
      const double period = time_axis ? Text_To_Real(Text_Period->text()) : 0;
      const int32_t shift = time_axis ? To_Int32(Text_To_Real(Text_Deviation_Time->text())) : 0;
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
        if (nh >= Vars.Limits.Max_Radius && nv >= Vars.Limits.Max_Radius) break;
      }
    }

    picture.Set_Draw_Width(To_Int16(Text_To_Real(Main().Text_Thickness_Graphics->text())));
    picture.Set_Fore_Color(Rgb(255, 255, 255));

    const Mapping map{s1, s2, static_cast<double>(ol), static_cast<double>(ox),
                      static_cast<double>(ph), static_cast<double>(ot), static_cast<double>(oy)};
    Segment_Sink sink(picture, Liner_Frame{pw, ph, {}});
    const Axis h(Series_H), v(Series_V);
    const Axis rh(reference_h), rv(reference_v);

    bool segment_passed = false;
    int32_t color = Vars.Color_Graph;
    int32_t x1 = 0, y1 = 0, rx1 = 0, ry1 = 0;
    bool reference_started = false;
    // One segment of the reference from sample c to c + K; it starts where the last one ended.
    const auto Reference_Step = [&](int64_t c) {
      if (copies)
        Aproximation_Average_Arrays(reference_h.Working(), reference_v.Working(),
                                    reference_v.Working(), static_cast<int32_t>(c), 2,
                                    Vars.Standard_Last_Index, Vars.Aproximation_Coefficient);
      const int32_t rx2 = map.X(rh.At(c + k_step));
      const int32_t ry2 = map.Y(rv.At(c + k_step));
      sink.Draw(rx1, ry1, rx2, ry2, Vars.Color_Standard);
      rx1 = rx2;
      ry1 = ry2;
    };
    const int64_t main_end = last - k_step;
    for (int64_t c = dp; c <= main_end; c += k_step) {
      // Each start is the previous end: the averaging step writes only the end sample.
      if (c == dp) {
        x1 = map.X(h.At(c));
        y1 = map.Y(v.At(c));
      }
      if (copies)
        Aproximation_Average_Arrays(Series_H.Working(), Series_V.Working(), Series_V.Working(),
                                    static_cast<int32_t>(c), 2, Vars.Last_Index,
                                    Vars.Aproximation_Coefficient);
      const int32_t x2 = map.X(h.At(c + k_step));
      const int32_t y2 = map.Y(v.At(c + k_step));
      if (!segment_passed) {
        if (Vars.Color_Begin_Index <= c && c < Vars.Color_End_Index) {
          color = Vars.Color_Segment;
        } else {
          segment_passed = true;
          color = Vars.Color_Graph;
        }
      }
      sink.Draw(x1, y1, x2, y2, color);
      x1 = x2;
      y1 = y2;

      // The reference has this segment's end sample, its final one included.
      if (standard && c + k_step <= standard_last) {
        if (!reference_started) {
          rx1 = map.X(rh.At(c));
          ry1 = map.Y(rv.At(c));
          reference_started = true;
        }
        Reference_Step(c);
      }
    }

    const int64_t view = Vars.View_Index;
    Shape->Move_To(To_Single(Series_H.At(view) * s1 + ol - ox - 4),
                   To_Single(ph - Series_V.At(view) * s2 - ot - oy - 4));
    const auto coordinate = [view](const Series& series) {
      if (view < 0 || view >= static_cast<int64_t>(series.size()))
        Raise(Error_Number::Subscript_Out_Of_Range);
      return Real_To_Text(series[static_cast<size_t>(view)]);
    };
    Text_X->setText(QStringLiteral("X: ") + coordinate(Vars.Data_X));
    Text_Y->setText(QStringLiteral("Y: ") + coordinate(Vars.Data_Y));
    Text_Z->setText(QStringLiteral("Z: ") + coordinate(Vars.Data_Z));

    // The reference beyond the end of the trajectory.
    if (standard && last < standard_last) {
      const int64_t tail_end = standard_last - k_step;
      for (int64_t c = last; c <= tail_end; c += k_step) {
        if (c == last) {
          rx1 = map.X(rh.At(c));
          ry1 = map.Y(rv.At(c));
        }
        Reference_Step(c);
      }
    }

    picture.Refresh();
    Vars.Drawing = false;
  });
}
