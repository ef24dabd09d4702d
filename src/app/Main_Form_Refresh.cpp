// The six overview plots: trajectory, coloured time segment, reference, markers and the shown
// sample's coordinates.
#include <array>
#include <cfloat>
#include <cmath>

#include "app/Main_Form.h"
#include "state/Public_Variables.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "frame/Plot_Drawing.h"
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
  Canvas* canvas;
  int horizontal, vertical;  // indices into Rounded_Sample::value
  double scale_h, scale_v, origin_left, origin_top;
};

constexpr int Horizontal_Of[6] = {0, 0, 1, 3, 3, 3};
constexpr int Vertical_Of[6] = {1, 2, 2, 0, 1, 2};

double At(const Series& series, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(series.size()))
    Raise(Error_Number::Subscript_Out_Of_Range);
  return series[static_cast<size_t>(index)];
}

float To_Single(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) Raise(Error_Number::Overflow);
  return static_cast<float>(value);
}

class Segment_Painter {
public:
  Segment_Painter(const std::array<Canvas*, 6>& pictures, const std::array<bool, 6>& marked) {
    for (int k = 0; k < 6; ++k) {
      if (!marked[k]) continue;
      plots_[count_++] = {pictures[k], Horizontal_Of[k], Vertical_Of[k],
                          Vars.Scale_Factor[2 * k + 1], Vars.Scale_Factor[2 * k + 2],
                          static_cast<double>(Vars.Origin_Left[k]),
                          static_cast<double>(Vars.Origin_Top[k])};
    }
    ph_ = Vars.Picture_Height;
    frame_ = {Vars.Picture_Width, Vars.Picture_Height, {}};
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

Rounded_Sample Rounded(const Series& x, const Series& y, const Series& z, int64_t n) {
  return {{static_cast<double>(Round_To_Pixel(At(x, n))),
           static_cast<double>(Round_To_Pixel(At(y, n))),
           static_cast<double>(Round_To_Pixel(At(z, n))),
           static_cast<double>(n - Vars.Deviation_Points)}};
}

}  // namespace

void Main_Form::Refresh_2D(int16_t Count_Picture) {
  Guarded(QStringLiteral("Refresh_2D_All"), [&] {
    Vars.Drawing = true;
    Run_Field_Lost_Focus_Handlers();
    Vars.Last_Index = Last_Index_Of(Vars.Data_X);
    Vars.Standard_Checked = Value(Check_Standard_Graph);
    Vars.Average_Checked = Value(Check_Aproximation_Average);

    std::array<bool, 6> marked{};
    if (Count_Picture >= 1 && Count_Picture <= 6) marked[Count_Picture - 1] = true;
    if (Count_Picture == 7) marked.fill(true);

    Step_Aproximation_Calculation(*this);
    for (int k = 0; k < 6; ++k)
      if (marked[k]) Prepare_Picture(*Picture_2d[k], *this);

    const int64_t k_step = Vars.Aproximation_Coefficient;
    // A coefficient below 1 (the filter step failed) would never advance the loops.
    if (k_step < 1) Raise(Error_Number::Invalid_Argument);
    const int64_t dp = Vars.Deviation_Points;
    const int64_t last = Vars.Last_Index;
    const int64_t standard_last = Vars.Standard_Last_Index;
    const bool standard = Vars.Standard_Checked == 1;

    // The averaging filter writes block means into working copies; at K = 1 it changes nothing,
    // and without it the loaded series are read directly.
    const bool averaging = Vars.Average_Checked == 1 && k_step > 1;
    Series copy_x, copy_y, copy_z, copy_standard_x, copy_standard_y, copy_standard_z;
    if (averaging) {
      copy_x = Vars.Data_X;
      copy_y = Vars.Data_Y;
      copy_z = Vars.Data_Z;
      if (standard) {
        copy_standard_x = Vars.Standard_X;
        copy_standard_y = Vars.Standard_Y;
        copy_standard_z = Vars.Standard_Z;
      }
    }
    const Series& x = averaging ? copy_x : Vars.Data_X;
    const Series& y = averaging ? copy_y : Vars.Data_Y;
    const Series& z = averaging ? copy_z : Vars.Data_Z;
    const Series& sx = averaging && standard ? copy_standard_x : Vars.Standard_X;
    const Series& sy = averaging && standard ? copy_standard_y : Vars.Standard_Y;
    const Series& sz = averaging && standard ? copy_standard_z : Vars.Standard_Z;

    Segment_Painter trajectory(Picture_2d, marked);
    Segment_Painter reference(Picture_2d, marked);
    bool segment_passed = false;
    const int64_t main_end = last - k_step;
    const int64_t standard_end = standard_last - k_step;
    Rounded_Sample start{}, standard_start{};
    for (int64_t c = dp; c <= main_end; c += k_step) {
      const bool continues = c > dp;
      if (!continues) start = Rounded(x, y, z, c);
      if (averaging)
        Aproximation_Average_Arrays(copy_x, copy_y, copy_z, static_cast<int32_t>(c), 3,
                                    Vars.Last_Index, Vars.Aproximation_Coefficient);
      const Rounded_Sample end = Rounded(x, y, z, c + k_step);

      const bool with_standard = c < standard_end && standard;
      Rounded_Sample standard_end_sample{};
      if (with_standard) {
        if (!continues) standard_start = Rounded(sx, sy, sz, c);
        if (averaging)
          Aproximation_Average_Arrays(copy_standard_x, copy_standard_y, copy_standard_z,
                                      static_cast<int32_t>(c), 3, Vars.Last_Index, Vars.Aproximation_Coefficient);
        standard_end_sample = Rounded(sx, sy, sz, c + k_step);
      }

      int32_t color = Vars.Color_Graph;
      if (!segment_passed) {
        if (Vars.Color_Begin_Index <= c && c < Vars.Color_End_Index)
          color = Vars.Color_Segment;
        else
          segment_passed = true;
      }
      trajectory.Segment(start, end, color, continues);
      if (with_standard) {
        reference.Segment(standard_start, standard_end_sample, Vars.Color_Standard, continues);
        standard_start = standard_end_sample;
      }
      start = end;
    }

    const int64_t view = Vars.View_Index;
    // Markers sit on the working values, unrounded: with averaging, on the block means.
    const double values[4] = {At(x, view), At(y, view), At(z, view),
                              static_cast<double>(view - dp)};
    for (int k = 0; k < 6; ++k) {
      const double h = values[Horizontal_Of[k]], v = values[Vertical_Of[k]];
      const double px = h * Vars.Scale_Factor[2 * k + 1] + Vars.Origin_Left[k];
      const double py = Vars.Picture_Height - v * Vars.Scale_Factor[2 * k + 2] - Vars.Origin_Top[k];
      Shape[k]->Move_To(To_Single(px - 4), To_Single(py - 4));
    }

    Text_X->setText(QStringLiteral("X: ") + Real_To_Text(At(Vars.Data_X, view)));
    Text_Y->setText(QStringLiteral("Y: ") + Real_To_Text(At(Vars.Data_Y, view)));
    Text_Z->setText(QStringLiteral("Z: ") + Real_To_Text(At(Vars.Data_Z, view)));

    if (last < standard_last && standard) {
      Segment_Painter tail(Picture_2d, marked);
      for (int64_t c = last; c <= standard_end; c += k_step) {
        const bool continues = c > last;
        if (!continues) standard_start = Rounded(sx, sy, sz, c);
        if (averaging)
          Aproximation_Average_Arrays(copy_standard_x, copy_standard_y, copy_standard_z,
                                      static_cast<int32_t>(c), 3, Vars.Standard_Last_Index, Vars.Aproximation_Coefficient);
        const Rounded_Sample standard_end_sample = Rounded(sx, sy, sz, c + k_step);
        tail.Segment(standard_start, standard_end_sample, Vars.Color_Standard, continues);
        standard_start = standard_end_sample;
      }
    }

    for (Canvas* picture : Picture_2d) picture->Refresh();
    Vars.Drawing = false;
  });
}
