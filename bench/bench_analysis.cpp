// The flight analysis on realistic recordings, on every processor and on one, beside plain
// yardsticks in the same run:
//   Motion            speed, acceleration and d with every figure, 10M samples against a 10M
//                     reference; Motion_Serial_Loop is the same arithmetic as one plain loop
//   Motion_Timed      the same recordings with times of their own, unevenly spaced with gaps:
//                     motion over the real intervals and the reference at the flight's times
//   Path_Deviation    everything including e, 1M samples against a 1M reference (our box tree);
//                     Boost_Rtree answers e from Boost.Geometry's R-tree of segment boxes
//   Brute_Force       e against every segment, on a smaller case, beside our tree on the same
// The recordings are those of Bench_Recording.h (the flight path, with the instrument's noise for
// the noisy one, four decimals), made in memory: reading files is not what is measured here.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "Bench_Recording.h"
#include "compute/Flight_Analysis.h"
#include "compute/Path_Index.h"
#include "compute/Recording_Times.h"
#include "platform/Parallel.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

struct Track_Data {
  std::vector<double> X, Y, Z;
  Flight_Track View() const { return {X, Y, Z}; }
};

// The path of Flight_Position over `lines` samples, as the file of that kind holds it. A noisy
// reference draws its noise from another seed than a noisy trajectory.
const Track_Data& Recording(Recording_Kind kind, int64_t lines, uint64_t seed = 2013) {
  static std::map<std::tuple<Recording_Kind, int64_t, uint64_t>, Track_Data> made;
  Track_Data& t = made[{kind, lines, seed}];
  if (!t.X.empty()) return t;
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  t.X.resize(size_t(lines)), t.Y.resize(size_t(lines)), t.Z.resize(size_t(lines));
  for (int64_t i = 0; i < lines; ++i) {
    double v[3];
    Flight_Position(i, lines, v[0], v[1], v[2]);
    for (double& c : v) {
      if (kind == Recording_Kind::Noisy) c += noise(random);
      c = double(std::llround(c * 10000.0)) / 10000.0;
    }
    t.X[size_t(i)] = v[0], t.Y[size_t(i)] = v[1], t.Z[size_t(i)] = v[2];
  }
  return t;
}

// A noisy flight is compared with the smooth path, a smooth one with a noisy reference.
const Track_Data& Reference_For(Recording_Kind kind, int64_t lines) {
  return kind == Recording_Kind::Noisy ? Recording(Recording_Kind::Smooth, lines)
                                       : Recording(Recording_Kind::Noisy, lines, 77);
}

Recording_Kind Kind_Of(const benchmark::State& state) {
  return state.range(0) ? Recording_Kind::Noisy : Recording_Kind::Smooth;
}
int Threads_Of(const benchmark::State& state) { return state.range(1) ? Usable_Processors() : 1; }
void Label(benchmark::State& state, int64_t samples) {
  state.SetLabel(std::string(Recording_Name(Kind_Of(state))) + ", " +
                 std::to_string(Threads_Of(state)) + " threads");
  state.counters["samples/s"] =
      benchmark::Counter(double(samples), benchmark::Counter::kIsIterationInvariantRate);
}

constexpr int64_t Motion_Samples = 10'000'000;
constexpr int64_t Path_Samples = 1'000'000;
constexpr double Period_Ms = 40;

void BM_Motion(benchmark::State& state) {
  const Track_Data& trajectory = Recording(Kind_Of(state), Motion_Samples);
  const Track_Data& reference = Reference_For(Kind_Of(state), Motion_Samples);
  Flight_Input input;
  input.Trajectory = trajectory.View();
  input.Reference = reference.View();
  input.Period_Ms = Period_Ms;
  input.Threads = Threads_Of(state);
  input.Path_Deviation = false;
  for (auto _ : state) {
    Flight_Analysis analysis = Analyse_Flight(input);
    benchmark::DoNotOptimize(analysis);
  }
  Label(state, Motion_Samples);
}

