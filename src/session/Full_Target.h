#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Raster;
class Raster_Layer;
class Plot_Series;
struct Frame_Values;
struct Full_Picture_Description;

// What the full-screen redraw draws on and shows beside its picture: for the picture save the
// session's own, for the full-screen window its canvas, frame values, scales, series kept for
// the pointer, layers, marker and read-out.
struct Full_Target {
  Raster* picture = nullptr;
  Frame_Values* frame = nullptr;
  double scale_across = 0, scale_up = 0;
  QString main_thickness;  // the trajectory is drawn with the main window's thickness
  QString main_period;     // and coloured by what the main window's period gives
  Plot_Series* series_h = nullptr;
  Plot_Series* series_v = nullptr;
  std::vector<std::unique_ptr<Raster_Layer>>* layers = nullptr;
  std::function<void(int side)> size_marker;
  std::function<void(float left, float top, const Full_Picture_Description& d)> place_marker;
  std::function<void(int axis, double value)> show_sample;  // X, Y, Z in turn
};
