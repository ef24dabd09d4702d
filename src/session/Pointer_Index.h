#pragma once
// What the read-out under the pointer keeps of the last drawing: the pixel boxes of the shown
// flights' samples on one overview plot, made at the first pointer move after a drawing and kept
// while the plot's scales and the flights' samples stay as they were.
#include <array>
#include <vector>

#include "plot2d/Pointer_Boxes.h"

struct Pointer_Index {
  // A flight's boxes and the samples they were made of.
  struct Flight_Boxes {
    bool Made = false;
    const Series* h = nullptr;
    const Series* v = nullptr;
    int64_t first = 0, last = -1;
    double ratio = 0;
    size_t size = 0;
    std::vector<Pointer_Boxes::Box> Boxes;
  };
  // The plot, its map and the period the boxes were made under.
  std::array<double, 8> Plot{};
  bool Made = false;
  // The trajectory's, then each further flight's in the flights' order.
  std::vector<Flight_Boxes> Flights;
  void Forget() {
    Made = false;
    Flights.clear();
  }
};
