// The full-screen plot of a long generated recording on its 1244 x 895 canvas: a redraw, a step
// of a scroll bar, a drag, and a fitting, each as the user triggers it.
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "Bench_Support.h"
#include "app/Main_Form.h"
#include "state/Public_Variables.h"
#include "fullview/Full_Form.h"
#include "platform/Platform.h"

namespace {

Quiet_Platform quiet;
Main_Form* form = nullptr;

// A smooth 3D curve with a little noise, in metres.
void Generate(int64_t count, Series& x, Series& y, Series& z) {
  std::mt19937_64 random(7);
  std::normal_distribution<double> noise(0.0, 0.05);
  x.resize(static_cast<size_t>(count));
  y.resize(static_cast<size_t>(count));
  z.resize(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    const double t = 6.283185307179586 * static_cast<double>(i) / static_cast<double>(count);
    x[i] = 900.0 * std::cos(3 * t) + noise(random);
    y[i] = 600.0 * std::sin(2 * t) + noise(random);
    z[i] = 150.0 * t + 40.0 * std::sin(9 * t) + noise(random);
  }
}

// Loads count samples as "Загрузить файл" would leave them and opens plot k full-screen.
Full_Form* Open(int64_t count, int k) {
  form->Clear_Variables();
  Generate(count, Vars.Data_X, Vars.Data_Y, Vars.Data_Z);
  Vars.Last_Index = Last_Index_Of(Vars.Data_X);
  Vars.Count_Max = Vars.Last_Index + 1;
  Vars.Time_Max = Vars.Last_Index;
  bool was_started = false;
  form->Auto_Scale(was_started);
  Vars.Full_Picture_Index = static_cast<int16_t>(k);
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
  Full_Form* full = Open(state.range(0), static_cast<int>(state.range(1)));
  for (auto _ : state) full->Refresh_2D_Full(Vars.Full_Picture_Index);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Finish(state, full);
}

// Zoomed in 100 times: most segments lie off the canvas.
void BM_Refresh_2D_Full_Zoomed(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), 0);
  full->Combo_Scale[1]->setCurrentIndex(0);
  full->Combo_Scale[2]->setCurrentIndex(0);
  for (auto _ : state) full->Refresh_2D_Full(Vars.Full_Picture_Index);
  Finish(state, full);
}

// The averaging filter works on copies of the two series.
void BM_Refresh_2D_Full_Averaging(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), 0);
  full->Check_Aproximation_Average->setChecked(true);
  for (auto _ : state) full->Refresh_2D_Full(Vars.Full_Picture_Index);
  Finish(state, full);
}

// A 4-pixel trajectory goes through the painter's wide lines.
void BM_Refresh_2D_Full_Thick(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), 0);
  form->Text_Thickness_Graphics->setText(QStringLiteral("4"));
  for (auto _ : state) full->Refresh_2D_Full(Vars.Full_Picture_Index);
  form->Text_Thickness_Graphics->setText(QStringLiteral("1"));
  Finish(state, full);
}

// One step of the horizontal bar, back and forth.
void BM_Scroll_Step(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), 0);
  int direction = 1;
  for (auto _ : state) {
    full->Scroll_X->setValue(full->Scroll_X->value() + direction);
    direction = -direction;
  }
  Finish(state, full);
}

// A drag of two divisions, back and forth.
void BM_Drag(benchmark::State& state) {
  Full_Form* full = Open(state.range(0), 0);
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
  Full_Form* full = Open(state.range(0), 0);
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
    ->ArgsProduct({{1000000}, {0, 2, 5}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Refresh_2D_Full_Zoomed)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Refresh_2D_Full_Averaging)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Refresh_2D_Full_Thick)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scroll_Step)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Drag)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Find)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  Bench_Main_Window window(quiet);
  form = &window.form;
  const int code = Run_Registered_Benchmarks(argc, argv);
  form = nullptr;
  return code;
}
