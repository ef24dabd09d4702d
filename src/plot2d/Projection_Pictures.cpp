// The two projections drawn on the 3D picture.
//
// The picture's line primitive takes any 32-bit pixel coordinate and clips it exactly, so the one
// limit is the rounding of a projected coordinate to 32 bits (Pixel_Of): beyond it the drawing
// stops with an overflow and the window steps the scale down until the picture fits.
#include "plot2d/Projection_Pictures.h"

#include <algorithm>
#include <cmath>

#include "platform/Colors.h"
#include "platform/Parallel.h"
#include "platform/Run_Error.h"
#include "plot2d/Colour_Bar.h"
#include "plot2d/Segment_Colouring.h"

namespace {

struct Pixel {
  int32_t x, y;
};

// The smallest and largest offsets in a table, the centre (0, 0) among them: what the drawing
// may read from it.
struct Extent {
  double low_right = 0, high_right = 0, low_up = 0, high_up = 0;
  bool numbers = true;  // no entry is not a number

  void Take(const Extent& other) {
    low_right = std::min(low_right, other.low_right);
    high_right = std::max(high_right, other.high_right);
    low_up = std::min(low_up, other.low_up);
    high_up = std::max(high_up, other.high_up);
    numbers = numbers && other.numbers;
  }
  void Take(const Offset& p) {
    low_right = std::min(low_right, p.right);
    high_right = std::max(high_right, p.right);
    low_up = std::min(low_up, p.up);
    high_up = std::max(high_up, p.up);
    numbers = numbers && p.right == p.right && p.up == p.up;
  }
};

// Re-creates a projection table of places entries and projects the samples from the first drawn
// one (dp) to the series' last index into it, in parts on several threads; every other entry is
// zero. The samples are read where they are loaded: nothing here writes them. A reference whose
// reading failed keeps its box set with fewer samples than its last index says: only the samples
// there are read.
template <typename Project>
Extent Project_Series(std::vector<Offset>& table, int64_t places, const Series& x, const Series& y,
                      const Series& z, int64_t series_last, int64_t dp, double k, int threads,
                      Project&& project) {
  table.resize(static_cast<size_t>(places));
  const int64_t present = static_cast<int64_t>(std::min({x.size(), y.size(), z.size()})) - 1;
  const int64_t from = std::clamp<int64_t>(dp, 0, places);
  const int64_t end = std::min(series_last, present);
  std::fill(table.begin(), table.begin() + from, Offset{});
  const int64_t count = end - from + 1;
  const int parts = count < 65536 ? 1 : threads;
  std::vector<Extent> extents(static_cast<size_t>(parts));
  Run_Tasks(parts, threads, [&](int part) {
    Extent e;
    const int64_t a = from + count * part / parts, b = from + count * (part + 1) / parts;
    for (int64_t i = a; i < b; ++i) {
      const Offset p = project(x[i] * k, y[i] * k, z[i] * k);
      table[i] = p;
      e.Take(p);
    }
    extents[static_cast<size_t>(part)] = e;
  });
  std::fill(table.begin() + std::max(from, end + 1), table.end(), Offset{});
  Extent all;
  for (const Extent& e : extents) all.Take(e);
  return all;
}

// Draws the segments of one series through the segment routine. A long recording has many
// samples to a pixel: most segments repeat the one before, or join two neighbouring pixels that
// already have the segment's colour. Drawing either would change no pixel, so both are spared the
// call: a segment of at most one pixel's step lights exactly its two ends, and with both inside the
// picture the segment routine's edge tests let it through.
class Segment_Drawer {
public:
  Segment_Drawer(Raster& picture, const Liner_Frame& liner, const Screen_Frame& frame,
                 int32_t color)
      : picture_(picture),
        liner_(liner),
        frame_(frame),
        color_(color),
        rgb_(To_QRgb(color)),
        thin_(picture.Draw_Width() <= 1 && picture.Draw_Style() == Line_Style::Solid) {
    Look_At_Image();
  }

