#pragma once
#include <array>
#include <functional>

class Raster;
struct Frame_Values;

// What the overview's redraw draws on and shows beside its pictures: for a run the session's
// own pictures and Main_Frame; for the main window its canvases, its frame's values (the fields
// forced and the filter boxes stepped there, for the window to show) and its markers and read-out.
struct Overview_Target {
  std::array<Raster*, 6> pictures{};
  Frame_Values* frame = nullptr;
  std::function<void(int k, int side)> size_marker;                // once the preparation found it
  std::function<void(int k, float left, float top)> place_marker;  // each plot in turn
  std::function<void(int axis, double value)> show_sample;         // X, Y, Z in turn
};
