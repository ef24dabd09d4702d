// The shared cursor on a long recording with the main, full-screen and 3D windows open: one
// playback frame (the cursor moved in every window) beside drawing every picture again, and a
// right-button drag turning the 3D view, with the full picture drawn on release.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "Bench_Recording.h"
#include "Bench_Support.h"
#include "app/Main_Form.h"
#include "frame/Playback_Driver.h"
#include "fullview/Full_Form.h"
#include "session/Trajectory_Session.h"
#include "view3d/Form_3D.h"
#include "support/Session_Test_Access.h"

namespace {

Quiet_Platform quiet;
Main_Form* form = nullptr;
Bench_Recordings* recordings = nullptr;
int64_t loaded = -1;

Full_Form* Full() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* full = qobject_cast<Full_Form*>(w); full && !full->Unloaded()) return full;
  return nullptr;
}

// The recording loaded and the full-screen (plot 0) and 3D windows open on it.
void Open(int64_t count) {
  if (loaded == count) return;
  form->Close_Form_3D();
  if (Full_Form* full = Full()) full->close();
  quiet.file = recordings->File(Recording_Kind::Noisy, count);
  form->Command_Load_Click();
  form->Command_full[0]->click();
  form->Open_Form_3D();
  Form_3D& view = *The_Form_3D();
  const int width = 1600 - 128, height = 1000 - 27;
  view.Picture_3D->resize(width, height);
  view.Picture_3D->Set_Picture_Size(width, height);
  view.Command_Refresh_Click();
  loaded = count;
}

// One playback frame at 16 ms and real time x100: the cursor steps on in every window.
void BM_Playback_Frame(benchmark::State& state) {
  Open(state.range(0));
  Playback_Driver& driver = *form->Playback;
  form->Session().Move_Cursor(1);
  for (auto _ : state) {
    if (!driver.Playing()) {
      form->Session().Move_Cursor(1);
      driver.Set_Speed(100);
      driver.Play(true);
    }
    driver.Frame(16);
  }
  driver.Play(false);
}

// What the frame would cost drawing every picture again instead.
void BM_Redraw_Every_Picture(benchmark::State& state) {
  Open(state.range(0));
  Full_Form* full = Full();
  Form_3D& view = *The_Form_3D();
  for (auto _ : state) {
    form->Refresh_2D(7);
    full->Refresh_2D_Full(Test_State(form->Session()).Full_Picture_Index);
    view.Command_Refresh_Click();
  }
}

// A second of dragging with the right button: one move per iteration (each draws a frame,
// thinned once frames grow slow), then the release's full picture timed apart.
void BM_Right_Drag_Rotation(benchmark::State& state) {
  Open(state.range(0));
  Form_3D& view = *The_Form_3D();
  double release_ms = 0, frames = 0;
  for (auto _ : state) {
    view.Rotate_Start(300, 300);
    QElapsedTimer second;
    second.start();
    int moves = 0;
    while (second.elapsed() < 1000) {
      ++moves;
      view.Rotate_Move(300 + 2 * moves, 300);
    }
    frames += moves;
    QElapsedTimer release;
    release.start();
    view.Rotate_End();
    release_ms += static_cast<double>(release.nsecsElapsed()) / 1e6;
  }
  state.counters["frames_per_s"] = frames / static_cast<double>(state.iterations());
  state.counters["release_ms"] = release_ms / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Playback_Frame)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Redraw_Every_Picture)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_Right_Drag_Rotation)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  Bench_Main_Window window(quiet);
  form = &window.form;
  Bench_Recordings files;
  recordings = &files;
  const int code = Run_Registered_Benchmarks(argc, argv);
  form->Close_Form_3D();
  if (Full_Form* full = Full()) full->close();
  recordings = nullptr;
  form = nullptr;
  return code;
}
