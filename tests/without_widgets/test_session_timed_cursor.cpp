// The cursor, playback, time shift, markers and events of a recording with a time column go by
// the file's own times: checked against sample searches and sums written here over the times
// the file was written with. A file without times keeps the period's arithmetic.
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "compute/Event_Segments.h"
#include "compute/Flight_Analysis.h"
#include "compute/Time_Shift.h"
#include "compute/Trail_Span.h"
#include "platform/Console_Platform.h"
#include "session/Session_Intervals.h"
#include "session/Trajectory_Session.h"
#include "support/Locale_Scope.h"
#include "support/Session_Test_Access.h"

namespace {

using Real = long double;

struct Track {
  std::vector<double> t, x, y, z;
};

// 40 unevenly spaced samples from 100.25 s, a 3 s gap after sample 25 (0-based).
Track Uneven_Track() {
  Track k;
  double t = 100.25;
  for (int i = 0; i < 40; ++i) {
    k.t.push_back(t);
    k.x.push_back(40 * std::sin(0.9 * t) + 2 * t);
    k.y.push_back(0.3 * t * t - 7 * t);
    k.z.push_back(12 * std::cos(1.7 * t));
    t += i == 25 ? 3.0 : 0.1 * (1 + 0.45 * std::sin(2.1 * i));
  }
  return k;
}

QByteArray Text_Of(const Track& k) {
  QByteArray text = "time;x;y;z\n";
  for (size_t i = 0; i < k.t.size(); ++i)
    text += QByteArray::number(k.t[i], 'g', 17) + ';' + QByteArray::number(k.x[i], 'g', 17) + ';' +
            QByteArray::number(k.y[i], 'g', 17) + ';' + QByteArray::number(k.z[i], 'g', 17) + '\n';
  return text;
}

// Plain searches over the times, one sample at a time.
int64_t Nearest_By_Scan(const std::vector<double>& t, double at) {
  int64_t best = 0;
  for (size_t i = 1; i < t.size(); ++i)
    if (std::fabs(t[i] - at) < std::fabs(t[size_t(best)] - at)) best = int64_t(i);
  return best;
}
int64_t First_From_By_Scan(const std::vector<double>& t, double at) {
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] >= at) return int64_t(i);
  return int64_t(t.size());
}
int64_t Last_Until_By_Scan(const std::vector<double>& t, double at) {
  int64_t last = -1;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] <= at) last = int64_t(i);
  return last;
}
// Whether a time lies so near a sample's that either side of it is right.
bool On_A_Sample(const std::vector<double>& t, double at) {
  for (double v : t)
    if (std::fabs(v - at) < 1e-9) return true;
  return false;
}

Real Path_Of(const Track& k, int64_t a, int64_t b) {
  Real path = 0;
  for (int64_t i = a; i < b; ++i) {
    const Real dx = Real(k.x[size_t(i + 1)]) - k.x[size_t(i)];
    const Real dy = Real(k.y[size_t(i + 1)]) - k.y[size_t(i)];
    const Real dz = Real(k.z[size_t(i + 1)]) - k.z[size_t(i)];
    path += std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  return path;
}

void Expect_Relative(std::optional<double> got, Real want, const char* what) {
  ASSERT_TRUE(got) << what;
  // A stretch of one sample: nothing travelled, no time passed.
  if (want == 0) {
    EXPECT_EQ(*got, 0.0) << what;
    return;
  }
  EXPECT_LE(std::fabs((*got - want) / want), 1e-9L)
      << what << ": " << *got << " against " << double(want);
}

class Session_Timed_Cursor : public ::testing::TestWithParam<QLocale::Language> {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("uneven.csv"), Text_Of(track))))
        << said.toStdString();
    ASSERT_EQ(session.Flight_Times().size(), track.t.size());
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    said.clear();
  }
  void TearDown() override { Set_Platform(nullptr); }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  // The time shift typed, as a refresh takes it.
  void Shift(const QString& seconds) {
    Test_State(session).Main_Frame.Deviation_Time = seconds;
    if (!session.Calculate_Deviation_Points()) session.Calculate_Deviation_Points();
  }
  // Before the session: it makes its scale lists' texts in the regional format when it is made.
  Locale_Scope locale{GetParam()};
  const Track track = Uneven_Track();
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
};

