// The figures of a stretch of a flight, as a marker is dragged, on 10 million samples, beside what
// comes before them in the same run:
//   Analysis          the whole flight's analysis (speed, acceleration, d, with e or without)
//   Index             what the stretches need once the analysis is there (Interval_Index)
//   Update            one stretch's figures: A fixed, B moving over the flight as a drag moves
//                     it, at sample positions that fall anywhere in the blocks
//   Update_Plain      the same figures by one plain pass over the stretch's samples, the
//                     yardstick that an update without the index would cost
// The recording is the noisy flight path of Bench_Recording.h against the smooth one, made in
// memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "Bench_Recording.h"
#include "compute/Flight_Analysis.h"
#include "compute/Interval_Index.h"
#include "platform/Parallel.h"

namespace {

constexpr int64_t Samples = 10'000'000;
constexpr double Period_Ms = 40;

struct Track_Data {
  std::vector<double> X, Y, Z;
  Flight_Track View() const { return {X, Y, Z}; }
};

Track_Data Make_Recording(bool noisy, uint64_t seed) {
  Track_Data t;
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  t.X.resize(size_t(Samples)), t.Y.resize(size_t(Samples)), t.Z.resize(size_t(Samples));
  for (int64_t i = 0; i < Samples; ++i) {
    double v[3];
    Flight_Position(i, Samples, v[0], v[1], v[2]);
    for (double& c : v) {
      if (noisy) c += noise(random);
      c = double(std::llround(c * 10000.0)) / 10000.0;
    }
    t.X[size_t(i)] = v[0], t.Y[size_t(i)] = v[1], t.Z[size_t(i)] = v[2];
  }
  return t;
}

const Track_Data& Trajectory() {
  static const Track_Data t = Make_Recording(true, 2013);
  return t;
}
const Track_Data& Reference() {
  static const Track_Data t = Make_Recording(false, 77);
  return t;
}

Flight_Input Input(bool path_deviation) {
  Flight_Input input;
  input.Trajectory = Trajectory().View();
  input.Reference = Reference().View();
  input.Period_Ms = Period_Ms;
  input.Threads = Usable_Processors();
  input.Path_Deviation = path_deviation;
  return input;
}

// One analysis and its index per kind, made once for the updates.
struct Analysed {
  Flight_Analysis analysis;
  std::unique_ptr<Interval_Index> index;
};
const Analysed& Analysed_Flight(bool path_deviation) {
  static std::unique_ptr<Analysed> made[2];
  std::unique_ptr<Analysed>& a = made[path_deviation];
  if (!a) {
    a = std::make_unique<Analysed>();
    a->analysis = Analyse_Flight(Input(path_deviation));
    a->index = std::make_unique<Interval_Index>(a->analysis, Trajectory().View(), Samples,
                                                Usable_Processors());
  }
  return *a;
}

void Label(benchmark::State& state) {
  state.SetLabel(std::string(state.range(0) ? "with e" : "without e") + ", " +
                 std::to_string(Usable_Processors()) + " threads");
}

void BM_Analysis(benchmark::State& state) {
  const Flight_Input input = Input(state.range(0) != 0);
  for (auto _ : state) {
    Flight_Analysis analysis = Analyse_Flight(input);
    benchmark::DoNotOptimize(analysis);
  }
  Label(state);
}

void BM_Index(benchmark::State& state) {
  const Analysed& a = Analysed_Flight(state.range(0) != 0);
  for (auto _ : state) {
    Interval_Index index(a.analysis, Trajectory().View(), Samples, Usable_Processors());
    benchmark::DoNotOptimize(index);
  }
  Label(state);
}

// B steps over the flight from A as a drag does, by a step that is prime to the block size, so
// both ends fall anywhere within their blocks.
void BM_Update(benchmark::State& state) {
  const Analysed& a = Analysed_Flight(state.range(0) != 0);
  const int64_t from = 12'345;
  int64_t to = from;
  double sink = 0;
  for (auto _ : state) {
    to += 9'973;
    if (to >= Samples) to = from + (to - Samples) % 1000;
    const Interval_Figures f = a.index->Figures(from, to);
    sink += f.Path_Length.value_or(0) + f.Quantities[3].Standard_Deviation.value_or(0);
  }
  benchmark::DoNotOptimize(sink);
  // An update runs on the calling thread alone.
  state.SetLabel(std::string(state.range(0) ? "with e" : "without e") + ", 1 thread");
}

// The stretch's figures by one pass over its samples: what each update would cost without the
// index (half the flight on average while B moves over it).
void BM_Update_Plain(benchmark::State& state) {
  const Analysed& a = Analysed_Flight(false);
  const Track_Data& t = Trajectory();
  const Flight_Samples& s = a.analysis.Samples;
  for (auto _ : state) {
    const int64_t from = 12'345, to = Samples / 2 + 12'345;
    double path = 0, sums[6] = {}, squares[6] = {};
    for (int64_t i = from; i <= to; ++i) {
      const double v[6] = {t.X[size_t(i)],
                           t.Y[size_t(i)],
                           t.Z[size_t(i)],
                           s.Speed[size_t(i)],
                           s.Acceleration[size_t(i)],
                           s.Deviation[size_t(i)]};
      for (int q = 0; q < 6; ++q) sums[q] += v[q], squares[q] += v[q] * v[q];
      if (i < to) {
        const double dx = t.X[size_t(i + 1)] - v[0], dy = t.Y[size_t(i + 1)] - v[1],
                     dz = t.Z[size_t(i + 1)] - v[2];
        path += std::sqrt(dx * dx + dy * dy + dz * dz);
      }
    }
    benchmark::DoNotOptimize(path + sums[0] + squares[5]);
  }
  state.SetLabel("half the flight, 1 thread");
}

void Kinds(benchmark::internal::Benchmark* b) { b->ArgNames({"e"})->Arg(0)->Arg(1)->UseRealTime(); }

BENCHMARK(BM_Analysis)->Apply(Kinds)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Index)->Apply(Kinds)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Update)->Apply(Kinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update_Plain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
