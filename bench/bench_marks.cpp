// Markers and events on the main window with a long noisy recording read by the program's own
// reader:
//   Refresh_2D/events:N   the six overview plots drawn again with N events on them (0: as
//                         without events), 1 and 10 million samples
//   Drag/10M              one step of a Shift+Ctrl drag of B: the marker set, every listener told
//                         (the main window's read-out, the figures of the stretch from the
//                         session's index, the plots' screen marks asked to repaint), after the
//                         flight's analysis and index were made once
//   Figures_Once/10M      what the first figures cost: the flight's analysis and the index
//   Drag_Flights/10M      the same drag step with a second flight of 10 million samples shown on
//                         its own clock: every flight's figures at the markers' times in the
//                         read-out, after every flight's analysis and index were made once
//                         (their cost the counter first_figures_ms)
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

#include "Bench_Recording.h"
#include "Bench_Support.h"
#include "app/Main_Form.h"
#include "compute/Interval_Figures.h"
#include "platform/Regional_Numbers.h"
#include "settings/Event_File.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {

Quiet_Platform quiet;
Main_Form* form = nullptr;
Bench_Recordings* recordings = nullptr;

bool Load(int64_t lines) {
  if (Test_State(form->Session()).Last_Index + 1 == lines &&
      Test_State(form->Session()).Data_X.size() == size_t(lines))
    return true;
  quiet.file = recordings->File(Recording_Kind::Noisy, lines);
  quiet.messages = 0;
  form->Command_Load_Click();
  return quiet.messages == 0 && Test_State(form->Session()).Last_Index + 1 == lines;
}

void Report(benchmark::State& state) {
  if (quiet.messages) state.SkipWithError(quiet.last_message.toStdString().c_str());
  quiet.messages = 0;
}

// Through an events file, so that the plots are drawn again once, not at each event.
void Put_Events(int count, int64_t lines) {
  Trajectory_Session& s = form->Session();
  const double period = Trajectory_Session::Playback_Period_Ms(form->Text_Period->text());
  const double span_s = double(lines - 1) * period / 1000.0;
  std::vector<Flight_Event> events;
  for (int i = 0; i < count; ++i)
    events.push_back({span_s * (i + 0.5) / count, QStringLiteral("событие %1").arg(i + 1)});
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("events.txt"));
  Write_Event_File(path, events, Regional_Decimal_Separator());
  s.Load_Events(path);
}

void BM_Refresh_2D_Events(benchmark::State& state, int64_t lines) {
  if (!Load(lines)) return Report(state);
  Put_Events(int(state.range(0)), lines);
  for (auto _ : state) form->Refresh_2D(7);
  Put_Events(0, lines);
  state.SetItemsProcessed(state.iterations() * lines);
  Report(state);
}

void BM_Figures_Once(benchmark::State& state) {
  if (!Load(10'000'000)) return Report(state);
  Trajectory_Session& s = form->Session();
  const double period = Trajectory_Session::Playback_Period_Ms(form->Text_Period->text());
  s.Set_Mark(Mark::A, 1);
  s.Set_Mark(Mark::B, 2);
  double periods[2] = {period, period * 2};  // a new period makes the analysis afresh
  int turn = 0;
  for (auto _ : state) {
    const std::optional<Interval_Figures> f = s.Marked_Figures(periods[turn++ % 2], false);
    benchmark::DoNotOptimize(f);
  }
  Report(state);
}

void BM_Drag(benchmark::State& state) {
  if (!Load(10'000'000)) return Report(state);
  Trajectory_Session& s = form->Session();
  s.Set_Mark(Mark::A, 1'234'567);
  s.Set_Mark(Mark::B, 5'000'000);  // the first figures: the analysis and the index, untimed
  int32_t b = 5'000'000;
  for (auto _ : state) {
    b += 7919;  // a drag's steps fall anywhere in the index's blocks
    if (b > 9'900'000) b = 2'000'000;
    s.Set_Mark(Mark::B, b);
  }
  Report(state);
}

void BM_Drag_Flights(benchmark::State& state) {
  if (!Load(10'000'000)) return Report(state);
  Trajectory_Session& s = form->Session();
  const double period = Trajectory_Session::Playback_Period_Ms(form->Text_Period->text());
  s.Clear_Marks();
  // The same recording again, half as fast and shifted: another clock, as a second flight.
  if (!s.Add_Flight(recordings->File(Recording_Kind::Noisy, 10'000'000), 100 * period / 1000,
                    period * 2))
    return Report(state);
  // The first figures: every flight's analysis and index, said as a counter, not timed.
  QElapsedTimer first;
  first.start();
  s.Set_Mark(Mark::A, 1'234'567);
  s.Set_Mark(Mark::B, 5'000'000);
  state.counters["first_figures_ms"] = double(first.nsecsElapsed()) / 1e6;
  int32_t b = 5'000'000;
  for (auto _ : state) {
    b += 7919;
    if (b > 9'900'000) b = 2'000'000;
    s.Set_Mark(Mark::B, b);
  }
  s.Remove_Flight(0);
  Report(state);
}

}  // namespace

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  Bench_Main_Window window(quiet);
  form = &window.form;
  Bench_Recordings files;
  recordings = &files;
  for (const int64_t lines : {int64_t{1'000'000}, int64_t{10'000'000}}) {
    auto* b = benchmark::RegisterBenchmark(
        ("Refresh_2D/" + std::string(lines == 1'000'000 ? "1M" : "10M")).c_str(),
        BM_Refresh_2D_Events, lines);
    b->Arg(0)->Arg(10'000)->Arg(0)->Arg(10'000)->ArgName("events");
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(lines > 1'000'000 ? 5 : 20);
  }
  benchmark::RegisterBenchmark("Figures_Once/10M", BM_Figures_Once)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(2);
  benchmark::RegisterBenchmark("Drag/10M", BM_Drag)->Unit(benchmark::kMicrosecond)->UseRealTime();
  benchmark::RegisterBenchmark("Drag_Flights/10M", BM_Drag_Flights)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  const int code = Run_Registered_Benchmarks(argc, argv);
  recordings = nullptr;
  form = nullptr;
  return code;
}