TEST_P(Session_Timed_Cursor, The_Cursor_Stands_At_The_Files_Times) {
  // The period typed plays no part: 1000 and 7 ms give the same.
  for (const double period : {1000.0, 7.0}) {
    SCOPED_TRACE(period);
    for (const int32_t sample : {1, 2, 17, 26, 27, 40}) {
      ASSERT_EQ(session.Move_Cursor(sample), sample);
      EXPECT_EQ(session.Cursor_Time(period), track.t[size_t(sample - 1)]) << sample;
    }
    // Before, between (inside the gap too), at and after the samples.
    for (const double at : {0.0, 100.0, 100.31, 101.04, 102.9, 103.5, 104.8, 106.0, 1e9}) {
      EXPECT_EQ(session.Cursor_At_Time(at, period), Nearest_By_Scan(track.t, at) + 1) << at;
    }
    EXPECT_EQ(session.Cursor_At_Time(track.t[12], period), 13);
  }
}

TEST_P(Session_Timed_Cursor, The_Trail_Holds_The_Last_Seconds_Of_The_Files_Time) {
  struct Case {
    int32_t cursor;
    double seconds;
    int shift;
  };
  // Within the first stretch, reaching back over the gap, into the time shift.
  const Case cases[] = {{20, 0.5, 0}, {30, 1.0, 0}, {30, 5.0, 0}, {12, 0.45, 0}, {15, 2.0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursor << ", " << c.seconds << " s");
    Shift(QString::number(c.shift));
    session.Move_Cursor(c.cursor);
    Test_State(session).Trail_Seconds = c.seconds;
    const Trail_Span span = session.Trail_Now(1000);
    const int64_t cursor = c.cursor - 1;
    int64_t first = cursor;
    while (first > Test_State(session).Deviation_Points &&
           track.t[size_t(cursor)] - track.t[size_t(first - 1)] <= c.seconds)
      --first;
    EXPECT_EQ(span.First, first);
    EXPECT_EQ(span.Last, cursor);
  }
}

TEST_P(Session_Timed_Cursor, Playback_Runs_In_The_Files_Time_Through_Uneven_Samples_And_The_Gap) {
  struct Case {
    bool backwards;
    double speed;
    int32_t from;
    double frame_ms;
  };
  const Case cases[] = {
      {false, 1, 3, 16.7}, {false, 2.5, 1, 33.1}, {true, 1, 40, 16.7}, {true, 4, 30, 21.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "backwards " << c.backwards << " speed " << c.speed);
    session.Play_Cursor(false);
    ASSERT_EQ(session.Move_Cursor(c.from), c.from);
    session.Set_Playback_Backwards(c.backwards);
    session.Set_Playback_Speed(c.speed);
    session.Play_Cursor(true);
    ASSERT_TRUE(Test_State(session).Playback.Playing);
    const double start = track.t[size_t(c.from - 1)];
    double elapsed = 0;
    int frames = 0;
    bool playing = true;
    while (playing && frames < 100000) {
      playing = session.Playback_Frame(c.frame_ms, 1000);
      elapsed += c.frame_ms;
      ++frames;
      const double now = start + (c.backwards ? -1 : 1) * elapsed * c.speed / 1000;
      if (On_A_Sample(track.t, now)) continue;
      // The sample time has reached, never the next one.
      int64_t want =
          c.backwards ? First_From_By_Scan(track.t, now) : Last_Until_By_Scan(track.t, now);
      want = std::clamp<int64_t>(want, 0, int64_t(track.t.size()) - 1);
      ASSERT_EQ(session.Cursor_Sample(), want + 1) << "after " << elapsed << " ms";
    }
    ASSERT_FALSE(playing);
    EXPECT_EQ(session.Cursor_Sample(), c.backwards ? 1 : 40);
    // It stopped within a frame of the file's time from the start to the end.
    const double span = c.backwards ? start - track.t.front() : track.t.back() - start;
    EXPECT_NEAR(elapsed * c.speed / 1000, span, c.frame_ms * c.speed / 1000 + 1e-9);
  }
}

TEST_P(Session_Timed_Cursor, The_Time_Shift_Takes_The_First_Sample_At_Or_After_Its_Time) {
  for (const int shift : {0, 1, 2, 3, 4, 5}) {
    Shift(QString::number(shift));
    const int64_t want = First_From_By_Scan(track.t, track.t[0] + shift);
    EXPECT_EQ(Test_State(session).Deviation_Points, want) << shift;
    EXPECT_EQ(session.Cursor_First(), want + 1);
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
  }
  // Past the last time: refused, and the shift goes back to 0 with today's message.
  Shift(QStringLiteral("8"));
  EXPECT_EQ(Test_State(session).Deviation_Points, 0);
  EXPECT_EQ(Test_State(session).Main_Frame.Deviation_Time, QStringLiteral("0"));
  EXPECT_TRUE(said.contains(Shift_Refused_Head())) << said.toStdString();
  // The shift counts from the first sample: the analysis starts there.
  Shift(QStringLiteral("2"));
  const std::optional<Flight_Analysis> analysis = session.Analyse_Trajectory(1000, false, "f");
  ASSERT_TRUE(analysis);
  EXPECT_EQ(analysis->First, First_From_By_Scan(track.t, track.t[0] + 2));
  EXPECT_EQ(analysis->Samples.Time(0), track.t[size_t(analysis->First)]);
}

