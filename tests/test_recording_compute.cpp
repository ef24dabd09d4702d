// The computations on recordings with their own times: gaps and faulty times, speed and
// acceleration over uneven intervals against an independent computation, a reference taken at the
// flight's times, and geographic positions as local East/North/Up against the published WGS-84
// formulas.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "compute/Local_Geodesy.h"
#include "compute/Recording_Motion.h"
#include "compute/Recording_Times.h"
#include "reader/Recording_Reader.h"

namespace {

// Radians in one degree: an angle in degrees is multiplied by this before it goes to sin or cos.
constexpr double Degree = 3.14159265358979323846 / 180;

// WGS-84 as published: semi-major axis and flattening.
constexpr double A = 6378137.0;
constexpr double F = 1 / 298.257223563;
// The first eccentricity squared, e² = f(2 - f), about 0.00669. Ecef needs it both in N and in the
// shortened z axis.
constexpr double E2 = F * (2 - F);

// Components are long double because earth-centred coordinates run to millions of metres, while
// the tests compare differences down to a millimetre.
struct Vector3 {
  long double x, y, z;
};

// Geodetic to earth-centred, earth-fixed: the prime vertical radius N = a / sqrt(1 - e² sin²φ).
Vector3 Ecef(double latitude, double longitude, double altitude) {
  const long double phi = latitude * Degree, lambda = longitude * Degree;
  const long double n = A / std::sqrt(1 - E2 * std::sin(phi) * std::sin(phi));
  return {(n + altitude) * std::cos(phi) * std::cos(lambda),
          (n + altitude) * std::cos(phi) * std::sin(lambda),
          (n * (1 - E2) + altitude) * std::sin(phi)};
}

// The offset from the origin turned into the origin's East, North, Up.
Local_Point Independent_Enu(const Geodetic_Point& origin, const Geodetic_Point& p) {
  const Vector3 o = Ecef(origin.Latitude, origin.Longitude, origin.Altitude);
  const Vector3 q = Ecef(p.Latitude, p.Longitude, p.Altitude);
  // The subtraction comes before the rotation, so the earth-radius-sized parts cancel while the
  // values are still long double. Narrowing to double happens last, on numbers of offset size.
  const long double dx = q.x - o.x, dy = q.y - o.y, dz = q.z - o.z;
  const long double phi = origin.Latitude * Degree, lambda = origin.Longitude * Degree;
  const long double sp = std::sin(phi), cp = std::cos(phi), sl = std::sin(lambda),
                    cl = std::cos(lambda);
  // The rows are the unit vectors of East, North and Up at the origin, so lengths are kept. At
  // latitude 0, longitude 0 they reduce to East = dy, North = dz, Up = dx.
  return {double(-sl * dx + cl * dy), double(-sp * cl * dx - sp * sl * dy + cp * dz),
          double(cp * cl * dx + cp * sl * dy + sp * dz)};
}

// One length bounds the error of all three components together. A NaN component makes the result
// NaN or infinite, and either fails an EXPECT_LT.
double Distance(const Local_Point& a, const Local_Point& b) {
  return std::hypot(a.East - b.East, a.North - b.North, a.Up - b.Up);
}

// Latitude, longitude in degrees, altitude in metres. The set covers both hemispheres, the
// equator, a point half a degree from the south pole, longitudes next to 180 on both sides, and an
// altitude below the ellipsoid.
const Geodetic_Point Origins[] = {{55.7558, 37.6173, 150}, {0, 0, 0},
                                  {-33.86, 151.21, 40},    {78.22, 15.65, 500},
                                  {-89.5, -179.9, 2800},   {45, 179.95, -30}};

// Points about 1 km to 100 km away in eight directions, up and down.
std::vector<Geodetic_Point> Around(const Geodetic_Point& o) {
  std::vector<Geodetic_Point> points;
  for (const double km : {1.0, 30.0, 100.0})
    for (int d = 0; d < 8; ++d) {
      // The angle runs clockwise from north, so its cosine moves the latitude and its sine the
      // longitude: d = 2 is 90 degrees, due east.
      const double angle = d * 45 * Degree;
      const double dlat = km / 111.0 * std::cos(angle);
      // A degree of longitude shrinks with cos(latitude). The floor of 0.05 bounds the step near a
      // pole: at -89.5 the cosine is about 0.009, and without the floor 100 km would become about
      // 100 degrees instead of 18.
      const double dlon =
          km / (111.0 * std::max(0.05, std::cos(o.Latitude * Degree))) * std::sin(angle);
      double lat = o.Latitude + dlat;
      // A step over a pole is folded back into the valid range: -89.5 - 0.9 = -90.4 becomes -89.6.
      // The longitude is not turned by 180, so the point lies on a different meridian than a
      // straight path would reach, which is still a valid sample.
      if (lat > 90) lat = 180 - lat;
      if (lat < -90) lat = -180 - lat;
      // Altitude offsets cycle through -900, 0 and 900 m as d grows. Longitude is not wrapped, so
      // around the origin at 179.95 some points lie beyond 180.
      points.push_back({lat, o.Longitude + dlon, o.Altitude + (d % 3 - 1) * 900.0});
    }
  return points;
}

TEST(Local_Geodesy, Matches_The_Published_WGS84_Formulas_To_A_Millimetre) {
  for (const Geodetic_Point& origin : Origins)
    for (const Geodetic_Point& p : Around(origin)) {
      const Local_Point ours = To_Local(origin, p);
      const Local_Point theirs = Independent_Enu(origin, p);
      EXPECT_LT(Distance(ours, theirs), 1e-3) << origin.Latitude << " " << origin.Longitude
                                              << " -> " << p.Latitude << " " << p.Longitude;
    }
}

TEST(Local_Geodesy, The_Round_Trip_At_100_Km_Stays_Within_A_Millimetre) {
  for (const Geodetic_Point& origin : Origins) {
    for (int d = 0; d < 16; ++d) {
      const double angle = d * 22.5 * Degree;
      // The horizontal offset is 100 km in sixteen directions, with heights from -2000 to 2000 m
      // in steps of 1000.
      const Local_Point local{100e3 * std::sin(angle), 100e3 * std::cos(angle),
                              (d % 5 - 2) * 1000.0};
      const Geodetic_Point geo = From_Local(origin, local);
      EXPECT_LT(Distance(To_Local(origin, geo), local), 1e-3);
      // And from the geographic side: the distance between the two positions, in metres.
      const Geodetic_Point back = From_Local(origin, To_Local(origin, geo));
      // Both positions go through the reference formulas, so longitudes a full turn apart count as
      // the same place and the To_Local under test does not judge itself.
      EXPECT_LT(Distance(Independent_Enu(origin, geo), Independent_Enu(origin, back)), 1e-3);
    }
  }
}

TEST(Local_Geodesy, Series_Become_Metres_About_The_First_Sample_On_Any_Thread_Count) {
  std::vector<double> lat, lon, alt;
  // The fixed seed repeats the same walk on every run with a given standard library.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> step(-1e-4, 1e-4);
  double a = 55.75, b = 37.61, h = 150;
  for (int i = 0; i < 200000; ++i) {
    // The stored value is the one after the step, so the first sample is already a little off
    // 55.75. Expected origins are therefore taken from lat[0], lon[0] and alt[0]. Altitude steps
    // are scaled to at most 1 m.
    lat.push_back(a += step(random));
    lon.push_back(b += step(random));
    alt.push_back(h += step(random) * 1e4);
  }
  // Convert_To_Local overwrites its three series, latitude with East, longitude with North,
  // altitude with Up. Each run gets its own copies, and the geographic values stay for the
  // reference.
  std::vector<double> e1 = lat, n1 = lon, u1 = alt, e4 = lat, n4 = lon, u4 = alt;
  const Local_Conversion one = Convert_To_Local(e1, n1, u1, 1);
  const Local_Conversion four = Convert_To_Local(e4, n4, u4, 4);
  EXPECT_FALSE(one.Bad_Sample);
  EXPECT_FALSE(four.Bad_Sample);
  EXPECT_EQ(one.Origin.Latitude, lat[0]);
  EXPECT_EQ(one.Origin.Longitude, lon[0]);
  EXPECT_EQ(one.Origin.Altitude, alt[0]);
  EXPECT_EQ(four.Origin.Latitude, lat[0]);
  EXPECT_EQ(four.Origin.Longitude, lon[0]);
  EXPECT_EQ(four.Origin.Altitude, alt[0]);
  EXPECT_NEAR(e1[0], 0, 1e-9);
  EXPECT_NEAR(n1[0], 0, 1e-9);
  EXPECT_NEAR(u1[0], 0, 1e-9);
  // Exact equality, not a tolerance: the thread count must not change even the last bit of a
  // coordinate.
  EXPECT_EQ(e1, e4);
  EXPECT_EQ(n1, n4);
  EXPECT_EQ(u1, u4);
  // A stride of 997 checks 201 of the 200000 samples, spread over the whole series.
  for (size_t i = 0; i < lat.size(); i += 997) {
    const Local_Point expected = Independent_Enu(one.Origin, {lat[i], lon[i], alt[i]});
    EXPECT_LT(Distance({e1[i], n1[i], u1[i]}, expected), 1e-3) << i;
  }
}

TEST(Local_Geodesy, A_Latitude_Beyond_The_Pole_Or_A_Non_Number_Leaves_The_Series) {
  // NaN needs its own case, because it compares false against both limits and slips past a test
  // such as latitude > 90.
  for (const double wrong : {90.5, -91.0, std::numeric_limits<double>::quiet_NaN()}) {
    std::vector<double> lat{55, 55.1, wrong}, lon{37, 37, 37}, alt{0, 0, 0};
    const std::vector<double> before = lat;
    const Local_Conversion c = Convert_To_Local(lat, lon, alt);
    ASSERT_TRUE(c.Bad_Sample);
    EXPECT_EQ(*c.Bad_Sample, 2);
    EXPECT_EQ(lat.size(), before.size());
    // An earlier, valid sample must still hold its degrees, so nothing may be converted before the
    // bad sample is known. Comparing whole vectors would fail for the NaN case, as NaN does not
    // equal itself.
    EXPECT_EQ(lat[1], before[1]);
  }
}

// The fixture with a gap and a repeated time, as read: the gap found, the fault at its line.
TEST(Recording_Times, The_Gap_And_The_Repeated_Time_Of_A_File_Are_Found_With_The_Line) {
  const Recording_Result read =
      Read_Recording(QStringLiteral(TRAJELO_TEST_DATA "/recordings/gaps_and_repeat.csv"));
  // The reader alone accepts a repeated time and reports the file as whole. The same file becomes
  // Damaged in Finish_Recording, tested further down.
  ASSERT_EQ(read.status, Read_Status::Whole);
  const std::vector<Time_Gap> gaps = Find_Gaps(read.T);
  ASSERT_EQ(gaps.size(), 1u);
  // Before is the index of the last sample ahead of the gap and Start is its time, so the next
  // sample is at 0.3 + 1.2 = 1.5.
  EXPECT_EQ(gaps[0].Before, 3);
  EXPECT_DOUBLE_EQ(gaps[0].Start, 0.3);
  EXPECT_DOUBLE_EQ(gaps[0].Length, 1.2);
  const auto fault = First_Time_Fault(read.T);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->Sample, 6);
  EXPECT_TRUE(fault->Repeated);
  EXPECT_EQ(read.Line_Of_Sample(fault->Sample), 8);
}

