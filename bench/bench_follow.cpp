// A recording still being written, and its pictures as vector files. Side by side in one run:
// - one growth of ten lines of a recording coloured by its speed or its deviation from a
//   reference's path, the colouring made again for it (and a growth that widens the range);
// - reading 10 000 appended lines of a 10-million-sample recording, against reading the whole
//   file again;
// - from an append to the redrawn overview in the main window while another thread appends ten
//   times a second, at 1 and 10 million samples;
// - the SVG (and PDF) of a 1-million-sample plot from its record, with its size, against the
//   BMP of the same plot, and the drawing on one thread that makes the record.
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "Bench_Recording.h"
#include "Bench_Support.h"
#include "app/Main_Form.h"
#include "compute/Colour_Quantity.h"
#include "output/Picture_Files.h"
#include "output/Vector_Picture.h"
#include "reader/Appended_Lines.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
Quiet_Platform quiet;
Main_Form* form = nullptr;
Bench_Recordings* recordings = nullptr;
QString folder;

constexpr double Period_Ms = 1;  // a sample a millisecond

const char* Lines_Name(int64_t lines) { return lines == 1'000'000 ? "1M" : "10M"; }

// A private copy of a recording, to be appended to.
QString Copy_Of(Recording_Kind kind, int64_t lines, const QString& name) {
  const QString path = folder + QLatin1Char('/') + name;
  QFile::remove(path);
  if (!QFile::copy(recordings->File(kind, lines), path)) std::exit(1);
  return path;
}

// Lines of the recording's own kind, as a writer would append them.
QByteArray Appended_Lines_Bytes(int64_t count) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  Write_Recording(Recording_Kind::Noisy, count, buffer);
  return bytes;
}

void Append_To(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::Append) || file.write(bytes) != bytes.size()) std::exit(1);
}

