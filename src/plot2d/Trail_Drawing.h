#pragma once
// The trail of the last seconds before the cursor, drawn over a copy of the picture on show: the
// shown picture stays as drawn, so each frame of a playback costs one copy and the trail's own
// segments, never a redraw of the path. On the screen only: no record, no file, no paper.
#include <QImage>
#include <cstdint>
#include <vector>

#include "compute/Trail_Span.h"
#include "platform/Colors.h"
#include "platform/Series.h"
#include "plot2d/Full_Picture.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/PX3D.h"
#include "plot2d/Plot_Series.h"
#include "plot2d/Projection_Pictures.h"

struct Trail_Style {
  int32_t Colour = Rgb(255, 255, 255);
  // Wider than the path, so that the trail stands out over it even in the path's own colour:
  // callers give the path's thickness plus two.
  int Width = 3;
};

// Wider than the path by two pixels: a thickness field's text that is no width counts as 1.
Trail_Style Trail_Style_For(const QString& thickness_text);

// Copies the picture on show into frame, keeping frame's memory when its size is the same.
void Copy_Shown_Picture(const QImage& shown, QImage& frame);

// Each drawing puts the trail's samples where the picture put them and joins them in order;
// a sample that would lie beyond 32-bit pixels, or beyond its series, breaks the trail there.
// Segments are tested at the picture's edges as the segment routine tests them, so the trail
// lies only over segments the path drew.

// On overview plot `plot` (0 to 5), placed by the description: the loaded values rounded and
// scaled.
void Draw_Overview_Trail(QImage& frame, const Overview_Description& d, int plot, const Series& x,
                         const Series& y, const Series& z, const Trail_Span& span,
                         const Trail_Style& style);
// On the full-screen plot, from the series its last drawing left (across and up), pan included.
void Draw_Full_Trail(QImage& frame, const Full_Picture_Description& d, const Plot_Series& across,
                     const Plot_Series& up, const Trail_Span& span, const Trail_Style& style);
// On the 3D picture, from the projection table its last drawing filled.
void Draw_Projection_Trail(QImage& frame, const Projection_Description& d,
                           const std::vector<Offset>& projected, const Trail_Span& span,
                           const Trail_Style& style);
