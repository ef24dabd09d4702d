// The flight's analysis of a recording with a time column, through the session as the analysis
// window and the report take it: speed and acceleration over the real intervals, never across a
// gap, and the deviation from the reference taken at the flight's own times. Checked against a
// computation written here in long double; a file without times analysed exactly as before.
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "compute/Flight_Analysis.h"
#include "platform/Console_Platform.h"
#include "session/Recording_State.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {

using Real = long double;

// The four vectors run in parallel, one entry a sample, with times rising; the gaps are kept
// beside them so that the expected values need not detect gaps themselves.
struct Track {
  std::vector<double> t, x, y, z;
  std::vector<size_t> gaps_after;  // the sample before each gap
};

// Unevenly spaced samples with a gap after each index in gaps_after (5 s where the median is
// about 0.1 s), on a curved path.
Track Flight_Track_With_Gaps(size_t n, std::vector<size_t> gaps_after, double step, double start,
                             double phase) {
  Track k;
  k.gaps_after = gaps_after;
  double t = start;
  for (size_t i = 0; i < n; ++i) {
    k.t.push_back(t);
    k.x.push_back(120 * std::sin(0.7 * t + phase) + 3 * t);
    k.y.push_back(0.5 * t * t - 4 * t);
    k.z.push_back(30 * std::cos(1.3 * t) + phase);
    // The factor stays between 0.55 and 1.45, so a step of 0.1 s gives 0.055 to 0.145 s: uneven,
    // yet positive and far below the 5 s of a gap.
    double dt = step * (1 + 0.45 * std::sin(2.1 * double(i) + phase));
    for (size_t g : gaps_after)
      if (g == i) dt = 5;
    t += dt;
  }
  return k;
}

