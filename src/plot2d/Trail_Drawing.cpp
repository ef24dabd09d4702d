/*
 * Draws a stretch of the trajectory as a polyline straight into an image's pixels, for the
 * overview plots, the full-screen plot and the 3D projections. Each of the three drawing functions
 * supplies only a rule that turns a sample number into a pixel or refuses it; one shared routine
 * joins the pixels, breaks the line at refused samples and time gaps, and applies the edge tests.
 * Copy_Shown_Picture fills a frame with a picture's pixels without sharing them, so a trail drawn
 * on the frame leaves that picture as it was.
 */
#include "plot2d/Trail_Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Raster.h"
#include "platform/Regional_Numbers.h"

// The number is held within 1 to 50, cut to a whole and widened by 2: 4.7 gives 6, and 80 gives
// 52. Text that is no finite number counts as 1 and gives 3; NaN has to be caught first, since the
// clamp would let it through to the cast.
Trail_Style Trail_Style_For(const QString& thickness_text) {
  const std::optional<double> thickness = Text_To_Real_Opt(thickness_text);
  const int width = thickness && std::isfinite(*thickness)
                        ? static_cast<int>(std::clamp(*thickness, 1.0, 50.0))
                        : 1;
  Trail_Style style;
  style.Width = width + 2;
  return style;
}

namespace {

// The bounds follow the rounding to even: -2147483648.5 goes to -2147483648, which fits, while
// 2147483647.5 would go to 2147483648, which does not. NaN fails the comparisons and is refused.
inline bool In_32_Bits(double value) { return value >= -2147483648.5 && value < 2147483647.5; }
// Halves to even, in the processor's default rounding; the value is known to lie within 32 bits.
inline double Rounded(double value) {
  // Doubles of this size (1.5 * 2^52) lie 1 apart, so the sum drops the fraction: 2.5 gives 2 and
  // 3.5 gives 4. Simplifying the expression to value would lose the rounding.
  constexpr double Shift = 6755399441055744.0;
  return (value + Shift) - Shift;
}

// The polyline through the trail's samples; place(i, x, y) gives sample i's pixel, false when it
// has none. Runs of samples on one pixel cost a comparison each. With times, the line breaks at
// their gaps.
template <class Place>
void Draw_Polyline(QImage& frame, int32_t pw, int32_t ph, const Trail_Span& span,
                   const Trail_Style& style, const Sample_Times* times, Place&& place) {
  // The pixels are written as QRgb below, which only a 32-bit image can hold.
  if (span.Count() == 0 || frame.isNull() || frame.depth() != 32) return;
  const Scan_Lines lines{reinterpret_cast<QRgb*>(frame.bits()),
                         frame.bytesPerLine() / static_cast<int64_t>(sizeof(QRgb)), frame.width(),
                         frame.height()};
  const QRgb rgb = To_QRgb(style.Colour);
  const auto segment = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The same tests as in Picture_Liner: one end past the right edge drops the segment, but both
    // ends must be below the bottom to drop it.
    if (x1 > pw || x2 > pw) return;
    if (y1 > ph && y2 > ph) return;
    if (style.Width <= 1)
      Thin_Line(lines, x1, y1, x2, y2, rgb);
    else
      Wide_Line(lines, style.Width, x1, y1, x2, y2, rgb);
  };
  // While open is set, (px, py) is the pixel the line continues from; drawn tells whether the
  // current run has produced a segment yet.
  bool open = false, drawn = false;
  int32_t px = 0, py = 0;
  Gap_Walk gaps;
  if (times) gaps = Gap_Walk(*times, span.First);
  for (int64_t i = span.First; i <= span.Last; ++i) {
    int32_t x, y;
    // A gap whose Before is 7 ends the run at sample 7, and sample 8 starts a new one. The test
    // comes before place, while (px, py) is still the pixel before the gap; a run with no segment
    // is left as a dot.
    if (times && open && gaps.Crosses(i - 1, i)) {
      if (!drawn) segment(px, py, px, py);
      open = false;
    }
    // A refused sample is not bridged: if 11 has no pixel, nothing joins 10 to 12.
    if (!place(i, x, y)) {
      if (open && !drawn) segment(px, py, px, py);
      open = false;
      continue;
    }
    if (!open) {
      px = x, py = y;
      open = true;
      drawn = false;
      continue;
    }
    // The run stays open and drawn is unchanged, so a run that never leaves its pixel still ends
    // as a dot.
    if (x == px && y == py) continue;
    segment(px, py, x, y);
    drawn = true;
    px = x, py = y;
  }
  // The last run has no gap or refused sample after it to close it, so its dot is drawn here.
  if (open && !drawn) segment(px, py, px, py);
}

}  // namespace

// A frame of the same layout keeps its buffer, which spares an allocation. Two null images agree
// in layout as well, hence the isNull test, which keeps them away from memcpy.
void Copy_Shown_Picture(const QImage& shown, QImage& frame) {
  if (frame.size() == shown.size() && frame.format() == shown.format() &&
      frame.bytesPerLine() == shown.bytesPerLine() && !frame.isNull()) {
    std::memcpy(frame.bits(), shown.constBits(), static_cast<size_t>(shown.sizeInBytes()));
    return;
  }
  frame = shown.copy();
}

