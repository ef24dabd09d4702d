#pragma once
// The colours flights are drawn in, in the order flights are added. The first is the trajectory's
// own white, so one flight looks as it always did. The others keep clear of the colours the plots
// already give a meaning (the marked range's red, the reference's yellow, the division marks'
// green, the grid's olive), stand out on the plots' black and, inverted as the picture files
// write them, on white.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Colors.h"

constexpr std::array<int32_t, 8> Flight_Palette = {
    Rgb(255, 255, 255),  // white
    Rgb(0, 220, 255),    // cyan
    Rgb(255, 90, 255),   // magenta
    Rgb(255, 150, 40),   // orange
    Rgb(90, 150, 255),   // cornflower blue
    Rgb(255, 170, 200),  // pink
    Rgb(205, 130, 255),  // violet
    Rgb(170, 170, 170),  // grey
};

// The colour of the flight at index (from 0); past the palette's end it starts again.
constexpr int32_t Flight_Color(size_t index) {
  return Flight_Palette[index % Flight_Palette.size()];
}