TEST(Recording_Times, Faults_Gaps_And_Medians) {
  const std::vector<double> backwards{0, 1, 2, 1.5, 3};
  const auto fault = First_Time_Fault(backwards);
  ASSERT_TRUE(fault);
  // The fault names the later sample of the pair: 1.5 at index 3 follows 2. Repeated is false
  // because the time went back instead of standing still.
  EXPECT_EQ(fault->Sample, 3);
  EXPECT_FALSE(fault->Repeated);
  EXPECT_FALSE(First_Time_Fault(std::vector<double>{0, 1, 2}));
  EXPECT_FALSE(First_Time_Fault(std::vector<double>{}));
  // Intervals 1, 1, 2, 10: the median is 1.5, so 10 is a gap and 2 (not above 4.5) is not.
  EXPECT_EQ(Median_Interval(std::vector<double>{0, 1, 2, 4, 14}), 1.5);
  const auto gaps = Find_Gaps(std::vector<double>{0, 1, 2, 4, 14});
  ASSERT_EQ(gaps.size(), 1u);
  EXPECT_EQ(gaps[0].Before, 3);
  // Exactly three times the median is not a gap.
  EXPECT_TRUE(Find_Gaps(std::vector<double>{0, 1, 2, 5}).empty());
  EXPECT_TRUE(Find_Gaps(std::vector<double>{5}).empty());
  EXPECT_TRUE(Is_Gap_After(gaps, 3));
  EXPECT_FALSE(Is_Gap_After(gaps, 2));
}