// Times about Period_Ms apart, each off by up to a quarter of it, with a 2 s gap every million
// samples; the reference's start 10 ms later.
const std::vector<double>& Times_For(int64_t lines, double start) {
  static std::map<std::pair<int64_t, double>, std::vector<double>> made;
  std::vector<double>& t = made[{lines, start}];
  if (!t.empty()) return t;
  std::mt19937_64 random(99);
  std::uniform_real_distribution<double> jitter(-0.25, 0.25);
  t.resize(size_t(lines));
  double at = start;
  for (int64_t i = 0; i < lines; ++i) {
    t[size_t(i)] = at;
    at += (i + 1) % 1'000'000 == 0 ? 2.0 : Period_Ms / 1000 * (1 + jitter(random));
  }
  return t;
}

void BM_Motion_Timed(benchmark::State& state) {
  const Track_Data& trajectory = Recording(Kind_Of(state), Motion_Samples);
  const Track_Data& reference = Reference_For(Kind_Of(state), Motion_Samples);
  const std::vector<double>& times = Times_For(Motion_Samples, 0);
  const std::vector<double>& reference_times = Times_For(Motion_Samples, 0.01);
  const std::vector<Time_Gap> gaps = Find_Gaps(times), reference_gaps = Find_Gaps(reference_times);
  Flight_Input input;
  input.Trajectory = trajectory.View();
  input.Reference = reference.View();
  input.Period_Ms = Period_Ms;
  input.Threads = Threads_Of(state);
  input.Path_Deviation = false;
  input.Times = times;
  input.Gaps = gaps;
  input.Reference_Times = reference_times;
  input.Reference_Gaps = reference_gaps;
  for (auto _ : state) {
    Flight_Analysis analysis = Analyse_Flight(input);
    benchmark::DoNotOptimize(analysis);
  }
  Label(state, Motion_Samples);
}

// Again on the same flight, into the arrays of the previous analysis, as a window does after a
// change of the time shift: no fresh page to clear.
void BM_Motion_Recycled(benchmark::State& state) {
  const Track_Data& trajectory = Recording(Kind_Of(state), Motion_Samples);
  const Track_Data& reference = Reference_For(Kind_Of(state), Motion_Samples);
  Flight_Input input;
  input.Trajectory = trajectory.View();
  input.Reference = reference.View();
  input.Period_Ms = Period_Ms;
  input.Threads = Threads_Of(state);
  input.Path_Deviation = false;
  Flight_Analysis analysis = Analyse_Flight(input);
  for (auto _ : state) {
    analysis = Analyse_Flight(input, std::move(analysis.Samples));
    benchmark::DoNotOptimize(analysis);
  }
  Label(state, Motion_Samples);
}

// What a first attempt writes: one loop, the plain formulas, the arrays in std::vector.
void BM_Motion_Serial_Loop(benchmark::State& state) {
  const Track_Data& p = Recording(Kind_Of(state), Motion_Samples);
  const Track_Data& r = Reference_For(Kind_Of(state), Motion_Samples);
  const size_t n = size_t(Motion_Samples);
  const double step = Period_Ms / 1000;
  const auto length = [](double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); };
  for (auto _ : state) {
    std::vector<double> v(n), a(n), d(n);
    double low[3] = {p.X[0], p.Y[0], p.Z[0]}, high[3] = {p.X[0], p.Y[0], p.Z[0]};
    double path = 0, v_max = 0, a_max = 0, d_max = 0, d_sum = 0, d_squares = 0;
    double component[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
      const size_t before = i == 0 ? 0 : i - 1, after = i + 1 == n ? i : i + 1;
      v[i] = length(p.X[after] - p.X[before], p.Y[after] - p.Y[before], p.Z[after] - p.Z[before]) /
             (double(after - before) * step);
      const size_t j = std::clamp<size_t>(i, 1, n - 2);
      a[i] = length(p.X[j + 1] - 2 * p.X[j] + p.X[j - 1], p.Y[j + 1] - 2 * p.Y[j] + p.Y[j - 1],
                    p.Z[j + 1] - 2 * p.Z[j] + p.Z[j - 1]) /
             (step * step);
      const double dx = p.X[i] - r.X[i], dy = p.Y[i] - r.Y[i], dz = p.Z[i] - r.Z[i];
      d[i] = length(dx, dy, dz);
      if (i + 1 < n) path += length(p.X[i + 1] - p.X[i], p.Y[i + 1] - p.Y[i], p.Z[i + 1] - p.Z[i]);
      const double c[3] = {p.X[i], p.Y[i], p.Z[i]}, dc[3] = {dx, dy, dz};
      for (int k = 0; k < 3; ++k) {
        low[k] = std::min(low[k], c[k]), high[k] = std::max(high[k], c[k]);
        if (std::fabs(dc[k]) > std::fabs(component[k])) component[k] = dc[k];
      }
      v_max = std::max(v_max, v[i]), a_max = std::max(a_max, a[i]), d_max = std::max(d_max, d[i]);
      d_sum += d[i], d_squares += d[i] * d[i];
    }
    benchmark::DoNotOptimize(v.data()), benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(d.data());
    benchmark::DoNotOptimize(path + v_max + a_max + d_max + d_sum + d_squares + low[0] + high[0] +
                             component[0]);
  }
  Label(state, Motion_Samples);
  state.SetLabel(std::string(Recording_Name(Kind_Of(state))) + ", 1 thread");
}

