#pragma once
// What a session file keeps of the full-screen and 3D windows and of the windows' places, held by
// the session from the file's open until each window opens and shows it: a window opened later
// than the session still comes up as it was saved.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/Window_Place.h"

enum class Placed_Window { Main, Full, View_3D, Analysis, Flight_List };

// The full-screen window on its plot: its two lists' entries chosen (as the lists show them), its
// bars' positions and the pan in pixels.
struct Kept_Full_View {
  int Picture = 0;
  std::array<QString, 3> Scales;  // 1 across, 2 up; empty: the designed choice
  std::optional<int> Bar_X, Bar_Y;
  std::optional<int64_t> Offset_X, Offset_Y;
};

// The 3D window's projection, axis, angles (degrees), scale (percent) and shifts as its fields
// hold them; each axis's isometric angle in radians as its last refresh left it.
struct Kept_3D_View {
  std::optional<bool> Isometry;
  std::optional<int16_t> Axis;
  std::optional<double> G, V, XYZ, Scale, Shift_Across, Shift_Up;
  std::array<std::optional<double>, 3> Axis_Angles;
};

struct Kept_Window_Views {
  std::optional<Kept_Full_View> Full;
  std::optional<Kept_3D_View> View_3D;
  // Whether the file says the window was open.
  bool Full_Open = false, View_3D_Open = false;
  bool Analysis_Open = false, Flight_List_Open = false;
  // As the windows told them before the last save, or as the last file opened gave them.
  std::array<std::optional<Window_Place>, 5> Places;
};
