// Several flights that are recordings with time columns: each is analysed on its own times and
// meets the reference (or the flight compared with) at those times, the reference taken linearly
// between its samples; checked against a long-double computation written here. A geographic
// flight is drawn in the trajectory's frame.
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <array>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "compute/Event_Segments.h"
#include "compute/Flight_Analysis.h"
#include "compute/Interval_Figures.h"
#include "compute/Time_Alignment.h"
#include "platform/Console_Platform.h"
#include "session/Recording_State.h"
#include "session/Flights_Intervals.h"
#include "session/Trajectory_Session.h"
#include "support/Locale_Scope.h"
#include "support/Session_Test_Access.h"

namespace {

using Real = long double;

struct Track {
  std::vector<double> t, x, y, z;
  std::vector<size_t> gaps_after;
};

Track Make_Track(size_t n, double start, double step, double phase, std::vector<size_t> gaps) {
  Track k;
  k.gaps_after = gaps;
  double t = start;
  for (size_t i = 0; i < n; ++i) {
    k.t.push_back(t);
    k.x.push_back(50 * std::sin(0.8 * t + phase) + 4 * t);
    k.y.push_back(0.4 * t * t - 3 * t + phase);
    k.z.push_back(20 * std::cos(1.1 * t));
    double dt = step * (1 + 0.4 * std::sin(1.9 * double(i) + phase));
    for (size_t g : gaps)
      if (g == i) dt = 4;
    t += dt;
  }
  return k;
}

QByteArray Text_Of(const Track& k) {
  QByteArray text = "t;x;y;z\n";
  for (size_t i = 0; i < k.t.size(); ++i)
    text += QByteArray::number(k.t[i], 'g', 17) + ';' + QByteArray::number(k.x[i], 'g', 17) + ';' +
            QByteArray::number(k.y[i], 'g', 17) + ';' + QByteArray::number(k.z[i], 'g', 17) + '\n';
  return text;
}

bool Gap_After(const Track& k, size_t i) {
  for (size_t g : k.gaps_after)
    if (g == i) return true;
  return false;
}

// Track r at time at: linear between its samples, none outside it or inside a gap.
std::optional<std::array<Real, 3>> At_Time(const Track& r, double at) {
  for (size_t j = 0; j + 1 < r.t.size(); ++j) {
    if (!(at >= r.t[j] && at <= r.t[j + 1])) continue;
    if (at == r.t[j]) return std::array<Real, 3>{r.x[j], r.y[j], r.z[j]};
    if (at == r.t[j + 1]) return std::array<Real, 3>{r.x[j + 1], r.y[j + 1], r.z[j + 1]};
    if (Gap_After(r, j)) return std::nullopt;
    const Real w = (Real(at) - r.t[j]) / (Real(r.t[j + 1]) - r.t[j]);
    return std::array<Real, 3>{r.x[j] + w * (Real(r.x[j + 1]) - r.x[j]),
                               r.y[j] + w * (Real(r.y[j + 1]) - r.y[j]),
                               r.z[j] + w * (Real(r.z[j + 1]) - r.z[j])};
  }
  return std::nullopt;
}

// The deviation of each sample of f from r at f's times.
std::vector<std::optional<Real>> Deviations(const Track& f, const Track& r) {
  std::vector<std::optional<Real>> d;
  for (size_t i = 0; i < f.t.size(); ++i) {
    const auto q = At_Time(r, f.t[i]);
    if (!q) {
      d.push_back(std::nullopt);
      continue;
    }
    const Real dx = f.x[i] - (*q)[0], dy = f.y[i] - (*q)[1], dz = f.z[i] - (*q)[2];
    d.push_back(std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return d;
}

// The secant speed over a sample's two neighbours (one-sided at the ends), for a track without
// gaps.
std::vector<Real> Speeds(const Track& f) {
  std::vector<Real> v;
  const size_t n = f.t.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t lo = i > 0 ? i - 1 : 0, hi = std::min(i + 1, n - 1);
    const Real dx = Real(f.x[hi]) - f.x[lo], dy = Real(f.y[hi]) - f.y[lo],
               dz = Real(f.z[hi]) - f.z[lo];
    v.push_back(std::sqrt(dx * dx + dy * dy + dz * dz) / (Real(f.t[hi]) - f.t[lo]));
  }
  return v;
}

void Expect_Close(const Sample_Array& got, const std::vector<std::optional<Real>>& want,
                  const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  size_t present = 0;
  for (size_t k = 0; k < want.size(); ++k) {
    if (!want[k]) {
      EXPECT_TRUE(std::isnan(got[k])) << what << " at " << k << " should be absent";
      continue;
    }
    ++present;
    EXPECT_LE(std::fabs((got[k] - *want[k]) / *want[k]), 1e-9L)
        << what << " at " << k << ": " << got[k] << " against " << double(*want[k]);
  }
  EXPECT_GT(present, 0u) << what;
}

class Session_Timed_Flights : public ::testing::TestWithParam<QLocale::Language> {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
  }
  void TearDown() override { Set_Platform(nullptr); }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  // Before the session: it makes its scale lists' texts in the regional format when it is made.
  Locale_Scope locale{GetParam()};
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
};

TEST_P(Session_Timed_Flights, Each_Flight_Meets_The_Reference_At_Its_Own_Times) {
  const Track trajectory = Make_Track(50, 1.0, 0.1, 0.2, {});
  const Track flight = Make_Track(70, 1.37, 0.07, 0.9, {});
  const Track reference = Make_Track(90, 0.8, 0.08, 0.5, {40});
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Text_Of(trajectory))))
      << said.toStdString();
  ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), Text_Of(reference))));
  // The period and shift typed for it are not what pairs it.
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Text_Of(flight)), 0, 250))
      << said.toStdString();
  ASSERT_EQ(session.Flights().Samples[0]->Track.T.size(), flight.t.size());

  std::optional<std::vector<Flight_Analysis>> all =
      session.Analyse_All_Flights(1000, true, std::nullopt, true);
  ASSERT_TRUE(all) << said.toStdString();
  ASSERT_EQ(all->size(), 2u);
  Expect_Close((*all)[0].Samples.Deviation, Deviations(trajectory, reference), "d of flight 1");
  Expect_Close((*all)[1].Samples.Deviation, Deviations(flight, reference), "d of flight 2");
  std::vector<std::optional<Real>> v;
  for (Real s : Speeds(flight)) v.push_back(s);
  Expect_Close((*all)[1].Samples.Speed, v, "v of flight 2");
  EXPECT_EQ((*all)[1].Samples.Time(3), flight.t[3]);

  // Against the trajectory instead: the flight meets it at the flight's times.
  ASSERT_TRUE(session.Compare_Flights_To_Trajectory(true));
  all = session.Analyse_All_Flights(1000, false, session.Compared_Analysis_Index(), true);
  ASSERT_TRUE(all) << said.toStdString();
  Expect_Close((*all)[1].Samples.Deviation, Deviations(flight, trajectory), "d against flight 1");

  // Its own shift counts in its file's time: the first sample at or after its first time plus
  // the shift; a shift past its duration is refused, whatever the period typed.
  ASSERT_TRUE(session.Set_Flight_Clock(0, 2, 1));
  size_t want_first = 0;
  while (flight.t[want_first] < flight.t[0] + 2) ++want_first;
  EXPECT_EQ(session.Flights().First_Sample(0), int32_t(want_first));
  EXPECT_FALSE(session.Set_Flight_Clock(0, 5.5, 1000)) << "its duration is under 5.5 s";
  EXPECT_TRUE(said.contains(QStringLiteral("(длительность полета)"))) << said.toStdString();
  ASSERT_TRUE(session.Set_Flight_Clock(0, 0, 250));

  // The flight's sample at the cursor is the one nearest the cursor's time of the file.
  for (const int32_t sample : {1, 10, 33, 50}) {
    session.Move_Cursor(sample);
    const double now = trajectory.t[size_t(sample - 1)];
    int32_t want = -1;
    if (now >= flight.t.front() && now <= flight.t.back()) {
      want = 0;
      for (size_t j = 1; j < flight.t.size(); ++j)
        if (std::fabs(flight.t[j] - now) < std::fabs(flight.t[size_t(want)] - now))
          want = int32_t(j);
    }
    EXPECT_EQ(session.Flight_Samples_At_Cursor(1000)[0], want) << sample;
  }
}

