// The time alignment of a long flight against a reference, beside its alternative in the same
// run:
//   Align             a 10M-sample noisy helix (the yardstick generator's recording, made in
//                     memory) against 1M samples of the same helix from another instrument,
//                     offset by a known 3456.78925 s; on every processor and on one
//   Lag_Costs         the whole-lag costs of the same two records averaged in blocks of 21 (what
//                     the alignment computes first): by Fourier transforms (ours) and summed
//                     directly lag by lag (the alternative)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "compute/Lag_Costs.h"
#include "compute/Time_Alignment.h"
#include "platform/Parallel.h"

namespace {

struct Track_Data {
  std::vector<double> X, Y, Z;
  Flight_Track View() const { return {X, Y, Z}; }
};

constexpr double Known_Offset_Samples = 3456789.25;

// The yardstick's helix at 1 ms a sample, noise uniform in +-0.5 m on X and Y, from sample
// `from` on.
Track_Data Helix(int64_t samples, double from, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  Track_Data t;
  t.X.resize(size_t(samples)), t.Y.resize(size_t(samples)), t.Z.resize(size_t(samples));
  for (int64_t i = 0; i < samples; ++i) {
    const double time = (double(i) + from) / 1000.0;
    t.X[size_t(i)] = 50 * std::cos(time) + noise(random);
    t.Y[size_t(i)] = 30 * std::sin(time) + noise(random);
    t.Z[size_t(i)] = 0.1 * time;
  }
  return t;
}

const Track_Data& Flight() {
  static const Track_Data t = Helix(10'000'000, 0, 1);
  return t;
}
const Track_Data& Reference() {
  static const Track_Data t = Helix(1'000'000, Known_Offset_Samples, 2);
  return t;
}

void Align(benchmark::State& state) {
  const int threads = state.range(0) == 0 ? Usable_Processors() : int(state.range(0));
  Alignment_Input input;
  input.Flight = Flight().View();
  input.Reference = Reference().View();
  input.Flight_Period_Ms = input.Reference_Period_Ms = 1;
  input.Threads = threads;
  Time_Alignment found;
  for (auto _ : state) {
    found = Align_In_Time(input);
    benchmark::DoNotOptimize(found);
  }
  state.counters["threads"] = threads;
  state.counters["found"] = found.Verdict == Alignment_Verdict::Found;
  state.counters["error_ms"] =
      found.Offset_S ? std::fabs(*found.Offset_S * 1000 - Known_Offset_Samples) : -1;
}
BENCHMARK(Align)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

struct Blocks {
  Track_Data flight, reference;
};
Track_Data Means(const Track_Data& t, int64_t block) {
  Track_Data m;
  const int64_t n = int64_t(t.X.size()) / block;
  for (int64_t b = 0; b < n; ++b) {
    double x = 0, y = 0, z = 0;
    for (int64_t i = b * block; i < (b + 1) * block; ++i)
      x += t.X[size_t(i)], y += t.Y[size_t(i)], z += t.Z[size_t(i)];
    m.X.push_back(x / double(block)), m.Y.push_back(y / double(block)),
        m.Z.push_back(z / double(block));
  }
  return m;
}
const Blocks& Block_Means() {
  static const Blocks b{Means(Flight(), 21), Means(Reference(), 21)};
  return b;
}

template <bool Transform>
void Lag_Costs_Of_Blocks(benchmark::State& state) {
  const Blocks& b = Block_Means();
  const int64_t least = int64_t(b.reference.X.size()) / 2;
  const int64_t low = least - int64_t(b.reference.X.size());
  const int64_t high = int64_t(b.flight.X.size()) - least;
  const int threads = Usable_Processors();
  for (auto _ : state) {
    const Lag_Costs costs =
        Transform ? Lag_Costs_By_Transform(b.flight.View(), b.reference.View(), low, high, threads)
                  : Lag_Costs_Direct(b.flight.View(), b.reference.View(), low, high, threads);
    benchmark::DoNotOptimize(costs.Centred.data());
  }
  state.counters["lags"] = double(high - low + 1);
  state.counters["threads"] = threads;
}
BENCHMARK(Lag_Costs_Of_Blocks<true>)
    ->Name("Lag_Costs/Transform")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(Lag_Costs_Of_Blocks<false>)
    ->Name("Lag_Costs/Direct")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
