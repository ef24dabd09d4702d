// Ten flights of a million samples against one recording of the same ten million samples: the
// overview's redraw in the session, and the picture run of the real program (its wall time and
// its peak resident memory), side by side, alternating, medians of the runs; the redraw's ratio
// is the median of the ratios of the pairs.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "Bench_Recording.h"
#include "Bench_Support.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
constexpr int64_t Flight_Lines = 1'000'000;
constexpr int Flights = 10;
constexpr int Rounds = 5;
constexpr int Redraw_Rounds = 21;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One redraw of the overview, in milliseconds.
double Redraw_Ms(Trajectory_Session& session) {
  QElapsedTimer clock;
  clock.start();
  session.Refresh_2D(7);
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

struct Child_Run {
  double ms = 0;
  double peak_mb = 0;
  int status = -1;
};

// The program itself, as a user starts it: its wall time and its own peak resident memory.
Child_Run Run_Program(const QString& program, const QStringList& arguments) {
  std::vector<QByteArray> bytes{QFile::encodeName(program)};
  for (const QString& a : arguments) bytes.push_back(QFile::encodeName(a));
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);
  QElapsedTimer clock;
  clock.start();
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Child_Run run;
  struct rusage usage {};
  if (::wait4(child, &run.status, 0, &usage) != child) return run;
  run.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}
}  // namespace

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QGuiApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  Quiet_Platform quiet;
  Set_Platform(&quiet);
  const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("../trajelo");

  QTemporaryDir folder;
  std::printf("writing %d flights of %lld samples and one of %lld ...\n", Flights,
              static_cast<long long>(Flight_Lines), static_cast<long long>(Flight_Lines * Flights));
  QStringList flights;
  QByteArray one;
  {
    QBuffer buffer(&one);
    buffer.open(QIODevice::WriteOnly);
    Write_Recording(Recording_Kind::Noisy, Flight_Lines, buffer);
  }
  const QString big = folder.filePath("all_ten.csv");
  QFile all(big);
  all.open(QIODevice::WriteOnly);
  for (int f = 0; f < Flights; ++f) {
    flights << folder.filePath(QStringLiteral("flight_%1.csv").arg(f));
    QFile file(flights.back());
    file.open(QIODevice::WriteOnly);
    file.write(one);
    all.write(one);
  }
  all.close();
  const QString settings = folder.filePath("absent.ini");

  // The redraw: ten flights of 1M beside one another, and the one recording of 10M, in turn (a
  // pair a round, after one to warm up each), so that the ratio holds on a busy machine.
  std::vector<double> ten_times, one_times, redraw_ratios;
  double pointer_ms = 0, hidden_ms = 0;
  bool pointer_found = false;
  {
    Trajectory_Session ten;
    ten.Form_Load(settings);
    ten.Open_Trajectory(flights.front());
    for (int f = 1; f < Flights; ++f) ten.Add_Flight(flights[f]);
    bool was_started = false;
    ten.Auto_Scale(was_started);
    std::printf("ten flights: %d samples and %zu flights of %zu\n", Test_State(ten).Count_Max,
                ten.Flights().Size(), ten.Flights().Samples.back()->X.size());
    Trajectory_Session one;
    one.Form_Load(settings);
    one.Open_Trajectory(big);
    std::printf("one recording: %d samples\n", Test_State(one).Count_Max);
    Redraw_Ms(ten);
    Redraw_Ms(one);
    for (int r = 0; r < Redraw_Rounds; ++r) {
      ten_times.push_back(Redraw_Ms(ten));
      one_times.push_back(Redraw_Ms(one));
      redraw_ratios.push_back(ten_times.back() / one_times.back());
    }
    // The main window's read-out under the pointer, which looks through every shown sample.
    std::vector<double> times;
    for (int r = 0; r < Rounds; ++r) {
      QElapsedTimer clock;
      clock.start();
      const auto under = ten.Flight_Sample_Under_Pointer(
          0, 100 + 20 * r, 100, Test_State(ten).Pictures[0].Scale_Height(), 1000, 6);
      times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
      if (under) pointer_found = true;
    }
    pointer_ms = Median(times);
    // Flight 1 hidden: the others' redraw.
    ten.Show_Trajectory(false);
    ten.Auto_Scale(was_started);
    hidden_ms = Redraw_Ms(ten);
  }
  if (quiet.messages) std::printf("message: %s\n", qPrintable(quiet.last_message));

  // The picture run, alternating, the same folder and settings.
  std::vector<double> ten_run, one_run, ten_peak, one_peak;
  for (int r = 0; r < Rounds; ++r) {
    const Child_Run ten =
        Run_Program(program, QStringList{"--save-pictures"} + flights +
                                 QStringList{"--overwrite", "--settings", settings});
    const Child_Run single =
        Run_Program(program, {"--save-pictures", big, "--overwrite", "--settings", settings});
    if (ten.status != 0 || single.status != 0) {
      std::printf("a run failed: %d %d\n", ten.status, single.status);
      return 1;
    }
    ten_run.push_back(ten.ms), one_run.push_back(single.ms);
    ten_peak.push_back(ten.peak_mb), one_peak.push_back(single.peak_mb);
  }
  const double series_mb = Flights * Flight_Lines * 3 * 8 / 1024.0 / 1024.0;
  std::printf("cores %u\n", std::thread::hardware_concurrency());
  std::printf(
      "overview redraw      ten 1M flights %8.1f ms   one 10M %8.1f ms   ratio %.2f (pairs: "
      "%.2f to %.2f)\n",
      Median(ten_times), Median(one_times), Median(redraw_ratios),
      *std::min_element(redraw_ratios.begin(), redraw_ratios.end()),
      *std::max_element(redraw_ratios.begin(), redraw_ratios.end()));
  std::printf("flight 1 hidden      nine 1M flights %7.1f ms\n", hidden_ms);
  std::printf("read-out under the pointer, ten 1M flights %.1f ms (a sample found: %s)\n",
              pointer_ms, pointer_found ? "yes" : "no");
  std::printf("picture run          ten 1M flights %8.1f ms   one 10M %8.1f ms   ratio %.2f\n",
              Median(ten_run), Median(one_run), Median(ten_run) / Median(one_run));
  std::printf(
      "peak resident memory ten 1M flights %8.1f MB   one 10M %8.1f MB   series %.1f MB, "
      "budget 1.05 x series + 40 = %.1f MB\n",
      Median(ten_peak), Median(one_peak), series_mb, 1.05 * series_mb + 40);
  Set_Platform(nullptr);
  return 0;
}