  Pixel Pixel_At(const Offset& p) const {
    return {Pixel_Of(frame_.X(p.right)), Pixel_Of(frame_.Y(p.up))};
  }
  // The colour of the segments drawn next.
  void Set_Colour(int32_t color) {
    color_ = color;
    rgb_ = To_QRgb(color);
  }

  // False when the segment routine failed (it has reported it).
  [[gnu::always_inline]] bool Draw(Pixel a, Pixel b) {
    if (Repeats_Last_Segment(picture_, a.x, a.y, b.x, b.y, color_)) return true;
    const int64_t dx = static_cast<int64_t>(b.x) - a.x, dy = static_cast<int64_t>(b.y) - a.y;
    if (thin_ && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && Lit(a) && Lit(b)) return true;
    return Draw_Through_Liner(a, b);
  }

private:
  [[gnu::noinline]] bool Draw_Through_Liner(Pixel a, Pixel b) {
    const bool drawn = Picture_Liner(picture_, liner_, a.x, a.y, b.x, b.y, color_) != 0;
    Look_At_Image();  // drawing may have moved the pixels
    return drawn;
  }
  void Look_At_Image() {
    const QImage& image = picture_.Picture();
    bits_ = image.constBits();
    stride_ = image.bytesPerLine();
    width_ = static_cast<uint32_t>(image.width());
    height_ = static_cast<uint32_t>(image.height());
  }
  bool Lit(const Pixel& p) const {
    return static_cast<uint32_t>(p.x) < width_ && static_cast<uint32_t>(p.y) < height_ &&
           reinterpret_cast<const QRgb*>(bits_ + static_cast<int64_t>(p.y) * stride_)[p.x] == rgb_;
  }

  Raster& picture_;
  const Liner_Frame& liner_;
  const Screen_Frame& frame_;
  int32_t color_;
  QRgb rgb_;
  bool thin_;  // one-pixel solid lines, the only kind whose pixels the shortcut knows
  const uchar* bits_ = nullptr;
  int64_t stride_ = 0;
  uint32_t width_ = 0, height_ = 0;
};

// Whether the segment from sample a to b crosses a gap of the times, when there are any.
bool Gap_In(const std::optional<Sample_Times>& times, int64_t a, int64_t b) {
  return times && times->Gap_Between(a, b);
}

bool Draw_Trajectory_Serially(Raster& picture, const Projection_Description& d, Projection_Tables t,
                              const Screen_Frame& frame, bool izo) {
  const bool standard = d.Standard;
  const int64_t c = d.Aproximation_Coefficient;
  // A coefficient below 1 (the filter step failed) would never advance the loops.
  if (c < 1) Raise(Error_Number::Invalid_Argument);
  const int64_t dp = d.Deviation_Points, last = d.Last_Index;
  const int64_t s_last = d.Standard_Last_Index;
  Segment_Drawer data(picture, d.Liner, frame, d.Color_Graph);
  Segment_Drawer reference(picture, d.Liner, frame, d.Color_Standard);

  int64_t i = dp;
  if (i <= last - c) {
    Pixel start = data.Pixel_At(t.Projected[i]);
    Pixel reference_start{};
    bool reference_continues = false;
    for (; i <= last - c; i += c) {
      const Pixel end = data.Pixel_At(t.Projected[i + c]);
      if (d.Colouring) data.Set_Colour(d.Colouring->Colour_Of(i, i + c));
      if (!d.Trajectory_Hidden && !Gap_In(d.Flight_Times, i, i + c) && !data.Draw(start, end))
        return false;
      start = end;
      if (standard && i < s_last - c) {
        if (!reference_continues) reference_start = reference.Pixel_At(t.Projected_Standard[i]);
        const Pixel reference_end = reference.Pixel_At(t.Projected_Standard[i + c]);
        if (!Gap_In(d.Reference_Times, i, i + c)) reference.Draw(reference_start, reference_end);
        reference_start = reference_end;
        reference_continues = true;
      }
    }
  }
  // The reference beyond the data's end. With a time shift past the data's end the samples
  // before the shift were never projected: a segment from one would start at the centre.
  const bool tail = izo ? last < s_last : i < s_last - c;
  if (standard && tail) {
    int64_t j = last;
    while (j < dp) j += c;
    if (j <= s_last - c) {
      Pixel start = reference.Pixel_At(t.Projected_Standard[j]);
      for (; j <= s_last - c; j += c) {
        const Pixel end = reference.Pixel_At(t.Projected_Standard[j + c]);
        if (!Gap_In(d.Reference_Times, j, j + c) && !reference.Draw(start, end)) return false;
        start = end;
      }
    }
  }
  return true;
}

int Threads_Of(const Projection_Description& d) { return d.Threads == 1 ? 1 : Usable_Processors(); }

// The segment drawing for pixels known to fit 32 bits: what Segment_Drawer and the segment
// routine do, on the picture or on a layer, with the scan lines looked up once. The trajectory and
// the reference share the memory of the last segment, as they share it on the picture.
class Fast_Drawer {
public:
  Fast_Drawer(const Scan_Lines& lines, int32_t pw, int32_t ph, Liner_Memo_Record& memo,
              Raster_Layer* layer, int32_t color)
      : lines_(lines),
        pw_(pw),
        ph_(ph),
        memo_(memo),
        layer_(layer),
        color_(color),
        rgb_(To_QRgb(color)) {}

