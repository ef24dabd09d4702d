#include "compute/Sample_Picking.h"

int64_t Pick_By_Time(double steps_from_first, int64_t first, int64_t last) {
  if (first < 0 || first > last) return -1;
  if (std::isnan(steps_from_first) || steps_from_first <= 0) return first;
  if (steps_from_first >= static_cast<double>(last - first)) return last;
  // Round half down: the earlier of two samples equally near.
  const double below = std::floor(steps_from_first);
  const int64_t step = static_cast<int64_t>(below) + (steps_from_first - below > 0.5 ? 1 : 0);
  return first + step;
}
