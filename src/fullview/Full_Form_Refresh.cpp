// The full-screen plot: numbers along both axes, the trajectory with its red time segment, the
// reference, the marker and the shown sample's coordinates, all shifted by the pan.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "session/Trajectory_Session.h"
#include "frame/Plot_Form.h"
#include "fullview/Full_Form.h"
#include "plot2d/Full_Picture.h"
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
    Session().Drawing = true;
    Marker_Map.Drawn = false;
    Run_Field_Lost_Focus_Handlers();
    Session().Average_Checked = Value(Check_Aproximation_Average);
    Session().Standard_Checked = Value(Check_Standard_Graph);
    Step_Aproximation_Calculation(*this);
    Canvas& picture = *Picture_2d_Full;
    Prepare_Picture(picture, *this);
    if (Index < 0 || Index > 5) Raise(Error_Number::Subscript_Out_Of_Range);

    const int64_t k_step = Session().Aproximation_Coefficient;
    // A coefficient below 1 (the filter step failed) would never advance the loops.
    if (k_step < 1) Raise(Error_Number::Invalid_Argument);
    // At K = 1 the averaging step changes nothing: the loaded values are read in place.
    const bool copies = Session().Average_Checked == 1 && k_step > 1;
    Plot_Series reference_h, reference_v;
    Session().Full_Series_For(Index, copies, Series_H, Series_V, reference_h, reference_v);

    // The trajectory is drawn with the main window's thickness.
    Full_Picture_Description d = Session().Full_Description_For(
        Index, Frame_Values_Now(), Full_Scale_Factor[1], Full_Scale_Factor[2],
        Main().Text_Thickness_Graphics->text());
    d.Layers = &Layers_Full;
    Draw_Full_Numbers(picture, d);
    Draw_Full_Trajectory(picture, d, Series_H, Series_V, reference_h, reference_v);

    const int32_t ol = d.Origin_Left, ot = d.Origin_Top, ox = d.Offset_X, oy = d.Offset_Y;
    const int32_t ph = d.Picture_Height;
    const double s1 = d.Scale_Across, s2 = d.Scale_Up;
    const int64_t view = Session().View_Index;
    Shape->Move_To(To_Single(Series_H.At(view) * s1 + ol - ox - 4),
                   To_Single(ph - Series_V.At(view) * s2 - ot - oy - 4));
    Marker_Map = {s1, s2, ol, ot, ox, oy, ph, true};
    const auto coordinate = [view](const Series& series) {
      if (view < 0 || view >= static_cast<int64_t>(series.size()))
        Raise(Error_Number::Subscript_Out_Of_Range);
      return Real_To_Text(series[static_cast<size_t>(view)]);
    };
    Text_X->setText(QStringLiteral("X: ") + coordinate(Session().Data_X));
    Text_Y->setText(QStringLiteral("Y: ") + coordinate(Session().Data_Y));
    Text_Z->setText(QStringLiteral("Z: ") + coordinate(Session().Data_Z));

    Draw_Full_Reference_Tail(picture, d, reference_h, reference_v);
    Draw_Full_Colour_Bar(picture, d);

    picture.Refresh();
    Session().Drawing = false;
  });
}
