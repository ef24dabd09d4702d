// One redraw of the 3D view on a long recording, noisy, smooth and loitering, read by the program's
// reader, as every rotation tick does it: the picture as large as on a 1600 x 1000 screen, the
// scale the window chooses when it opens.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <cmath>
#include <random>

#include "Bench_Recording.h"
#include "Bench_Support.h"
#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "platform/Regional_Numbers.h"
#include "view3d/Form_3D.h"
#include "support/Session_Test_Access.h"

namespace {

Quiet_Platform quiet;
QTemporaryDir* folder = nullptr;
Main_Form* form = nullptr;

Bench_Recordings* recordings = nullptr;

// A benchmark's recording argument: 1 the noisy recording, 2 the loitering one, else the smooth.
Recording_Kind Kind_Of(int64_t argument) {
  return argument == 1   ? Recording_Kind::Noisy
         : argument == 2 ? Recording_Kind::Loiter
                         : Recording_Kind::Smooth;
}

// Loads the recording through "Загрузить файл" (with a reference as long, its axes exchanged, if
// asked) and opens the 3D window on it.
Form_3D& Open(int64_t count, Recording_Kind kind, bool with_reference) {
  form->Close_Form_3D();
  quiet.file = recordings->File(kind, count);
  form->Command_Load_Click();
  if (with_reference) {
    Test_State(form->Session()).Standard_X = Test_State(form->Session()).Data_Z;
    Test_State(form->Session()).Standard_Y = Test_State(form->Session()).Data_X;
    Test_State(form->Session()).Standard_Z = Test_State(form->Session()).Data_Y;
    Test_State(form->Session()).Standard_Last_Index =
        Last_Index_Of(Test_State(form->Session()).Standard_X);
  }
  Set_Value(form->Check_Standard_Graph, 0);
  form->Open_Form_3D();
  Form_3D& view = *The_Form_3D();
  const int width = 1600 - 128, height = 1000 - 27;
  view.Picture_3D->resize(width, height);
  view.Picture_3D->Set_Picture_Size(width, height);
  Set_Value(view.Check_Standard_Graph, with_reference ? 1 : 0);
  Test_State(form->Session()).Standard_Checked = with_reference ? 1 : 0;
  return view;
}

void Redraw(benchmark::State& state, bool isometric, bool with_reference) {
  const Recording_Kind kind = Kind_Of(state.range(1));
  Form_3D& view = Open(state.range(0), kind, with_reference);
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

// The rotation as the user sees it: the window shown, its timer on, the event loop running for a
// second per iteration while an input event arrives every 7 ms. Reports the frames drawn a second
// and how long input waited for the loop, on average and at worst.
void BM_Rotation_With_Input(benchmark::State& state) {
  const Recording_Kind kind = Kind_Of(state.range(1));
  Form_3D& view = Open(state.range(0), kind, false);
  view.show();
  int frames = 0;
  const QMetaObject::Connection counting =
      QObject::connect(view.Text_G_GV, &QLineEdit::textChanged, [&frames] { ++frames; });
  QElapsedTimer clock;
  clock.start();
  std::mutex lock;
  double waited = 0, worst = 0;
  int64_t inputs = 0, all_frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    frames = 0;
    QEventLoop loop;
    const qint64 begin = clock.nsecsElapsed();
    view.Check_Rotate->setChecked(true);
    {
      // Input comes from outside the loop, as the window system's does: posted from another
      // thread, stamped when it was posted.
      std::atomic<bool> stop = false;
      std::jthread user([&] {
        while (!stop) {
          std::this_thread::sleep_for(std::chrono::milliseconds(7));
          const qint64 posted = clock.nsecsElapsed();
          QMetaObject::invokeMethod(
              &view,
              [&, posted] {
                const double ms = static_cast<double>(clock.nsecsElapsed() - posted) / 1e6;
                const std::lock_guard guard(lock);
                waited += ms;
                worst = std::max(worst, ms);
                ++inputs;
              },
              Qt::QueuedConnection);
        }
      });
      QTimer::singleShot(1000, &loop, &QEventLoop::quit);
      loop.exec();
      stop = true;
    }
    view.Check_Rotate->setChecked(false);
    QCoreApplication::processEvents();  // what the user sent last
    seconds += static_cast<double>(clock.nsecsElapsed() - begin) / 1e9;
    all_frames += frames;
  }
  QObject::disconnect(counting);
  view.hide();
  if (quiet.messages) state.SkipWithError("a message box came up while rotating");
  state.counters["frames/s"] = seconds > 0 ? static_cast<double>(all_frames) / seconds : 0;
  state.counters["input_wait_ms"] = inputs ? waited / static_cast<double>(inputs) : 0;
  state.counters["input_worst_ms"] = worst;
}

void BM_Spherical_Redraw(benchmark::State& state) { Redraw(state, false, false); }
void BM_Isometric_Redraw(benchmark::State& state) { Redraw(state, true, false); }
void BM_Spherical_Redraw_With_Reference(benchmark::State& state) { Redraw(state, false, true); }

// The last argument: 1 the noisy recording, 0 the smooth one, 2 the loitering one.
BENCHMARK(BM_Spherical_Redraw)
    ->ArgsProduct({{3000, 1000000}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Isometric_Redraw)
    ->ArgsProduct({{1000000}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Spherical_Redraw_With_Reference)
    ->ArgsProduct({{1000000}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Rotation_With_Input)
    ->ArgsProduct({{1000000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  Bench_Main_Window window(quiet);
  folder = &window.folder;
  form = &window.form;
  Bench_Recordings files;
  recordings = &files;
  const int code = Run_Registered_Benchmarks(argc, argv);
  form->Close_Form_3D();
  recordings = nullptr;
  form = nullptr;
  return code;
}
