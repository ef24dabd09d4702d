// Every shown flight's figures of the markers' stretch and of the segments between events, on
// the session alone, against a plain long-double computation made here from the samples the
// session read: each flight's own period and shift, its speed and acceleration from its own
// neighbours, d to the reference taken linearly between its samples at the flight's time, e to
// the reference's path.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "compute/Event_Segments.h"
#include "compute/Interval_Figures.h"
#include "platform/Console_Platform.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
using Real = long double;
using Q = Interval_Quantity;

struct Point {
  Real x, y, z;
};

Real Length(const Point& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }
Point Minus(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The distance from p to the polyline through path's points.
Real Polyline_Distance(const Point& p, const std::vector<Point>& path) {
  Real nearest = std::numeric_limits<Real>::infinity();
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    const Point ab = Minus(path[k + 1], path[k]), ap = Minus(p, path[k]);
    const Real square = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    const Real t =
        square > 0 ? std::clamp<Real>((ab.x * ap.x + ab.y * ap.y + ab.z * ap.z) / square, 0, 1) : 0;
    nearest = std::min(nearest, Length({ap.x - t * ab.x, ap.y - t * ab.y, ap.z - t * ab.z}));
  }
  return nearest;
}

// One flight as the figures define it: its points, its first sample taken, its step in seconds,
// and where on the reference's (fractional) index each of its samples stands (none: no d).
struct Plain_Flight {
  std::vector<Point> p;
  int64_t first = 0;
  Real step = 1;
  std::function<std::optional<Real>(int64_t)> reference_index;
};

// The quantities of sample i: X, Y, Z, v, a, d, e (NaN where it has none).
std::array<Real, Interval_Quantity_Count> Values_At(const Plain_Flight& f,
                                                    const std::vector<Point>& reference,
                                                    int64_t i) {
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const int64_t last = int64_t(f.p.size()) - 1;
  const int64_t after = std::min(i + 1, last), before = std::max(i - 1, f.first);
  const int64_t j = std::clamp(i, f.first + 1, last - 1);
  const Point second{f.p[size_t(j + 1)].x - 2 * f.p[size_t(j)].x + f.p[size_t(j - 1)].x,
                     f.p[size_t(j + 1)].y - 2 * f.p[size_t(j)].y + f.p[size_t(j - 1)].y,
                     f.p[size_t(j + 1)].z - 2 * f.p[size_t(j)].z + f.p[size_t(j - 1)].z};
  std::array<Real, Interval_Quantity_Count> v{};
  const Point& q = f.p[size_t(i)];
  v[0] = q.x, v[1] = q.y, v[2] = q.z;
  v[3] = Length(Minus(f.p[size_t(after)], f.p[size_t(before)])) / (Real(after - before) * f.step);
  v[4] = Length(second) / (f.step * f.step);
  v[5] = nan;
  if (const std::optional<Real> u = f.reference_index(i);
      u && *u >= 0 && *u <= Real(reference.size() - 1)) {
    const auto k = size_t(std::floor(*u));
    const size_t k1 = std::min(k + 1, reference.size() - 1);
    const Real w = *u - Real(k);
    const Point& r0 = reference[k];
    const Point& r1 = reference[k1];
    v[5] = Length(
        Minus(q, {r0.x + w * (r1.x - r0.x), r0.y + w * (r1.y - r0.y), r0.z + w * (r1.z - r0.z)}));
  }
  v[6] = Polyline_Distance(q, reference);
  return v;
}

void Expect_Close(const std::optional<double>& got, Real want, const std::string& what) {
  ASSERT_TRUE(got.has_value()) << what;
  const Real scale = std::max<Real>(std::fabs(want), 1e-12L);
  EXPECT_LE(std::fabs(Real(*got) - want) / scale, 1e-9L)
      << what << ": " << *got << " against " << double(want);
}