void Draw_Overview_Trail(QImage& frame, const Overview_Description& d, int plot, const Series& x,
                         const Series& y, const Series& z, const Trail_Span& span,
                         const Trail_Style& style) {
  if (plot < 0 || plot > 5) return;
  const Series* values[3] = {&x, &y, &z};
  const int across = Overview_Horizontal_Of[plot], up = Overview_Vertical_Of[plot];
  // The factors lie in pairs from index 1: plot 0 uses 1 and 2, plot 5 uses 11 and 12.
  const double scale_h = d.Scale_Factor[2 * plot + 1], scale_v = d.Scale_Factor[2 * plot + 2];
  const double ol = d.Origin_Left[plot], ot = d.Origin_Top[plot], ph = d.Picture_Height;
  const int64_t size = static_cast<int64_t>(std::min({x.size(), y.size(), z.size()}));
  const Sample_Times* times = d.Flight_Times ? &*d.Flight_Times : nullptr;
  Draw_Polyline(frame, d.Picture_Width, d.Picture_Height, span, style, times,
                [&](int64_t i, int32_t& px, int32_t& py) {
                  if (i < 0 || i >= size) return false;
                  // Coordinates are rounded before they are scaled, so 2.5 at 10 pixels a unit
                  // lands at 20, not 25.
                  const auto coordinate = [&](int q, double& out) {
                    const double v = (*values[q])[static_cast<size_t>(i)];
                    if (!In_32_Bits(v)) return false;
                    out = Rounded(v);
                    return true;
                  };
                  double h, v;
                  // Quantity 3 is time. Without a time column it is counted in samples from the
                  // time shift: with Deviation_Points 5, sample 25 stands at step 20.
                  if (across == 3 && times)
                    h = times->Steps(i);
                  else if (across == 3)
                    h = static_cast<double>(i - d.Deviation_Points);
                  else if (!coordinate(across, h))
                    return false;
                  if (!coordinate(up, v)) return false;
                  // Rows count downwards, so the value is subtracted: height 300, value 40, scale
                  // 2 and origin 100 give row 120.
                  const double fx = h * scale_h + ol, fy = ph - v * scale_v - ot;
                  // A point too far out for 32 bits breaks the line here instead of raising an
                  // overflow as Round_To_Pixel does.
                  if (!In_32_Bits(fx) || !In_32_Bits(fy)) return false;
                  px = static_cast<int32_t>(Rounded(fx));
                  py = static_cast<int32_t>(Rounded(fy));
                  return true;
                });
}

// Values are scaled unrounded, unlike in the overview plots. The times serve only to break the
// line at gaps; the horizontal position comes from the across series.
void Draw_Full_Trail(QImage& frame, const Full_Picture_Description& d, const Plot_Series& across,
                     const Plot_Series& up, const Trail_Span& span, const Trail_Style& style) {
  const int64_t size = std::min(across.Size(), up.Size());
  const double* h_values = across.Values();
  const double* v_values = up.Values();
  const Sample_Times* times = d.Flight_Times ? &*d.Flight_Times : nullptr;
  Draw_Polyline(frame, d.Picture_Width, d.Picture_Height, span, style, times,
                [&](int64_t i, int32_t& px, int32_t& py) {
                  if (i < 0 || i >= size) return false;
                  // Without a plain array behind the series, Values() is null and each value is
                  // fetched through At.
                  const double h = h_values ? h_values[i] : across.At(i);
                  const double v = v_values ? v_values[i] : up.At(i);
                  // The pan is subtracted on both axes: a positive Offset_X moves the trail left,
                  // a positive Offset_Y moves it up.
                  const double fx =
                      h * d.Scale_Across + d.Origin_Left - static_cast<double>(d.Offset_X);
                  const double fy = static_cast<double>(d.Picture_Height) - v * d.Scale_Up -
                                    d.Origin_Top - static_cast<double>(d.Offset_Y);
                  if (!In_32_Bits(fx) || !In_32_Bits(fy)) return false;
                  px = static_cast<int32_t>(Rounded(fx));
                  py = static_cast<int32_t>(Rounded(fy));
                  return true;
                });
}

// Takes the points from the table an earlier drawing filled, so no angles are needed; d has to be
// the description that drawing used, or the trail would part from the path.
void Draw_Projection_Trail(QImage& frame, const Projection_Description& d,
                           const std::vector<Offset>& projected, const Trail_Span& span,
                           const Trail_Style& style) {
  const Screen_Frame screen{static_cast<double>(d.Liner.Picture_Width),
                            static_cast<double>(d.Liner.Picture_Height), d.Shift_Left, d.Shift_Top};
  // Only the samples the drawing projected: from the time shift to the last index.
  const int64_t low = std::max<int64_t>(0, d.Deviation_Points);
  // An empty table gives high = -1, so every sample is refused and nothing is read from it.
  const int64_t high = std::min<int64_t>(d.Last_Index, static_cast<int64_t>(projected.size()) - 1);
  const Sample_Times* times = d.Flight_Times ? &*d.Flight_Times : nullptr;
  Draw_Polyline(frame, d.Liner.Picture_Width, d.Liner.Picture_Height, span, style, times,
                [&](int64_t i, int32_t& px, int32_t& py) {
                  if (i < low || i > high) return false;
                  const Offset& p = projected[static_cast<size_t>(i)];
                  const double fx = screen.X(p.right), fy = screen.Y(p.up);
                  if (!In_32_Bits(fx) || !In_32_Bits(fy)) return false;
                  px = static_cast<int32_t>(Rounded(fx));
                  py = static_cast<int32_t>(Rounded(fy));
                  return true;
                });
}