void BM_Path_Deviation(benchmark::State& state) {
  const Track_Data& trajectory = Recording(Kind_Of(state), Path_Samples);
  const Track_Data& reference = Reference_For(Kind_Of(state), Path_Samples);
  Flight_Input input;
  input.Trajectory = trajectory.View();
  input.Reference = reference.View();
  input.Period_Ms = Period_Ms;
  input.Threads = Threads_Of(state);
  double mean = 0;
  for (auto _ : state) {
    Flight_Analysis analysis = Analyse_Flight(input);
    mean = analysis.Figures[Figure::Mean_Path_Deviation].Value.value_or(-1);
    benchmark::DoNotOptimize(analysis);
  }
  Label(state, Path_Samples);
  state.counters["mean e"] = mean;
}

// e from Boost.Geometry's R-tree: the boxes of the segments in a packed tree. The nearest boxes'
// segments give a bound; every box within the bound's cube around the point is then checked with
// the exact segment distance.
using Boost_Point = bg::model::point<double, 3, bg::cs::cartesian>;
using Boost_Box = bg::model::box<Boost_Point>;
using Boost_Value = std::pair<Boost_Box, int64_t>;
using Boost_Tree = bgi::rtree<Boost_Value, bgi::rstar<16>>;

Point_3 Sample_At(const Track_Data& t, int64_t i) {
  return {t.X[size_t(i)], t.Y[size_t(i)], t.Z[size_t(i)]};
}

double Boost_Distance(const Boost_Tree& tree, const Track_Data& reference, const Point_3& p,
                      std::vector<Boost_Value>& found) {
  const auto segment = [&](int64_t j) {
    return Segment_Distance_Squared(p, Sample_At(reference, j), Sample_At(reference, j + 1));
  };
  const Boost_Point query(p[0], p[1], p[2]);
  double best = std::numeric_limits<double>::infinity();
  found.clear();
  tree.query(bgi::nearest(query, 2), std::back_inserter(found));
  for (const Boost_Value& v : found) best = std::min(best, segment(v.second));
  const double r = std::sqrt(best) * (1 + 1e-12);
  found.clear();
  tree.query(bgi::intersects(Boost_Box(Boost_Point(p[0] - r, p[1] - r, p[2] - r),
                                       Boost_Point(p[0] + r, p[1] + r, p[2] + r))),
             std::back_inserter(found));
  for (const Boost_Value& v : found) best = std::min(best, segment(v.second));
  return std::sqrt(best);
}

