#pragma once
// The least of a cost sampled at whole lags, between the lags: a polynomial of the fourth degree
// fitted by least squares over the lags around a centre, whose terms of odd and even degree
// beyond the square take up the cost's lean and flattening away from its least (a parabola alone
// moves its least toward the gentler side), and how far the noise of the costs can move it.
#include <cstdint>
#include <span>

struct Cost_Least {
  bool found = false;    // a least inside the lags fitted, where the polynomial bends upward
  double vertex = 0;     // the least, in lags from the centre
  double deviation = 0;  // how far the costs' noise moves it, in lags (one standard deviation)
  double curvature = 0;  // the cost's rise per squared lag there (also when not found)
  double least = 0;      // the polynomial's value at the vertex
};

// cost[k] is the cost at lag first_lag + k (NaN where there is none); the lags from centre - half
// to centre + half are fitted, noise is the costs' noise from one lag to the next.
Cost_Least Least_Of_Costs(std::span<const double> cost, int64_t first_lag, int64_t centre,
                          int64_t half, double noise);