// An independent computation: the speed as the secant over the neighbours (one-sided at the ends
// of a stretch), the acceleration as the second derivative of the Lagrange parabola through three
// samples, in long double, component by component.
struct Reference_Motion {
  std::vector<double> speed, acceleration;
};

// p holds one series per component, each as long as t. Stretches are inclusive index pairs without
// a gap inside; values that a stretch is too short to give stay NaN.
Reference_Motion Independent_Motion(const std::vector<double>& t,
                                    const std::vector<std::vector<double>>& p,
                                    const std::vector<std::pair<size_t, size_t>>& stretches) {
  Reference_Motion out;
  out.speed.assign(t.size(), NAN);
  out.acceleration.assign(t.size(), NAN);
  for (const auto& [a, b] : stretches) {
    for (size_t k = a; k <= b; ++k) {
      if (b > a) {
        // Neighbours are limited to the stretch, so no difference crosses a gap. In 0 to 400,
        // sample 0 uses 0 and 1, sample 200 uses 199 and 201, sample 400 uses 399 and 400.
        const size_t i = k == a ? a : k - 1, j = k == b ? b : k + 1;
        long double sum = 0;
        for (const auto& c : p) {
          const long double v = ((long double)c[j] - c[i]) / ((long double)t[j] - t[i]);
          sum += v * v;
        }
        out.speed[k] = double(std::sqrt(sum));
      }
      if (b - a >= 2) {
        // End samples borrow the parabola of their inner neighbour: in 0 to 400, k = 0 uses m = 1
        // and k = 400 uses m = 399. The check for three samples also keeps the lower clamp bound
        // from exceeding the upper.
        const size_t m = std::clamp(k, a + 1, b - 1);
        const long double t0 = t[m - 1], t1 = t[m], t2 = t[m + 1];
        long double sum = 0;
        for (const auto& c : p) {
          // For times 0, 0.5, 1 and values 0, 1, 4 this gives 2 * (0 - 4 + 8) = 8.
          const long double second =
              2 * (c[m - 1] / ((t0 - t1) * (t0 - t2)) + c[m] / ((t1 - t0) * (t1 - t2)) +
                   c[m + 1] / ((t2 - t0) * (t2 - t1)));
          sum += second * second;
        }
        out.acceleration[k] = double(std::sqrt(sum));
      }
    }
  }
  return out;
}

