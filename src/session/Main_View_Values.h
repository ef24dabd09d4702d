#pragma once
#include <array>
#include <cstdint>

#include "session/Frame_Values.h"

// What the main window shows of the session: its frame, its twelve lists' choices, the shown
// sample, the loaded count, and whether the last overview redraw went through.
struct Main_View_Values {
  Frame_Values frame;
  std::array<int, 13> scale_position{};  // lists 1 to 12; -1: nothing chosen
  int32_t shown_sample = 0;
  int32_t count_max = 0;
  bool drawn = false;
};