  // The colour of the segments drawn next.
  void Set_Colour(int32_t color) {
    color_ = color;
    rgb_ = To_QRgb(color);
  }

  [[gnu::always_inline]] void Draw(Pixel a, Pixel b) {
    if (memo_.valid && color_ == memo_.Color && a.x == memo_.X1 && a.y == memo_.Y1 &&
        b.x == memo_.X2 && b.y == memo_.Y2)
      return;
    const int64_t dx = static_cast<int64_t>(b.x) - a.x, dy = static_cast<int64_t>(b.y) - a.y;
    if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && Lit(a) && Lit(b)) return;
    if (a.x > pw_ || b.x > pw_) return;
    if (a.y > ph_ && b.y > ph_) return;
    Thin_Line(lines_, a.x, a.y, b.x, b.y, rgb_);
    memo_ = Liner_Memo_Record{a.x, b.x, a.y, b.y, color_, true};
    if (layer_) layer_->Touch(a.y, b.y);
  }

private:
  bool Lit(const Pixel& p) const {
    return static_cast<uint32_t>(p.x) < static_cast<uint32_t>(lines_.width) &&
           static_cast<uint32_t>(p.y) < static_cast<uint32_t>(lines_.height) &&
           lines_.bits[static_cast<int64_t>(p.y) * lines_.stride + p.x] == rgb_;
  }

  Scan_Lines lines_;
  int32_t pw_, ph_;
  Liner_Memo_Record& memo_;
  Raster_Layer* layer_;
  int32_t color_;
  QRgb rgb_;
};

// Rounding for coordinates known to lie inside 32 bits: Pixel_Of without its test.
inline int32_t Pixel_Unchecked(double coordinate) {
  constexpr double Shifter = 6755399441055744.0;
  return static_cast<int32_t>((coordinate + Shifter) - Shifter);
}

// Whether every pixel drawn from offsets within the extent rounds on Pixel_Of's quick path: the
// frame's mapping is monotone, so the extent's corners bound them all.
bool Fits(const Screen_Frame& frame, const Extent& e) {
  const auto inside = [](double v) { return v > -2147483648.0 && v < 2147483647.0; };
  return e.numbers && inside(frame.X(e.low_right)) && inside(frame.X(e.high_right)) &&
         inside(frame.Y(e.low_up)) && inside(frame.Y(e.high_up));
}

