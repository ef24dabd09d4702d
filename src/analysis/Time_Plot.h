#pragma once
// A quantity of the flight's analysis over time, drawn in the program's plot style: black
// background, a fine grid, the axes, their numbers in the regional format, the curve in white and
// a white frame. Pure: it reads its description and writes the picture it is given.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/Time_Plot_Axes.h"
#include "compute/Recording_Times.h"

class Raster;

struct Time_Plot_Description {
  QString Caption;                 // printed at the top left
  std::span<const double> Values;  // element k at time (First + k) * Step_S; NaN: absent there
  int64_t First = 0;
  double Step_S = 0;
  // A recording's own times: set, element k is at Times[k] (Step_S unused) and no segment joins
  // the two samples of a gap (Before counts from sample 0, element k being sample First + k).
  // Empty: the plot as it always was.
  std::span<const double> Times;
  std::span<const Time_Gap> Gaps;
  // Printed in the middle when no value is present, to say why.
  QString Empty_Note;
  // Further curves over it (other flights), each on its own times and in its colour; the axes
  // reach over them too. None: the plot as it always was.
  struct Overlay {
    std::span<const double> Values;
    int64_t First = 0;
    double Step_S = 0;
    int32_t Color = 0;
    // As the plot's own: a flight's recorded times and gaps, or none (on its step).
    std::span<const double> Times = {};
    std::span<const Time_Gap> Gaps = {};
  };
  std::vector<Overlay> Overlays;
};

// The time axis' label, at its right end.
extern const QString Time_Axis_Label;  // "t, с"

// The step between grid lines for a range, about `lines` of them: 1, 2 or 5 times a power of ten.
double Grid_Step(double range, int lines);

// Clears the picture and draws the plot. Absent values break the curve; a long series is drawn
// as each pixel column's extent, so every value reached shows. Returns where the time axis lies.
Time_Plot_Axes Draw_Time_Plot(Raster& picture, const Time_Plot_Description& description);