void Expect_Relative(const std::vector<double>& ours, const std::vector<double>& theirs,
                     const char* what) {
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    // NaN must appear at the same samples in both series. The opposite mismatch, NaN in ours
    // against a number, fails the comparison below. That bound is relative, so a reference of
    // exactly 0 demands exactly 0.
    if (std::isnan(theirs[i])) {
      EXPECT_TRUE(std::isnan(ours[i])) << what << " " << i;
      continue;
    }
    EXPECT_LE(std::fabs(ours[i] - theirs[i]), 1e-9 * std::fabs(theirs[i])) << what << " " << i;
  }
}

TEST(Recording_Motion, Uneven_Sampling_Matches_An_Independent_Computation) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> interval(0.005, 0.03);
  std::vector<double> t{100.0};
  // Gaps after samples 400 and 401 (a stretch of one sample between them) and 1500.
  for (int i = 1; i < 3000; ++i)
    t.push_back(t.back() + (i == 401 || i == 402 || i == 1501 ? 2.0 : interval(random)));
  std::vector<std::vector<double>> p(3, std::vector<double>(t.size()));
  for (size_t i = 0; i < t.size(); ++i) {
    const double s = t[i] - 100;
    p[0][i] = 300 * std::sin(0.3 * s) + 5 * s * s;
    p[1][i] = -40 * s + 0.5 * std::cos(7 * s);
    p[2][i] = 1000 + 80 * s - 4.9 * s * s;
  }
  // Ordinary intervals stay below 0.03 s with a median near 0.0175, so three medians are about
  // 0.05 s: above any ordinary interval and far below the 2 s gaps.
  const std::vector<Time_Gap> gaps = Find_Gaps(t);
  ASSERT_EQ(gaps.size(), 3u);
  EXPECT_EQ(gaps[0].Before, 400);
  EXPECT_EQ(gaps[1].Before, 401);
  EXPECT_EQ(gaps[2].Before, 1500);
  const Timed_Motion ours = Motion_Over_Times({t, p[0], p[1], p[2]}, gaps);
  const Reference_Motion theirs =
      Independent_Motion(t, p, {{0, 400}, {401, 401}, {402, 1500}, {1501, t.size() - 1}});
  Expect_Relative(ours.Speed, theirs.speed, "speed");
  Expect_Relative(ours.Acceleration, theirs.acceleration, "acceleration");
  // Sample 401 has a gap on both sides and no neighbour to difference with. Sample 400 still has
  // one before it, so its speed is one-sided.
  EXPECT_TRUE(std::isnan(ours.Speed[401]));
  EXPECT_FALSE(std::isnan(ours.Speed[400]));
}

