// The full-screen plot: numbers along both axes, the trajectory with its red time segment, the
// reference, the marker and the shown sample's coordinates, all shifted by the pan.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "frame/Plot_Form.h"
#include "fullview/Full_Form.h"
#include "fullview/Full_Picture.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"
#include "frame/Plot_Drawing.h"

namespace {

float To_Single(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) Raise(Error_Number::Overflow);
  return static_cast<float>(value);
}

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

    Full_Picture_Description d;
    d.Index = Index;
    d.Division_Pixels = Vars.Division_Pixels;
    d.Origin_Left = Vars.Origin_Left[6];
    d.Origin_Top = Vars.Origin_Top[6];
    d.Offset_X = Vars.Offset_X;
    d.Offset_Y = Vars.Offset_Y;
    d.Picture_Width = Vars.Picture_Width;
    d.Picture_Height = Vars.Picture_Height;
    d.Scale_Across = Full_Scale_Factor[1];
    d.Scale_Up = Full_Scale_Factor[2];
    d.Max_Radius = Vars.Limits.Max_Radius;
    d.Period_Text = Text_Period->text();
    d.Shift_Text = Text_Deviation_Time->text();
    d.Deviation_Points = dp;
    d.Last_Index = Vars.Last_Index;
    d.Standard_Last_Index = Vars.Standard_Last_Index;
    d.Aproximation_Coefficient = Vars.Aproximation_Coefficient;
    d.Standard = standard;
    d.Copies = copies;
    d.Color_Begin_Index = Vars.Color_Begin_Index;
    d.Color_End_Index = Vars.Color_End_Index;
    d.Color_Graph = Vars.Color_Graph;
    d.Color_Segment = Vars.Color_Segment;
    d.Color_Standard = Vars.Color_Standard;
    // The trajectory is drawn with the main window's thickness.
    d.Thickness_Text = Main().Text_Thickness_Graphics->text();
    d.Layers = &Layers_Full;
    Draw_Full_Numbers(picture, d);
    Draw_Full_Trajectory(picture, d, Series_H, Series_V, reference_h, reference_v);

    const int32_t ol = d.Origin_Left, ot = d.Origin_Top, ox = d.Offset_X, oy = d.Offset_Y;
    const int32_t ph = d.Picture_Height;
    const double s1 = d.Scale_Across, s2 = d.Scale_Up;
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

    Draw_Full_Reference_Tail(picture, d, reference_h, reference_v);

    picture.Refresh();
    Vars.Drawing = false;
  });
}
