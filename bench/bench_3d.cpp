// One redraw of the 3D view on a long generated recording, as every rotation tick does it: the
// picture as large as on a 1600 x 1000 screen, the scale the window chooses when it opens.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "Bench_Support.h"
#include "app/Main_Form.h"
#include "state/Public_Variables.h"
#include "platform/Regional_Numbers.h"
#include "view3d/Form_3D.h"

namespace {

Quiet_Platform quiet;
QTemporaryDir* folder = nullptr;
Main_Form* form = nullptr;

// A helix climbing through its turns, in metres, with a little measurement noise.
void Generate(int64_t count, Series& x, Series& y, Series& z) {
  std::mt19937_64 random(11);
  std::normal_distribution<double> noise(0.0, 0.02);
  x.resize(static_cast<size_t>(count));
  y.resize(static_cast<size_t>(count));
  z.resize(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    const double t = 12 * 6.283185307179586 * static_cast<double>(i) / static_cast<double>(count);
    x[i] = 45 * std::cos(t) + noise(random);
    y[i] = 45 * std::sin(t) + noise(random);
    z[i] = 60 * t / (12 * 6.283185307179586) - 30 + noise(random);
  }
}

// Loads the recording (and a reference as long, if asked) and opens the 3D window on it.
Form_3D& Open(int64_t count, bool with_reference) {
  form->Close_Form_3D();
  form->Clear_Variables();
  Generate(count, Vars.Data_X, Vars.Data_Y, Vars.Data_Z);
  Vars.Last_Index = Last_Index_Of(Vars.Data_X);
  Vars.Count_Max = Vars.Last_Index + 1;
  Vars.Time_Max = Vars.Last_Index;
  if (with_reference) {
    Generate(count, Vars.Standard_Z, Vars.Standard_X, Vars.Standard_Y);
    Vars.Standard_Last_Index = Last_Index_Of(Vars.Standard_X);
  }
  Limits_Record& l = Vars.Limits;
  l = Limits_Record{};
  const auto range = [](const Series& s, double& max, double& min) {
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    max = std::max(0.0, *hi);
    min = std::min(0.0, *lo);
  };
  range(Vars.Data_X, l.Max_X, l.Min_X);
  range(Vars.Data_Y, l.Max_Y, l.Min_Y);
  range(Vars.Data_Z, l.Max_Z, l.Min_Z);
  l.Max_Radius = std::max({l.Max_X, l.Max_Y, l.Max_Z, -l.Min_X, -l.Min_Y, -l.Min_Z});
  Set_Value(form->Check_Standard_Graph, 0);
  form->Open_Form_3D();
  Form_3D& view = *The_Form_3D();
  const int width = 1600 - 128, height = 1000 - 27;
  view.Picture_3D->resize(width, height);
  view.Picture_3D->Set_Picture_Size(width, height);
  Set_Value(view.Check_Standard_Graph, with_reference ? 1 : 0);
  Vars.Standard_Checked = with_reference ? 1 : 0;
  return view;
}

void Redraw(benchmark::State& state, bool isometric, bool with_reference) {
  Form_3D& view = Open(state.range(0), with_reference);
  (isometric ? view.Option_IZO : view.Option_GV)->setChecked(true);
  Numeric_Field* angle = isometric ? view.Text_XYZ : view.Text_G_GV;
  int degrees = 0;
  for (auto _ : state) {
    // Each tick draws the next angle, as the rotation does.
    angle->setText(QString::number(degrees));
    view.Command_Refresh_Click();
    degrees = (degrees + 7) % 360;
  }
  if (quiet.messages) state.SkipWithError("a message box came up while drawing");
  state.counters["samples"] = static_cast<double>(state.range(0));
}

void BM_Spherical_Redraw(benchmark::State& state) { Redraw(state, false, false); }
void BM_Isometric_Redraw(benchmark::State& state) { Redraw(state, true, false); }
void BM_Spherical_Redraw_With_Reference(benchmark::State& state) { Redraw(state, false, true); }

BENCHMARK(BM_Spherical_Redraw)->Arg(3000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Isometric_Redraw)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spherical_Redraw_With_Reference)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  Bench_Main_Window window(quiet);
  folder = &window.folder;
  form = &window.form;
  const int code = Run_Registered_Benchmarks(argc, argv);
  form->Close_Form_3D();
  form = nullptr;
  return code;
}