// The trajectory with the reference alongside, then the reference's tail. The main loop is cut
// into parts by samples, one task each: the first draws on the picture, each later one on a layer
// laid over it in order. Pictures whose pixels could leave 32 bits, and wide or dotted lines, are
// drawn one segment after another through the segment routine, which stops at the overflow.
bool Draw_Trajectory(Raster& picture, const Projection_Description& d, Projection_Tables t,
                     const Screen_Frame& frame, bool izo, const Extent& extent) {
  const int64_t c = d.Aproximation_Coefficient;
  const bool thin = picture.Draw_Width() <= 1 && picture.Draw_Style() == Line_Style::Solid;
  if (d.Threads == 1 || c < 1 || !thin || !Fits(frame, extent))
    return Draw_Trajectory_Serially(picture, d, t, frame, izo);

  const bool standard = d.Standard;
  const int64_t dp = d.Deviation_Points, last = d.Last_Index;
  const int64_t s_last = d.Standard_Last_Index;
  const int32_t pw = d.Liner.Picture_Width, ph = d.Liner.Picture_Height;
  const auto pixel = [&](const Offset& p) {
    return Pixel{Pixel_Unchecked(frame.X(p.right)), Pixel_Unchecked(frame.Y(p.up))};
  };
  // Iterations of the main loop, and those that draw the reference too (a leading run).
  const int64_t count = dp <= last - c ? (last - c - dp) / c + 1 : 0;
  int64_t with_reference = 0;
  if (standard && dp < s_last - c) with_reference = std::min(count, (s_last - c - 1 - dp) / c + 1);

  const int threads = Threads_Of(d);
  constexpr int64_t Slice_Segments = 50000;
  const int parts =
      static_cast<int>(std::clamp<int64_t>(count / Slice_Segments, 1, std::min(threads, 8)));
  std::vector<std::unique_ptr<Raster_Layer>> own_layers;
  std::vector<std::unique_ptr<Raster_Layer>>& layers = t.Layers ? *t.Layers : own_layers;
  const int32_t w = picture.Scale_Width(), h = picture.Scale_Height();
  if (static_cast<int>(layers.size()) < parts - 1) layers.resize(static_cast<size_t>(parts - 1));
  for (int part = 1; part < parts; ++part) {
    auto& layer = layers[static_cast<size_t>(part - 1)];
    if (!layer || !layer->Sized(w, h)) layer = std::make_unique<Raster_Layer>(w, h);
  }
  const Scan_Lines lines = picture.Lines();
  const Segment_Colouring* const colouring = d.Colouring;
  std::vector<Liner_Memo_Record> memos(static_cast<size_t>(parts));
  memos[0] = picture.Memo();
  const bool timed = d.Flight_Times.has_value();
  Run_Tasks(parts, threads, [&](int part) {
    Raster_Layer* layer = part == 0 ? nullptr : layers[static_cast<size_t>(part - 1)].get();
    const Scan_Lines target = layer ? layer->Lines() : lines;
    Liner_Memo_Record& memo = memos[static_cast<size_t>(part)];
    Fast_Drawer data(target, pw, ph, memo, layer, d.Color_Graph);
    Fast_Drawer reference(target, pw, ph, memo, layer, d.Color_Standard);
    const int64_t from = count * part / parts, to = count * (part + 1) / parts;
    if (from >= to) return;
    int64_t i = dp + from * c;
    Pixel start = pixel(t.Projected[i]);
    Pixel reference_start = from < with_reference ? pixel(t.Projected_Standard[i]) : Pixel{};
    const int64_t reference_to = std::min(to, with_reference);
    const auto sink = [&data](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
      data.Set_Colour(colour);
      data.Draw({x1, y1}, {x2, y2});
    };
    const auto colour = [&](int64_t j) {
      const int64_t start = dp + j * c;
      return colouring->Colour_Of(start, start + c);
    };
    Segment_Run run(sink, colour);
    const bool hidden = d.Trajectory_Hidden;
    for (int64_t j = from; j < to; ++j, i += c) {
      const Pixel end = pixel(t.Projected[i + c]);
      if (timed && Gap_In(d.Flight_Times, i, i + c)) {
        run.Flush();
      } else if (!hidden) {
        // Hidden, the trajectory's own segments are left out and the reference beside it drawn.
        if (colouring)
          run.Draw(start.x, start.y, end.x, end.y, j);
        else
          data.Draw(start, end);
      }
      start = end;
      if (j < reference_to) {
        run.Flush();
        const Pixel reference_end = pixel(t.Projected_Standard[i + c]);
        if (!timed || !Gap_In(d.Reference_Times, i, i + c))
          reference.Draw(reference_start, reference_end);
        reference_start = reference_end;
      }
    }
    run.Flush();
  });
  Liner_Memo_Record memo = memos[0];
  if (parts > 1) {
    // Laid over in bands of rows, each band on its own thread, the layers in order.
    const int bands = std::min(threads, 16);
    Run_Tasks(bands, threads, [&](int band) {
      const int32_t from = static_cast<int32_t>(int64_t(h) * band / bands);
      const int32_t to = static_cast<int32_t>(int64_t(h) * (band + 1) / bands);
      for (int part = 1; part < parts; ++part)
        layers[static_cast<size_t>(part - 1)]->Lay_Over(lines, from, to);
    });
    for (int part = 1; part < parts; ++part) {
      layers[static_cast<size_t>(part - 1)]->Forget_Touched();
      if (memos[static_cast<size_t>(part)].valid) memo = memos[static_cast<size_t>(part)];
    }
  }

  // The reference beyond the data's end, as the serial drawing draws it.
  int64_t i = dp + count * c;
  const bool tail = izo ? last < s_last : i < s_last - c;
  if (standard && tail) {
    int64_t j = last;
    while (j < dp) j += c;
    if (j <= s_last - c) {
      Fast_Drawer reference(lines, pw, ph, memo, nullptr, d.Color_Standard);
      Pixel start = pixel(t.Projected_Standard[j]);
      for (; j <= s_last - c; j += c) {
        const Pixel end = pixel(t.Projected_Standard[j + c]);
        if (!Gap_In(d.Reference_Times, j, j + c)) reference.Draw(start, end);
        start = end;
      }
    }
  }
  picture.Memo() = memo;
  return true;
}

}  // namespace

