// Ten flights of a million samples against one recording of the same ten million samples: the
// overview's redraw in the session, and the picture run of the real program (its wall time and
// its peak resident memory), side by side, alternating, medians of the runs.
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The overview's redraw, in milliseconds, a median of Rounds after one to warm up.
double Redraw_Ms(Trajectory_Session& session) {
  session.Refresh_2D(7);
  std::vector<double> times;
  for (int r = 0; r < Rounds; ++r) {
    QElapsedTimer clock;
    clock.start();
    session.Refresh_2D(7);
    times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  return Median(times);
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

  // The redraw: ten flights of 1M beside one another, and the one recording of 10M.
  double ten_ms = 0, one_ms = 0;
  {
    Trajectory_Session session;
    session.Form_Load(settings);
    session.Open_Trajectory(flights.front());
    for (int f = 1; f < Flights; ++f) session.Add_Flight(flights[f]);
    bool was_started = false;
    session.Auto_Scale(was_started);
    std::printf("ten flights: %d samples and %zu flights of %zu\n", Test_State(session).Count_Max,
                session.Flights().Size(), session.Flights().Samples.back()->X.size());
    ten_ms = Redraw_Ms(session);
  }
  {
    Trajectory_Session session;
    session.Form_Load(settings);
    session.Open_Trajectory(big);
    std::printf("one recording: %d samples\n", Test_State(session).Count_Max);
    one_ms = Redraw_Ms(session);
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
  std::printf("overview redraw      ten 1M flights %8.1f ms   one 10M %8.1f ms   ratio %.2f\n",
              ten_ms, one_ms, ten_ms / one_ms);
  std::printf("picture run          ten 1M flights %8.1f ms   one 10M %8.1f ms   ratio %.2f\n",
              Median(ten_run), Median(one_run), Median(ten_run) / Median(one_run));
  std::printf(
      "peak resident memory ten 1M flights %8.1f MB   one 10M %8.1f MB   series %.1f MB, "
      "budget 1.05 x series + 40 = %.1f MB\n",
      Median(ten_peak), Median(one_peak), series_mb, 1.05 * series_mb + 40);
  Set_Platform(nullptr);
  return 0;
}