QByteArray Text_Of(const Track& k) {
  QByteArray text = "t;x;y;z\n";
  // Seventeen significant digits bring a double back unchanged from its text, which is what lets
  // the tests below compare times for exact equality.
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

Real Length(Real a, Real b, Real c) { return std::sqrt(a * a + b * b + c * c); }

// The reference of track r at time at: linear between its samples, none outside it or in a gap.
std::optional<std::array<Real, 3>> Reference_At(const Track& r, double at) {
  // Writing the bound as j + 1 < size keeps an empty track from wrapping the unsigned size; a
  // track of fewer than two samples yields no reference.
  for (size_t j = 0; j + 1 < r.t.size(); ++j) {
    if (!(at >= r.t[j] && at <= r.t[j + 1])) continue;
    // Exact hits come before the gap test: a time equal to a sample bordering a gap still has a
    // reference, while a time strictly inside the gap has none.
    if (at == r.t[j]) return std::array<Real, 3>{r.x[j], r.y[j], r.z[j]};
    if (at == r.t[j + 1]) return std::array<Real, 3>{r.x[j + 1], r.y[j + 1], r.z[j + 1]};
    if (Gap_After(r, j)) return std::nullopt;
    // The weight is the share of the interval already passed: between samples at 2.0 and 2.5 s, a
    // time of 2.1 s gives 0.2. Widening before the subtraction keeps the rounding in long double.
    const Real w = (Real(at) - r.t[j]) / (Real(r.t[j + 1]) - r.t[j]);
    return std::array<Real, 3>{r.x[j] + w * (Real(r.x[j + 1]) - r.x[j]),
                               r.y[j] + w * (Real(r.y[j + 1]) - r.y[j]),
                               r.z[j] + w * (Real(r.z[j + 1]) - r.z[j])};
  }
  return std::nullopt;
}

// Entry k belongs to sample first + k of the flight. An empty optional stands for an absent value,
// which Expect_Close wants to see as NaN in the session's arrays.
struct Expected {
  std::vector<std::optional<Real>> v, a, d;
};

// From sample first on: the stretches between gaps, the secant speed over the two neighbours
// (one-sided at a stretch's ends), the second derivative of the Lagrange parabola through three
// samples (a stretch's ends taking their inside neighbour's), d against the reference.
Expected Independent(const Track& f, const Track& r, size_t first) {
  const size_t n = f.t.size();
  Expected e;
  e.v.assign(n - first, std::nullopt);
  e.a.assign(n - first, std::nullopt);
  e.d.assign(n - first, std::nullopt);
  size_t a = first;
  // Each pass takes one stretch, a to b inclusive. With gaps after 19 and 20 the stretches from
  // sample 0 are 0..19, 20..20, then 21 up to the next gap.
  while (a < n) {
    size_t b = a;
    while (b + 1 < n && !Gap_After(f, b)) ++b;
    // A lone sample has b equal to a, so its speed stays absent; otherwise hi and lo would
    // coincide and the division would be by zero.
    for (size_t i = a; i <= b && b > a; ++i) {
      // Neighbours are held within the stretch so that no difference spans a gap. In 21..41,
      // sample 21 uses 21 and 22, sample 30 uses 29 and 31, sample 41 uses 40 and 41.
      const size_t hi = std::min(i + 1, b), lo = i > a ? i - 1 : a;
      const Real dt = Real(f.t[hi]) - f.t[lo];
      e.v[i - first] =
          Length(Real(f.x[hi]) - f.x[lo], Real(f.y[hi]) - f.y[lo], Real(f.z[hi]) - f.z[lo]) / dt;
    }
    // A parabola needs three samples, so a stretch of one or two has no acceleration. The same
    // condition keeps the lower bound of the clamp below from exceeding the upper.
    for (size_t i = a; i <= b && b - a >= 2; ++i) {
      const size_t j = std::clamp(i, a + 1, b - 1);
      const Real t0 = f.t[j - 1], t1 = f.t[j], t2 = f.t[j + 1];
      // Weights come from the real intervals. For p = t * t at times 0, 1 and 3 the terms are 0,
      // -0.5 and 1.5, which doubled give 2, the exact second derivative. At an even step h it
      // reduces to (p0 - 2 p1 + p2) / (h * h).
      const auto second = [&](const std::vector<double>& p) {
        return 2 * (p[j - 1] / ((t0 - t1) * (t0 - t2)) + p[j] / ((t1 - t0) * (t1 - t2)) +
                    p[j + 1] / ((t2 - t0) * (t2 - t1)));
      };
      e.a[i - first] = Length(second(f.x), second(f.y), second(f.z));
    }
    a = b + 1;
  }
  // Deviation needs no neighbours, so the flight's own gaps do not matter here: a lone sample can
  // have one. Absence comes from the reference alone.
  for (size_t i = first; i < n; ++i)
    if (const auto q = Reference_At(r, f.t[i]))
      e.d[i - first] = Length(f.x[i] - (*q)[0], f.y[i] - (*q)[1], f.z[i] - (*q)[2]);
  return e;
}

void Expect_Close(const Sample_Array& got, const std::vector<std::optional<Real>>& want,
                  const char* what) {
  // The lengths must agree before the loop indexes got. A failed ASSERT leaves this helper, not
  // the test that called it.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < want.size(); ++k) {
    if (!want[k]) {
      EXPECT_TRUE(std::isnan(got[k])) << what << " at " << k << " should be absent";
      continue;
    }
    const Real w = *want[k];
    EXPECT_LE(std::fabs((got[k] - w) / w), 1e-9L)
        << what << " at " << k << ": " << got[k] << " against " << double(w);
  }
}

// The largest present value and its sample; the mean of the present ones.
struct Summary {
  // Every value summarised is a length, so -1 lies below them all and the first present one
  // replaces it, even a zero.
  Real largest = -1, sum = 0;
  size_t at = 0, count = 0;
};
Summary Summary_Of(const std::vector<std::optional<Real>>& values) {
  Summary s;
  for (size_t k = 0; k < values.size(); ++k) {
    if (!values[k]) continue;
    // The strict comparison keeps the earliest of equal maxima. The index counts from the start of
    // the analysed part, so callers add first to reach the flight's own sample.
    if (*values[k] > s.largest) s.largest = *values[k], s.at = k;
    s.sum += *values[k];
    ++s.count;
  }
  return s;
}