void BM_Read_Appended(benchmark::State& state) {
  const QString path = Copy_Of(Recording_Kind::Noisy, 10'000'000, QStringLiteral("grow.csv"));
  const QByteArray bytes = Appended_Lines_Bytes(10'000);
  Appended_Lines follow;
  std::optional<Run_Error> error;
  if (!follow.Start(path, 10'000'000, error)) return state.SkipWithError("start");
  Series x(10'000'000), y(10'000'000), z(10'000'000);
  x.reserve(20'000'000);
  y.reserve(20'000'000);
  z.reserve(20'000'000);
  for (auto _ : state) {
    state.PauseTiming();
    Append_To(path, bytes);
    state.ResumeTiming();
    const Append_Result read = follow.Read_New(',');
    if (read.status != Append_Status::Appended || read.X.size() != 10'000)
      return state.SkipWithError("not appended");
    x.insert(x.end(), read.X.begin(), read.X.end());
    y.insert(y.end(), read.Y.begin(), read.Y.end());
    z.insert(z.end(), read.Z.begin(), read.Z.end());
  }
  state.SetItemsProcessed(state.iterations() * 10'000);
}

void BM_Read_Whole_Again(benchmark::State& state) {
  const QString& path = recordings->File(Recording_Kind::Noisy, 10'000'000);
  for (auto _ : state) {
    const Read_Result read = Read_Trajectory(path);
    if (read.status != Read_Status::Whole) return state.SkipWithError("not whole");
    benchmark::DoNotOptimize(read.X.data());
  }
}

// Each iteration: one append by the writer thread, timed from the write to the moment the main
// window has redrawn its overview for it (the watcher's notice, the read and the redraw).
void BM_Append_To_Redrawn_Overview(benchmark::State& state, int64_t lines) {
  const QString path = Copy_Of(Recording_Kind::Noisy, lines, QStringLiteral("live.csv"));
  quiet.file = path;
  quiet.messages = 0;
  form->Command_Load_Click();
  form->Follow_File(true);
  if (!form->Check_Follow_File->isChecked()) return state.SkipWithError("not following");
  const QByteArray ten = Appended_Lines_Bytes(10);

  std::mutex mutex;
  std::deque<std::chrono::steady_clock::time_point> written;
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    QFile file(path);
    if (!file.open(QIODevice::Append)) return;
    while (!stop) {
      {
        std::lock_guard lock(mutex);
        file.write(ten);
        file.flush();
        written.push_back(std::chrono::steady_clock::now());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // Redrawn for every append written before the count was read.
  size_t seen = Test_State(form->Session()).Data_X.size();
  for (auto _ : state) {
    QElapsedTimer guard;
    guard.start();
    while (Test_State(form->Session()).Data_X.size() == seen && guard.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const auto redrawn = std::chrono::steady_clock::now();
    const size_t now = Test_State(form->Session()).Data_X.size();
    std::chrono::steady_clock::time_point first;
    {
      std::lock_guard lock(mutex);
      const size_t appends = (now - seen) / 10;
      if (appends == 0 || written.size() < appends) {
        stop = true;
        writer.join();
        return state.SkipWithError("no append seen");
      }
      first = written.front();
      for (size_t i = 0; i < appends; ++i) written.pop_front();
    }
    seen = now;
    state.SetIterationTime(std::chrono::duration<double>(redrawn - first).count());
  }
  stop = true;
  writer.join();
  form->Follow_File(false);
  state.counters["samples"] = static_cast<double>(seen);
  if (quiet.messages) state.SkipWithError(quiet.last_message.toStdString().c_str());
}

// The redraw alone, for the figures above.
void BM_Refresh_2D(benchmark::State& state, int64_t lines) {
  quiet.file = Copy_Of(Recording_Kind::Noisy, lines, QStringLiteral("still.csv"));
  quiet.messages = 0;
  form->Command_Load_Click();
  for (auto _ : state) form->Refresh_2D(7);
  if (quiet.messages) state.SkipWithError(quiet.last_message.toStdString().c_str());
}

// The record is made by one drawing on one thread; the SVG and PDF are drawn from it.
Trajectory_Session* vector_session = nullptr;

void Load_For_Vectors(Recording_Kind kind) {
  static Trajectory_Session session;
  static std::optional<Recording_Kind> loaded;
  vector_session = &session;
  if (loaded == kind) return;
  session.Form_Load(folder + QStringLiteral("/none.ini"));
  if (!session.Open_Trajectory(recordings->File(kind, 1'000'000))) std::exit(1);
  loaded = kind;
}

void Record_Overview() {
  Trajectory_Session& s = *vector_session;
  Test_State(s).Drawing_Serially = true;
  for (Raster& picture : Test_State(s).Pictures) picture.Start_Recording();
  s.Refresh_2D(7);
  Test_State(s).Drawing_Serially = false;
}

void BM_Record_Overview(benchmark::State& state, Recording_Kind kind) {
  Load_For_Vectors(kind);
  for (auto _ : state) Record_Overview();
}

void BM_Vector_Plot(benchmark::State& state, Recording_Kind kind, bool svg) {
  Load_For_Vectors(kind);
  Record_Overview();
  Drawing_Record& record = *Test_State(*vector_session).Pictures[0].Record();
  int64_t bytes = 0;
  for (auto _ : state) {
    const QSize size(record.Width(), record.Height());
    const QByteArray file =
        svg ? Svg_Bytes(record, 0xFFFFFF, size, QString()) : Pdf_Bytes(record, 0xFFFFFF, size);
    bytes = file.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["points"] = static_cast<double>(record.Points());
  // The largest of the six plots' files.
  int64_t largest = 0;
  for (Raster& picture : Test_State(*vector_session).Pictures)
    if (Drawing_Record* r = picture.Record())
      largest = std::max<int64_t>(
          largest, Svg_Bytes(*r, 0xFFFFFF, QSize(r->Width(), r->Height()), QString()).size());
  state.counters["largest_svg_of_six"] = static_cast<double>(largest);
}

void BM_Bmp_Plot(benchmark::State& state, Recording_Kind kind) {
  Load_For_Vectors(kind);
  const QImage& image = Test_State(*vector_session).Pictures[0].Picture();
  int64_t bytes = 0;
  for (auto _ : state) bytes = Raster_Picture_Bytes(image, Picture_Format::Bmp).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Lines that go on from the series' last sample at half its last step, as the flight would, at a
// speed within the range of the speeds so far (the noisy recording's last step is its largest).
QByteArray Lines_Going_On(const Trajectory_Session& session, int count) {
  const size_t n = Test_State(session).Data_X.size();
  const Series* series[3] = {&Test_State(session).Data_X, &Test_State(session).Data_Y,
                             &Test_State(session).Data_Z};
  QByteArray bytes;
  char line[128];
  for (int k = 1; k <= count; ++k) {
    int length = 0;
    for (int c = 0; c < 3; ++c) {
      const double last = (*series[c])[n - 1], step = (last - (*series[c])[n - 2]) / 2;
      length += Write_Four_Decimals(line + length, last + k * step);
      line[length++] = c < 2 ? ';' : '\r';
    }
    line[length++] = '\n';
    bytes.append(line, length);
  }
  return bytes;
}

// One growth of a followed recording coloured by a quantity: ten lines appended, read, and the
// colouring made again for them, as the redraw after each growth makes it. widening: the lines
// are the flight's first ten, a jump back to its start that widens the quantity's range.
void BM_Coloured_Growth(benchmark::State& state, Colour_Quantity quantity, int64_t lines,
                        bool widening) {
  const QString path = Copy_Of(Recording_Kind::Noisy, lines, QStringLiteral("coloured.csv"));
  quiet.messages = 0;
  Trajectory_Session session;
  session.Form_Load(folder + QStringLiteral("/none.ini"));
  if (!session.Open_Trajectory(path)) return state.SkipWithError("not loaded");
  if (Needs_Reference(quantity) &&
      !session.Open_Reference(recordings->File(Recording_Kind::Smooth, 1'000'000)))
    return state.SkipWithError("no reference");
  if (!session.Start_Following(path)) return state.SkipWithError("not following");
  session.Choose_Colour_By(quantity);
  session.Update_Colouring(Period_Ms);
  const QByteArray jump = Appended_Lines_Bytes(10);
  for (auto _ : state) {
    state.PauseTiming();
    Append_To(path, widening ? jump : Lines_Going_On(session, 10));
    state.ResumeTiming();
    if (session.Follow_Read().Kind != Trajectory_Session::Follow_Step::Step_Kind::Grew)
      return state.SkipWithError("not grown");
    session.Update_Colouring(Period_Ms);
    if (!session.Colouring_Now()) return state.SkipWithError("not coloured");
  }
  if (quiet.messages) state.SkipWithError(quiet.last_message.toStdString().c_str());
}

// A recording with a time column (uneven, with a gap every 100 000 samples) as a header file.
QByteArray Timed_Line(int64_t i) {
  const double t = 1234.5 + 0.01 * double(i) + 0.002 * double(i % 3) + 5.0 * double(i / 100'000);
  return QByteArray::number(t, 'f', 4) + ';' + QByteArray::number(0.25 * double(i % 1000), 'f', 3) +
         ';' + QByteArray::number(-0.5 * double(i % 777), 'f', 3) + ";100.5\n";
}

// One look of the follow of a timed recording that grew by ten lines: read, times checked,
// gaps brought up to date.
void BM_Timed_Follow_Look(benchmark::State& state, int64_t lines) {
  const QString path = folder + QStringLiteral("/timed_follow.csv");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return state.SkipWithError("file");
    QByteArray bytes = "time;x;y;z\n";
    for (int64_t i = 0; i < lines; ++i) {
      bytes += Timed_Line(i);
      if (bytes.size() > (1 << 22)) file.write(bytes), bytes.clear();
    }
    file.write(bytes);
  }
  quiet.messages = 0;
  Trajectory_Session session;
  session.Form_Load(folder + QStringLiteral("/none.ini"));
  if (!session.Open_Trajectory(path)) return state.SkipWithError("not loaded");
  if (!session.Start_Following(path)) return state.SkipWithError("not following");
  int64_t next = lines;
  // The first look starts the kept gaps; it is not what a look costs while following.
  {
    QByteArray ten;
    for (int k = 0; k < 10; ++k) ten += Timed_Line(next++);
    Append_To(path, ten);
    if (session.Follow_Read().Kind != Trajectory_Session::Follow_Step::Step_Kind::Grew)
      return state.SkipWithError("not grown");
  }
  for (auto _ : state) {
    state.PauseTiming();
    QByteArray ten;
    for (int k = 0; k < 10; ++k) ten += Timed_Line(next++);
    Append_To(path, ten);
    state.ResumeTiming();
    if (session.Follow_Read().Kind != Trajectory_Session::Follow_Step::Step_Kind::Grew)
      return state.SkipWithError("not grown");
  }
  if (quiet.messages) state.SkipWithError(quiet.last_message.toStdString().c_str());
}

void Register_Benchmarks() {
  benchmark::RegisterBenchmark("Timed_Follow_Look/10_lines/of_5M", BM_Timed_Follow_Look,
                               int64_t{5'000'000})
      ->Unit(benchmark::kMillisecond)
      ->Iterations(30);
  benchmark::RegisterBenchmark("Read_Appended/10k_lines/of_10M", BM_Read_Appended)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(20);
  benchmark::RegisterBenchmark("Read_Whole_Again/10M", BM_Read_Whole_Again)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  for (const int64_t lines : {int64_t{1'000'000}, int64_t{10'000'000}})
    benchmark::RegisterBenchmark(
        (std::string("Append_To_Redrawn_Overview/10_per_s/") + Lines_Name(lines)).c_str(),
        BM_Append_To_Redrawn_Overview, lines)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(20);
  for (const int64_t lines : {int64_t{1'000'000}, int64_t{10'000'000}})
    benchmark::RegisterBenchmark((std::string("Refresh_2D/") + Lines_Name(lines)).c_str(),
                                 BM_Refresh_2D, lines)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  const struct {
    Colour_Quantity quantity;
    int64_t lines;
    bool widening;
  } coloured[] = {{Colour_Quantity::Speed, 1'000'000, false},
                  {Colour_Quantity::Speed, 10'000'000, false},
                  {Colour_Quantity::Speed, 10'000'000, true},
                  {Colour_Quantity::Path_Deviation, 1'000'000, false}};
  for (const auto& c : coloured)
    benchmark::RegisterBenchmark(
        ("Coloured_Growth/" + Colour_Quantity_Word(c.quantity).toStdString() + "/10_lines/" +
         Lines_Name(c.lines) + (c.widening ? "/widening" : ""))
            .c_str(),
        BM_Coloured_Growth, c.quantity, c.lines, c.widening)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
  for (const Recording_Kind kind : {Recording_Kind::Noisy, Recording_Kind::Smooth}) {
    const std::string k = Recording_Name(kind);
    benchmark::RegisterBenchmark(("Record_Overview_One_Thread/" + k + "/1M").c_str(),
                                 BM_Record_Overview, kind)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Svg_Of_Plot/" + k + "/1M").c_str(), BM_Vector_Plot, kind, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Pdf_Of_Plot/" + k + "/1M").c_str(), BM_Vector_Plot, kind, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Bmp_Of_Plot/" + k + "/1M").c_str(), BM_Bmp_Plot, kind)
        ->Unit(benchmark::kMillisecond);
  }
}
}  // namespace

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  // The scale lists' entries are written in the regional format when the window is built.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  Bench_Main_Window window(quiet);
  form = &window.form;
  folder = window.folder.path();
  Bench_Recordings files;
  recordings = &files;
  Register_Benchmarks();
  const int code = Run_Registered_Benchmarks(argc, argv);
  recordings = nullptr;
  form = nullptr;
  return code;
}
