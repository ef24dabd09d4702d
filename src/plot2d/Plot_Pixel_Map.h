#pragma once
// Where a 2D plot puts a value pair, as its last drawing placed it: the marker moves and a click
// is picked without drawing again. The arithmetic is the drawing's own, term for term, so a marker
// placed here sits exactly where a redraw would put it.
#include <cstdint>

#include "compute/Sample_Picking.h"

struct Plot_Pixel_Map {
  double Scale_Across = 0, Scale_Up = 0;
  int32_t Origin_Left = 0, Origin_Top = 0, Offset_X = 0, Offset_Y = 0, Picture_Height = 0;
  bool Drawn = false;  // set once a drawing has placed its samples

  Pick_Point At(double across, double up) const {
    return {across * Scale_Across + Origin_Left - Offset_X,
            Picture_Height - up * Scale_Up - Origin_Top - Offset_Y};
  }
  // The value across at a pixel column (a time plot's sample steps from its first sample).
  double Across_At(double x) const { return (x - Origin_Left + Offset_X) / Scale_Across; }
};