class Session_Timed_Analysis : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    platform.Clear_Failures();
  }
  void TearDown() override {
    // The platform is a member of the fixture and is about to be destroyed, so the global pointer
    // must let go of it first. The locale is process-wide too, and the test below switches it to
    // English.
    Set_Platform(nullptr);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  }
  // Truncating lets a test write the same name again, as the loop over languages does. The file
  // closes on return, so the bytes are there when the session opens the path.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  // Declaration order matters: errors writes into said and platform is built on errors, so each
  // must follow what it uses. The session comes last and is therefore destroyed first.
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
};

TEST_F(Session_Timed_Analysis, Motion_And_Deviation_Follow_The_Real_Times_And_Stop_At_Gaps) {
  // The flight has a one-sample stretch between two gaps and a two-sample stretch; the reference
  // starts after the flight, has a gap of its own, and samples at other times.
  const Track flight = Flight_Track_With_Gaps(60, {19, 20, 41, 43}, 0.1, 0.25, 0.3);
  // Its gap runs from about 5.8 to 10.8 s and it ends near 15.6 s. Flight sample 20, near 7.15 s,
  // falls in that gap, and samples from 42 on, past 19 s, lie after the end.
  const Track reference = Flight_Track_With_Gaps(140, {70}, 0.07, 0.9, 0.8);
  for (const QLocale::Language language : {QLocale::Russian, QLocale::English}) {
    QLocale::setDefault(QLocale(language));
    ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("flight.csv"), Text_Of(flight))))
        << said.toStdString();
    ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), Text_Of(reference))))
        << said.toStdString();
    ASSERT_EQ(session.Recording().Flight.Gaps.size(), 4u);
    ASSERT_EQ(session.Recording().Reference.Gaps.size(), 1u);
    EXPECT_EQ(session.Period_Note(), QStringLiteral("Период берется из файла и не используется"));
    // The starts cover the whole flight, a point inside the first stretch, the lone sample itself,
    // and a point inside 21..41, where the stretch is cut and sample 23 takes a one-sided speed.
    for (const int32_t first : {0, 5, 20, 23}) {
      SCOPED_TRACE(first);
      Test_State(session).Deviation_Points = first;
      const std::optional<Flight_Analysis> got =
          session.Analyse_Trajectory(1000, true, QStringLiteral("flight.csv"), true);
      ASSERT_TRUE(got) << said.toStdString();
      const Expected want = Independent(flight, reference, size_t(first));
      Expect_Close(got->Samples.Speed, want.v, "v");
      Expect_Close(got->Samples.Acceleration, want.a, "a");
      Expect_Close(got->Samples.Deviation, want.d, "d");

      const Flight_Figures& figures = got->Figures;
      EXPECT_NEAR(*figures[Figure::Duration].Value, flight.t.back() - flight.t[size_t(first)],
                  1e-12);
      const Summary v = Summary_Of(want.v), a = Summary_Of(want.a), d = Summary_Of(want.d);
      ASSERT_TRUE(figures[Figure::Max_Speed].Value) << "the lone sample leaves it known";
      EXPECT_NEAR(*figures[Figure::Max_Speed].Value / v.largest, 1, 1e-9);
      // Figures name samples of the whole recording, while the Samples arrays count from first:
      // with first 23, a maximum at entry 4 is sample 27.
      EXPECT_EQ(figures[Figure::Max_Speed].Sample, int64_t(first + v.at));
      EXPECT_EQ(*figures[Figure::Max_Speed].Time, flight.t[size_t(first) + v.at])
          << "the time of the file, not the sample times the period";
      ASSERT_TRUE(figures[Figure::Max_Acceleration].Value);
      EXPECT_NEAR(*figures[Figure::Max_Acceleration].Value / a.largest, 1, 1e-9);
      // At least one deviation must be present, or the mean below would divide by zero.
      ASSERT_GT(d.count, 0u);
      ASSERT_LT(d.count, want.d.size()) << "some samples lie outside the reference";
      EXPECT_NEAR(*figures[Figure::Max_Deviation].Value / d.largest, 1, 1e-9);
      EXPECT_NEAR(*figures[Figure::Mean_Deviation].Value / (d.sum / Real(d.count)), 1, 1e-9);
      for (size_t k = 0; k < want.v.size(); ++k)
        EXPECT_EQ(got->Samples.Time(int64_t(k)), flight.t[size_t(first) + k]) << k;

      // The period typed is not used.
      const std::optional<Flight_Analysis> other =
          session.Analyse_Trajectory(7, true, QStringLiteral("flight.csv"), false);
      ASSERT_TRUE(other);
      // A period of 7 in place of 1000 must leave every figure exactly equal, not merely close.
      for (int f = 0; f < Figure_Count; ++f)
        EXPECT_EQ(other->Figures[static_cast<Figure>(f)].Value,
                  figures[static_cast<Figure>(f)].Value)
            << f;
    }
  }
}

