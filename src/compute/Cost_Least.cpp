/*
 * Fits a fourth-degree polynomial to the costs around a centre lag, then walks to its least by
 * Newton's steps. One elimination yields both the coefficients and the inverse matrix, whose
 * diagonal turns the costs' noise into the least's deviation. Every early return leaves found
 * false.
 */
#include "compute/Cost_Least.h"

#include <algorithm>
#include <cmath>
#include <utility>

Cost_Least Least_Of_Costs(std::span<const double> cost, int64_t first_lag, int64_t centre,
                          int64_t half, double noise) {
  constexpr int N = 5;
  // In units of half, so that the normal equations stay well scaled.
  const double unit = double(std::max<int64_t>(1, half));
  double m[N][N + 1] = {}, inverse_bb = 0;
  int points = 0;
  for (int64_t lag = centre - half; lag <= centre + half; ++lag) {
    const int64_t k = lag - first_lag;
    // Lags off the array or without a cost are skipped, so near an edge the fit may lean on one
    // side.
    if (k < 0 || k >= int64_t(cost.size()) || std::isnan(cost[size_t(k)])) continue;
    const double d = double(lag - centre) / unit, y = cost[size_t(k)];
    double power[N];
    power[0] = 1;
    for (int e = 1; e < N; ++e) power[e] = power[e - 1] * d;
    for (int r = 0; r < N; ++r) {
      for (int c = 0; c < N; ++c) m[r][c] += power[r] * power[c];
      m[r][N] += power[r] * y;
    }
    ++points;
  }
  Cost_Least result;
  // Five coefficients need ten points here: half = 4 offers at most 9 lags, half = 5 offers 11.
  if (points < 2 * N) return result;
  // The inverse's element (1, 1), for the noise of the slope, solved beside the coefficients.
  double a[N][2 * N + 1];
  // Columns 0 to 4 hold the normal matrix, 5 the right side, 6 to 10 the identity that becomes the
  // inverse.
  for (int r = 0; r < N; ++r) {
    for (int c = 0; c < N; ++c) a[r][c] = m[r][c];
    a[r][N] = m[r][N];
    for (int c = 0; c < N; ++c) a[r][N + 1 + c] = r == c ? 1 : 0;
  }
  for (int col = 0; col < N; ++col) {
    int pivot = col;
    for (int r = col + 1; r < N; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (!(std::fabs(a[pivot][col]) > 0)) return result;
    for (int c = 0; c <= 2 * N; ++c) std::swap(a[col][c], a[pivot][c]);
    for (int r = 0; r < N; ++r) {
      if (r == col) continue;
      const double f = a[r][col] / a[col][col];
      for (int c = col; c <= 2 * N; ++c) a[r][c] -= f * a[col][c];
    }
  }
  double p[N];
  for (int r = 0; r < N; ++r) p[r] = a[r][N] / a[r][r];
  // Elimination leaves the pivots unscaled, hence the division; column 7 is the inverse's column
  // 1.
  inverse_bb = a[1][N + 2] / a[1][1];
  // The least near 0: Newton's steps on the derivative, from the parabola's least.
  const auto slope = [&](double x) {
    return p[1] + 2 * p[2] * x + 3 * p[3] * x * x + 4 * p[4] * x * x * x;
  };
  const auto bend = [&](double x) { return 2 * p[2] + 6 * p[3] * x + 12 * p[4] * x * x; };
  if (!(p[2] > 0)) {
    result.curvature = p[2] / (unit * unit);
    return result;
  }
  double x = std::clamp(-p[1] / (2 * p[2]), -1.0, 1.0);
  for (int step = 0; step < 50; ++step) {
    const double b = bend(x);
    if (!(b > 0)) return result;
    // Clamping keeps the search inside the fitted lags; a least held at either end fails the last
    // test below.
    const double next = std::clamp(x - slope(x) / b, -1.0, 1.0);
    if (std::fabs(next - x) < 1e-12) {
      x = next;
      break;
    }
    x = next;
  }
  const double curvature = bend(x) / 2;  // per squared unit
  result.curvature = curvature / (unit * unit);
  result.least = p[0] + x * (p[1] + x * (p[2] + x * (p[3] + x * p[4])));
  // Back to lags: with half = 10, x = 0.2 lies 2 lags after the centre.
  result.vertex = x * unit;
  // The slope's noise moves the least by slope / (2 curvature).
  result.deviation = noise * std::sqrt(std::max(0.0, inverse_bb)) / (2 * curvature) * unit;
  result.found = curvature > 0 && std::isfinite(result.vertex) && std::isfinite(result.deviation) &&
                 std::fabs(x) < 1;
  return result;
}