TEST_P(Session_Timed_Cursor, Events_Stand_At_The_Sample_Nearest_Their_Time_Of_The_File) {
  const std::vector<double> times = {100.0, 100.26, 101.13, 102.94, 104.1, 105.5, 106.9, 200.0};
  for (size_t e = 0; e < times.size(); ++e)
    session.Add_Event(times[e], QStringLiteral("e%1").arg(e));
  const double half_before = (track.t[1] - track.t[0]) / 2;
  const double half_after = (track.t[39] - track.t[38]) / 2;
  std::vector<int32_t> placed;
  for (size_t e = 0; e < times.size(); ++e) {
    const double at = times[e];
    const bool outside = at < track.t.front() - half_before || at > track.t.back() + half_after;
    const int32_t want = outside ? 0 : int32_t(Nearest_By_Scan(track.t, at) + 1);
    EXPECT_EQ(session.Event_Sample(e, 1000), want) << at;
    if (want) placed.push_back(want);
  }
  ASSERT_GE(placed.size(), 4u);
  // The cursor goes from event to event by their samples, both ways, the period not used.
  session.Move_Cursor(1);
  for (size_t k = 0; k < placed.size(); ++k) {
    if (placed[k] <= session.Cursor_Sample()) continue;
    ASSERT_TRUE(session.Cursor_To_Event(true, 0.5));
    EXPECT_EQ(session.Cursor_Sample(), placed[k]);
  }
  EXPECT_FALSE(session.Cursor_To_Event(true, 1000));
  ASSERT_TRUE(session.Cursor_To_Event(false, 1000));
  EXPECT_EQ(session.Cursor_Sample(), placed[placed.size() - 2]);
  // An event added at the cursor takes the cursor's time of the file.
  session.Move_Cursor(33);
  const size_t added = session.Add_Event(session.Cursor_Time(1000), QStringLiteral("here"));
  EXPECT_EQ(session.Events()[added].Time_S, track.t[32]);
  EXPECT_EQ(session.Event_Sample(added, 1000), 33);
}

TEST_P(Session_Timed_Cursor, The_Markers_Figures_Take_The_Real_Intervals) {
  struct Case {
    int32_t a, b;
  };
  // Within the first stretch, across the gap, the whole flight, reversed.
  for (const Case& c : {Case{3, 20}, Case{10, 35}, Case{1, 40}, Case{38, 24}}) {
    SCOPED_TRACE(testing::Message() << c.a << " to " << c.b);
    session.Set_Mark(Mark::A, c.a);
    session.Set_Mark(Mark::B, c.b);
    const std::optional<Interval_Figures> f = session.Marked_Figures(1000, false);
    ASSERT_TRUE(f) << said.toStdString();
    const int64_t lo = std::min(c.a, c.b) - 1, hi = std::max(c.a, c.b) - 1;
    ASSERT_EQ(f->A, lo);
    ASSERT_EQ(f->B, hi);
    const Real duration = Real(track.t[size_t(hi)]) - track.t[size_t(lo)];
    Expect_Relative(f->Duration, duration, "duration");
    const Real path = Path_Of(track, lo, hi);
    Expect_Relative(f->Path_Length, path, "path");
    Expect_Relative(f->Mean_Speed, path / duration, "mean speed");
    // The least and largest X at their samples' times of the file.
    int64_t low = lo, high = lo;
    for (int64_t i = lo; i <= hi; ++i) {
      if (track.x[size_t(i)] < track.x[size_t(low)]) low = i;
      if (track.x[size_t(i)] > track.x[size_t(high)]) high = i;
    }
    const Quantity_Figures& x = (*f)[Interval_Quantity::X];
    EXPECT_EQ(x.Min.Sample, std::optional<int64_t>(low));
    EXPECT_EQ(x.Min.Time, track.t[size_t(low)]);
    EXPECT_EQ(x.Max.Time, track.t[size_t(high)]);
    const Quantity_Figures& v = (*f)[Interval_Quantity::Speed];
    ASSERT_TRUE(v.Max.Sample);
    EXPECT_EQ(v.Max.Time, track.t[size_t(*v.Max.Sample)]);
  }
  // The whole flight's stretch gives the flight's own figures.
  const std::optional<Flight_Analysis> whole = session.Analyse_Trajectory(1000, false, "f");
  ASSERT_TRUE(whole);
  session.Set_Mark(Mark::A, 1);
  session.Set_Mark(Mark::B, 40);
  const std::optional<Interval_Figures> f = session.Marked_Figures(1000, false);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Duration, whole->Figures[Figure::Duration].Value);
  EXPECT_EQ((*f)[Interval_Quantity::Speed].Max.Time, whole->Figures[Figure::Max_Speed].Time);
}