bool Draw_GV_Picture(Raster& picture, const Projection_Description& d, const Projection_Series& s,
                     Projection_Tables t, double G, double V) {
  const int64_t last = d.Last_Index, s_last = d.Standard_Last_Index;
  const bool standard = d.Standard;
  const int64_t dp = d.Deviation_Points;
  const double k = d.Scale;
  const GV_View view = GV_View::From(G, V);
  const auto project = [&view](double x, double y, double z) { return Project_GV(view, x, y, z); };
  const int threads = Threads_Of(d);
  Extent extent =
      Project_Series(t.Projected, last + 1, s.X, s.Y, s.Z, last, dp, k, threads, project);
  if (standard)
    extent.Take(Project_Series(t.Projected_Standard, s_last + 1, s.Standard_X, s.Standard_Y,
                               s.Standard_Z, s_last, dp, k, threads, project));
  t.Axis_Ends = GV_Axis_Ends(view, d.Limits, k);

  const Screen_Frame frame{static_cast<double>(d.Liner.Picture_Width),
                           static_cast<double>(d.Liner.Picture_Height), d.Shift_Left, d.Shift_Top};
  const double cx = frame.Centre_X(), cy = frame.Centre_Y();
  const auto axis = [&](Half_Axis half, int32_t color) {
    const Offset& end = t.Axis_Ends[half];
    picture.Line(Pixel_Of(cx), Pixel_Of(cy), Pixel_Of(frame.X(end.right)),
                 Pixel_Of(frame.Y(end.up)), color);
  };
  const Limits_Record& l = d.Limits;
  picture.Set_Draw_Style(Line_Style::Dot);
  if (Negative_Half_Axis_Drawn(l.Max_X, l.Min_X)) axis(Minus_X, d.Color_X);
  if (Negative_Half_Axis_Drawn(l.Max_Y, l.Min_Y)) axis(Minus_Y, d.Color_Y);
  if (Negative_Half_Axis_Drawn(l.Max_Z, l.Min_Z)) axis(Minus_Z, d.Color_Z);
  picture.Set_Draw_Style(Line_Style::Solid);
  if (Positive_Half_Axis_Drawn(l.Max_X, l.Min_X)) axis(Plus_X, d.Color_X);
  if (Positive_Half_Axis_Drawn(l.Max_Y, l.Min_Y)) axis(Plus_Y, d.Color_Y);
  if (Positive_Half_Axis_Drawn(l.Max_Z, l.Min_Z)) axis(Plus_Z, d.Color_Z);

  if (!Draw_Trajectory(picture, d, t, frame, false, extent)) return false;

  // Labels, printed whether or not their half-axis was drawn, when clear of the centre.
  const auto label = [&](const QString& text, Half_Axis half) {
    const Offset& end = t.Axis_Ends[half];
    picture.Set_Current(frame.X(end.right), frame.Y(end.up));
    if (GV_Label_Printed(picture.Current_X(), picture.Current_Y(), cx, cy)) picture.Print(text);
  };
  picture.Set_Fore_Color(d.Color_X);
  label(QStringLiteral("+X"), Plus_X);
  label(QStringLiteral("-X"), Minus_X);
  picture.Set_Fore_Color(d.Color_Y);
  label(QStringLiteral("+Y"), Plus_Y);
  label(QStringLiteral("-Y"), Minus_Y);
  picture.Set_Fore_Color(d.Color_Z);
  label(QStringLiteral("+Z"), Plus_Z);
  label(QStringLiteral("-Z"), Minus_Z);

  if (d.Colouring) Draw_Colour_Bar(picture, *d.Colouring);
  picture.Set_Fore_Color(0xFFFFFF);
  return true;
}

