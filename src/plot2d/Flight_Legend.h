#pragma once
// The legend of several flights drawn into a picture: a box in its top right corner, one row a
// flight, a square of the flight's colour and its file name. It is drawn through the picture's own
// lines and text, so a vector copy of the picture holds it too.
#include <QRect>
#include <QString>
#include <cstdint>
#include <span>

#include "platform/Raster.h"

struct Legend_Entry {
  QString Name;  // the file name shown
  int32_t Color = 0;
};

struct Legend_Style {
  int32_t Back = 0;   // the box's fill: the picture's background, so no line runs through it
  int32_t Frame = 0;  // the box's border
  int32_t Text = 0;   // the names
  int Margin = 4;     // pixels from the picture's edges
};

// Draws the legend and returns the box drawn (empty when there is no entry or no room). Names too
// wide for the picture are shortened with "…"; rows beyond its height give way to a last row
// "+N" naming how many more flights there are. The picture's text position, colour and line
// width are left as they were.
QRect Draw_Flight_Legend(Raster& picture, std::span<const Legend_Entry> entries,
                         const Legend_Style& style);
