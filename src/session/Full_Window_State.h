#pragma once
// What the full-screen window's last drawing kept, held by the session between operations: the
// series drawn (the pointer, the marker and the markers A and B sit on them), the trajectory's
// layers reused by the next drawing, where that drawing put the samples, and the lists and bars.
#include <memory>
#include <vector>

#include "plot2d/Plot_Pixel_Map.h"
#include "plot2d/Plot_Series.h"
#include "plot2d/Public_Functions.h"
#include "session/Full_Target.h"
#include "session/Full_View_Values.h"
#include "session/Trajectory_Session.h"

struct Trajectory_Session::Full_Window_State {
  Plot_Series series_h, series_v;
  std::vector<std::unique_ptr<Raster_Layer>> layers;
  Plot_Pixel_Map marker_map;
  // Its lists, scale factors and bars, between the steps that change them.
  Full_View_Values view;
};
