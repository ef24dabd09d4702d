// The full-screen plot of a long recording, noisy (last argument 1), smooth (0) and loitering (2),
// read from its file by the program's reader, on its 1244 x 895 canvas: a redraw, a step of a
// scroll bar, a drag, and a fitting, each as the user triggers it.
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "Bench_Recording.h"
#include "Bench_Support.h"
#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "fullview/Full_Form.h"
#include "platform/Platform.h"
#include "support/Session_Test_Access.h"

namespace {

Quiet_Platform quiet;
Main_Form* form = nullptr;

Bench_Recordings* recordings = nullptr;

// The last argument of every benchmark: 0 the smooth recording, 1 the noisy one, 2 the loitering
// one.
Recording_Kind Kind_Of(benchmark::State& state, int index) {
  switch (state.range(index)) {
    case 1: return Recording_Kind::Noisy;
    case 2: return Recording_Kind::Loiter;
    default: return Recording_Kind::Smooth;
  }
}

// Loads count samples of the recording through "Загрузить файл" and opens plot k full-screen.
Full_Form* Open(int64_t count, int k, Recording_Kind kind) {
  quiet.file = recordings->File(kind, count);
  form->Command_Load_Click();
  Test_State(form->Session()).Full_Picture_Index = static_cast<int16_t>(k);
  auto* full = new Full_Form(form->Full_Links());
  full->Form_Load();
  return full;
}

void Finish(benchmark::State& state, Full_Form* full) {
  if (quiet.messages) state.SkipWithError(quiet.last_message.toStdString().c_str());
  quiet.messages = 0;
  full->close();
  delete full;
}

void BM_Refresh_2D_Full(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), static_cast<int>(state.range(1)), Kind_Of(state, 2));
  for (auto _ : state) full->Refresh_2D_Full(Test_State(form->Session()).Full_Picture_Index);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Finish(state, full);
}

// Zoomed in 100 times: most segments lie off the canvas.
void BM_Refresh_2D_Full_Zoomed(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), 0, Kind_Of(state, 1));
  full->Combo_Scale[1]->setCurrentIndex(0);
  full->Combo_Scale[2]->setCurrentIndex(0);
  for (auto _ : state) full->Refresh_2D_Full(Test_State(form->Session()).Full_Picture_Index);
  Finish(state, full);
}

// The averaging filter works on copies of the two series.
void BM_Refresh_2D_Full_Averaging(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), 0, Kind_Of(state, 1));
  full->Check_Aproximation_Average->setChecked(true);
  for (auto _ : state) full->Refresh_2D_Full(Test_State(form->Session()).Full_Picture_Index);
  Finish(state, full);
}

// A 4-pixel trajectory goes through the painter's wide lines.
void BM_Refresh_2D_Full_Thick(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), 0, Kind_Of(state, 1));
  form->Text_Thickness_Graphics->setText(QStringLiteral("4"));
  for (auto _ : state) full->Refresh_2D_Full(Test_State(form->Session()).Full_Picture_Index);
  form->Text_Thickness_Graphics->setText(QStringLiteral("1"));
  Finish(state, full);
}

// One step of the horizontal bar, back and forth.
void BM_Scroll_Step(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), 0, Kind_Of(state, 1));
  int direction = 1;
  for (auto _ : state) {
    full->Scroll_X->setValue(full->Scroll_X->value() + direction);
    direction = -direction;
  }
  Finish(state, full);
}

// A drag of two divisions, back and forth.
void BM_Drag(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), 0, Kind_Of(state, 1));
  float to = 660;
  for (auto _ : state) {
    full->Picture_2d_Full_MouseDown(6, 1, 0, 600, 400);
    full->Picture_2d_Full_MouseUp(6, 1, 0, to, 400);
    to = to > 600 ? 540 : 660;
  }
  Finish(state, full);
}

// "Найти график" from a view panned beyond the range: a fitting, a refresh and its marker check.
void BM_Find(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), 0, Kind_Of(state, 1));
  for (auto _ : state) {
    state.PauseTiming();
    full->Scroll_X->setValue(0);
    state.ResumeTiming();
    full->Command_Find_Click();
  }
  Finish(state, full);
}

}  // namespace

BENCHMARK(BM_Refresh_2D_Full)
    ->ArgsProduct({{1000000}, {0, 2, 5}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Refresh_2D_Full_Zoomed)
    ->ArgsProduct({{1000000}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Refresh_2D_Full_Averaging)
    ->ArgsProduct({{1000000}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Refresh_2D_Full_Thick)
    ->ArgsProduct({{1000000}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Scroll_Step)
    ->ArgsProduct({{1000000}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Drag)
    ->ArgsProduct({{1000000}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Find)
    ->ArgsProduct({{1000000}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  Bench_Main_Window window(quiet);
  form = &window.form;
  Bench_Recordings files;
  recordings = &files;
  const int code = Run_Registered_Benchmarks(argc, argv);
  recordings = nullptr;
  form = nullptr;
  return code;
}