// Every figure of the flight's samples a..b against the plain computation.
void Expect_Plain(const Interval_Figures& got, const Plain_Flight& f,
                  const std::vector<Point>& reference, int64_t a, int64_t b,
                  const std::string& name) {
  ASSERT_EQ(got.A, a) << name;
  ASSERT_EQ(got.B, b) << name;
  Expect_Close(got.Duration, Real(b - a) * f.step, name + " duration");
  Expect_Close(got.Delta_X, f.p[size_t(b)].x - f.p[size_t(a)].x, name + " dX");
  Expect_Close(got.Delta_Y, f.p[size_t(b)].y - f.p[size_t(a)].y, name + " dY");
  Real path = 0;
  for (int64_t i = a; i < b; ++i) path += Length(Minus(f.p[size_t(i + 1)], f.p[size_t(i)]));
  Expect_Close(got.Path_Length, path, name + " path");
  Expect_Close(got.Straight_Distance, Length(Minus(f.p[size_t(b)], f.p[size_t(a)])),
               name + " straight");
  Expect_Close(got.Mean_Speed, path / (Real(b - a) * f.step), name + " mean speed");
  std::vector<std::array<Real, Interval_Quantity_Count>> values;
  for (int64_t i = a; i <= b; ++i) values.push_back(Values_At(f, reference, i));
  for (int q = 0; q < Interval_Quantity_Count; ++q) {
    const std::string what = name + " " + Quantity_Key(static_cast<Q>(q));
    Real sum = 0, low = 0, high = 0;
    int64_t count = 0, low_at = -1, high_at = -1;
    for (int64_t i = a; i <= b; ++i) {
      const Real v = values[size_t(i - a)][size_t(q)];
      if (std::isnan(v)) continue;
      if (count == 0 || v < low) low = v, low_at = i;
      if (count == 0 || v > high) high = v, high_at = i;
      sum += v;
      ++count;
    }
    const Quantity_Figures& g = got[static_cast<Q>(q)];
    ASSERT_EQ(g.Count, count) << what;
    if (count == 0) continue;
    const Real mean = sum / Real(count);
    Real squares = 0, spread = 0;
    for (int64_t i = a; i <= b; ++i) {
      const Real v = values[size_t(i - a)][size_t(q)];
      if (std::isnan(v)) continue;
      squares += v * v;
      spread += (v - mean) * (v - mean);
    }
    Expect_Close(g.Min.Value, low, what + " min");
    Expect_Close(g.Max.Value, high, what + " max");
    EXPECT_EQ(g.Min.Sample, low_at) << what;
    EXPECT_EQ(g.Max.Sample, high_at) << what;
    // On the flight's own clock: seconds from its sample 0.
    Expect_Close(g.Max.Time, Real(high_at) * f.step, what + " time of max");
    Expect_Close(g.Mean, mean, what + " mean");
    Expect_Close(g.RMS, std::sqrt(squares / Real(count)), what + " rms");
    Expect_Close(g.Standard_Deviation, std::sqrt(spread / Real(count)), what + " sd");
  }
}

class Session_Flight_Intervals : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    Test_State(session).Main_Frame.Period = Test_State(session).Main_Frame.Period_Tag =
        QStringLiteral("1000");
    // The trajectory and its reference: 200 samples a second; the flight: 500 samples half a
    // second apart, from 5 s on (its sample 10 stands at the trajectory's first).
    ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), 200, [](int i) {
      return Point{100 * std::sin(i * 0.05L) + 3.0L * i, 40 * std::cos(i * 0.031L), 0.01L * i * i};
    }))) << said.toStdString();
    ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), 200, [](int i) {
      return Point{100 * std::sin(i * 0.05L) + 3.0L * i + 2, 40 * std::cos(i * 0.031L) - 1,
                   0.01L * i * i + std::sin(i * 0.2L)};
    }))) << said.toStdString();
    ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("second.csv"), 500,
                                         [](int i) {
                                           const Real t = i * 0.5L - 5;
                                           return Point{80 * std::sin(t * 0.04L) + 2.5L * t,
                                                        30 * std::cos(t * 0.027L) + 5,
                                                        0.012L * t * t + 3};
                                         }),
                                   5, 500))
        << said.toStdString();
    const auto read = [](const Series& x, const Series& y, const Series& z, size_t n) {
      std::vector<Point> points;
      for (size_t i = 0; i < n; ++i) points.push_back({x[i], y[i], z[i]});
      return points;
    };
    reference = read(Test_State(session).Standard_X, Test_State(session).Standard_Y,
                     Test_State(session).Standard_Z, 200);
    trajectory.p = read(Test_State(session).Data_X, Test_State(session).Data_Y,
                        Test_State(session).Data_Z, 200);
    trajectory.reference_index = [](int64_t i) { return std::optional<Real>(Real(i)); };
    const Flight_Series& s = *session.Flights().Samples[0];
    flight.p = read(s.X, s.Y, s.Z, 500);
    flight.first = 10;
    flight.step = 0.5L;
    // Its sample i at (i - 10) * 0.5 s from the trajectory's first, where the reference (a
    // second a sample, from 0) stands at that many seconds.
    flight.reference_index = [](int64_t i) { return std::optional<Real>((i - 10) * 0.5L); };
  }
  void TearDown() override { Set_Platform(nullptr); }
  QString Write(const QString& name, int count, const std::function<Point(int)>& at) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      for (int i = 0; i < count; ++i) {
        const Point p = at(i);
        file.write((Real_To_Text(double(p.x)) + ";" + Real_To_Text(double(p.y)) + ";" +
                    Real_To_Text(double(p.z)) + "\n")
                       .toUtf8());
      }
    return path;
  }
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
  std::vector<Point> reference;
  Plain_Flight trajectory, flight;
};

