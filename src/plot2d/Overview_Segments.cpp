#include "plot2d/Overview_Segments.h"

#include "platform/Run_Error.h"
#include "plot2d/Public_Functions.h"

namespace {

struct Pixel {
  int32_t x, y;
};

// A sample's coordinates rounded to whole numbers, the way segments use them, and its time in
// sample steps from the first drawn sample.
struct Rounded_Sample {
  double value[4];  // X, Y, Z, time
};

// One marked canvas: which quantities it plots and how they map to its pixels.
struct Plot {
  Raster* canvas;
  int horizontal, vertical;  // indices into Rounded_Sample::value
  double scale_h, scale_v, origin_left, origin_top;
};

double At(const Series& series, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(series.size()))
    Raise(Error_Number::Subscript_Out_Of_Range);
  return series[static_cast<size_t>(index)];
}

class Segment_Painter {
public:
  Segment_Painter(const std::array<Raster*, 6>& pictures, const std::array<bool, 6>& marked,
                  const Overview_Description& d) {
    for (int k = 0; k < 6; ++k) {
      if (!marked[k]) continue;
      plots_[count_++] = {pictures[k], Overview_Horizontal_Of[k], Overview_Vertical_Of[k],
                          d.Scale_Factor[2 * k + 1], d.Scale_Factor[2 * k + 2],
                          static_cast<double>(d.Origin_Left[k]),
                          static_cast<double>(d.Origin_Top[k])};
    }
    ph_ = d.Picture_Height;
    frame_ = {d.Picture_Width, d.Picture_Height, {}};
  }

  // The segments of one polyline through samples n1 -> n2 for each marked canvas in order; the
  // start pixels are those of the previous call's end when it was the previous sample.
  void Segment(const Rounded_Sample& s1, const Rounded_Sample& s2, int32_t color, bool continues) {
    for (int p = 0; p < count_; ++p) {
      const Plot& plot = plots_[p];
      if (!continues) start_[p] = Position(plot, s1);
      const Pixel end = Position(plot, s2);
      const Pixel start = start_[p];
      if (!Repeats_Last_Segment(*plot.canvas, start.x, start.y, end.x, end.y, color))
        Picture_Liner(*plot.canvas, frame_, start.x, start.y, end.x, end.y, color);
      start_[p] = end;
    }
  }

private:
  Pixel Position(const Plot& plot, const Rounded_Sample& s) const {
    return {Round_To_Pixel(s.value[plot.horizontal] * plot.scale_h + plot.origin_left),
            Round_To_Pixel(ph_ - s.value[plot.vertical] * plot.scale_v - plot.origin_top)};
  }

  std::array<Plot, 6> plots_{};
  std::array<Pixel, 6> start_{};
  int count_ = 0;
  double ph_ = 0;
  Liner_Frame frame_;
};

Rounded_Sample Rounded(const Series& x, const Series& y, const Series& z, int64_t n,
                       int64_t dp) {
  return {{static_cast<double>(Round_To_Pixel(At(x, n))),
           static_cast<double>(Round_To_Pixel(At(y, n))),
           static_cast<double>(Round_To_Pixel(At(z, n))),
           static_cast<double>(n - dp)}};
}

}  // namespace

Overview_Segments::Overview_Segments(const Overview_Description& description, const Series& x,
                                     const Series& y, const Series& z, const Series& standard_x,
                                     const Series& standard_y, const Series& standard_z)
    : d_(description),
      // The averaging filter writes block means into working copies; at K = 1 it changes
      // nothing, and without it the loaded series are read directly.
      averaging_(description.Average && description.Aproximation_Coefficient > 1),
      copy_x_(averaging_ ? x : Series()),
      copy_y_(averaging_ ? y : Series()),
      copy_z_(averaging_ ? z : Series()),
      copy_standard_x_(averaging_ && description.Standard ? standard_x : Series()),
      copy_standard_y_(averaging_ && description.Standard ? standard_y : Series()),
      copy_standard_z_(averaging_ && description.Standard ? standard_z : Series()),
      x_(averaging_ ? copy_x_ : x),
      y_(averaging_ ? copy_y_ : y),
      z_(averaging_ ? copy_z_ : z),
      sx_(averaging_ && description.Standard ? copy_standard_x_ : standard_x),
      sy_(averaging_ && description.Standard ? copy_standard_y_ : standard_y),
      sz_(averaging_ && description.Standard ? copy_standard_z_ : standard_z) {}