TEST_P(Session_Timed_Flights, A_Geographic_Flight_Is_In_The_Trajectorys_Frame) {
  // The flight starts where the trajectory's fifth sample is: there both read the same E, N, U.
  QByteArray one = "t;lat;lon;alt\n", two = "t;lat;lon;alt\n";
  for (int i = 0; i < 12; ++i) {
    const QByteArray line = QByteArray::number(0.5 * i + 0.25) + ';' +
                            QByteArray::number(55.7 + 0.002 * i, 'f', 8) + ';' +
                            QByteArray::number(37.6 + 0.003 * i, 'f', 8) + ';' +
                            QByteArray::number(120 + 3 * i) + ".5\n";
    one += line;
    if (i >= 4) two += line;
  }
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), one))) << said.toStdString();
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), two), 0, 1000))
      << said.toStdString();
  const Flight_Series& flight = *session.Flights().Samples[0];
  ASSERT_EQ(flight.X.size(), 8u);
  for (size_t j = 0; j < flight.X.size(); ++j) {
    EXPECT_NEAR(flight.X[j], Test_State(session).Data_X[j + 4], 1e-6) << j;
    EXPECT_NEAR(flight.Y[j], Test_State(session).Data_Y[j + 4], 1e-6) << j;
    EXPECT_NEAR(flight.Z[j], Test_State(session).Data_Z[j + 4], 1e-6) << j;
  }
  EXPECT_GT(std::fabs(Test_State(session).Data_X[4]), 100.0)
      << "the fifth sample lies away from the origin";
}