bool Draw_IZO_Picture(Raster& picture, const Projection_Description& d, const Projection_Series& s,
                      Projection_Tables t, int16_t Nos, double Ang_X, double Ang_Y, double Ang_Z) {
  const int64_t last = d.Last_Index, s_last = d.Standard_Last_Index;
  const bool standard = d.Standard;
  const int64_t dp = d.Deviation_Points;
  const double k = d.Scale;
  const IZO_View view = IZO_View::From(Nos, Ang_X, Ang_Y, Ang_Z);
  const auto project = [&view](double x, double y, double z) { return Project_IZO(view, x, y, z); };
  // Four more places after the samples: the origin and the ends of +X, +Y and +Z, each half-axis
  // as long as the last index in data units.
  const int threads = Threads_Of(d);
  Extent extent;
  const auto project_with_axes = [&](std::vector<Offset>& table, const Series& x, const Series& y,
                                     const Series& z, int64_t series_last) {
    extent.Take(
        Project_Series(table, series_last + 5, x, y, z, series_last, dp, k, threads, project));
    const double length = static_cast<double>(series_last) * k;
    const Offset axis_points[4] = {project(0, 0, 0), project(length, 0, 0), project(0, length, 0),
                                   project(0, 0, length)};
    for (int n = 0; n < 4; ++n)
      if (series_last + 1 + n >= dp) table[series_last + 1 + n] = axis_points[n];
  };
  project_with_axes(t.Projected, s.X, s.Y, s.Z, last);
  // The reference is projected only when it is shown: nothing reads its table otherwise.
  if (standard)
    project_with_axes(t.Projected_Standard, s.Standard_X, s.Standard_Y, s.Standard_Z, s_last);

  const Screen_Frame frame{static_cast<double>(d.Liner.Picture_Width),
                           static_cast<double>(d.Liner.Picture_Height), d.Shift_Left, d.Shift_Top};
  const Offset origin = t.Projected[last + 1];
  const double ox = frame.X(origin.right), oy = frame.Y(origin.up);
  const Pixel o{Pixel_Of(ox), Pixel_Of(oy)};
  // A negative half-axis runs to the mirror image, through the centre, of the positive end.
  const auto mirror = [&](const Offset& end) {
    return Pixel{Pixel_Of(frame.X(-end.right)), Pixel_Of(frame.Y(-end.up))};
  };
  const auto point = [&](const Offset& end) {
    return Pixel{Pixel_Of(frame.X(end.right)), Pixel_Of(frame.Y(end.up))};
  };
  const Offset& plus_x = t.Projected[last + 2];
  const Offset& plus_y = t.Projected[last + 3];
  const Offset& plus_z = t.Projected[last + 4];
  const Limits_Record& l = d.Limits;
  const Liner_Frame& liner = d.Liner;
  picture.Set_Draw_Style(Line_Style::Dot);
  if (Negative_Half_Axis_Drawn(l.Max_X, l.Min_X)) {
    const Pixel end = mirror(plus_x);
    picture.Line(o.x, o.y, end.x, end.y, 0xFF);
  }
  if (Negative_Half_Axis_Drawn(l.Max_Y, l.Min_Y)) {
    const Pixel end = mirror(plus_y);
    Picture_Liner(picture, liner, o.x, o.y, end.x, end.y, 0xFF00);
  }
  if (Negative_Half_Axis_Drawn(l.Max_Z, l.Min_Z)) {
    const Pixel end = mirror(plus_z);
    Picture_Liner(picture, liner, o.x, o.y, end.x, end.y, 0xFF0000);
  }
  picture.Set_Draw_Style(Line_Style::Solid);
  if (Positive_Half_Axis_Drawn(l.Max_X, l.Min_X)) {
    const Pixel end = point(plus_x);
    Picture_Liner(picture, liner, o.x, o.y, end.x, end.y, 0xFF);
  }
  if (Positive_Half_Axis_Drawn(l.Max_Y, l.Min_Y)) {
    const Pixel end = point(plus_y);
    Picture_Liner(picture, liner, o.x, o.y, end.x, end.y, 0xFF00);
  }
  if (Positive_Half_Axis_Drawn(l.Max_Z, l.Min_Z)) {
    const Pixel end = point(plus_z);
    Picture_Liner(picture, liner, o.x, o.y, end.x, end.y, 0xFF0000);
  }

  if (!Draw_Trajectory(picture, d, t, frame, true, extent)) return false;

  const auto label = [&](const QString& text, const Offset& end, int32_t color) {
    picture.Set_Current(frame.X(end.right), frame.Y(end.up));
    picture.Set_Fore_Color(color);
    picture.Print(text);
  };
  label(QStringLiteral("+X"), plus_x, 0xFF);
  label(QStringLiteral("+Y"), plus_y, 0xFF00);
  label(QStringLiteral("+Z"), plus_z, 0xFF0000);

  if (d.Colouring) Draw_Colour_Bar(picture, *d.Colouring);
  picture.Set_Fore_Color(0xFFFFFF);
  return true;
}

