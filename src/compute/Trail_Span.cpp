/*
 * Trail_Samples estimates the first sample by division, then steps it with Within_Trail until that
 * test agrees, so rounding cannot make the two disagree.
 */
#include "compute/Trail_Span.h"

#include <algorithm>
#include <cmath>

bool Within_Trail(const Trail_Request& r, int64_t i) {
  if (i > r.Cursor) return false;
  return static_cast<double>(r.Cursor - i) * r.Period_Ms <= r.Seconds * 1000;
}

Trail_Span Trail_Samples(const Trail_Request& r) {
  const int64_t low = std::max<int64_t>(0, r.First_Drawn);
  if (!(r.Seconds > 0) || !(r.Period_Ms >= 0) || r.Cursor < low || r.Cursor > r.Last_Index)
    return {};
  const int64_t c = r.Cursor;
  if (r.Period_Ms == 0 || !std::isfinite(r.Seconds)) return {low, c};
  // The quotient gives the first sample to within a step of rounding; the test itself decides.
  const double steps = std::floor(r.Seconds * 1000 / r.Period_Ms);
  // Compared as doubles before the cast, so a huge quotient gives low; cursor 100, period 20 and 1
  // second give 50 steps and first 50.
  int64_t first = steps >= static_cast<double>(c - low) ? low : c - static_cast<int64_t>(steps);
  while (first > low && Within_Trail(r, first - 1)) --first;
  while (first < c && !Within_Trail(r, first)) ++first;
  return {first, c};
}