TEST_P(Session_Timed_Cursor, Event_Segments_And_A_Stretch_By_Times_Take_The_Samples_Within_Them) {
  const std::vector<double> times = {100.5, 101.13, 102.7, 104.0, 106.0};
  for (double t : times) session.Add_Event(t, QString());
  const std::optional<std::vector<Event_Segment>> segments =
      session.Event_Segment_Figures(1000, false);
  ASSERT_TRUE(segments);
  ASSERT_EQ(segments->size(), times.size() - 1);
  const std::optional<Flight_Analysis> analysis = session.Analyse_Trajectory(1000, false, "f");
  ASSERT_TRUE(analysis);
  Session_Intervals intervals(session, *analysis);
  for (size_t k = 0; k + 1 < times.size(); ++k) {
    SCOPED_TRACE(k);
    const Event_Segment& s = (*segments)[k];
    const int64_t lo = First_From_By_Scan(track.t, times[k]);
    const int64_t hi = Last_Until_By_Scan(track.t, times[k + 1]);
    ASSERT_EQ(s.Figures.A, lo);
    ASSERT_EQ(s.Figures.B, hi);
    Expect_Relative(s.Figures.Duration, Real(track.t[size_t(hi)]) - track.t[size_t(lo)],
                    "duration");
    Expect_Relative(s.Figures.Path_Length, Path_Of(track, lo, hi), "path");
    // --from and --to in the file's times pick the same samples.
    const std::optional<Interval_Figures> between = intervals.Between(times[k], times[k + 1]);
    ASSERT_TRUE(between) << said.toStdString();
    EXPECT_EQ(between->A, lo);
    EXPECT_EQ(between->B, hi);
  }
  // A sample's own time, typed as the file writes it, counts that sample in.
  const std::optional<Interval_Figures> exact = intervals.Between(track.t[4], track.t[9]);
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->A, 4);
  EXPECT_EQ(exact->B, 9);
  // Before the first time of the file: refused, naming the flight's times.
  said.clear();
  EXPECT_FALSE(intervals.Between(5.0, 102.0));
  EXPECT_TRUE(said.contains(QStringLiteral("вне полета: отсчеты полета - от 100.25 до ")))
      << said.toStdString();
}

TEST_P(Session_Timed_Cursor, A_File_Without_Times_Keeps_The_Periods_Arithmetic) {
  QByteArray plain;
  for (int i = 0; i < 20; ++i)
    plain += QByteArray::number(i) + ";" + QByteArray::number(-i) + ";1\n";
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("plain.csv"), plain)));
  ASSERT_TRUE(session.Flight_Times().empty());
  session.Move_Cursor(5);
  EXPECT_EQ(session.Cursor_Time(250), 1.0);
  EXPECT_EQ(session.Cursor_At_Time(1.1, 250), 5);
  session.Replace_Events({{1.5, QString()}, {3.0, QString()}});
  EXPECT_EQ(session.Event_Sample(0, 250), 7);
  EXPECT_EQ(session.Event_Sample(1, 250), 13);
  Test_State(session).Main_Frame.Period = QStringLiteral("250");
  Shift(QStringLiteral("2"));
  EXPECT_EQ(Test_State(session).Deviation_Points, 8);
  session.Move_Cursor(9);
  session.Set_Playback_Speed(1);
  session.Set_Playback_Backwards(false);
  session.Play_Cursor(true);
  session.Playback_Frame(600, 250);
  EXPECT_EQ(session.Cursor_Sample(), 11);
}

INSTANTIATE_TEST_SUITE_P(Both_Formats, Session_Timed_Cursor,
                         ::testing::Values(QLocale::Russian, QLocale::English));

}  // namespace
