// The main window's read-out under the pointer with ten flights of a million samples: the scan of
// every shown sample it did at each pointer move, beside the blocks' boxes made once a drawing
// (the first move after a drawing makes them, the moves after it look only near the pointer). A
// noisy and a smooth recording, the same pointer places for both ways, alternating; the answers
// of the two ways compared at every place.
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "Bench_Recording.h"
#include "Bench_Support.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Pointer_Boxes.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
constexpr int64_t Flight_Lines = 1'000'000;
constexpr int Flights = 10;
constexpr int Places = 41;
constexpr double Tolerance = 6;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Ms_Since(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The scan of every shown sample, as the read-out did it: flight 1, then each flight in order.
std::optional<std::pair<size_t, int64_t>> Scan(const Trajectory_Session& s, int k, double x,
                                               double y, int height) {
  const Session_State& state = Test_State(s);
  Plot_Pixel_Map map;
  map.Scale_Across = state.Scale_Factor[size_t(2 * k + 1)];
  map.Scale_Up = state.Scale_Factor[size_t(2 * k + 2)];
  map.Origin_Left = state.Origin_Left[size_t(k)];
  map.Origin_Top = state.Origin_Top[size_t(k)];
  map.Picture_Height = height;
  const int across = Overview_Horizontal_Of[k], up = Overview_Vertical_Of[k];
  double nearest = Tolerance * Tolerance;
  std::optional<std::pair<size_t, int64_t>> best;
  const auto look = [&](size_t number, const Series* const data[3], int64_t first, int64_t last,
                        double ratio) {
    const Pointer_Boxes::Samples samples{across == 3 ? nullptr : data[across], data[up], first,
                                         last, ratio};
    if (const auto j = Pointer_Boxes::Nearest_By_Scan(map, samples, x, y, nearest))
      best = std::pair{number, *j};
  };
  const Series* const own[3] = {&state.Data_X, &state.Data_Y, &state.Data_Z};
  look(1, own, state.Deviation_Points, state.Last_Index, 1);
  const Flight_Set& flights = s.Flights();
  for (size_t i = 0; i < flights.Size(); ++i) {
    const Flight_Series& f = *flights.Samples[i];
    const Series* const data[3] = {&f.X, &f.Y, &f.Z};
    look(i + 2, data, flights.First_Sample(i), flights.Last_Index(i),
         flights.Entries[i].Period_Ms / 1000.0);
  }
  return best;
}
}  // namespace

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QGuiApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  Quiet_Platform quiet;
  Set_Platform(&quiet);
  QTemporaryDir folder;
  const QString settings = folder.filePath("absent.ini");
  std::printf("cores %u\n", std::thread::hardware_concurrency());
  for (const Recording_Kind kind : {Recording_Kind::Noisy, Recording_Kind::Smooth}) {
    QByteArray one;
    {
      QBuffer buffer(&one);
      buffer.open(QIODevice::WriteOnly);
      Write_Recording(kind, Flight_Lines, buffer);
    }
    QStringList flights;
    for (int f = 0; f < Flights; ++f) {
      flights << folder.filePath(QStringLiteral("%1_%2.csv").arg(Recording_Name(kind)).arg(f));
      QFile file(flights.back());
      file.open(QIODevice::WriteOnly);
      file.write(one);
    }
    Trajectory_Session ten;
    ten.Form_Load(settings);
    ten.Open_Trajectory(flights.front());
    for (int f = 1; f < Flights; ++f) ten.Add_Flight(flights[f]);
    bool was_started = false;
    ten.Auto_Scale(was_started);
    // Each flight a little elsewhere on its time plots, so they do not lie on one another there.
    for (size_t i = 0; i < ten.Flights().Size(); ++i)
      ten.Set_Flight_Clock(i, 0, 1000 + 10 * double(i + 1));
    ten.Auto_Scale(was_started);
    for (const int k : {0, 3}) {
      const int height = Test_State(ten).Pictures[size_t(k)].Scale_Height();
      const int width = Test_State(ten).Pictures[size_t(k)].Scale_Width();
      std::mt19937 random(7);
      std::vector<double> scan_ms, boxes_ms, first_ms;
      int found = 0, differ = 0;
      for (int r = 0; r < Places; ++r) {
        const double x = std::uniform_real_distribution<double>(0, width)(random);
        const double y = std::uniform_real_distribution<double>(0, height)(random);
        if (r % 10 == 0) {
          ten.Refresh_2D(7);  // a drawing: the next move makes the boxes again
          QElapsedTimer clock;
          clock.start();
          ten.Flight_Sample_Under_Pointer(k, x, y, height, 1000, Tolerance);
          first_ms.push_back(Ms_Since(clock));
        }
        QElapsedTimer clock;
        clock.start();
        const auto scanned = Scan(ten, k, x, y, height);
        scan_ms.push_back(Ms_Since(clock));
        clock.restart();
        const auto under = ten.Flight_Sample_Under_Pointer(k, x, y, height, 1000, Tolerance);
        boxes_ms.push_back(Ms_Since(clock));
        found += under ? 1 : 0;
        const bool same =
            under ? scanned && scanned->first == under->Flight && scanned->second == under->Sample
                  : !scanned;
        differ += same ? 0 : 1;
      }
      std::printf(
          "%-6s plot %d: scan %7.2f ms a move   boxes %7.3f ms a move   first move after a "
          "drawing %6.2f ms   (%d of %d places near a sample, %d answers differ)\n",
          Recording_Name(kind), k + 1, Median(scan_ms), Median(boxes_ms), Median(first_ms), found,
          Places, differ);
    }
  }
  if (quiet.messages) std::printf("message: %s\n", qPrintable(quiet.last_message));
  return 0;
}