void BM_Path_Deviation_Boost_Rtree(benchmark::State& state) {
  const Track_Data& trajectory = Recording(Kind_Of(state), Path_Samples);
  const Track_Data& reference = Reference_For(Kind_Of(state), Path_Samples);
  const int threads = Threads_Of(state);
  double mean = 0;
  for (auto _ : state) {
    std::vector<Boost_Value> boxes;
    boxes.reserve(size_t(Path_Samples - 1));
    for (int64_t j = 0; j + 1 < Path_Samples; ++j) {
      const Point_3 a = Sample_At(reference, j), b = Sample_At(reference, j + 1);
      boxes.emplace_back(
          Boost_Box(Boost_Point(std::min(a[0], b[0]), std::min(a[1], b[1]), std::min(a[2], b[2])),
                    Boost_Point(std::max(a[0], b[0]), std::max(a[1], b[1]), std::max(a[2], b[2]))),
          j);
    }
    const Boost_Tree tree(boxes);  // the packing constructor
    std::vector<double> e(static_cast<size_t>(Path_Samples));
    constexpr int64_t block = 4096;
    const int blocks = int((Path_Samples + block - 1) / block);
    Run_Tasks(blocks, threads, [&](int b) {
      std::vector<Boost_Value> found;
      for (int64_t i = b * block; i < std::min(Path_Samples, (b + 1) * block); ++i)
        e[size_t(i)] = Boost_Distance(tree, reference, Sample_At(trajectory, i), found);
    });
    double sum = 0;
    for (const double v : e) sum += v;
    mean = sum / double(Path_Samples);
  }
  Label(state, Path_Samples);
  state.counters["mean e"] = mean;
}

constexpr int64_t Brute_Samples = 10'000;

void BM_Path_Deviation_Brute_Force(benchmark::State& state) {
  const Track_Data& trajectory = Recording(Kind_Of(state), Brute_Samples);
  const Track_Data& reference = Reference_For(Kind_Of(state), Brute_Samples);
  const int threads = Threads_Of(state);
  double mean = 0;
  for (auto _ : state) {
    std::vector<double> e(static_cast<size_t>(Brute_Samples));
    Run_Tasks(int(Brute_Samples / 100), threads, [&](int b) {
      for (int64_t i = b * 100; i < (b + 1) * 100; ++i) {
        const Point_3 p = Sample_At(trajectory, i);
        double best = std::numeric_limits<double>::infinity();
        for (int64_t j = 0; j + 1 < Brute_Samples; ++j)
          best = std::min(best, Segment_Distance_Squared(p, Sample_At(reference, j),
                                                         Sample_At(reference, j + 1)));
        e[size_t(i)] = std::sqrt(best);
      }
    });
    double sum = 0;
    for (const double v : e) sum += v;
    mean = sum / double(Brute_Samples);
  }
  Label(state, Brute_Samples);
  state.counters["mean e"] = mean;
}

void BM_Path_Deviation_Small(benchmark::State& state) {
  const Track_Data& trajectory = Recording(Kind_Of(state), Brute_Samples);
  const Track_Data& reference = Reference_For(Kind_Of(state), Brute_Samples);
  Flight_Input input;
  input.Trajectory = trajectory.View();
  input.Reference = reference.View();
  input.Period_Ms = Period_Ms;
  input.Threads = Threads_Of(state);
  double mean = 0;
  for (auto _ : state) {
    Flight_Analysis analysis = Analyse_Flight(input);
    mean = analysis.Figures[Figure::Mean_Path_Deviation].Value.value_or(-1);
    benchmark::DoNotOptimize(analysis);
  }
  Label(state, Brute_Samples);
  state.counters["mean e"] = mean;
}

// Arguments: noisy (1) or smooth (0); every processor (1) or one (0).
void Kinds_And_Threads(benchmark::internal::Benchmark* b) {
  b->ArgNames({"noisy", "all_cores"});
  for (const int noisy : {1, 0})
    for (const int all : {1, 0}) b->Args({noisy, all});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Motion)->Apply(Kinds_And_Threads);
BENCHMARK(BM_Motion_Timed)->Apply(Kinds_And_Threads);
BENCHMARK(BM_Motion_Recycled)->Apply(Kinds_And_Threads);
BENCHMARK(BM_Motion_Serial_Loop)
    ->ArgNames({"noisy", "all_cores"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Path_Deviation)->Apply(Kinds_And_Threads);
BENCHMARK(BM_Path_Deviation_Boost_Rtree)->Apply(Kinds_And_Threads);
BENCHMARK(BM_Path_Deviation_Small)->Apply(Kinds_And_Threads);
BENCHMARK(BM_Path_Deviation_Brute_Force)->Apply(Kinds_And_Threads);

}  // namespace

BENCHMARK_MAIN();
