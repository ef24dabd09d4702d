#pragma once
// The colour bar of a coloured path, drawn into the picture so that it is on the screen, in the
// saved files and on paper alike: the map from the range's low end (bottom) to its high end
// (top) at the picture's top right, the two ends' values beside it and the unit above.
#include <QString>
#include <cstdint>

#include "platform/Raster.h"
#include "plot2d/Segment_Colouring.h"

struct Colour_Bar_Place {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;  // the coloured strip
};

// Where the bar goes on a picture of that size, for text lines of that height.
Colour_Bar_Place Colour_Bar_Place_For(int32_t picture_width, int32_t picture_height,
                                      int32_t line_height);
// A value as the bar writes it: three significant digits, the regional decimal separator.
QString Colour_Bar_Number(double value);
// Draws the bar (through the picture's line and text routines, so a vector copy holds it too);
// the pen's width, style, fore colour and text position are left as they were.
void Draw_Colour_Bar(Raster& picture, const Segment_Colouring& colouring);
