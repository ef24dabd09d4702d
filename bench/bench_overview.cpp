// The six overview plots of a long recording, smooth, noisy and loitering, read from its file by
// the program's own reader: the whole load as "Загрузить файл" runs it (reading, automatic scaling,
// drawing) and the redraw alone, at 1 and 10 million samples; the filters and a thick line at 1
// million; the segments alone, and the ranges of the automatic scale, on 1 to all threads, to show
// how they share out. Afterwards the peak resident memory of one 10-million-sample load and draw.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Bench_Recording.h"
#include "Bench_Support.h"
#include "app/Main_Form.h"
#include "compute/Ranges.h"
#include "platform/Parallel.h"
#include "plot2d/Overview_Segments.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {

Quiet_Platform quiet;
Main_Form* form = nullptr;
Bench_Recordings* recordings = nullptr;

constexpr double MB = 1024.0 * 1024.0;

const char* Lines_Name(int64_t lines) { return lines == 1'000'000 ? "1M" : "10M"; }

// The recording loaded as the load command loads it; false when a message came up.
bool Load(Recording_Kind kind, int64_t lines) {
  quiet.file = recordings->File(kind, lines);
  quiet.messages = 0;
  form->Command_Load_Click();
  return quiet.messages == 0 && Test_State(form->Session()).Last_Index + 1 == lines;
}

void Report(benchmark::State& state) {
  if (quiet.messages) state.SkipWithError(quiet.last_message.toStdString().c_str());
  quiet.messages = 0;
}

void BM_Load_And_Draw(benchmark::State& state, Recording_Kind kind, int64_t lines) {
  recordings->File(kind, lines);  // written before the clock starts
  for (auto _ : state)
    if (!Load(kind, lines)) break;
  state.SetItemsProcessed(state.iterations() * lines);
  Report(state);
}

void BM_Refresh_2D(benchmark::State& state, Recording_Kind kind, int64_t lines) {
  if (!Load(kind, lines)) return Report(state);
  for (auto _ : state) form->Refresh_2D(7);
  state.SetItemsProcessed(state.iterations() * lines);
  Report(state);
}

// The two filters (K = 49 at a million samples): thinning by exclusion, smoothing by averaging.
void BM_Refresh_2D_Filtered(benchmark::State& state, Recording_Kind kind, bool averaging) {
  if (!Load(kind, 1'000'000)) return Report(state);
  QCheckBox* box = averaging ? form->Check_Aproximation_Average : form->Check_Aproximation_Delete;
  box->setChecked(true);
  for (auto _ : state) form->Refresh_2D(7);
  state.counters["K"] = Test_State(form->Session()).Aproximation_Coefficient;
  box->setChecked(false);
  Report(state);
}

// A thicker trajectory (4 pixels) goes through the wide lines.
void BM_Refresh_2D_Thick(benchmark::State& state, Recording_Kind kind) {
  if (!Load(kind, 1'000'000)) return Report(state);
  form->Text_Thickness_Graphics->setText(QStringLiteral("4"));
  for (auto _ : state) form->Refresh_2D(7);
  form->Text_Thickness_Graphics->setText(QStringLiteral("1"));
  Report(state);
}

// The trajectory's segments on the six prepared plots, as the redraw draws them, on a given number
// of threads: the part of the redraw that is shared out.
void BM_Overview_Segments(benchmark::State& state, Recording_Kind kind, int64_t lines) {
  if (!Load(kind, lines)) return Report(state);
  Overview_Description d;
  d.Scale_Factor = Test_State(form->Session()).Scale_Factor;
  d.Origin_Left = Test_State(form->Session()).Origin_Left;
  d.Origin_Top = Test_State(form->Session()).Origin_Top;
  d.Picture_Width = Test_State(form->Session()).Picture_Width;
  d.Picture_Height = Test_State(form->Session()).Picture_Height;
  d.Deviation_Points = Test_State(form->Session()).Deviation_Points;
  d.Last_Index = Test_State(form->Session()).Last_Index;
  d.Aproximation_Coefficient = Test_State(form->Session()).Aproximation_Coefficient;
  d.Color_Graph = Test_State(form->Session()).Color_Graph;
  d.Threads = static_cast<int>(state.range(0));
  std::array<Raster*, 6> pictures{};
  for (int k = 0; k < 6; ++k) pictures[k] = form->Picture_2d[k];
  std::array<bool, 6> marked;
  marked.fill(true);
  for (auto _ : state) {
    Overview_Segments segments(
        d, Test_State(form->Session()).Data_X, Test_State(form->Session()).Data_Y,
        Test_State(form->Session()).Data_Z, Test_State(form->Session()).Standard_X,
        Test_State(form->Session()).Standard_Y, Test_State(form->Session()).Standard_Z);
    segments.Draw_Trajectory(pictures, marked);
  }
  state.SetItemsProcessed(state.iterations() * lines);
  Report(state);
}