bool Draw_GV_Flight(Raster& picture, const Projection_Description& d, const Series& x,
                    const Series& y, const Series& z, Projection_Tables t, double G, double V) {
  const int64_t last = d.Last_Index;
  const GV_View view = GV_View::From(G, V);
  const auto project = [&view](double a, double b, double c) { return Project_GV(view, a, b, c); };
  const Extent extent = Project_Series(t.Projected, last + 1, x, y, z, last, d.Deviation_Points,
                                       d.Scale, Threads_Of(d), project);
  const Screen_Frame frame{static_cast<double>(d.Liner.Picture_Width),
                           static_cast<double>(d.Liner.Picture_Height), d.Shift_Left, d.Shift_Top};
  return Draw_Trajectory(picture, d, t, frame, false, extent);
}

bool Draw_IZO_Flight(Raster& picture, const Projection_Description& d, const Series& x,
                     const Series& y, const Series& z, Projection_Tables t, int16_t Nos,
                     double Ang_X, double Ang_Y, double Ang_Z) {
  const int64_t last = d.Last_Index;
  const IZO_View view = IZO_View::From(Nos, Ang_X, Ang_Y, Ang_Z);
  const auto project = [&view](double a, double b, double c) { return Project_IZO(view, a, b, c); };
  // The same four places after the samples as the trajectory's table has.
  const Extent extent = Project_Series(t.Projected, last + 5, x, y, z, last, d.Deviation_Points,
                                       d.Scale, Threads_Of(d), project);
  const Screen_Frame frame{static_cast<double>(d.Liner.Picture_Width),
                           static_cast<double>(d.Liner.Picture_Height), d.Shift_Left, d.Shift_Top};
  return Draw_Trajectory(picture, d, t, frame, true, extent);
}
