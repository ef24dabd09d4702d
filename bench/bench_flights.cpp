// Flights paired by time, beside the pairing by index in the same run: the analysis without the
// path's distance (speed, acceleration and d with every figure) of a 10M-sample noisy helix
// against another recording of it, with the same clock (the reference sample of the same index)
// and with a shift of a third of a period (the reference read between its samples).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "compute/Flights_Analysis.h"
#include "platform/Parallel.h"

namespace {

struct Track_Data {
  std::vector<double> X, Y, Z;
  Flight_Track View() const { return {X, Y, Z}; }
};

Track_Data Helix(int64_t samples, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  Track_Data t;
  t.X.resize(size_t(samples)), t.Y.resize(size_t(samples)), t.Z.resize(size_t(samples));
  for (int64_t i = 0; i < samples; ++i) {
    const double time = double(i) / 1000.0;
    t.X[size_t(i)] = 50 * std::cos(time) + noise(random);
    t.Y[size_t(i)] = 30 * std::sin(time) + noise(random);
    t.Z[size_t(i)] = 0.1 * time;
  }
  return t;
}

void Paired(benchmark::State& state) {
  static const Track_Data flight = Helix(10'000'000, 1), reference = Helix(10'000'000, 2);
  const bool between = state.range(0) != 0;
  Flights_Input input;
  input.Flights.push_back({flight.View(), {1, between ? 0.001 / 3 : 0}, 0});
  input.Reference = Timed_Flight{reference.View(), {1, 0}, 0};
  input.Threads = Usable_Processors();
  input.Keep_Samples = true;
  input.Path_Deviation = false;
  for (auto _ : state) {
    const std::vector<Flight_Analysis> analyses = Analyse_Flights(input);
    benchmark::DoNotOptimize(analyses.front().Figures);
  }
  state.counters["threads"] = input.Threads;
}
BENCHMARK(Paired)
    ->ArgName("between_samples")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
