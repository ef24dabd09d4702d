// One time plot of the analysis window (speed of a noisy flight, 690 x 390 pixels, the size of a
// plot at 1600 x 1200) at 1M and 10M samples: the window draws four of them after each analysis
// and on each resize. Beside it, a plain loop that only finds each pixel column's extent, the
// least the drawing must do.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "analysis/Time_Plot.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Raster.h"

namespace {
const std::vector<double>& Speeds(int64_t n) {
  static std::map<int64_t, std::vector<double>> made;
  std::vector<double>& v = made[n];
  if (!v.empty()) return v;
  std::mt19937_64 random(2013);
  std::uniform_real_distribution<double> noise(0, 0.3);
  v.resize(size_t(n));
  for (int64_t i = 0; i < n; ++i) v[size_t(i)] = 0.7 + 0.2 * std::sin(i * 1e-6) + noise(random);
  return v;
}

void Time_Plot(benchmark::State& state) {
  Raster picture(0);
  picture.Set_Back_Color(Rgb(0, 0, 0));
  picture.Set_Canvas_Font(Designed_Font(QStringLiteral("Times New Roman"), 9.6));
  picture.Set_Picture_Size(690, 390);
  Time_Plot_Description d;
  d.Caption = QStringLiteral("Скорость v, м/с");
  d.Values = Speeds(state.range(0));
  d.Step_S = 0.01;
  for (auto _ : state) Draw_Time_Plot(picture, d);
}

void Column_Extents_Loop(benchmark::State& state) {
  const std::vector<double>& v = Speeds(state.range(0));
  std::vector<double> low(640), high(640);
  for (auto _ : state) {
    std::fill(low.begin(), low.end(), 1e300);
    std::fill(high.begin(), high.end(), -1e300);
    const double scale = 639.0 / double(v.size() - 1);
    for (size_t k = 0; k < v.size(); ++k) {
      const auto c = size_t(std::lround(double(k) * scale));
      low[c] = std::min(low[c], v[k]);
      high[c] = std::max(high[c], v[k]);
    }
    benchmark::DoNotOptimize(low.data());
    benchmark::DoNotOptimize(high.data());
  }
}
}  // namespace

BENCHMARK(Time_Plot)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Column_Extents_Loop)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