TEST_P(Session_Timed_Flights, Time_Alignment_Finds_A_Timed_Flights_Offset_On_Its_Own_Times) {
  // The same motion recorded twice on clocks of their own, unevenly (and the flight with a gap of
  // 4 s): the flight's events come 23.45 s after its start later than after the trajectory's.
  const auto at = [](double s) {
    return std::array<double, 3>{300 * std::sin(0.05 * s) + 60 * std::sin(0.31 * s + 1) + 2 * s,
                                 200 * std::cos(0.04 * s) + 40 * std::sin(0.23 * s),
                                 500 + 30 * std::sin(0.11 * s)};
  };
  const auto recording = [&](double start, double delay, size_t n, double phase, size_t gap) {
    QByteArray text = "t;x;y;z\n";
    double t = start;
    for (size_t i = 0; i < n; ++i) {
      const std::array<double, 3> p = at(t - start - delay);
      text += QByteArray::number(t, 'f', 6) + ';' + QByteArray::number(p[0], 'f', 6) + ';' +
              QByteArray::number(p[1], 'f', 6) + ';' + QByteArray::number(p[2], 'f', 6) + '\n';
      t += 0.1 * (1 + 0.4 * std::sin(1.9 * double(i) + phase)) + (i == gap ? 4 : 0);
    }
    return text;
  };
  ASSERT_TRUE(session.Open_Trajectory(
      Write(QStringLiteral("one.csv"), recording(1000.25, 0, 4000, 0, size_t(-1)))))
      << said.toStdString();
  ASSERT_TRUE(session.Add_Flight(
      Write(QStringLiteral("two.csv"), recording(7.5, 23.45, 3000, 1, 700)), 0, 1000))
      << said.toStdString();
  ASSERT_FALSE(session.Flights().Samples[0]->Track.T.empty());
  const auto verdicts = session.Align_Flights_In_Time(1000, true);
  ASSERT_EQ(verdicts.size(), 1u);
  ASSERT_TRUE(verdicts[0]);
  ASSERT_EQ(verdicts[0]->Verdict, Alignment_Verdict::Found) << said.toStdString();
  // Within one sample of the flight's (about 0.1 s).
  EXPECT_NEAR(session.Flights().Entries[0].Shift_S, 23.45, 0.1) << said.toStdString();
  const auto offsets = session.Find_Time_Offsets(1000);
  ASSERT_EQ(offsets.size(), 2u);
  ASSERT_TRUE(offsets[1] && offsets[1]->Offset_S);
  EXPECT_NEAR(*offsets[1]->Offset_S, 23.45, 0.1);
}

