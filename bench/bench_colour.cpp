// The path coloured by its speed against the same path in one colour, in one run, on 10 million
// samples held in memory (a flight of 10 000 s at 1 ms): the six overview plots, the full-screen
// plot and the spherical 3D view as large as on a 1600 x 1000 screen, each picture cleared and its
// trajectory drawn (and, coloured, its colour bar). Then one playback frame of the trail of the
// last 10 s: the six overview plots, the full-screen plot and the 3D view copied from the pictures
// on show and the trail drawn over each, the cursor moving on by 40 samples a frame.
//
// The noisy flight (up to +-0.5 m of noise) changes its speed's colour at nearly every segment, the
// worst case for the segments that repeat the one before; the smooth flight is the easy one.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Bench_Recording.h"
#include "Bench_Support.h"
#include "compute/Flight_Analysis.h"
#include "compute/Trail_Span.h"
#include "platform/Colors.h"
#include "platform/Parallel.h"
#include "platform/Raster.h"
#include "plot2d/Colour_Bar.h"
#include "plot2d/Full_Picture.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Projection_Pictures.h"
#include "plot2d/Segment_Colouring.h"
#include "plot2d/Trail_Drawing.h"

namespace {

constexpr int64_t Samples = 10'000'000;
constexpr double Period_Ms = 1;
constexpr int Overview_Width = 400, Overview_Height = 300;
constexpr int Full_Width = 1244, Full_Height = 895;

struct Flight {
  Series x, y, z;
  double low[3], high[3];
  Flight_Analysis analysis;
  std::optional<Segment_Colouring> colouring;
};

Flight* Flights[2] = {nullptr, nullptr};  // smooth, noisy

std::unique_ptr<Flight> Make_Flight(bool noisy) {
  auto f = std::make_unique<Flight>();
  std::mt19937_64 random(2013);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  f->x.resize(Samples);
  f->y.resize(Samples);
  f->z.resize(Samples);
  for (int q = 0; q < 3; ++q) f->low[q] = 1e300, f->high[q] = -1e300;
  for (int64_t i = 0; i < Samples; ++i) {
    double x, y, z;
    Flight_Position(i, Samples, x, y, z);
    if (noisy) x += noise(random), y += noise(random), z += noise(random);
    f->x[i] = x, f->y[i] = y, f->z[i] = z;
    const double p[3] = {x, y, z};
    for (int q = 0; q < 3; ++q) f->low[q] = std::min(f->low[q], p[q]);
    for (int q = 0; q < 3; ++q) f->high[q] = std::max(f->high[q], p[q]);
  }
  Flight_Input input;
  input.Trajectory = {f->x, f->y, f->z};
  input.Period_Ms = Period_Ms;
  input.Threads = Usable_Processors();
  input.Path_Deviation = false;
  f->analysis = Analyse_Flight(input);
  f->colouring = Colouring_For(f->analysis.Samples, Colour_Quantity::Speed, Usable_Processors());
  return f;
}

// Scale and origin that put [low, high] across `pixels` with a margin of 10.
void Fit(double low, double high, int pixels, double& scale, int32_t& origin) {
  scale = (pixels - 20) / std::max(high - low, 1e-9);
  origin = static_cast<int32_t>(std::lround(10 - low * scale));
}

Overview_Description Overview_For(const Flight& f, bool coloured) {
  Overview_Description d;
  for (int k = 0; k < 6; ++k) {
    const int across = Overview_Horizontal_Of[k], up = Overview_Vertical_Of[k];
    int32_t origin_top = 0;
    if (across == 3) {
      d.Scale_Factor[2 * k + 1] = (Overview_Width - 20.0) / Samples;
      d.Origin_Left[k] = 10;
    } else {
      Fit(f.low[across], f.high[across], Overview_Width, d.Scale_Factor[2 * k + 1],
          d.Origin_Left[k]);
    }
    Fit(f.low[up], f.high[up], Overview_Height, d.Scale_Factor[2 * k + 2], origin_top);
    d.Origin_Top[k] = origin_top;
  }
  d.Picture_Width = Overview_Width;
  d.Picture_Height = Overview_Height;
  d.Last_Index = static_cast<int32_t>(Samples - 1);
  d.Color_Graph = Rgb(255, 255, 255);
  d.Color_Segment = Rgb(255, 0, 0);
  d.Color_Standard = Rgb(255, 255, 0);
  if (coloured) d.Colouring = &*f.colouring;
  return d;
}

Full_Picture_Description Full_For(const Flight& f, bool coloured) {
  Full_Picture_Description d;
  d.Index = 0;
  d.Division_Pixels = 30;
  d.Picture_Width = Full_Width;
  d.Picture_Height = Full_Height;
  Fit(f.low[0], f.high[0], Full_Width, d.Scale_Across, d.Origin_Left);
  Fit(f.low[1], f.high[1], Full_Height, d.Scale_Up, d.Origin_Top);
  d.Last_Index = static_cast<int32_t>(Samples - 1);
  d.Color_Graph = Rgb(255, 255, 255);
  d.Color_Segment = Rgb(255, 0, 0);
  d.Color_Standard = Rgb(255, 255, 0);
  if (coloured) d.Colouring = &*f.colouring;
  return d;
}

Projection_Description Projection_For(const Flight& f, bool coloured) {
  Projection_Description d;
  d.Last_Index = static_cast<int32_t>(Samples - 1);
  double extent = 0;
  for (int q = 0; q < 3; ++q)
    extent = std::max({extent, std::fabs(f.low[q]), std::fabs(f.high[q])});
  d.Scale = (Full_Height / 2 - 20) / extent;
  d.Limits.Max_X = f.high[0];
  d.Limits.Min_X = f.low[0];
  d.Limits.Max_Y = f.high[1];
  d.Limits.Min_Y = f.low[1];
  d.Limits.Max_Z = f.high[2];
  d.Limits.Min_Z = f.low[2];
  d.Color_Graph = Rgb(255, 255, 255);
  d.Color_Standard = Rgb(255, 255, 0);
  d.Color_X = 0xFF;
  d.Color_Y = 0xFF00;
  d.Color_Z = 0xFF0000;
  d.Liner = {Full_Width, Full_Height, {}};
  if (coloured) d.Colouring = &*f.colouring;
  return d;
}

// The pictures and what their last drawing left, for the trail's frames.
struct Shown {
  std::array<std::unique_ptr<Raster>, 6> overview;
  Raster full{6};
  Raster view_3d{0};
  std::vector<Offset> projected, projected_standard;
  std::array<Offset, 6> axis_ends{};
  std::vector<std::unique_ptr<Raster_Layer>> full_layers, layers_3d;
  Plot_Series h, v, rh, rv;
  Shown() {
    for (int k = 0; k < 6; ++k) {
      overview[k] = std::make_unique<Raster>(k);
      overview[k]->Set_Picture_Size(Overview_Width, Overview_Height);
    }
    full.Set_Picture_Size(Full_Width, Full_Height);
    view_3d.Set_Picture_Size(Full_Width, Full_Height);
  }
};

const Series None;

void Draw_Overview(Shown& s, const Flight& f, const Overview_Description& d) {
  std::array<Raster*, 6> pictures{};
  for (int k = 0; k < 6; ++k) {
    s.overview[k]->Cls();
    pictures[k] = s.overview[k].get();
  }
  std::array<bool, 6> marked;
  marked.fill(true);
  Overview_Segments segments(d, f.x, f.y, f.z, None, None, None);
  segments.Draw_Trajectory(pictures, marked);
  segments.Draw_Reference_Tail(pictures, marked);
  segments.Draw_Colour_Bars(pictures, marked);
}

void Draw_Full(Shown& s, const Flight& f, Full_Picture_Description d) {
  d.Layers = &s.full_layers;
  s.h.Refer_To(f.x);
  s.v.Refer_To(f.y);
  s.full.Cls();
  Draw_Full_Trajectory(s.full, d, s.h, s.v, s.rh, s.rv);
  Draw_Full_Colour_Bar(s.full, d);
}

bool Draw_3D(Shown& s, const Flight& f, const Projection_Description& d) {
  s.view_3d.Cls();
  const Projection_Series series{f.x, f.y, f.z, None, None, None};
  return Draw_GV_Picture(s.view_3d, d, series,
                         {s.projected, s.projected_standard, s.axis_ends, &s.layers_3d}, 0.7, 0.4);
}

// What is drawn: 0 the overview plots, 1 the full-screen plot, 2 the 3D view.
void BM_Redraw(benchmark::State& state, int picture, bool noisy, bool coloured) {
  const Flight& f = *Flights[noisy ? 1 : 0];
  Shown s;
  for (auto _ : state) {
    if (picture == 0) Draw_Overview(s, f, Overview_For(f, coloured));
    if (picture == 1) Draw_Full(s, f, Full_For(f, coloured));
    if (picture == 2 && !Draw_3D(s, f, Projection_For(f, coloured)))
      return state.SkipWithError("the 3D drawing failed");
  }
  state.SetItemsProcessed(state.iterations() * Samples);
}

// One playback frame of the trail, every picture open: copies of the eight pictures on show and
// the trail over each, one picture after another or each on a thread of its own. The period
// sets how many samples 10 s hold: 10 001 at 1 ms (the flight's own), 100 001 at 0.1 ms, 1 000 001
// at 0.01 ms; the path is the same.
void BM_Trail_Frame(benchmark::State& state, double period_ms, bool parallel) {
  const double seconds = 10;
  const Flight& f = *Flights[1];
  Shown s;
  const Overview_Description o = Overview_For(f, false);
  const Full_Picture_Description full = Full_For(f, false);
  const Projection_Description p = Projection_For(f, false);
  Draw_Overview(s, f, o);
  Draw_Full(s, f, full);
  if (!Draw_3D(s, f, p)) return state.SkipWithError("the 3D drawing failed");
  std::array<QImage, 8> frames;
  const Trail_Style style{Rgb(255, 255, 255), 3};
  int64_t cursor = Samples / 2;
  int64_t drawn = 0;
  for (auto _ : state) {
    const Trail_Span span = Trail_Samples({cursor, 0, Samples - 1, period_ms, seconds});
    drawn += span.Count();
    const auto picture = [&](int k) {
      if (k < 6) {
        Copy_Shown_Picture(s.overview[k]->Picture(), frames[k]);
        Draw_Overview_Trail(frames[k], o, k, f.x, f.y, f.z, span, style);
      } else if (k == 6) {
        Copy_Shown_Picture(s.full.Picture(), frames[6]);
        Draw_Full_Trail(frames[6], full, s.h, s.v, span, style);
      } else {
        Copy_Shown_Picture(s.view_3d.Picture(), frames[7]);
        Draw_Projection_Trail(frames[7], p, s.projected, span, style);
      }
    };
    if (parallel)
      Run_Tasks(8, Usable_Processors(), picture);
    else
      for (int k = 0; k < 8; ++k) picture(k);
    benchmark::DoNotOptimize(frames[7].constBits());
    cursor += 40;
  }
  state.counters["trail_samples"] =
      benchmark::Counter(static_cast<double>(drawn) / static_cast<double>(state.iterations()));
}

// The colouring made from the analysis: the range and every sample's place on the map, once per
// analysis or choice of quantity, not per redraw.
void BM_Colouring_For(benchmark::State& state) {
  const Flight& f = *Flights[1];
  for (auto _ : state) {
    auto colouring = Colouring_For(f.analysis.Samples, Colour_Quantity::Speed, Usable_Processors());
    benchmark::DoNotOptimize(colouring);
  }
  state.SetItemsProcessed(state.iterations() * Samples);
}

void Register_Benchmarks() {
  benchmark::RegisterBenchmark("Colouring_For/10M/noisy", BM_Colouring_For)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  const char* pictures[] = {"Overview", "Full", "GV_3D"};
  for (const bool noisy : {true, false})
    for (int picture = 0; picture < 3; ++picture)
      for (const bool coloured : {false, true})
        benchmark::RegisterBenchmark(
            (std::string(pictures[picture]) + "/10M/" + (noisy ? "noisy" : "smooth") +
             (coloured ? "/coloured" : "/plain"))
                .c_str(),
            BM_Redraw, picture, noisy, coloured)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5)
            ->Repetitions(3)
            ->ReportAggregatesOnly(false);
  for (const double period : {1.0, 0.1, 0.01})
    for (const bool parallel : {false, true})
      benchmark::RegisterBenchmark(("Trail_Frame/10M/10s/" + std::to_string(period).substr(0, 4) +
                                    "ms/" + (parallel ? "each_picture_a_thread" : "in_turn"))
                                       .c_str(),
                                   BM_Trail_Frame, period, parallel)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(0.5);
}

}  // namespace

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  const auto smooth = Make_Flight(false);
  const auto noisy = Make_Flight(true);
  Flights[0] = smooth.get();
  Flights[1] = noisy.get();
  Register_Benchmarks();
  return Run_Registered_Benchmarks(argc, argv);
}