TEST_F(Session_Flight_Intervals, The_Markers_Stretch_Is_Each_Flights_Own_Samples_At_Those_Times) {
  const struct {
    int32_t a, b;                // the markers, 1-based samples of the trajectory
    int64_t flight_a, flight_b;  // the flight's samples at the same times
  } cases[] = {
      {21, 61, 50, 130},  // 20 to 60 s
      {61, 21, 50, 130},  // either order
      {1, 200, 10, 408},  // the trajectory's whole: the flight up to 199 s
      {100, 100, 208, 208},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
    session.Set_Mark(Mark::A, c.a);
    session.Set_Mark(Mark::B, c.b);
    const auto figures = session.Marked_Flights_Figures(1000, true);
    ASSERT_TRUE(figures) << said.toStdString();
    ASSERT_EQ(figures->size(), 2u);
    const int64_t a = std::min(c.a, c.b) - 1, b = std::max(c.a, c.b) - 1;
    if (a == b) {
      EXPECT_EQ((*figures)[1].A, c.flight_a);
      EXPECT_EQ((*figures)[1].B, c.flight_b);
      continue;
    }
    Expect_Plain((*figures)[0], trajectory, reference, a, b, "trajectory");
    Expect_Plain((*figures)[1], flight, reference, c.flight_a, c.flight_b, "flight");
    // The trajectory's column is the figures it has alone.
    const std::optional<Interval_Figures> alone = session.Marked_Figures(1000, true);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->Path_Length, (*figures)[0].Path_Length);
    EXPECT_EQ(alone->Quantities[size_t(Q::Deviation)].Mean,
              (*figures)[0].Quantities[size_t(Q::Deviation)].Mean);
  }
  EXPECT_EQ(said, QString());
}

TEST_F(Session_Flight_Intervals, Segments_Are_Each_Flights_Own_And_D_Only_Where_The_Reference_Is) {
  for (const auto& [time, label] : {std::pair{20.0, "пуск"}, std::pair{40.25, "поворот"},
                                    std::pair{60.0, "разворот"}, std::pair{240.0, "посадка"}})
    session.Add_Event(time, QString::fromUtf8(label));
  const auto segments = session.Event_Segment_Flights_Figures(1000, true);
  ASSERT_TRUE(segments) << said.toStdString();
  ASSERT_EQ(segments->size(), 2u);
  const struct {
    double from_s, to_s;
    int64_t a, b, flight_a, flight_b;
  } expected[] = {{20, 40.25, 20, 40, 50, 90},
                  {40.25, 60, 41, 60, 91, 130},
                  // Past the trajectory's end (199 s) and the reference's: the flight's samples
                  // go on to 240 s, d only to 199 s.
                  {60, 240, 60, 199, 130, 490}};
  for (size_t flight_k : {size_t{0}, size_t{1}}) {
    const std::vector<Event_Segment>& mine = (*segments)[flight_k];
    ASSERT_EQ(mine.size(), std::size(expected));
    for (size_t j = 0; j < mine.size(); ++j) {
      const auto& e = expected[j];
      const std::string name =
          "flight " + std::to_string(flight_k + 1) + " segment " + std::to_string(j + 1);
      EXPECT_EQ(mine[j].From_S, e.from_s) << name;  // the events' own times
      EXPECT_EQ(mine[j].To_S, e.to_s) << name;
      EXPECT_EQ(mine[j].From_Event, int64_t(j));
      if (flight_k == 0)
        Expect_Plain(mine[j].Figures, trajectory, reference, e.a, e.b, name);
      else
        Expect_Plain(mine[j].Figures, flight, reference, e.flight_a, e.flight_b, name);
    }
  }
  // The flight's last segment has d at its samples up to 199 s only: 408 - 130 + 1.
  EXPECT_EQ((*segments)[1][2].Figures[Q::Deviation].Count, 279);
  // A flight hidden: none, the trajectory's own figures stand alone.
  ASSERT_TRUE(session.Show_Flight(0, false));
  EXPECT_FALSE(session.Event_Segment_Flights_Figures(1000, true));
  session.Set_Mark(Mark::A, 21);
  session.Set_Mark(Mark::B, 61);
  EXPECT_FALSE(session.Marked_Flights_Figures(1000, true));
  EXPECT_EQ(said, QString());
}

