// Our helper threads against a QThreadPool of the same size, side by side in one run, on the
// program's own drawing: the overview's six plots of a 10-million-sample noisy recording (long
// shares, back to back), and the 3D picture of a short recording (100000 samples) sixty times a
// second as the rotation draws it (short shares, the helpers asleep between calls), and the runner
// alone sixty times a second with a task of a few microseconds. Each call at 60 Hz is timed by
// itself, so what counts is how soon the helpers wake, and the worst call is reported beside the
// mean.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Bench_Recording.h"
#include "Bench_Support.h"
#include "app/Main_Form.h"
#include "frame/Plot_Form.h"
#include "platform/Parallel.h"
#include "session/Trajectory_Session.h"
#include "view3d/Form_3D.h"
#include "support/Session_Test_Access.h"

namespace {

Quiet_Platform quiet;
Main_Form* form = nullptr;
Bench_Recordings* recordings = nullptr;

using Clock = std::chrono::steady_clock;
constexpr auto Frame = std::chrono::microseconds(16'667);

const char* Pool_Name(Helper_Pool pool) { return pool == Helper_Pool::Own ? "own" : "qt_pool"; }

bool Load(Recording_Kind kind, int64_t lines) {
  if (Test_State(form->Session()).Last_Index + 1 == lines &&
      quiet.file == recordings->File(kind, lines))
    return true;
  form->Close_Form_3D();
  quiet.file = recordings->File(kind, lines);
  quiet.messages = 0;
  form->Command_Load_Click();
  return quiet.messages == 0 && Test_State(form->Session()).Last_Index + 1 == lines;
}

// Runs call at 60 Hz, timing each call alone; reports the mean as the time and the worst call.
template <class Call>
void At_Sixty_Hertz(benchmark::State& state, Call&& call) {
  call();  // the helpers started, the caches warm
  double worst = 0;
  auto next = Clock::now();
  for (auto _ : state) {
    next += Frame;
    std::this_thread::sleep_until(next);
    const auto begin = Clock::now();
    call();
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
  }
  state.counters["worst_ms"] = worst * 1e3;
}

void BM_Overview_Redraw(benchmark::State& state, Helper_Pool pool) {
  if (!Load(Recording_Kind::Noisy, 10'000'000)) return state.SkipWithError("not loaded");
  Use_Helper_Pool(pool);
  form->Refresh_2D(7);
  for (auto _ : state) form->Refresh_2D(7);
  Use_Helper_Pool(Helper_Pool::Own);
  state.SetItemsProcessed(state.iterations() * 10'000'000);
  if (quiet.messages) state.SkipWithError(quiet.last_message.toStdString().c_str());
}

// The 3D window of a 100000-sample recording (projected in a share per processor, drawn in two) at
// the size of a 1600 x 1000 screen, each call the next angle, as the rotation timer draws it.
void BM_Rotation_Small(benchmark::State& state, Helper_Pool pool) {
  if (!Load(Recording_Kind::Noisy, 100'000)) return state.SkipWithError("not loaded");
  Set_Value(form->Check_Standard_Graph, 0);
  if (!The_Form_3D()) form->Open_Form_3D();
  Form_3D& view = *The_Form_3D();
  const int width = 1600 - 128, height = 1000 - 27;
  view.Picture_3D->resize(width, height);
  view.Picture_3D->Set_Picture_Size(width, height);
  view.Option_GV->setChecked(true);
  Use_Helper_Pool(pool);
  int degrees = 0;
  At_Sixty_Hertz(state, [&] {
    view.Text_G_GV->setText(QString::number(degrees));
    view.Command_Refresh_Click();
    degrees = (degrees + 7) % 360;
  });
  Use_Helper_Pool(Helper_Pool::Own);
  if (quiet.messages) state.SkipWithError("a message box came up while drawing");
}

// The runner alone: one task for each processor, each summing 4000 numbers.
void BM_Runner_Alone(benchmark::State& state, Helper_Pool pool) {
  Use_Helper_Pool(pool);
  const int threads = Usable_Processors();
  std::vector<double> values(4000, 0.5);
  std::vector<double> sums(static_cast<size_t>(threads));
  At_Sixty_Hertz(state, [&] {
    Run_Tasks(threads, threads, [&](int i) {
      double sum = 0;
      for (double v : values) sum += v * static_cast<double>(i + 1);
      sums[static_cast<size_t>(i)] = sum;
    });
    benchmark::DoNotOptimize(sums.data());
  });
  Use_Helper_Pool(Helper_Pool::Own);
}

void Register_Benchmarks() {
  for (const Helper_Pool pool : {Helper_Pool::Own, Helper_Pool::Qt_Pool})
    benchmark::RegisterBenchmark(
        (std::string("Overview_Redraw/noisy/10M/") + Pool_Name(pool)).c_str(), BM_Overview_Redraw,
        pool)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(10);
  for (const Helper_Pool pool : {Helper_Pool::Own, Helper_Pool::Qt_Pool})
    benchmark::RegisterBenchmark(
        (std::string("Rotation_Small/100k/60Hz/") + Pool_Name(pool)).c_str(), BM_Rotation_Small,
        pool)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(240);
  for (const Helper_Pool pool : {Helper_Pool::Own, Helper_Pool::Qt_Pool})
    benchmark::RegisterBenchmark((std::string("Runner_Alone/60Hz/") + Pool_Name(pool)).c_str(),
                                 BM_Runner_Alone, pool)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(240);
}

}  // namespace

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  Bench_Main_Window window(quiet);
  form = &window.form;
  Bench_Recordings files;
  recordings = &files;
  std::printf("%d helper threads in either pool\n", Helper_Count());
  Register_Benchmarks();
  const int code = Run_Registered_Benchmarks(argc, argv);
  form->Close_Form_3D();
  recordings = nullptr;
  form = nullptr;
  return code;
}
