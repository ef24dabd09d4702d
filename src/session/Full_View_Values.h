#pragma once
#include <QStringList>
#include <array>

#include "session/Scroll_State.h"

// The full-screen window's two scale lists (1 across, 2 up), their scale factors and its scroll
// bars, as plain values.
struct Full_View_Values {
  std::array<QStringList, 3> entries;
  std::array<int, 3> position{-1, -1, -1};  // -1: nothing chosen
  std::array<double, 3> scale{};            // Full_Scale_Factor 1 and 2
  Scroll_State scroll_x, scroll_y;
};