// Another reference of the same length, read where the old one's memory was: the figures are
// made afresh from it, for the trajectory alone and for every flight.
TEST_F(Session_Flight_Intervals, A_Reference_Read_Again_Gives_Its_Own_Deviations) {
  session.Set_Mark(Mark::A, 21);
  session.Set_Mark(Mark::B, 61);
  const std::optional<Interval_Figures> before = session.Marked_Figures(1000, true);
  const auto flights_before = session.Marked_Flights_Figures(1000, true);
  ASSERT_TRUE(before && flights_before);
  ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref2.csv"), 200, [](int i) {
    return Point{100 * std::sin(i * 0.05L) + 3.0L * i + 7 * std::cos(i * 0.3L),
                 40 * std::cos(i * 0.031L) + 4, 0.01L * i * i - 3 * std::sin(i * 0.17L)};
  }))) << said.toStdString();
  reference.clear();
  for (size_t i = 0; i < 200; ++i)
    reference.push_back({Test_State(session).Standard_X[i], Test_State(session).Standard_Y[i],
                         Test_State(session).Standard_Z[i]});
  const std::optional<Interval_Figures> after = session.Marked_Figures(1000, true);
  const auto flights_after = session.Marked_Flights_Figures(1000, true);
  ASSERT_TRUE(after && flights_after);
  EXPECT_NE(after->Quantities[size_t(Q::Deviation)].Mean,
            before->Quantities[size_t(Q::Deviation)].Mean);
  Expect_Plain(*after, trajectory, reference, 20, 60, "trajectory");
  Expect_Plain((*flights_after)[0], trajectory, reference, 20, 60, "trajectory among flights");
  Expect_Plain((*flights_after)[1], flight, reference, 50, 130, "flight");
  // Without it: no deviations.
  session.Drop_Reference();
  const std::optional<Interval_Figures> none = session.Marked_Figures(1000, true);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Quantities[size_t(Q::Deviation)].Count, 0);
  const auto flights_none = session.Marked_Flights_Figures(1000, true);
  ASSERT_TRUE(flights_none);
  EXPECT_EQ((*flights_none)[1].Quantities[size_t(Q::Deviation)].Count, 0);
}

// A flight removed and another added on the same clock, where the old one's memory was: its own
// samples give the figures.
TEST_F(Session_Flight_Intervals, A_Flight_Added_Again_Gives_Its_Own_Figures) {
  session.Set_Mark(Mark::A, 21);
  session.Set_Mark(Mark::B, 61);
  ASSERT_TRUE(session.Marked_Flights_Figures(1000, true));
  ASSERT_TRUE(session.Remove_Flight(0));
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("third.csv"), 500,
                                       [](int i) {
                                         return Point{5.0L * i, 2.0L * i, 1};
                                       }),
                                 5, 500));
  const auto figures = session.Marked_Flights_Figures(1000, true);
  ASSERT_TRUE(figures);
  ASSERT_EQ(figures->size(), 2u);
  // Samples 50 to 130 of a line of sqrt(29) m a sample.
  Expect_Close((*figures)[1].Path_Length, 80 * std::sqrt(29.0L), "path");
  EXPECT_EQ((*figures)[1].Delta_X, 400);
}

}  // namespace