// Evenly spaced, the motion is the plain analysis's central differences.
TEST(Recording_Motion, Even_Sampling_Gives_The_Central_Differences) {
  // x = 4t², whose second derivative is 8 everywhere, so the acceleration is exact even at the
  // ends. The one-sided end speeds are not: 2 at t = 0, where the true speed is 0.
  const std::vector<double> t{0, 0.5, 1.0, 1.5}, x{0, 1, 4, 9}, zero(4, 0.0);
  const Timed_Motion m = Motion_Over_Times({t, x, zero, zero}, {});
  EXPECT_DOUBLE_EQ(m.Speed[0], 2);         // (1 - 0) / 0.5
  EXPECT_DOUBLE_EQ(m.Speed[1], 4);         // (4 - 0) / 1
  EXPECT_DOUBLE_EQ(m.Speed[3], 10);        // (9 - 4) / 0.5
  EXPECT_DOUBLE_EQ(m.Acceleration[0], 8);  // (4 - 2 + 0) / 0.25
  EXPECT_DOUBLE_EQ(m.Acceleration[3], 8);
}

TEST(Recording_Motion, A_Reference_Is_Taken_At_The_Flights_Times) {
  // A straight line at constant speed: linear interpolation gives it back.
  const std::vector<double> rt{0, 1, 2, 3, 10, 11};
  std::vector<double> rx, ry, rz;
  for (const double s : rt) {
    rx.push_back(2 * s + 1);
    ry.push_back(-s);
    rz.push_back(7);
  }
  // The intervals are 1, 1, 1, 7, 1 with median 1, so the 7 between times 3 and 10 is the gap.
  const std::vector<Time_Gap> gaps = Find_Gaps(rt);
  ASSERT_EQ(gaps.size(), 1u);
  const std::vector<double> at{-0.5, 0, 0.25, 1, 2.75, 3, 5, 10.5, 11, 11.5};
  const Track_At_Times r = Track_At({rt, rx, ry, rz}, gaps, at);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN marks times before the track, inside the gap and after its end. Time 3, at the edge of the
  // gap, still has a position. Elsewhere the value is 2s + 1, such as 6.5 at 2.75.
  const std::vector<double> expected_x{nan, 1, 1.5, 3, 6.5, 7, nan, 22, 23, nan};
  for (size_t k = 0; k < at.size(); ++k) {
    if (std::isnan(expected_x[k])) {
      EXPECT_TRUE(std::isnan(r.X[k])) << k;
      EXPECT_TRUE(std::isnan(r.Z[k])) << k;
      continue;
    }
    EXPECT_DOUBLE_EQ(r.X[k], expected_x[k]) << k;
    EXPECT_DOUBLE_EQ(r.Y[k], -at[k]) << k;
    EXPECT_EQ(r.Z[k], 7) << k;
  }
  // Times asked out of order, and a long run after them, find the same positions as in order.
  std::vector<double> shuffled{11, -0.5, 2.75, 0, 10.5, 0.25, 11.5, 1, 5, 3};
  // The ten times repeat in order thirty times, so the query jumps back from 11.5 to -0.5 at each
  // new round.
  for (int i = 0; i < 300; ++i) shuffled.push_back(at[size_t(i) % at.size()]);
  const Track_At_Times s = Track_At({rt, rx, ry, rz}, gaps, shuffled);
  for (size_t k = 0; k < shuffled.size(); ++k) {
    // Exact search works because the shuffled times are the same literals as in at, so j is a
    // valid index into expected_x.
    const size_t j = size_t(std::find(at.begin(), at.end(), shuffled[k]) - at.begin());
    if (std::isnan(expected_x[j]))
      EXPECT_TRUE(std::isnan(s.X[k])) << k;
    else
      EXPECT_DOUBLE_EQ(s.X[k], expected_x[j]) << k;
  }
}

}  // namespace

#include "session/Recording_Load.h"
#include "support/Scripted_Platform.h"

namespace {

Loaded_Recording Load_Text(const char* name, const char* text) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromUtf8(name));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(text);
  // Closing flushes the buffered text to disk; the reader opens the path separately and could
  // otherwise see an empty file.
  file.close();
  // The result is built before dir is destroyed, which deletes the file, so a caller can use the
  // recording but not its path.
  return Finish_Recording(path, Read_Recording(path));
}

