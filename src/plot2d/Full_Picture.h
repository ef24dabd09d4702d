#pragma once
// The full-screen plot drawn on a prepared canvas from a description: the numbers along both
// axes, the trajectory with its marked time range, and the reference, all shifted by the pan.
// Nothing here reads a window or the program's state.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "plot2d/Plot_Series.h"
#include "plot2d/Sample_Times.h"
#include "platform/Raster.h"
#include "plot2d/Public_Functions.h"

class Segment_Colouring;

struct Full_Picture_Description {
  int Index = 0;  // which of the six plots: 3 to 5 run along time
  int16_t Division_Pixels = 0;
  int32_t Origin_Left = 0, Origin_Top = 0, Offset_X = 0, Offset_Y = 0;
  int32_t Picture_Width = 0, Picture_Height = 0;
  double Scale_Across = 0, Scale_Up = 0;
  double Max_Radius = 0;  // numbers stop once both axes' pass it
  // The fields as typed: the period and shift label a time axis, the thickness is the line's.
  QString Period_Text, Shift_Text, Thickness_Text;
  int32_t Deviation_Points = 0, Last_Index = 0, Standard_Last_Index = 0;
  int16_t Aproximation_Coefficient = 1;
  bool Standard = false;
  bool Copies = false;  // the averaging filter works on the series' copies
  int32_t Color_Begin_Index = 0, Color_End_Index = 0;
  int32_t Color_Graph = 0, Color_Segment = 0, Color_Standard = 0;
  // Set: the trajectory's segments outside the marked range take their colours from it instead of
  // Color_Graph (it must outlive the drawing); null draws the picture as it always was.
  const Segment_Colouring* Colouring = nullptr;
  // Threads the trajectory may be drawn on: 0 as many as help, 1 one segment after another
  // through the segment routine.
  int Threads = 0;
  // Set: layers kept from one redraw to the next.
  std::vector<std::unique_ptr<Raster_Layer>>* Layers = nullptr;
  // Set (a recording with a time column): no segment is drawn across a gap of the trajectory's
  // or the reference's times (the time axis's series carry the times themselves).
  std::optional<Sample_Times> Flight_Times, Reference_Times;
  // The trajectory's own segments are left out; the reference beside it is drawn as always.
  bool Trajectory_Hidden = false;
};

// The axis numbers; leaves the fore colour at the numbers' and the line width at the thickness.
void Draw_Full_Numbers(Raster& picture, const Full_Picture_Description& d);
// The trajectory (h across, v up), with the reference alongside while it has samples.
void Draw_Full_Trajectory(Raster& picture, const Full_Picture_Description& d, Plot_Series& h,
                          Plot_Series& v, Plot_Series& reference_h, Plot_Series& reference_v);
// The colour bar, when the trajectory is coloured.
void Draw_Full_Colour_Bar(Raster& picture, const Full_Picture_Description& d);
// The reference beyond the end of the trajectory.
void Draw_Full_Reference_Tail(Raster& picture, const Full_Picture_Description& d,
                              Plot_Series& reference_h, Plot_Series& reference_v);
