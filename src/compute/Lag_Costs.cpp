/*
 * Measures how well a flight matches a reference at each whole-sample lag, pairing flight sample i
 * with reference sample i - lag. Absolute is the mean squared distance over the overlap, and
 * Centred is the same with the mean difference taken out. One function gets the cross terms for
 * the lags together from Fourier transforms and the rest from running sums; the other sums each
 * lag directly, with work growing as lags times overlap. Both start from Size_Costs, so a lag
 * without overlap keeps NaN costs and an overlap of 0.
 */
#include "compute/Lag_Costs.h"

#include <kissfft/kissfft.hh>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "platform/Parallel.h"

namespace {

using Complex = std::complex<double>;

// The least length of at least n made of the factors 2, 3 and 5, which the transform does fast.
size_t Transform_Size(size_t n) {
  // The next power of two is a first answer and bounds the search. For n = 13 it is 16; the loops
  // then try 24, 18 and 20 and settle on 15 = 3 * 5.
  size_t best = 1;
  while (best < n) best *= 2;
  for (size_t p5 = 1; p5 < best; p5 *= 5)
    for (size_t p35 = p5; p35 < best; p35 *= 3) {
      size_t v = p35;
      while (v < n) v *= 2;
      best = std::min(best, v);
    }
  return best;
}

struct Mean_3 {
  double x = 0, y = 0, z = 0;
};

Mean_3 Mean_Of(const Flight_Track& t) {
  Mean_3 m;
  const size_t n = t.X.size();
  for (size_t i = 0; i < n; ++i) m.x += t.X[i], m.y += t.Y[i], m.z += t.Z[i];
  // An empty track keeps a zero mean instead of dividing by zero.
  if (n > 0) m.x /= double(n), m.y /= double(n), m.z /= double(n);
  return m;
}

// Running sums of the coordinates and of their squares: element k holds the samples before k.
struct Running_Sums {
  // The sum over samples [b, e) is element e less element b, which is why there is one element
  // more than samples.
  std::vector<double> x, y, z, squares;

  Running_Sums(const Flight_Track& t, const Mean_3& centre) {
    const size_t n = t.X.size();
    x.assign(n + 1, 0), y.assign(n + 1, 0), z.assign(n + 1, 0), squares.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
      const double a = t.X[i] - centre.x, b = t.Y[i] - centre.y, c = t.Z[i] - centre.z;
      x[i + 1] = x[i] + a, y[i + 1] = y[i] + b, z[i + 1] = z[i] + c;
      squares[i + 1] = squares[i] + a * a + b * b + c * c;
    }
  }
};

void Size_Costs(Lag_Costs& costs, int64_t first_lag, int64_t last_lag) {
  costs.First_Lag = first_lag;
  const size_t n = last_lag >= first_lag ? size_t(last_lag - first_lag + 1) : 0;
  costs.Absolute.assign(n, std::numeric_limits<double>::quiet_NaN());
  costs.Centred.assign(n, std::numeric_limits<double>::quiet_NaN());
  costs.Overlap.assign(n, 0);
}

}  // namespace

int64_t Lag_Overlap(int64_t flight_size, int64_t reference_size, int64_t lag) {
  // With 100 flight samples, 80 reference samples and lag 30 the overlap is min(100, 110) - 30 =
  // 70; with lag -10 it is min(100, 70) - 0 = 70.
  return std::max<int64_t>(0,
                           std::min(flight_size, reference_size + lag) - std::max<int64_t>(0, lag));
}