namespace {
// The step K between the samples drawn.
int64_t Step_Of(const Overview_Description& d) {
  // A coefficient below 1 (the filter step failed) would never advance the loops.
  if (d.Aproximation_Coefficient < 1) Raise(Error_Number::Invalid_Argument);
  return d.Aproximation_Coefficient;
}
}  // namespace

void Overview_Segments::Draw_Trajectory(const std::array<Raster*, 6>& pictures,
                                        const std::array<bool, 6>& marked) {
  const int64_t k_step = Step_Of(d_);
  const int64_t dp = d_.Deviation_Points;
  const int64_t last = d_.Last_Index;
  const int64_t standard_last = d_.Standard_Last_Index;
  const bool standard = d_.Standard;
  const int16_t k = d_.Aproximation_Coefficient;

  Segment_Painter trajectory(pictures, marked, d_);
  Segment_Painter reference(pictures, marked, d_);
  bool segment_passed = false;
  const int64_t main_end = last - k_step;
  const int64_t standard_end = standard_last - k_step;
  Rounded_Sample start{}, standard_start{};
  for (int64_t c = dp; c <= main_end; c += k_step) {
    const bool continues = c > dp;
    if (!continues) start = Rounded(x_, y_, z_, c, dp);
    if (averaging_)
      Aproximation_Average_Arrays(copy_x_, copy_y_, copy_z_, static_cast<int32_t>(c), 3,
                                  d_.Last_Index, k);
    const Rounded_Sample end = Rounded(x_, y_, z_, c + k_step, dp);

    const bool with_standard = c < standard_end && standard;
    Rounded_Sample standard_end_sample{};
    if (with_standard) {
      if (!continues) standard_start = Rounded(sx_, sy_, sz_, c, dp);
      if (averaging_)
        Aproximation_Average_Arrays(copy_standard_x_, copy_standard_y_, copy_standard_z_,
                                    static_cast<int32_t>(c), 3, d_.Last_Index, k);
      standard_end_sample = Rounded(sx_, sy_, sz_, c + k_step, dp);
    }

    int32_t color = d_.Color_Graph;
    if (!segment_passed) {
      if (d_.Color_Begin_Index <= c && c < d_.Color_End_Index)
        color = d_.Color_Segment;
      else
        segment_passed = true;
    }
    trajectory.Segment(start, end, color, continues);
    if (with_standard) {
      reference.Segment(standard_start, standard_end_sample, d_.Color_Standard, continues);
      standard_start = standard_end_sample;
    }
    start = end;
  }
}

void Overview_Segments::Draw_Reference_Tail(const std::array<Raster*, 6>& pictures,
                                            const std::array<bool, 6>& marked) {
  const int64_t k_step = Step_Of(d_);
  const int64_t dp = d_.Deviation_Points;
  const int64_t last = d_.Last_Index;
  const int64_t standard_end = d_.Standard_Last_Index - k_step;
  if (!(last < d_.Standard_Last_Index && d_.Standard)) return;
  Segment_Painter tail(pictures, marked, d_);
  Rounded_Sample standard_start{};
  for (int64_t c = last; c <= standard_end; c += k_step) {
    const bool continues = c > last;
    if (!continues) standard_start = Rounded(sx_, sy_, sz_, c, dp);
    if (averaging_)
      Aproximation_Average_Arrays(copy_standard_x_, copy_standard_y_, copy_standard_z_,
                                  static_cast<int32_t>(c), 3, d_.Standard_Last_Index,
                                  d_.Aproximation_Coefficient);
    const Rounded_Sample standard_end_sample = Rounded(sx_, sy_, sz_, c + k_step, dp);
    tail.Segment(standard_start, standard_end_sample, d_.Color_Standard, continues);
    standard_start = standard_end_sample;
  }
}
