// The six overview plots on a long generated recording: the redraw alone and the whole load
// (reading the file, automatic scaling, drawing), as a user sees them after "Загрузить файл".
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "Bench_Support.h"
#include "app/Main_Form.h"
#include "state/Public_Variables.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"

namespace {

Quiet_Platform quiet;
QTemporaryDir* folder = nullptr;
Main_Form* form = nullptr;

// A smooth 3D curve with a little noise, in metres.
class Curve {
public:
  explicit Curve(int64_t count) : count_(static_cast<double>(count)) {}
  void Sample(int64_t i, double& x, double& y, double& z) {
    const double t = 6.283185307179586 * static_cast<double>(i) / count_;
    x = 900.0 * std::cos(3 * t) + noise_(random_);
    y = 600.0 * std::sin(2 * t) + noise_(random_);
    z = 150.0 * t + 40.0 * std::sin(9 * t) + noise_(random_);
  }

private:
  double count_;
  std::mt19937_64 random_{7};
  std::normal_distribution<double> noise_{0.0, 0.05};
};

void Generate(int64_t count, Series& x, Series& y, Series& z) {
  Curve curve(count);
  x.resize(static_cast<size_t>(count));
  y.resize(static_cast<size_t>(count));
  z.resize(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) curve.Sample(i, x[i], y[i], z[i]);
}

// Written in pieces, so the file costs no memory of its own in the measured process.
QString Write_File(int64_t count) {
  const QString path = folder->filePath(QStringLiteral("trajectory_%1.csv").arg(count));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  Curve curve(count);
  QByteArray piece;
  char line[96];
  for (int64_t i = 0; i < count; ++i) {
    double x, y, z;
    curve.Sample(i, x, y, z);
    const int n = std::snprintf(line, sizeof line, "%.6f;%.6f;%.6f\r\n", x, y, z);
    for (int j = 0; j < n; ++j)
      if (line[j] == '.') line[j] = ',';
    piece.append(line, n);
    if (piece.size() > (1 << 20)) {
      file.write(piece);
      piece.clear();
    }
  }
  file.write(piece);
  return path;
}

void Load_Into_Vars(int64_t count) {
  form->Clear_Variables();
  Generate(count, Vars.Data_X, Vars.Data_Y, Vars.Data_Z);
  Vars.Last_Index = Last_Index_Of(Vars.Data_X);
  Vars.Count_Max = Vars.Last_Index + 1;
  Vars.Time_Max = Vars.Last_Index;
  bool was_started = false;
  form->Auto_Scale(was_started);  // scales as a load would choose them; ends in a redraw
}

double Peak_Rss_Mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Report(benchmark::State& state) {
  state.counters["peak_rss_MB"] = Peak_Rss_Mb();
  if (quiet.messages) state.SkipWithError(quiet.last_message.toStdString().c_str());
}

void BM_Refresh_2D(benchmark::State& state) {
  Load_Into_Vars(state.range(0));
  quiet.messages = 0;
  for (auto _ : state) form->Refresh_2D(7);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Report(state);
}

void BM_Load_And_Draw(benchmark::State& state) {
  quiet.file = Write_File(state.range(0));
  quiet.messages = 0;
  for (auto _ : state) form->Command_Load_Click();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Report(state);
}

// A thicker trajectory (4 pixels) goes through the painter's wide lines.
void BM_Refresh_2D_Thick(benchmark::State& state) {
  Load_Into_Vars(state.range(0));
  form->Text_Thickness_Graphics->setText(QStringLiteral("4"));
  quiet.messages = 0;
  for (auto _ : state) form->Refresh_2D(7);
  form->Text_Thickness_Graphics->setText(QStringLiteral("1"));
  Report(state);
}

// The two filters on a recording long enough for them (K = 49 at 1,000,000 samples): range(1) 0
// thins by exclusion, 1 smooths by averaging.
void BM_Refresh_2D_Filtered(benchmark::State& state) {
  Load_Into_Vars(state.range(0));
  QCheckBox* box = state.range(1) == 1 ? form->Check_Aproximation_Average
                                       : form->Check_Aproximation_Delete;
  box->setChecked(true);
  quiet.messages = 0;
  for (auto _ : state) form->Refresh_2D(7);
  state.counters["K"] = Vars.Aproximation_Coefficient;
  box->setChecked(false);
  Report(state);
}

}  // namespace

BENCHMARK(BM_Refresh_2D_Filtered)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Refresh_2D)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_And_Draw)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Refresh_2D_Thick)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
// Memory: run alone (--benchmark_filter=10000000) to read its own peak.
BENCHMARK(BM_Refresh_2D)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_Load_And_Draw)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  Bench_Main_Window window(quiet);
  folder = &window.folder;
  form = &window.form;
  const int code = Run_Registered_Benchmarks(argc, argv);
  form = nullptr;
  return code;
}
