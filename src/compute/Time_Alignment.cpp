#include "compute/Time_Alignment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "compute/Lag_Costs.h"
#include "platform/Parallel.h"
#include "platform/Run_Error.h"

namespace {

// Fewer samples than this in either record, or paired at an offset, prove nothing.
constexpr int64_t Min_Samples = 16;
// The whole-lag costs are taken over at most this many samples of both records together; longer
// records are averaged in blocks first (the averages also lift the signal out of the noise).
constexpr int64_t Transform_Budget = int64_t(1) << 19;
// A cost this many times the noise of the costs above another differs from it; less does not.
constexpr double Clear = 4;
// The parabola through the least cost is fitted over as many lags either side as keep the cost
// within this share of its typical rise (where it is still a parabola), between the two bounds:
// the more lags, the less the noise moves its least.
constexpr double Parabola_Share = 0.05;
constexpr int64_t Least_Half_Width = 4, Most_Half_Width = 64;
// Below this share of the curvature of the plain cost, what is left with the displacement taken
// out is a path nearly straight at nearly constant speed.
// Both over the widest fit, where the noise of the costs moves a curvature least.
constexpr double Shape_Share = 0.05;
constexpr double Block_Task = 1 << 16;

struct Grid_Track {
  std::vector<double> X, Y, Z;
  Flight_Track View() const { return {X, Y, Z}; }
};

void Check(const Flight_Track& t, int threads) {
  const size_t n = t.X.size();
  if (t.Y.size() != n || t.Z.size() != n) Raise(Error_Number::Subscript_Out_Of_Range);
  const int tasks = int((double(n) + Block_Task - 1) / Block_Task);
  std::vector<char> bad(size_t(tasks), 0);
  Run_Tasks(tasks, threads, [&](int k) {
    const size_t begin = size_t(k) * size_t(Block_Task),
                 end = std::min(n, begin + size_t(Block_Task));
    bool b = false;
    for (size_t i = begin; i < end; ++i)
      b |= !std::isfinite(t.X[i]) || !std::isfinite(t.Y[i]) || !std::isfinite(t.Z[i]);
    bad[size_t(k)] = b;
  });
  if (std::find(bad.begin(), bad.end(), 1) != bad.end()) Raise(Error_Number::Overflow);
}

// The reference read at the flight's sample times (from its own first sample), linearly between
// its samples.
Grid_Track Resampled(const Flight_Track& r, double step_ratio, int threads) {
  const int64_t n = int64_t(r.X.size());
  const int64_t size = int64_t(std::floor(double(n - 1) / step_ratio + 1e-9)) + 1;
  Grid_Track g;
  g.X.resize(size_t(size)), g.Y.resize(size_t(size)), g.Z.resize(size_t(size));
  const int tasks = int((double(size) + Block_Task - 1) / Block_Task);
  Run_Tasks(tasks, threads, [&](int k) {
    const int64_t begin = int64_t(k) * int64_t(Block_Task);
    const int64_t end = std::min(size, begin + int64_t(Block_Task));
    for (int64_t m = begin; m < end; ++m) {
      const double u = std::min(double(m) * step_ratio, double(n - 1));
      const int64_t j = std::min<int64_t>(int64_t(u), std::max<int64_t>(0, n - 2));
      const int64_t next = std::min(j + 1, n - 1);
      const double w = u - double(j);
      g.X[size_t(m)] = std::lerp(r.X[size_t(j)], r.X[size_t(next)], w);
      g.Y[size_t(m)] = std::lerp(r.Y[size_t(j)], r.Y[size_t(next)], w);
      g.Z[size_t(m)] = std::lerp(r.Z[size_t(j)], r.Z[size_t(next)], w);
    }
  });
  return g;
}

// The means of whole blocks of `block` samples.
Grid_Track Block_Means(const Flight_Track& t, int64_t block, int threads) {
  const int64_t blocks = int64_t(t.X.size()) / block;
  Grid_Track g;
  g.X.resize(size_t(blocks)), g.Y.resize(size_t(blocks)), g.Z.resize(size_t(blocks));
  const int64_t per_task = std::max<int64_t>(1, int64_t(Block_Task) / block);
  const int tasks = int((blocks + per_task - 1) / per_task);
  Run_Tasks(tasks, threads, [&](int k) {
    const int64_t begin = k * per_task, end = std::min(blocks, begin + per_task);
    for (int64_t b = begin; b < end; ++b) {
      double x = 0, y = 0, z = 0;
      for (int64_t i = b * block; i < (b + 1) * block; ++i)
        x += t.X[size_t(i)], y += t.Y[size_t(i)], z += t.Z[size_t(i)];
      g.X[size_t(b)] = x / double(block);
      g.Y[size_t(b)] = y / double(block);
      g.Z[size_t(b)] = z / double(block);
    }
  });
  return g;
}

// The noise of a cost from one lag to the next, from its fourth differences, which a smooth
// curve keeps near 0 and independent noise of deviation s makes about sqrt(70) s: their median,
// so that the few sharp bends of the curve do not count.
double Cost_Noise(const std::vector<double>& cost) {
  std::vector<double> fourth;
  for (size_t k = 4; k < cost.size(); ++k)
    fourth.push_back(
        std::fabs(cost[k] - 4 * cost[k - 1] + 6 * cost[k - 2] - 4 * cost[k - 3] + cost[k - 4]));
  if (fourth.empty()) return 0;
  std::nth_element(fourth.begin(), fourth.begin() + fourth.size() / 2, fourth.end());
  return fourth[fourth.size() / 2] / (0.6745 * std::sqrt(70.0));
}

struct Parabola {
  bool ok = false;
  double vertex = 0, deviation = 0;  // relative to the centre lag, in samples
  double curvature = 0, least = 0;   // the cost's rise per squared lag, its value at the vertex
};

// The least of a cost near centre by least squares over centre - half .. centre + half.
Parabola Fit(const Lag_Costs& costs, const std::vector<double>& cost, int64_t centre,
             int64_t half) {
  double s[5] = {0, 0, 0, 0, 0}, t[3] = {0, 0, 0};
  std::vector<std::pair<double, double>> points;
  for (int64_t lag = centre - half; lag <= centre + half; ++lag) {
    const int64_t k = lag - costs.First_Lag;
    if (k < 0 || k >= int64_t(cost.size()) || std::isnan(cost[size_t(k)])) continue;
    const double d = double(lag - centre), y = cost[size_t(k)];
    points.push_back({d, y});
    double p = 1;
    for (int e = 0; e < 5; ++e) s[e] += p, p *= d;
    t[0] += y, t[1] += d * y, t[2] += d * d * y;
  }
  Parabola result;
  if (points.size() < 5) return result;
  // The normal equations of a + b d + c d², solved by Cramer's rule.
  const double m[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
  const auto det = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double whole = det(m);
  if (!(whole > 0)) return result;
  double coefficient[3];
  for (int c = 0; c < 3; ++c) {
    double a[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) a[i][j] = j == c ? t[i] : m[i][j];
    coefficient[c] = det(a) / whole;
  }
  const double a0 = coefficient[0], b = coefficient[1], c = coefficient[2];
  result.curvature = c;
  if (!(c > 0)) return result;
  double residual = 0;
  for (const auto& [d, y] : points) residual += std::pow(y - (a0 + b * d + c * d * d), 2);
  const double variance = residual / double(points.size() - 3);
  // The variances of b and c from the inverse of the normal matrix: its diagonal's cofactors.
  const double var_b = variance * (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / whole;
  const double var_c = variance * (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / whole;
  result.vertex = -b / (2 * c);
  result.least = a0 - b * b / (4 * c);
  result.deviation = std::sqrt(var_b / (4 * c * c) + b * b * var_c / (4 * c * c * c * c));
  result.ok = std::isfinite(result.vertex) && std::isfinite(result.deviation);
  return result;
}

}  // namespace

const char* Alignment_Verdict_Key(Alignment_Verdict verdict) {
  switch (verdict) {
    case Alignment_Verdict::Found: return "Found";
    case Alignment_Verdict::Overlap_Too_Short: return "Overlap_Too_Short";
    case Alignment_Verdict::Repeating: return "Repeating";
    case Alignment_Verdict::Featureless: return "Featureless";
  }
  return "";
}

Time_Alignment Align_In_Time(const Alignment_Input& in) {
  const int threads = std::max(1, in.Threads);
  for (const double period : {in.Flight_Period_Ms, in.Reference_Period_Ms})
    if (!(period > 0) || !std::isfinite(period)) Raise(Error_Number::Invalid_Argument);
  if (!(in.Min_Overlap > 0 && in.Min_Overlap <= 1)) Raise(Error_Number::Invalid_Argument);
  Check(in.Flight, threads);
  Check(in.Reference, threads);
  Time_Alignment result;
  if (in.Flight.X.size() < size_t(Min_Samples) || in.Reference.X.size() < size_t(Min_Samples))
    return result;

  // Both on the flight's grid of samples.
  Grid_Track resampled;
  Flight_Track reference = in.Reference;
  if (in.Reference_Period_Ms != in.Flight_Period_Ms) {
    resampled = Resampled(in.Reference, in.Flight_Period_Ms / in.Reference_Period_Ms, threads);
    reference = resampled.View();
  }
  const Flight_Track& flight = in.Flight;
  const int64_t nf = int64_t(flight.X.size()), nr = int64_t(reference.X.size());
  const int64_t shorter = std::min(nf, nr);
  if (shorter < Min_Samples) return result;
  const int64_t least_overlap =
      std::max(Min_Samples, int64_t(std::ceil(in.Min_Overlap * double(shorter) - 1e-9)));
  const int64_t lowest = least_overlap - nr, highest = nf - least_overlap;

  // Every whole lag, on block means where the records are long.
  const int64_t block = std::max<int64_t>(1, (nf + nr + Transform_Budget - 1) / Transform_Budget);
  Grid_Track flight_blocks, reference_blocks;
  Flight_Track coarse_flight = flight, coarse_reference = reference;
  if (block > 1) {
    flight_blocks = Block_Means(flight, block, threads);
    reference_blocks = Block_Means(reference, block, threads);
    coarse_flight = flight_blocks.View();
    coarse_reference = reference_blocks.View();
  }
  const int64_t cf = int64_t(coarse_flight.X.size()), cr = int64_t(coarse_reference.X.size());
  const int64_t coarse_least = std::max<int64_t>(2, (least_overlap + block - 1) / block);
  const int64_t coarse_low = coarse_least - cr, coarse_high = cf - coarse_least;
  if (coarse_low > coarse_high) return result;
  const Lag_Costs coarse =
      Lag_Costs_By_Transform(coarse_flight, coarse_reference, coarse_low, coarse_high, threads);
  const std::vector<double>& absolute = coarse.Absolute;
  const std::vector<double>& centred = coarse.Centred;
  const int64_t lags = int64_t(absolute.size());

  const double scale = *std::max_element(absolute.begin(), absolute.end());
  const double floor_noise = 1e-11 * scale + 1e-300;
  const double noise_absolute = Cost_Noise(absolute) + floor_noise;
  const double noise_centred = Cost_Noise(centred) + floor_noise;

  const int64_t best = std::min_element(absolute.begin(), absolute.end()) - absolute.begin();
  // At the end of the lags allowed: the best match may lie where the records overlap less.
  if (best == 0 || best == lags - 1) return result;
  const double least = absolute[size_t(best)];

  // The basin of the least: the lags around it within twice the margin; outside it nothing may
  // come within the margin.
  int64_t basin_low = best, basin_high = best;
  while (basin_low > 0 && absolute[size_t(basin_low - 1)] <= least + 2 * Clear * noise_absolute)
    --basin_low;
  while (basin_high < lags - 1 &&
         absolute[size_t(basin_high + 1)] <= least + 2 * Clear * noise_absolute)
    ++basin_high;
  for (int64_t k = 0; k < lags; ++k)
    if ((k < basin_low || k > basin_high) &&
        absolute[size_t(k)] <= least + Clear * noise_absolute) {
      result.Verdict = Alignment_Verdict::Repeating;
      return result;
    }

  // With the displacement taken out: the least near the basin must stand out on both sides.
  const int64_t reach = std::max<int64_t>(8, basin_high - basin_low + 1);
  const int64_t search_low = std::max<int64_t>(0, basin_low - reach);
  const int64_t search_high = std::min(lags - 1, basin_high + reach);
  int64_t centre = search_low;
  for (int64_t k = search_low; k <= search_high; ++k)
    if (centred[size_t(k)] < centred[size_t(centre)]) centre = k;
  const double rise = centred[size_t(centre)] + Clear * noise_centred;
  const int64_t span = std::max<int64_t>(8, lags / 8);
  bool left = false, right = false;
  for (int64_t k = std::max<int64_t>(0, centre - span); k < centre && !left; ++k)
    left = centred[size_t(k)] > rise;
  for (int64_t k = centre + 1; k <= std::min(lags - 1, centre + span) && !right; ++k)
    right = centred[size_t(k)] > rise;
  if (!left || !right) {
    result.Verdict = Alignment_Verdict::Featureless;
    return result;
  }

  // Every sample's lag near the best block, summed directly: the least sample there.
  const int64_t middle = (coarse_low + centre) * block;
  int64_t at = middle;
  {
    const int64_t first = std::max(lowest, middle - 2 * block);
    const int64_t last = std::min(highest, middle + 2 * block);
    const Lag_Costs near = Lag_Costs_Direct(flight, reference, first, last, threads);
    at =
        first + (std::min_element(near.Centred.begin(), near.Centred.end()) - near.Centred.begin());
  }
  // The typical rise of the centred cost away from its least, for the parabola's width.
  std::vector<double> sorted(centred);
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double typical_rise = sorted[sorted.size() / 2] - centred[size_t(centre)];

  // A parabola through the costs around it, moved to where it points until it stands on its own
  // least: the noise of the costs can put the least sample a few lags aside.
  int64_t low = 0, high = -1;
  Lag_Costs fine;
  const auto sum_around = [&](int64_t lag) {
    low = std::max(lowest, lag - 2 * Most_Half_Width);
    high = std::min(highest, lag + 2 * Most_Half_Width);
    fine = Lag_Costs_Direct(flight, reference, low, high, threads);
  };
  const auto cost_at = [&](int64_t lag) {
    return lag < low || lag > high ? INFINITY : fine.Centred[size_t(lag - low)];
  };
  sum_around(at);
  Parabola fit;
  int64_t half = Least_Half_Width;
  for (int tries = 0; tries < 8; ++tries) {
    half = Least_Half_Width;
    const double least_cost = cost_at(at);
    while (half < Most_Half_Width &&
           std::max(cost_at(at - 2 * half), cost_at(at + 2 * half)) - least_cost <=
               Parabola_Share * typical_rise)
      half *= 2;
    fit = Fit(fine, fine.Centred, at, half);
    if (!fit.ok || std::fabs(fit.vertex) <= 1) break;
    at += static_cast<int64_t>(std::nearbyint(std::clamp(fit.vertex, -double(half), double(half))));
    if (at <= lowest || at >= highest) return result;
    if (at - Most_Half_Width < low || at + Most_Half_Width > high) sum_around(at);
  }
  const Parabola plain = Fit(fine, fine.Absolute, at, Most_Half_Width);
  const Parabola shape = Fit(fine, fine.Centred, at, Most_Half_Width);
  // What the noise leaves in the least: the residual at the least, per coordinate, over every
  // sample paired, against the curvature; a reference coarser than the flight has fewer samples
  // of noise of its own than the grid it was read onto.
  const double paired =
      double(Lag_Overlap(nf, nr, at)) * std::min(1.0, in.Flight_Period_Ms / in.Reference_Period_Ms);
  const double from_noise =
      fit.ok ? std::max(0.0, fit.least) / 3 / (paired * fit.curvature) : INFINITY;
  const double deviation = std::sqrt(fit.deviation * fit.deviation + from_noise);
  if (!fit.ok || std::fabs(fit.vertex) > 1 || !(shape.curvature >= Shape_Share * plain.curvature) ||
      !(deviation <= 0.5)) {
    result.Verdict = Alignment_Verdict::Featureless;
    return result;
  }
  const double step_s = in.Flight_Period_Ms / 1000;
  result.Verdict = Alignment_Verdict::Found;
  result.Offset_S = (double(at) + fit.vertex) * step_s;
  result.Uncertainty_S = deviation * step_s;
  result.Overlap = Lag_Overlap(nf, nr, at);
  return result;
}