// The ranges of the three series as the automatic scale takes them, on a given number of threads.
void BM_Min_Max(benchmark::State& state, Recording_Kind kind, int64_t lines) {
  if (!Load(kind, lines)) return Report(state);
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    double low = 0, high = 0;
    for (const Series* series :
         {&Test_State(form->Session()).Data_X, &Test_State(form->Session()).Data_Y,
          &Test_State(form->Session()).Data_Z})
      Min_Max(*series, Test_State(form->Session()).Deviation_Points, low, high, threads);
    benchmark::DoNotOptimize(low + high);
  }
  state.SetItemsProcessed(state.iterations() * lines * 3);
  Report(state);
}

void Register_Benchmarks() {
  const auto timed = [](benchmark::internal::Benchmark* b, int64_t lines) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (lines > 1'000'000) b->Iterations(3);
  };
  for (const Recording_Kind kind : All_Recording_Kinds) {
    const std::string k = Recording_Name(kind);
    for (const int64_t lines : {int64_t{1'000'000}, int64_t{10'000'000}}) {
      timed(benchmark::RegisterBenchmark(("Load_And_Draw/" + k + "/" + Lines_Name(lines)).c_str(),
                                         BM_Load_And_Draw, kind, lines),
            lines);
      timed(benchmark::RegisterBenchmark(("Refresh_2D/" + k + "/" + Lines_Name(lines)).c_str(),
                                         BM_Refresh_2D, kind, lines),
            lines);
    }
    for (const bool averaging : {false, true})
      timed(benchmark::RegisterBenchmark(
                ("Refresh_2D_Filtered/" + k + "/1M/" + (averaging ? "averaging" : "excluding"))
                    .c_str(),
                BM_Refresh_2D_Filtered, kind, averaging),
            1'000'000);
    timed(benchmark::RegisterBenchmark(("Refresh_2D_Thick/" + k + "/1M").c_str(),
                                       BM_Refresh_2D_Thick, kind),
          1'000'000);
  }
  const int processors = Usable_Processors();
  for (const int64_t lines : {int64_t{1'000'000}, int64_t{10'000'000}}) {
    auto* b = benchmark::RegisterBenchmark(
        ("Overview_Segments/loiter/" + std::string(Lines_Name(lines))).c_str(),
        BM_Overview_Segments, Recording_Kind::Loiter, lines);
    for (int threads = 1; threads < processors; threads *= 2) b->Arg(threads);
    b->Arg(processors)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
    if (lines > 1'000'000) b->MinTime(1.0);
  }
  auto* b = benchmark::RegisterBenchmark("Min_Max/loiter/10M", BM_Min_Max, Recording_Kind::Loiter,
                                         int64_t{10'000'000});
  for (const int threads : {1, processors}) b->Arg(threads);
  b->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
}

// One load and draw of the 10-million-sample noisy recording and the memory it took; false when
// it did not load whole.
bool Report_Peak_Memory() {
  const QString& path = recordings->File(Recording_Kind::Noisy, 10'000'000);
  form->Clear_Variables();
  Series().swap(Test_State(form->Session()).Data_X);
  Series().swap(Test_State(form->Session()).Data_Y);
  Series().swap(Test_State(form->Session()).Data_Z);
  const double before = Status_Bytes("VmRSS:").value_or(0);
  const bool reset = Reset_Peak();
  quiet.file = path;
  quiet.messages = 0;
  form->Command_Load_Click();
  const double peak = Status_Bytes("VmHWM:").value_or(0);
  const double series =
      3.0 * sizeof(double) * static_cast<double>(Test_State(form->Session()).Data_X.size());
  std::printf(
      "\nPeak resident memory of one load and draw of 10M noisy samples:\n"
      "  series %.1f MB; resident before %.1f MB, peak %.1f MB%s; growth %.1f MB "
      "(%.2f x the series)\n",
      series / MB, before / MB, peak / MB,
      reset ? "" : " (since start: the kernel cannot restart the count)", (peak - before) / MB,
      series > 0 ? (peak - before) / series : 0.0);
  return quiet.messages == 0 && Test_State(form->Session()).Data_X.size() == 10'000'000;
}

}  // namespace

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  Bench_Main_Window window(quiet);
  form = &window.form;
  Bench_Recordings files;
  recordings = &files;
  Register_Benchmarks();
  const int code = Run_Registered_Benchmarks(argc, argv);
  const bool whole = Report_Peak_Memory();
  recordings = nullptr;
  form = nullptr;
  return code != 0 || !whole ? 1 : 0;
}