TEST_F(Session_Timed_Analysis, A_Reference_Without_Times_Is_Paired_By_Index_As_Before) {
  const Track flight = Flight_Track_With_Gaps(30, {12}, 0.1, 0, 0.1);
  QByteArray plain;
  for (int i = 0; i < 30; ++i)
    plain += QByteArray::number(i) + ";" + QByteArray::number(2 * i) + ";1\n";
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("flight.csv"), Text_Of(flight))));
  ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), plain)));
  const std::optional<Flight_Analysis> got =
      session.Analyse_Trajectory(1000, true, QStringLiteral("flight.csv"), true);
  ASSERT_TRUE(got) << said.toStdString();
  // Reference sample i is (i, 2i, 1), and it is paired with flight sample i whatever the flight's
  // times or its gap after sample 12.
  for (size_t i = 0; i < 30; ++i)
    EXPECT_DOUBLE_EQ(
        got->Samples.Deviation[i],
        double(Length(flight.x[i] - Real(i), flight.y[i] - Real(2 * i), flight.z[i] - 1)))
        << i;
  EXPECT_TRUE(std::isfinite(got->Samples.Speed[12])) << "the stretch before the gap";
}

TEST_F(Session_Timed_Analysis, A_File_Without_Times_Is_Analysed_As_Before) {
  // Whole numbers: a file without a header reads in the regional format.
  QByteArray plain, reference;
  for (int i = 0; i < 50; ++i) {
    plain += QByteArray::number(i * i % 11 - 5) + ";" + QByteArray::number(i) + ";" +
             QByteArray::number(i * i % 7) + "\n";
    reference += QByteArray::number(i) + ";" + QByteArray::number(i + 1) + ";0\n";
  }
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("plain.csv"), plain)));
  ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), reference)));
  ASSERT_FALSE(session.Recording().Flight.Timed());
  EXPECT_TRUE(session.Period_Note().isEmpty());
  Test_State(session).Deviation_Points = 3;
  const std::optional<Flight_Analysis> got =
      session.Analyse_Trajectory(40, true, QStringLiteral("plain.csv"), true);
  ASSERT_TRUE(got);
  // The expected result comes from calling the analysis directly on the arrays the session loaded,
  // so this checks that the session hands over the right tracks, start and period. First and
  // Period_Ms must match the 3 and 40 given to the session above.
  Flight_Input input;
  input.Trajectory = {Test_State(session).Data_X, Test_State(session).Data_Y,
                      Test_State(session).Data_Z};
  input.Reference = Flight_Track{Test_State(session).Standard_X, Test_State(session).Standard_Y,
                                 Test_State(session).Standard_Z};
  input.First = 3;
  input.Period_Ms = 40;
  const Flight_Analysis want = Analyse_Flight(input);
  for (int f = 0; f < Figure_Count; ++f) {
    const Figure_Value &g = got->Figures[static_cast<Figure>(f)],
                       &w = want.Figures[static_cast<Figure>(f)];
    EXPECT_EQ(g.Value, w.Value) << f;
    EXPECT_EQ(g.Time, w.Time) << f;
  }
  EXPECT_TRUE(got->Samples.Times.empty());
  // Without file times the period sets the clock: entry 4 after a start of 3 is sample 7, and 7
  // samples of 40 ms make 0.28 s.
  EXPECT_EQ(got->Samples.Time(4), 7 * 0.04);
}

}  // namespace
