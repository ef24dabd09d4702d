#include "compute/Time_Alignment.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "compute/Cost_Least.h"
#include "compute/Lag_Costs.h"
#include "compute/Recording_Times.h"
#include "platform/Parallel.h"
#include "platform/Run_Error.h"

namespace {

// Fewer samples than this in either record, or paired at an offset, prove nothing.
constexpr int64_t Min_Samples = 16;
// The whole-lag costs are taken over at most this many samples of both records together; longer
// records are averaged in blocks first (the averages also lift the signal out of the noise).
constexpr int64_t Transform_Budget = int64_t(1) << 19;
constexpr int64_t Least_Blocks = 64;
// Lags times samples below which the lags are summed directly, exactly, rather than transformed.
constexpr double Direct_Budget = 0x1p26;
// A cost this many times the noise of the costs above another differs from it; less does not.
constexpr double Clear = 4;
// The polynomial through the least cost is fitted over this many lags either side: the more, the
// less the noise moves its least.
constexpr int64_t Most_Half_Width = 64;
// Below this share of the curvature of the plain cost, what is left with the displacement taken
// out is a path nearly straight at nearly constant speed. Both are taken over the widest fit,
// where the noise of the costs moves a curvature least.
constexpr double Shape_Share = 0.05;
// The most the least may be uncertain, in samples: three deviations within one sample.
constexpr double Most_Deviation = 1.0 / 3;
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

// The record read every step seconds from its first time, linearly between its own times.
Grid_Track On_Even_Clock(const Flight_Track& r, std::span<const double> times, double step,
                         int threads) {
  const int64_t n = int64_t(r.X.size());
  const double first = times.front();
  const int64_t size =
      n < 2 ? n : int64_t(std::floor((times.back() - first) / step * (1 + 1e-12))) + 1;
  Grid_Track g;
  g.X.resize(size_t(size)), g.Y.resize(size_t(size)), g.Z.resize(size_t(size));
  const int tasks = int((double(size) + Block_Task - 1) / Block_Task);
  Run_Tasks(tasks, threads, [&](int k) {
    const int64_t begin = int64_t(k) * int64_t(Block_Task);
    const int64_t end = std::min(size, begin + int64_t(Block_Task));
    if (begin >= end) return;
    // The interval holding the piece's first time, then onward.
    int64_t j = std::clamp<int64_t>(
        std::upper_bound(times.begin(), times.end(), first + double(begin) * step) - times.begin() -
            1,
        0, std::max<int64_t>(0, n - 2));
    for (int64_t m = begin; m < end; ++m) {
      const double t = first + double(m) * step;
      while (j + 2 < n && times[size_t(j + 1)] <= t) ++j;
      const int64_t next = std::min(j + 1, n - 1);
      const double span = times[size_t(next)] - times[size_t(j)];
      const double w = span > 0 ? std::clamp((t - times[size_t(j)]) / span, 0.0, 1.0) : 0.0;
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

// The variance of a record's noise on one coordinate, from its second differences: independent
// noise of variance s² makes them 6 s² on each coordinate, where a smooth path adds little. A
// path that bends sharply between samples adds to it, which only makes the answer more careful.
double Noise_Variance(const Flight_Track& t, int threads) {
  const int64_t n = int64_t(t.X.size());
  if (n < 3) return 0;
  const int tasks = int((double(n) + Block_Task - 1) / Block_Task);
  std::vector<double> sums(size_t(tasks), 0.0);
  Run_Tasks(tasks, threads, [&](int k) {
    const int64_t begin = std::max<int64_t>(1, int64_t(k) * int64_t(Block_Task));
    const int64_t end = std::min(n - 1, (int64_t(k) + 1) * int64_t(Block_Task));
    double sum = 0;
    for (int64_t i = begin; i < end; ++i)
      for (const std::span<const double>& c : {t.X, t.Y, t.Z}) {
        const double second = c[size_t(i + 1)] - 2 * c[size_t(i)] + c[size_t(i - 1)];
        sum += second * second;
      }
    sums[size_t(k)] = sum;
  });
  double sum = 0;
  for (const double v : sums) sum += v;
  return sum / double(n - 2) / 3 / 6;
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

namespace {
// Recordings with their own times: both read on one even clock, then aligned as plain records.
Time_Alignment Align_Timed(const Alignment_Input& in, int threads) {
  if (in.Flight.X.size() < size_t(Min_Samples) || in.Reference.X.size() < size_t(Min_Samples))
    return {};
  const auto times_of = [](std::span<const double> times, size_t n, double period_ms) {
    if (!times.empty()) return std::vector<double>(times.begin(), times.end());
    std::vector<double> even(n);
    for (size_t i = 0; i < n; ++i) even[i] = double(i) * period_ms / 1000;
    return even;
  };
  const std::vector<double> flight_times =
      times_of(in.Flight_Times, in.Flight.X.size(), in.Flight_Period_Ms);
  const std::vector<double> reference_times =
      times_of(in.Reference_Times, in.Reference.X.size(), in.Reference_Period_Ms);
  for (const std::vector<double>* t : {&flight_times, &reference_times})
    if (!std::isfinite(t->front()) || !std::isfinite(t->back()) || First_Time_Fault(*t))
      Raise(Error_Number::Invalid_Argument);
  const double step =
      in.Flight_Times.empty() ? in.Flight_Period_Ms / 1000 : Median_Interval(in.Flight_Times);
  if (!(step > 0) || !std::isfinite(step)) Raise(Error_Number::Invalid_Argument);
  const Grid_Track flight = On_Even_Clock(in.Flight, flight_times, step, threads);
  const Grid_Track reference = On_Even_Clock(in.Reference, reference_times, step, threads);
  Alignment_Input even = in;
  even.Flight = flight.View();
  even.Reference = reference.View();
  even.Flight_Times = even.Reference_Times = {};
  even.Flight_Period_Ms = even.Reference_Period_Ms = step * 1000;
  return Align_In_Time(even);
}
}  // namespace

Time_Alignment Align_In_Time(const Alignment_Input& in) {
  const int threads = std::max(1, in.Threads);
  for (const double period : {in.Flight_Period_Ms, in.Reference_Period_Ms})
    if (!(period > 0) || !std::isfinite(period)) Raise(Error_Number::Invalid_Argument);
  if (!(in.Min_Overlap > 0 && in.Min_Overlap <= 1)) Raise(Error_Number::Invalid_Argument);
  Check(in.Flight, threads);
  Check(in.Reference, threads);
  for (const auto& [times, track] :
       {std::pair{in.Flight_Times, &in.Flight}, std::pair{in.Reference_Times, &in.Reference}})
    if (!times.empty() && times.size() != track->X.size())
      Raise(Error_Number::Subscript_Out_Of_Range);
  if (!in.Flight_Times.empty() || !in.Reference_Times.empty()) return Align_Timed(in, threads);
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

  // Every whole lag: summed directly where that is cheap (a short record against a long one),
  // else by transforms, on block means where the records are long. A block never leaves the
  // shorter record fewer than Least_Blocks samples.
  const int64_t all_lags = highest - lowest + 1;
  const bool direct = double(all_lags) * double(shorter) <= Direct_Budget;
  const int64_t block =
      direct ? 1
             : std::clamp<int64_t>((nf + nr + Transform_Budget - 1) / Transform_Budget, 1,
                                   std::max<int64_t>(1, shorter / Least_Blocks));
  Grid_Track flight_blocks, reference_blocks;
  Flight_Track coarse_flight = flight, coarse_reference = reference;
  if (block > 1) {
    flight_blocks = Block_Means(flight, block, threads);
    reference_blocks = Block_Means(reference, block, threads);
    coarse_flight = flight_blocks.View();
    coarse_reference = reference_blocks.View();
  }
  const int64_t cf = int64_t(coarse_flight.X.size()), cr = int64_t(coarse_reference.X.size());
  const int64_t coarse_least =
      std::min(std::max<int64_t>(2, (least_overlap + block - 1) / block), std::min(cf, cr));
  const int64_t coarse_low = coarse_least - cr, coarse_high = cf - coarse_least;
  if (coarse_least < 2 || coarse_low > coarse_high) return result;
  const Lag_Costs coarse =
      direct ? Lag_Costs_Direct(coarse_flight, coarse_reference, coarse_low, coarse_high, threads)
             : Lag_Costs_By_Transform(coarse_flight, coarse_reference, coarse_low, coarse_high,
                                      threads);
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
  // The polynomial through the costs around it, moved to where it points until it stands on its
  // own least: the noise of the costs can put the least sample a few lags aside.
  int64_t low = 0, high = -1;
  Lag_Costs fine;
  double fine_noise = 0;
  const auto sum_around = [&](int64_t lag) {
    low = std::max(lowest, lag - 2 * Most_Half_Width);
    high = std::min(highest, lag + 2 * Most_Half_Width);
    fine = Lag_Costs_Direct(flight, reference, low, high, threads);
    fine_noise = Cost_Noise(fine.Centred) + floor_noise;
  };
  sum_around(at);
  Cost_Least fit;
  const int64_t half = Most_Half_Width;
  for (int tries = 0; tries < 8; ++tries) {
    fit = Least_Of_Costs(fine.Centred, fine.First_Lag, at, half, fine_noise);
    if (!fit.found || std::fabs(fit.vertex) <= 1) break;
    at += static_cast<int64_t>(std::nearbyint(fit.vertex));
    if (at <= lowest || at >= highest) return result;
    if (at - Most_Half_Width < low || at + Most_Half_Width > high) sum_around(at);
  }
  const Cost_Least plain =
      Least_Of_Costs(fine.Absolute, fine.First_Lag, at, Most_Half_Width, fine_noise);
  // What the records' noise leaves in the least: the slope it gives the cost at the least, over
  // every sample paired, against the curvature. A reference coarser than the flight has fewer
  // samples of noise of its own than the grid it was read onto: each counts that many times.
  const double paired = double(Lag_Overlap(nf, nr, at));
  const double noise_variance = Noise_Variance(flight, threads) +
                                Noise_Variance(in.Reference, threads) *
                                    std::max(1.0, in.Reference_Period_Ms / in.Flight_Period_Ms);
  const double from_noise = fit.found ? noise_variance / (paired * fit.curvature) : INFINITY;
  const double deviation = std::sqrt(fit.deviation * fit.deviation + from_noise);
  if (!fit.found || std::fabs(fit.vertex) > 1 ||
      !(fit.curvature >= Shape_Share * plain.curvature) || !(deviation <= Most_Deviation)) {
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
