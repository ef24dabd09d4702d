#include "analysis/Time_Plot_Axes.h"

#include <algorithm>
#include <cmath>

int Time_Plot_Axes::Column(double t) const {
  const double f = (t - T0) / (T1 - T0);
  // NaN is kept out by the clamp's comparisons failing: it lands on the left edge.
  const double within = f > 0 ? std::min(f, 1.0) : 0.0;
  return Left + static_cast<int>(std::lround(within * (Width - 1)));
}

double Time_Plot_Axes::Time_At(double x) const {
  const double f = Width > 1 ? (x - Left) / (Width - 1) : 0.0;
  const double within = f > 0 ? std::min(f, 1.0) : 0.0;
  return T0 + within * (T1 - T0);
}
