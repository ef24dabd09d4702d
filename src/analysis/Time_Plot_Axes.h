#pragma once
// Where a time plot put its time axis: the plot area's pixels and the times at its two ends.
// The drawing returns it, so the cursor's line and a click on the plot use the columns the
// curve was drawn in.

struct Time_Plot_Axes {
  int Left = 0, Top = 0, Width = 2, Height = 2;
  double T0 = 0, T1 = 1;  // the times at the area's left and right columns, T1 > T0

  int Right() const { return Left + Width - 1; }
  int Bottom() const { return Top + Height - 1; }
  // The column of time t, kept within the area.
  int Column(double t) const;
  // The time at a picture's column x, kept within T0 .. T1.
  double Time_At(double x) const;
};
