#pragma once
// The ranges of the loaded series and the scale choices made from them.
#include <array>

// The ranges and scale choices, always reset as a whole.
struct Limits_Record {
  double Max_X = 0, Max_Y = 0, Max_Z = 0;
  double Min_X = 0, Min_Y = 0, Min_Z = 0;
  double Max_Radius = 0;
  std::array<double, 6> Width_Units{};
  std::array<double, 6> Height_Units{};
  std::array<double, 6> Width_Index{};
  std::array<double, 6> Height_Index{};
  double Full_Max_1 = 0, Full_Max_2 = 0, Full_Min_1 = 0, Full_Min_2 = 0;
};
