#include "analysis/Time_Plot.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/Colors.h"
#include "platform/Raster.h"
#include "platform/Regional_Numbers.h"

namespace {
constexpr int32_t Fine_Grid = Rgb(64, 64, 50);
constexpr int32_t Axis_Color = Rgb(100, 100, 50);
constexpr int32_t Number_Color = Rgb(255, 255, 0);
constexpr int32_t Curve_Color = Rgb(255, 255, 255);
constexpr int32_t Frame_Color = Rgb(255, 255, 255);

// Where the plot area lies inside the picture.
struct Area {
  int left, top, width, height;
  int Right() const { return left + width - 1; }
  int Bottom() const { return top + height - 1; }
};

int Row(double v, double top_value, const Area& a) {
  const double f = top_value > 0 ? v / top_value : 0;
  return a.Bottom() - static_cast<int>(std::lround(std::clamp(f, 0.0, 1.0) * (a.height - 1)));
}

// The curve: consecutive samples are joined; within one pixel column only the extent is drawn.
// The column of a sample is a product, and rows are worked out once per column: a plot of ten
// million samples is drawn in the time of one pass over them.
// start: the first value's time; the plot's own curve starts at t0.
// times (set): each value's own; value k is sample first_sample + k, for the gaps.
void Draw_Curve(Raster& picture, std::span<const double> curve, double start, double step_s,
                int32_t color, double t0, double t1, double top_value, const Area& a,
                std::span<const double> times = {}, std::span<const Time_Gap> gaps = {},
                int64_t first_sample = 0) {
  const int64_t n = static_cast<int64_t>(curve.size());
  const double* const values = curve.data();
  const double per_sample = step_s / (t1 - t0) * (a.width - 1);
  const double offset = (start - t0) / (t1 - t0) * (a.width - 1);
  const int last_column = a.width - 1;
  bool have = false;  // the previous sample was present
  int column = 0;
  double low = 0, high = 0, first = 0, last = 0;
  bool joined = false;  // the column's first sample continues the previous column's last
  double before = 0;    // that last value
  int before_column = 0;
  const auto flush = [&] {
    if (!have) return;
    const int x = a.left + column;
    if (joined)
      picture.Line(a.left + before_column, Row(before, top_value, a), x, Row(first, top_value, a),
                   color);
    picture.Line(x, Row(high, top_value, a), x, Row(low, top_value, a), color);
  };
  const bool timed = !times.empty();
  size_t next_gap = 0;
  for (int64_t k = 0; k < n; ++k) {
    const double v = values[k];
    if (timed) {
      // The sample after a gap starts a new stretch: nothing joins it to the one before.
      while (next_gap < gaps.size() && gaps[next_gap].Before < first_sample + k - 1) ++next_gap;
      if (next_gap < gaps.size() && gaps[next_gap].Before == first_sample + k - 1) {
        flush();
        have = false;
      }
    }
    if (!std::isfinite(v)) {
      flush();
      have = false;
      continue;
    }
    const double place = timed ? (times[size_t(k)] - t0) / (t1 - t0) * (a.width - 1)
                               : offset + double(k) * per_sample;
    const int x = place <= 0 ? 0 : place >= last_column ? last_column : int(std::lround(place));
    if (have && x == column) {
      low = std::min(low, v);
      high = std::max(high, v);
    } else {
      flush();
      joined = have;
      before = last;
      before_column = column;
      column = x;
      low = high = first = v;
    }
    last = v;
    have = true;
  }
  flush();
}
}  // namespace

const QString Time_Axis_Label = QStringLiteral("t, с");

double Grid_Step(double range, int lines) {
  if (!(range > 0) || !std::isfinite(range) || lines < 1) return 1;
  const double raw = range / lines;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0})
    if (m * magnitude >= raw * (1 - 1e-12)) return m * magnitude;
  return 10 * magnitude;
}