// Uses |f - r|² = |f|² + |r|² - 2 f·r: the squares come from running sums, the products from the
// correlation.
Lag_Costs Lag_Costs_By_Transform(const Flight_Track& flight, const Flight_Track& reference,
                                 int64_t first_lag, int64_t last_lag, int threads) {
  Lag_Costs costs;
  Size_Costs(costs, first_lag, last_lag);
  const int64_t nf = int64_t(flight.X.size()), nr = int64_t(reference.X.size());
  if (costs.Absolute.empty() || nf == 0 || nr == 0) return costs;
  // Moving both tracks by the same centre leaves their differences unchanged, but keeps the summed
  // squares small when the tracks lie far from the origin.
  const Mean_3 centre = Mean_Of(reference);
  // Overlapping lags run from -(nr - 1) to nf - 1, which is nf + nr - 1 of them. A shorter
  // transform would wrap some onto each other.
  const size_t size = Transform_Size(size_t(nf + nr - 1));
  // x + iy and z of each: the real part of their correlation sums the three coordinates'.
  std::vector<Complex> in[4], out[4];
  for (auto& v : in) v.assign(size, Complex(0, 0));
  for (int64_t i = 0; i < nf; ++i) {
    in[0][size_t(i)] = {flight.X[size_t(i)] - centre.x, flight.Y[size_t(i)] - centre.y};
    in[1][size_t(i)] = {flight.Z[size_t(i)] - centre.z, 0};
  }
  for (int64_t j = 0; j < nr; ++j) {
    in[2][size_t(j)] = {reference.X[size_t(j)] - centre.x, reference.Y[size_t(j)] - centre.y};
    in[3][size_t(j)] = {reference.Z[size_t(j)] - centre.z, 0};
  }
  // Lengths of the factors 2, 3 and 5 only: the transform then never uses the class's scratch
  // buffer (kept for larger factors), so one object serves the four threads.
  const kissfft<double> forward(size, false), inverse(size, true);
  Run_Tasks(4, threads, [&](int k) {
    out[k].resize(size);
    forward.transform(in[k].data(), out[k].data());
  });
  // The forward transforms are finished, so two input buffers are reused. Conjugating the
  // reference's side makes this a correlation and not a convolution.
  std::vector<Complex>& product = in[0];
  for (size_t k = 0; k < size; ++k)
    product[k] = out[0][k] * std::conj(out[2][k]) + out[1][k] * std::conj(out[3][k]);
  std::vector<Complex>& cross = in[1];
  inverse.transform(product.data(), cross.data());

  const Running_Sums f(flight, centre), r(reference, centre);
  // The transform's inverse isn't normalised, so its result is divided by the size.
  const double scale = 1.0 / double(size);
  for (int64_t lag = first_lag; lag <= last_lag; ++lag) {
    const int64_t begin = std::max<int64_t>(0, lag), end = std::min(nf, nr + lag);
    const int64_t n = end - begin;
    const size_t k = size_t(lag - first_lag);
    costs.Overlap[k] = std::max<int64_t>(0, n);
    if (n <= 0) continue;
    const int64_t rb = begin - lag, re = end - lag;
    // Negative lags sit at the end of the circular result: with size 15, lag -2 is at 13. The size
    // is added because % keeps the sign in C++.
    const size_t at = size_t(((lag % int64_t(size)) + int64_t(size)) % int64_t(size));
    const double x = cross[at].real() * scale;
    const double squares = f.squares[size_t(end)] - f.squares[size_t(begin)] +
                           r.squares[size_t(re)] - r.squares[size_t(rb)] - 2 * x;
    const double dx = (f.x[size_t(end)] - f.x[size_t(begin)]) - (r.x[size_t(re)] - r.x[size_t(rb)]);
    const double dy = (f.y[size_t(end)] - f.y[size_t(begin)]) - (r.y[size_t(re)] - r.y[size_t(rb)]);
    const double dz = (f.z[size_t(end)] - f.z[size_t(begin)]) - (r.z[size_t(re)] - r.z[size_t(rb)]);
    const double mean = squares / double(n);
    costs.Absolute[k] = mean;
    // Takes away the squared length of the mean difference. Differences of 1 and 3 along x give a
    // mean square of 5, less 16 / 4, so 1 remains.
    costs.Centred[k] = mean - (dx * dx + dy * dy + dz * dz) / (double(n) * double(n));
  }
  return costs;
}

Lag_Costs Lag_Costs_Direct(const Flight_Track& flight, const Flight_Track& reference,
                           int64_t first_lag, int64_t last_lag, int threads) {
  Lag_Costs costs;
  Size_Costs(costs, first_lag, last_lag);
  const int64_t nf = int64_t(flight.X.size()), nr = int64_t(reference.X.size());
  const int lags = int(costs.Absolute.size());
  // Each task handles one lag and writes only that lag's elements, so the threads share nothing
  // they change.
  Run_Tasks(lags, threads, [&](int k) {
    const int64_t lag = first_lag + k;
    const int64_t begin = std::max<int64_t>(0, lag), end = std::min(nf, nr + lag);
    if (end <= begin) return;
    double squares = 0, sx = 0, sy = 0, sz = 0;
    for (int64_t i = begin; i < end; ++i) {
      const size_t j = size_t(i - lag);
      const double dx = flight.X[size_t(i)] - reference.X[j];
      const double dy = flight.Y[size_t(i)] - reference.Y[j];
      const double dz = flight.Z[size_t(i)] - reference.Z[j];
      squares += dx * dx + dy * dy + dz * dz;
      sx += dx, sy += dy, sz += dz;
    }
    const double n = double(end - begin);
    costs.Overlap[size_t(k)] = end - begin;
    costs.Absolute[size_t(k)] = squares / n;
    costs.Centred[size_t(k)] = squares / n - (sx * sx + sy * sy + sz * sz) / (n * n);
  });
  return costs;
}
