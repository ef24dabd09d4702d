#pragma once
// Which sample a click means: on a time plot the sample at the clicked time, on a projection the
// drawn sample nearest to the pointer. Ties go to the earlier sample, so a sample drawn over by a
// later one is still the one found where both lie. Values in, values out.
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

// The sample at a time counted in sample steps from first (the first sample drawn), kept within
// first .. last; half-way between two samples is the earlier one. -1 when there is no sample.
int64_t Pick_By_Time(double steps_from_first, int64_t first, int64_t last);

// For samples at times of their own (going forward): a time as steps from the first of them, the
// fraction taken between the two samples around it, for Pick_By_Time.
double Steps_At_Time(std::span<const double> times, double t);

// The drawn samples first, first + step, ... up to last: the one whose pixel position(i) (an
// object with members x and y) lies nearest to (x, y). -1 when none is drawn or none has a finite
// position.
template <typename Position>
int64_t Pick_Nearest(int64_t first, int64_t last, int64_t step, double x, double y,
                     Position&& position) {
  if (step < 1 || first < 0 || first > last) return -1;
  int64_t best = -1;
  double best_distance = std::numeric_limits<double>::infinity();
  for (int64_t i = first; i <= last; i += step) {
    const auto p = position(i);
    const double dx = p.x - x, dy = p.y - y;
    const double distance = dx * dx + dy * dy;
    // Strictly nearer only: an equal distance keeps the earlier sample.
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

// Where a sample is drawn, in a picture's pixels.
struct Pick_Point {
  double x = 0, y = 0;
};