Time_Plot_Axes Draw_Time_Plot(Raster& picture, const Time_Plot_Description& d) {
  picture.Cls();
  picture.Set_Draw_Width(1);
  picture.Set_Draw_Style(Line_Style::Solid);
  const QFontMetrics metrics(picture.Canvas_Font());
  const int line = metrics.height();

  const int64_t n = static_cast<int64_t>(d.Values.size());
  double largest = 0;
  bool any = false;
  for (const double v : d.Values)
    if (std::isfinite(v)) {
      largest = std::max(largest, v);
      any = true;
    }
  const bool timed = !d.Times.empty() && d.Times.size() == d.Values.size();
  double t0 = timed ? d.Times.front() : double(d.First) * d.Step_S;
  double t1 = timed ? d.Times.back() : double(d.First + std::max<int64_t>(0, n - 1)) * d.Step_S;
  for (const Time_Plot_Description::Overlay& o : d.Overlays) {
    for (const double v : o.Values)
      if (std::isfinite(v)) {
        largest = std::max(largest, v);
        any = true;
      }
    if (o.Values.empty()) continue;
    if (o.Times.size() == o.Values.size()) {
      t0 = std::min(t0, o.Times.front());
      t1 = std::max(t1, o.Times.back());
      continue;
    }
    t0 = std::min(t0, double(o.First) * o.Step_S);
    t1 = std::max(t1, double(o.First + int64_t(o.Values.size()) - 1) * o.Step_S);
  }
  if (!std::isfinite(t0) || !std::isfinite(t1)) t0 = 0, t1 = 0;
  if (!(t1 > t0)) t1 = t0 + 1;
  const double value_step = Grid_Step(largest > 0 ? largest : 1, 5);
  const double top_value =
      std::max(1.0, std::ceil(largest / value_step * (1 - 1e-12))) * value_step;

  // The left margin fits the widest value number.
  int number_width = 0;
  for (double v = 0; v <= top_value * (1 + 1e-9); v += value_step)
    number_width = std::max(number_width, metrics.horizontalAdvance(Real_To_Text(v)));
  // Room above for the caption and half the top number, below for the time numbers.
  const Area a{number_width + 10, 2 * line,
               std::max(2, picture.Scale_Width() - number_width - 10 - 14),
               std::max(2, picture.Scale_Height() - 3 * line - 8)};
  const Time_Plot_Axes axes{a.left, a.top, a.width, a.height, t0, t1};

  // Fine grid and its numbers along the value axis.
  for (int i = 0;; ++i) {
    const double v = i * value_step;
    if (v > top_value * (1 + 1e-9)) break;
    const int y = Row(v, top_value, a);
    picture.Line(a.left, y, a.Right(), y, i == 0 ? Axis_Color : Fine_Grid);
    const QString text = Real_To_Text(v);
    picture.Set_Fore_Color(Number_Color);
    picture.Set_Current(a.left - 5 - metrics.horizontalAdvance(text), y - line / 2);
    picture.Print(text);
  }
  // Along the time axis: each number centred under its line, none over another nor over the
  // axis' label at its right end.
  const int label_width = metrics.horizontalAdvance(Time_Axis_Label);
  const int label_left = a.Right() - label_width;
  picture.Set_Fore_Color(Number_Color);
  picture.Set_Current(label_left, a.Bottom() + 3);
  picture.Print(Time_Axis_Label);
  const double time_step = Grid_Step(t1 - t0, std::max(2, a.width / 90));
  int free_from = 0;
  const double first_line = std::ceil(t0 / time_step);
  // Counted, not summed: far from zero a step added to a time may change nothing.
  for (int j = 0; j <= 1000; ++j) {
    const double t = (first_line + j) * time_step;
    if (t > t1 + time_step * 1e-9) break;
    const int x = axes.Column(t);
    picture.Line(x, a.top, x, a.Bottom(), Fine_Grid);
    const QString text = Real_To_Text(std::fabs(t) < time_step * 1e-9 ? 0 : t);
    const int width = metrics.horizontalAdvance(text);
    const int left = x - width / 2;
    if (left < free_from || left + width + 8 > label_left) continue;
    picture.Set_Current(left, a.Bottom() + 3);
    picture.Print(text);
    free_from = left + width + 8;
  }
  picture.Line(a.left, a.top, a.left, a.Bottom(), Axis_Color);

  // Without overlays the curve's first value is at t0 itself.
  const double start = d.Overlays.empty() ? t0 : double(d.First) * d.Step_S;
  if (timed)
    Draw_Curve(picture, d.Values, start, d.Step_S, Curve_Color, t0, t1, top_value, a, d.Times,
               d.Gaps, d.First);
  else
    Draw_Curve(picture, d.Values, start, d.Step_S, Curve_Color, t0, t1, top_value, a);
  for (const Time_Plot_Description::Overlay& o : d.Overlays)
    if (!o.Values.empty() && o.Times.size() == o.Values.size())
      Draw_Curve(picture, o.Values, 0, o.Step_S, o.Color, t0, t1, top_value, a, o.Times, o.Gaps,
                 o.First);
    else
      Draw_Curve(picture, o.Values, double(o.First) * o.Step_S, o.Step_S, o.Color, t0, t1,
                 top_value, a);
  if (!any && !d.Empty_Note.isEmpty()) {
    picture.Set_Fore_Color(Rgb(255, 255, 255));
    picture.Set_Current(
        a.left + std::max(0, (a.width - metrics.horizontalAdvance(d.Empty_Note)) / 2),
        a.top + a.height / 2 - line / 2);
    picture.Print(d.Empty_Note);
  }

  picture.Set_Fore_Color(Rgb(255, 255, 255));
  picture.Set_Current(0, 2);
  picture.Print(QStringLiteral("     ") + d.Caption);
  const int w = picture.Scale_Width(), h = picture.Scale_Height();
  picture.Line(0, 0, w - 1, 0, Frame_Color);
  picture.Line(w - 1, 0, w - 1, h - 1, Frame_Color);
  picture.Line(w - 1, h - 1, 0, h - 1, Frame_Color);
  picture.Line(0, h - 1, 0, 0, Frame_Color);
  return axes;
}
