// The six overview plots: trajectory, coloured time segment, reference, markers and the shown
// sample's coordinates.
#include <array>
#include <cfloat>
#include <cmath>

#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "frame/Plot_Drawing.h"
#include "plot2d/Overview_Segments.h"

namespace {

double At(const Series& series, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(series.size()))
    Raise(Error_Number::Subscript_Out_Of_Range);
  return series[static_cast<size_t>(index)];
}

float To_Single(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) Raise(Error_Number::Overflow);
  return static_cast<float>(value);
}

}  // namespace

void Main_Form::Refresh_2D(int16_t Count_Picture) {
  Guarded(QStringLiteral("Refresh_2D_All"), [&] {
    Session().Drawing = true;
    Run_Field_Lost_Focus_Handlers();
    Session().Last_Index = Last_Index_Of(Session().Data_X);
    Session().Standard_Checked = Value(Check_Standard_Graph);
    Session().Average_Checked = Value(Check_Aproximation_Average);
    Session().Update_Colouring(Text_To_Real_Opt(Text_Period->text()).value_or(0));

    std::array<bool, 6> marked{};
    if (Count_Picture >= 1 && Count_Picture <= 6) marked[Count_Picture - 1] = true;
    if (Count_Picture == 7) marked.fill(true);

    Step_Aproximation_Calculation(*this);
    for (int k = 0; k < 6; ++k)
      if (marked[k]) Prepare_Picture(*Picture_2d[k], *this);

    // A coefficient below 1 (the filter step failed) would never advance the loops.
    if (Session().Aproximation_Coefficient < 1) Raise(Error_Number::Invalid_Argument);
    Overview_Segments segments(Session().Overview_Description_Now(), Session().Data_X,
                               Session().Data_Y, Session().Data_Z, Session().Standard_X,
                               Session().Standard_Y, Session().Standard_Z);
    std::array<Raster*, 6> pictures{};
    for (int k = 0; k < 6; ++k) pictures[k] = Picture_2d[k];
    segments.Draw_Trajectory(pictures, marked);

    const int64_t view = Session().View_Index;
    // Markers sit on the working values, unrounded: with averaging, on the block means.
    const double values[4] = {segments.Drawn_Value(0, view), segments.Drawn_Value(1, view),
                              segments.Drawn_Value(2, view),
                              static_cast<double>(view - Session().Deviation_Points)};
    for (int k = 0; k < 6; ++k) {
      const double h = values[Overview_Horizontal_Of[k]], v = values[Overview_Vertical_Of[k]];
      const double px = h * Session().Scale_Factor[2 * k + 1] + Session().Origin_Left[k];
      const double py = Session().Picture_Height - v * Session().Scale_Factor[2 * k + 2] -
                        Session().Origin_Top[k];
      Shape[k]->Move_To(To_Single(px - 4), To_Single(py - 4));
    }

    Text_X->setText(QStringLiteral("X: ") + Real_To_Text(At(Session().Data_X, view)));
    Text_Y->setText(QStringLiteral("Y: ") + Real_To_Text(At(Session().Data_Y, view)));
    Text_Z->setText(QStringLiteral("Z: ") + Real_To_Text(At(Session().Data_Z, view)));

    segments.Draw_Reference_Tail(pictures, marked);
    segments.Draw_Colour_Bars(pictures, marked);

    for (Canvas* picture : Picture_2d) picture->Refresh();
    Session().Drawing = false;
  });
}