// The figures a flight on its own times should have over its samples lo to hi, by the samples
// written: the duration by its times, the path along its points, the count.
void Expect_Stretch(const Interval_Figures& got, const Track& f, int64_t lo, int64_t hi,
                    const std::string& what) {
  ASSERT_EQ(got.A, lo) << what;
  ASSERT_EQ(got.B, hi) << what;
  EXPECT_EQ(got.Count(), hi - lo + 1) << what;
  Real path = 0;
  for (int64_t i = lo; i < hi; ++i) {
    const auto k = size_t(i);
    const Real dx = Real(f.x[k + 1]) - f.x[k], dy = Real(f.y[k + 1]) - f.y[k],
               dz = Real(f.z[k + 1]) - f.z[k];
    path += std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  const Real duration = Real(f.t[size_t(hi)]) - f.t[size_t(lo)];
  ASSERT_TRUE(got.Duration && got.Path_Length) << what;
  if (hi == lo) {
    EXPECT_EQ(*got.Duration, 0) << what;
    EXPECT_EQ(*got.Path_Length, 0) << what;
    return;
  }
  EXPECT_LE(std::fabs((*got.Duration - duration) / duration), 1e-9L) << what;
  EXPECT_LE(std::fabs((*got.Path_Length - path) / path), 1e-9L) << what;
}

// The sample of f nearest time t (the earlier on a tie), -1 outside f's times.
int64_t Nearest_Of(const Track& f, double t) {
  if (t < f.t.front() || t > f.t.back()) return -1;
  size_t best = 0;
  for (size_t j = 1; j < f.t.size(); ++j)
    if (std::fabs(f.t[j] - t) < std::fabs(f.t[best] - t)) best = j;
  return int64_t(best);
}

TEST_P(Session_Timed_Flights, The_Markers_And_Events_Stretch_Of_A_Flight_Go_By_Its_Own_Times) {
  const Track trajectory = Make_Track(50, 1.0, 0.1, 0.2, {});
  const Track flight = Make_Track(70, 1.37, 0.07, 0.9, {});
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Text_Of(trajectory))))
      << said.toStdString();
  // Its period and shift typed would place it elsewhere: its times decide.
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Text_Of(flight)), 0, 250))
      << said.toStdString();
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
  const qsizetype said_on_load = said.size();
  const struct {
    int32_t a, b;  // the markers, 1-based samples of the trajectory
  } cases[] = {{10, 30}, {30, 10}, {1, 50}, {20, 20}, {1, 3}, {45, 50}};
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.a) + " to " + std::to_string(c.b);
    session.Set_Mark(Mark::A, c.a);
    session.Set_Mark(Mark::B, c.b);
    const auto figures = session.Marked_Flights_Figures(1000, false);
    ASSERT_TRUE(figures) << said.toStdString();
    ASSERT_EQ(figures->size(), 2u);
    const int64_t a = std::min(c.a, c.b) - 1, b = std::max(c.a, c.b) - 1;
    Expect_Stretch((*figures)[0], trajectory, a, b, "trajectory " + name);
    // The flight's ends: its samples nearest the markers' times, held within its own times.
    const double from = std::max(trajectory.t[size_t(a)], flight.t.front());
    const double to = std::min(trajectory.t[size_t(b)], flight.t.back());
    if (from > to) {
      EXPECT_EQ((*figures)[1].Count(), 0) << name << ": wholly before the flight";
      continue;
    }
    Expect_Stretch((*figures)[1], flight, Nearest_Of(flight, from), Nearest_Of(flight, to),
                   "flight " + name);
  }

  // Between events (the file's times): the flight's samples whose times lie within each segment.
  for (const double time : {1.2, 2.0, 3.55, 5.1}) session.Add_Event(time, QStringLiteral("e"));
  const auto segments = session.Event_Segment_Flights_Figures(1000, false);
  ASSERT_TRUE(segments) << said.toStdString();
  ASSERT_EQ(segments->size(), 2u);
  const std::vector<Event_Segment>& mine = (*segments)[1];
  ASSERT_EQ(mine.size(), 3u);
  for (const Event_Segment& s : mine) {
    int64_t lo = 0;
    while (flight.t[size_t(lo)] < s.From_S) ++lo;
    int64_t hi = int64_t(flight.t.size()) - 1;
    while (flight.t[size_t(hi)] > s.To_S) --hi;
    Expect_Stretch(s.Figures, flight, lo, hi,
                   "segment " + std::to_string(s.From_S) + " " + std::to_string(s.To_S));
  }
  EXPECT_EQ(said.size(), said_on_load) << "the figures said: " << said.toStdString();

  // A stretch given in the file's times (the report's --from and --to): each flight's samples
  // whose own times lie within it.
  auto analyses = session.Analyse_All_Flights(1000, false, {}, true);
  ASSERT_TRUE(analyses) << said.toStdString();
  const Flights_Intervals intervals(session, std::move(*analyses), 1000, 2);
  for (const auto& [from, to] : {std::pair{1.3, 3.1}, std::pair{3.1, 1.3}, std::pair{0.0, 9.0}}) {
    const std::vector<Interval_Figures> stretch = intervals.Between(from, to);
    ASSERT_EQ(stretch.size(), 2u);
    const double lo_s = std::min(from, to), hi_s = std::max(from, to);
    for (size_t k = 0; k < 2; ++k) {
      const Track& f = k == 0 ? trajectory : flight;
      int64_t lo = 0;
      while (lo < int64_t(f.t.size()) && f.t[size_t(lo)] < lo_s) ++lo;
      int64_t hi = int64_t(f.t.size()) - 1;
      while (hi >= 0 && f.t[size_t(hi)] > hi_s) --hi;
      Expect_Stretch(stretch[k], f, lo, hi,
                     "stretch " + std::to_string(from) + " " + std::to_string(to) + " of " +
                         std::to_string(k));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Both_Formats, Session_Timed_Flights,
                         ::testing::Values(QLocale::Russian, QLocale::English));

}  // namespace