TEST(Recording_Load, A_Geographic_Recording_Becomes_East_North_Up_About_Its_First_Sample) {
  const QString path = QStringLiteral(TRAJELO_TEST_DATA "/recordings/gnss_logger.csv");
  const Loaded_Recording loaded = Finish_Recording(path, Read_Recording(path));
  ASSERT_EQ(loaded.Status(), Read_Status::Whole);
  ASSERT_TRUE(loaded.Origin);
  EXPECT_EQ(loaded.Origin->Latitude, 55.7558);
  EXPECT_EQ(loaded.Origin->Longitude, 37.6173);
  EXPECT_EQ(loaded.Origin->Altitude, 150.2);
  const Local_Point second = Independent_Enu(*loaded.Origin, {55.75581, 37.61732, 150.4});
  EXPECT_NEAR(loaded.Read.X[0], 0, 1e-9);
  EXPECT_LT(Distance({loaded.Read.X[1], loaded.Read.Y[1], loaded.Read.Z[1]}, second), 1e-3);
  // The text uses decimal commas, whatever separator the file itself has.
  EXPECT_EQ(Origin_Text(*loaded.Origin),
            QStringLiteral("Начало координат: широта 55,7558°, долгота 37,6173°, высота 150,2 м"));
}

TEST(Recording_Load, A_Repeated_Or_Backward_Time_Stops_The_Load_With_Its_Line) {
  const QString path = QStringLiteral(TRAJELO_TEST_DATA "/recordings/gaps_and_repeat.csv");
  const Loaded_Recording repeated = Finish_Recording(path, Read_Recording(path));
  EXPECT_EQ(repeated.Status(), Read_Status::Damaged);
  EXPECT_EQ(repeated.Read.bad_line, 8);
  EXPECT_EQ(repeated.Read.message, Time_Fault_Message(path, 8, true));
  EXPECT_EQ(Time_Fault_Message(QStringLiteral("/f.csv"), 8, true),
            QStringLiteral("Время в файле \"/f.csv\" повторяется в строке 8."));

  const Loaded_Recording backwards = Load_Text("b.csv", "t,x,y,z\n0,1,2,3\n1,1,2,3\n0.5,1,2,3\n");
  EXPECT_EQ(backwards.Status(), Read_Status::Damaged);
  EXPECT_EQ(backwards.Read.bad_line, 4);
  EXPECT_TRUE(backwards.Read.message.contains(QStringLiteral("идет назад в строке 4")));

  // Intervals 1, 1, 7 have median 1, so the 7 after sample 2 is a gap. Unlike a time fault, a gap
  // is recorded and the load goes on.
  const Loaded_Recording gaps = Load_Text("g.csv", "t,x,y,z\n0,1,2,3\n1,1,2,3\n2,1,2,3\n9,1,2,3\n");
  ASSERT_EQ(gaps.Status(), Read_Status::Whole);
  ASSERT_EQ(gaps.Gaps.size(), 1u);
  EXPECT_EQ(gaps.Gaps[0].Before, 2);
}

TEST(Recording_Load, A_Latitude_Beyond_The_Pole_Stops_The_Load_With_Its_Line) {
  const Loaded_Recording loaded = Load_Text("p.csv", "lat;lon;alt\n55;37;0\n95;37;0\n");
  EXPECT_EQ(loaded.Status(), Read_Status::Damaged);
  EXPECT_EQ(loaded.Read.bad_line, 3);
  EXPECT_TRUE(loaded.Read.message.contains(QStringLiteral("в строке 3 широта вне пределов")));
}

TEST(Recording_Load, A_Plain_File_Loads_As_The_Plain_Reader_Loads_It) {
  Scripted_Platform_Scope scope;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plain.csv"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write("1,5;2;3\n4;5;6\n");
  file.close();
  // Both loaders read the same path, and the plain result serves as the expected value. With no
  // header in the file, neither an origin nor a layout may be set.
  const Read_Result plain = Read_Trajectory_Waiting(path);
  const Loaded_Recording loaded = Load_Recording_Waiting(path);
  EXPECT_EQ(loaded.Status(), plain.status);
  EXPECT_EQ(loaded.Read.X, plain.X);
  EXPECT_EQ(loaded.Read.message, plain.message);
  EXPECT_FALSE(loaded.Origin);
  EXPECT_FALSE(loaded.Read.Layout);
}

}  // namespace
