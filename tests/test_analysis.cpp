// The analysis of a flight: every figure on small flights worked by hand, the edge cases of the
// double range, the distance to the reference's path against a brute force, and the same figures
// from any number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "compute/Flight_Analysis.h"
#include "compute/Path_Index.h"
#include "platform/Run_Error.h"
#include "platform/Series.h"

namespace {

constexpr double None = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t Unchecked = -2;  // a tie that rounding decides: the sample is not checked

struct Track_Data {
  Series X, Y, Z;
  Flight_Track View() const { return {X, Y, Z}; }
};

struct Flight_Case {
  std::string name;
  Track_Data trajectory;
  std::optional<Track_Data> reference;
  int64_t first = 0;
  double period_ms = 1000;
};

// value None: absent. sample -1: absent; Unchecked: not checked. time None: absent.
struct Row {
  Figure figure;
  double value;
  int64_t sample = -1;
  double time = None;
};

Flight_Analysis Analyse(const Flight_Case& c, int threads = 1, bool keep = true) {
  Flight_Input input;
  input.Trajectory = c.trajectory.View();
  if (c.reference) input.Reference = c.reference->View();
  input.First = c.first;
  input.Period_Ms = c.period_ms;
  input.Threads = threads;
  input.Keep_Samples = keep;
  return Analyse_Flight(input);
}

Track_Data Track_Of(int count, double (*x)(int), double (*y)(int), double (*z)(int)) {
  Track_Data t;
  for (int i = 0; i < count; ++i) {
    t.X.push_back(x(i));
    t.Y.push_back(y(i));
    t.Z.push_back(z(i));
  }
  return t;
}

Track_Data Shifted(const Track_Data& t, double dx, double dy, double dz) {
  Track_Data s = t;
  for (size_t i = 0; i < s.X.size(); ++i) s.X[i] += dx, s.Y[i] += dy, s.Z[i] += dz;
  return s;
}

bool Close(double actual, double expected) {
  return std::fabs(actual - expected) <= 1e-10 * std::max(1.0, std::fabs(expected));
}

// No figure is ever a NaN or an infinity presented as a number.
void Expect_All_Finite(const Flight_Analysis& a, const std::string& name) {
  for (int f = 0; f < Figure_Count; ++f) {
    const Figure_Value& v = a.Figures.Rows[size_t(f)];
    EXPECT_TRUE(!v.Value || std::isfinite(*v.Value)) << name << " " << Figure_Key(Figure(f));
    EXPECT_TRUE(!v.Time || std::isfinite(*v.Time)) << name << " " << Figure_Key(Figure(f));
  }
}

void Expect_Row(const Flight_Analysis& a, const Row& row, const std::string& name) {
  const Figure_Value& v = a.Figures[row.figure];
  const std::string where = name + " " + Figure_Key(row.figure);
  if (std::isnan(row.value)) {
    EXPECT_FALSE(v.Value) << where << " = " << v.Value.value_or(0);
    EXPECT_FALSE(v.Sample) << where;
    return;
  }
  ASSERT_TRUE(v.Value) << where;
  EXPECT_TRUE(Close(*v.Value, row.value)) << where << ": " << *v.Value << " != " << row.value;
  if (row.sample == Unchecked) return;
  if (row.sample < 0) {
    EXPECT_FALSE(v.Sample) << where;
    return;
  }
  EXPECT_EQ(v.Sample, row.sample) << where;
  if (std::isnan(row.time)) {
    EXPECT_FALSE(v.Time) << where;
  } else {
    ASSERT_TRUE(v.Time) << where;
    EXPECT_TRUE(Close(*v.Time, row.time)) << where << ": " << *v.Time << " != " << row.time;
  }
}

// The rows listed must hold; every figure not listed must be absent.
void Expect_Figures(const Flight_Analysis& a, const std::vector<Row>& rows,
                    const std::string& name) {
  Expect_All_Finite(a, name);
  std::vector<bool> listed(Figure_Count, false);
  for (const Row& row : rows) {
    listed[size_t(row.figure)] = true;
    Expect_Row(a, row, name);
  }
  for (int f = 0; f < Figure_Count; ++f)
    if (!listed[size_t(f)]) Expect_Row(a, {Figure(f), None}, name);
}

using F = Figure;
const double Sqrt2 = std::numbers::sqrt2, Sqrt3 = std::numbers::sqrt3;

// p_i = (3i, 4i, 0): 5 m a step.
Track_Data Line(int count) {
  return Track_Of(
      count, [](int i) { return 3.0 * i; }, [](int i) { return 4.0 * i; }, [](int) { return 0.0; });
}

// Radius 100 m, 10 degrees a step, once round.
Track_Data Circle() {
  return Track_Of(
      37, [](int i) { return 100 * std::cos(i * 2 * std::numbers::pi / 36); },
      [](int i) { return 100 * std::sin(i * 2 * std::numbers::pi / 36); }, [](int) { return 0.0; });
}

struct Worked_Flight {
  Flight_Case flight;
  std::vector<Row> rows;
};

std::vector<Worked_Flight> Worked_Flights() {
  std::vector<Worked_Flight> flights;

  // A straight line at 10 m/s from sample 2 on (D = 0.5 s), and the same line shifted by
  // (1, -2, 2) as the reference: d is 3 throughout; the path lies sqrt(8) off the line, except
  // past the reference's end, where the nearest point is its last sample, 3 m away.
  {
    const Track_Data line = Line(11);
    const double mean_e = (8 * std::sqrt(8.0) + 3) / 9, rms_e = std::sqrt(73.0 / 9);
    flights.push_back({{"line", line, Shifted(line, 1, -2, 2), 2, 500},
                       {{F::Duration, 4},
                        {F::Path_Length, 40},
                        {F::Straight_Distance, 40},
                        {F::Min_X, 6, 2, 1},
                        {F::Max_X, 30, 10, 5},
                        {F::Min_Y, 8, 2, 1},
                        {F::Max_Y, 40, 10, 5},
                        {F::Min_Z, 0, 2, 1},
                        {F::Max_Z, 0, 2, 1},
                        {F::Max_Speed, 10, 2, 1},
                        {F::Mean_Speed, 10},
                        {F::Max_Acceleration, 0, 2, 1},
                        {F::Max_Deviation, 3, 2, 1},
                        {F::Mean_Deviation, 3},
                        {F::RMS_Deviation, 3},
                        {F::Max_Deviation_X, -1, 2, 1},
                        {F::Max_Deviation_Y, 2, 2, 1},
                        {F::Max_Deviation_Z, -2, 2, 1},
                        {F::Max_Path_Deviation, 3, 10, 5},
                        {F::Mean_Path_Deviation, mean_e},
                        {F::RMS_Path_Deviation, rms_e}}});
  }
  // A circle at constant speed (D = 0.1 s) and the same circle 5 m higher as the reference. The
  // one-sided ends give the chord speed, above the central difference inside; the two ends and
  // all accelerations tie, and rounding decides which sample is reached first.
  {
    const Track_Data circle = Circle();
    const double theta = 2 * std::numbers::pi / 36;
    const double chord_speed = 2 * 100 * std::sin(theta / 2) / 0.1;
    const double acceleration = 2 * 100 * (1 - std::cos(theta)) / 0.01;
    flights.push_back({{"circle", circle, Shifted(circle, 0, 0, 5), 0, 100},
                       {{F::Duration, 3.6},
                        {F::Path_Length, 36 * 2 * 100 * std::sin(theta / 2)},
                        {F::Straight_Distance, 0},
                        {F::Min_X, -100, 18, 1.8},
                        {F::Max_X, 100, 0, 0},
                        {F::Min_Y, -100, 27, 2.7},
                        {F::Max_Y, 100, 9, 0.9},
                        {F::Min_Z, 0, 0, 0},
                        {F::Max_Z, 0, 0, 0},
                        {F::Max_Speed, chord_speed, Unchecked},
                        {F::Mean_Speed, chord_speed},
                        {F::Max_Acceleration, acceleration, Unchecked},
                        {F::Max_Deviation, 5, 0, 0},
                        {F::Mean_Deviation, 5},
                        {F::RMS_Deviation, 5},
                        {F::Max_Deviation_X, 0, 0, 0},
                        {F::Max_Deviation_Y, 0, 0, 0},
                        {F::Max_Deviation_Z, -5, 0, 0},
                        {F::Max_Path_Deviation, 5, Unchecked},
                        {F::Mean_Path_Deviation, 5},
                        {F::RMS_Path_Deviation, 5}}});
  }
  // A parabola: 10 m/s along X and 2 m/s² along Z (D = 0.5 s, z = 0.25 i²). The central
  // difference is exact inside; the last sample's one-sided speed is the fastest.
  {
    double path = 0;
    for (int i = 0; i < 8; ++i) path += std::hypot(5.0, 0.25 * (2 * i + 1));
    flights.push_back({{"parabola",
                        Track_Of(
                            9, [](int i) { return 5.0 * i; }, [](int) { return 0.0; },
                            [](int i) { return 0.25 * i * i; }),
                        std::nullopt, 0, 500},
                       {{F::Duration, 4},
                        {F::Path_Length, path},
                        {F::Straight_Distance, std::sqrt(1856.0)},
                        {F::Min_X, 0, 0, 0},
                        {F::Max_X, 40, 8, 4},
                        {F::Min_Y, 0, 0, 0},
                        {F::Max_Y, 0, 0, 0},
                        {F::Min_Z, 0, 0, 0},
                        {F::Max_Z, 16, 8, 4},
                        {F::Max_Speed, 12.5, 8, 4},
                        {F::Mean_Speed, path / 4},
                        {F::Max_Acceleration, 2, 0, 0}}});
  }
  // A reference that crosses itself (two diagonals joined by a side), one sample shorter than the
  // trajectory: the last sample has no d. The first sample lies on the crossing.
  {
    Track_Data trajectory{{0, 0, 5, -10, 12}, {0, 0, 0, 0, 0}, {0, 3, 0, 0, 4}};
    Track_Data reference{{-10, 10, 10, -10}, {-10, 10, -10, 10}, {0, 0, 0, 0}};
    const double path = 3 + std::sqrt(34.0) + 15 + std::sqrt(500.0);
    const double mean_d = (std::sqrt(200.0) + std::sqrt(209.0) + std::sqrt(125.0) + 10) / 4;
    const double mean_e = (0 + 3 + 5 / Sqrt2 + std::sqrt(50.0) + std::sqrt(20.0)) / 5;
    flights.push_back({{"crossing", trajectory, reference, 0, 1000},
                       {{F::Duration, 4},
                        {F::Path_Length, path},
                        {F::Straight_Distance, std::sqrt(160.0)},
                        {F::Min_X, -10, 3, 3},
                        {F::Max_X, 12, 4, 4},
                        {F::Min_Y, 0, 0, 0},
                        {F::Max_Y, 0, 0, 0},
                        {F::Min_Z, 0, 0, 0},
                        {F::Max_Z, 4, 4, 4},
                        {F::Max_Speed, std::sqrt(500.0), 4, 4},
                        {F::Mean_Speed, path / 4},
                        {F::Max_Acceleration, std::sqrt(1385.0), 3, 3},
                        {F::Max_Deviation, std::sqrt(209.0), 1, 1},
                        {F::Mean_Deviation, mean_d},
                        {F::RMS_Deviation, std::sqrt(158.5)},
                        {F::Max_Deviation_X, 10, 0, 0},
                        {F::Max_Deviation_Y, 10, 0, 0},
                        {F::Max_Deviation_Z, 3, 1, 1},
                        {F::Max_Path_Deviation, std::sqrt(50.0), 3, 3},
                        {F::Mean_Path_Deviation, mean_e},
                        {F::RMS_Path_Deviation, std::sqrt(18.3)}}});
  }
  // One sample, and a reference of one sample (a point): no speed, no acceleration.
  flights.push_back({{"one sample", {{1}, {2}, {3}}, Track_Data{{4}, {6}, {3}}, 0, 1000},
                     {{F::Duration, 0},
                      {F::Path_Length, 0},
                      {F::Straight_Distance, 0},
                      {F::Min_X, 1, 0, 0},
                      {F::Max_X, 1, 0, 0},
                      {F::Min_Y, 2, 0, 0},
                      {F::Max_Y, 2, 0, 0},
                      {F::Min_Z, 3, 0, 0},
                      {F::Max_Z, 3, 0, 0},
                      {F::Max_Deviation, 5, 0, 0},
                      {F::Mean_Deviation, 5},
                      {F::RMS_Deviation, 5},
                      {F::Max_Deviation_X, -3, 0, 0},
                      {F::Max_Deviation_Y, -4, 0, 0},
                      {F::Max_Deviation_Z, 0, 0, 0},
                      {F::Max_Path_Deviation, 5, 0, 0},
                      {F::Mean_Path_Deviation, 5},
                      {F::RMS_Path_Deviation, 5}}});
  // Two samples 5 m apart, D = 2 s, no reference: both speeds one-sided, no acceleration.
  flights.push_back({{"two samples", {{0, 3}, {0, 0}, {0, 4}}, std::nullopt, 0, 2000},
                     {{F::Duration, 2},
                      {F::Path_Length, 5},
                      {F::Straight_Distance, 5},
                      {F::Min_X, 0, 0, 0},
                      {F::Max_X, 3, 1, 2},
                      {F::Min_Y, 0, 0, 0},
                      {F::Max_Y, 0, 0, 0},
                      {F::Min_Z, 0, 0, 0},
                      {F::Max_Z, 4, 1, 2},
                      {F::Max_Speed, 2.5, 0, 0},
                      {F::Mean_Speed, 2.5}}});
  // Equal samples, and a reference of equal samples: segments of zero length are points.
  {
    const Track_Data still{Series(5, 7.0), Series(5, 7.0), Series(5, 7.0)};
    const Track_Data point{Series(3, 1.0), Series(3, 1.0), Series(3, 1.0)};
    const double six_root_three = 6 * Sqrt3;
    flights.push_back({{"equal samples", still, point, 0, 100},
                       {{F::Duration, 0.4},
                        {F::Path_Length, 0},
                        {F::Straight_Distance, 0},
                        {F::Min_X, 7, 0, 0},
                        {F::Max_X, 7, 0, 0},
                        {F::Min_Y, 7, 0, 0},
                        {F::Max_Y, 7, 0, 0},
                        {F::Min_Z, 7, 0, 0},
                        {F::Max_Z, 7, 0, 0},
                        {F::Max_Speed, 0, 0, 0},
                        {F::Mean_Speed, 0},
                        {F::Max_Acceleration, 0, 0, 0},
                        {F::Max_Deviation, six_root_three, 0, 0},
                        {F::Mean_Deviation, six_root_three},
                        {F::RMS_Deviation, six_root_three},
                        {F::Max_Deviation_X, 6, 0, 0},
                        {F::Max_Deviation_Y, 6, 0, 0},
                        {F::Max_Deviation_Z, 6, 0, 0},
                        {F::Max_Path_Deviation, six_root_three, 0, 0},
                        {F::Mean_Path_Deviation, six_root_three},
                        {F::RMS_Path_Deviation, six_root_three}}});
  }
  return flights;
}

TEST(Flight_Analysis, Every_Figure_Of_Flights_Worked_By_Hand) {
  for (const Worked_Flight& w : Worked_Flights()) {
    Expect_Figures(Analyse(w.flight), w.rows, w.flight.name);
    // The figures do not need the per-sample arrays.
    Expect_Figures(Analyse(w.flight, 1, false), w.rows, w.flight.name + " (figures only)");
    // Without e, its three rows are absent and the rest are the same.
    Flight_Input input;
    input.Trajectory = w.flight.trajectory.View();
    if (w.flight.reference) input.Reference = w.flight.reference->View();
    input.First = w.flight.first;
    input.Period_Ms = w.flight.period_ms;
    input.Path_Deviation = false;
    std::vector<Row> rows;
    for (const Row& row : w.rows)
      if (row.figure < F::Max_Path_Deviation) rows.push_back(row);
    const Flight_Analysis a = Analyse_Flight(input);
    Expect_Figures(a, rows, w.flight.name + " (no e)");
    EXPECT_TRUE(a.Samples.Path_Deviation.empty());
  }
}

// The per-sample arrays, element k for sample First + k, as a plot or an export reads them.
TEST(Flight_Analysis, Per_Sample_Arrays) {
  const std::vector<Worked_Flight> flights = Worked_Flights();
  {
    const Flight_Analysis a = Analyse(flights[0].flight);  // the line from sample 2
    ASSERT_EQ(a.Count(), 9);
    EXPECT_EQ(a.Samples.First, 2);
    ASSERT_EQ(a.Samples.Speed.size(), 9u);
    ASSERT_EQ(a.Samples.Path_Deviation.size(), 9u);
    for (size_t k = 0; k < 9; ++k) {
      EXPECT_EQ(a.Samples.Speed[k], 10);
      EXPECT_EQ(a.Samples.Acceleration[k], 0);
      EXPECT_EQ(a.Samples.Deviation[k], 3);
      EXPECT_TRUE(Close(a.Samples.Path_Deviation[k], k == 8 ? 3 : std::sqrt(8.0))) << k;
    }
    EXPECT_EQ(a.Samples.Time(0), 1.0);
    EXPECT_EQ(a.Samples.Time(8), 5.0);
  }
  {
    const Flight_Analysis a = Analyse(flights[2].flight);  // the parabola
    ASSERT_EQ(a.Samples.Speed.size(), 9u);
    for (size_t k = 1; k < 8; ++k) EXPECT_TRUE(Close(a.Samples.Speed[k], std::hypot(10.0, k)));
    EXPECT_TRUE(Close(a.Samples.Speed[0], std::sqrt(100.25)));
    for (size_t k = 0; k < 9; ++k) EXPECT_TRUE(Close(a.Samples.Acceleration[k], 2)) << k;
    EXPECT_TRUE(a.Samples.Deviation.empty());
    EXPECT_TRUE(a.Samples.Path_Deviation.empty());
  }
  {
    const Flight_Analysis a = Analyse(flights[3].flight);  // the crossing reference
    ASSERT_EQ(a.Samples.Deviation.size(), 5u);
    EXPECT_TRUE(Close(a.Samples.Deviation[1], std::sqrt(209.0)));
    EXPECT_TRUE(std::isnan(a.Samples.Deviation[4]));  // the reference has no sample 4
    const double e[] = {0, 3, 5 / Sqrt2, std::sqrt(50.0), std::sqrt(20.0)};
    for (size_t k = 0; k < 5; ++k) EXPECT_TRUE(Close(a.Samples.Path_Deviation[k], e[k])) << k;
    const double a_expected[] = {std::sqrt(61.0), std::sqrt(61.0), std::sqrt(409.0),
                                 std::sqrt(1385.0), std::sqrt(1385.0)};
    for (size_t k = 0; k < 5; ++k) EXPECT_TRUE(Close(a.Samples.Acceleration[k], a_expected[k]));
  }
  {
    const Flight_Analysis a = Analyse(flights[4].flight);  // one sample
    EXPECT_TRUE(a.Samples.Speed.empty());
    EXPECT_TRUE(a.Samples.Acceleration.empty());
    ASSERT_EQ(a.Samples.Deviation.size(), 1u);
    EXPECT_EQ(a.Samples.Deviation[0], 5);
  }
  {
    const Flight_Analysis a = Analyse(flights[0].flight, 1, false);
    EXPECT_TRUE(a.Samples.Speed.empty());
    EXPECT_TRUE(a.Samples.Path_Deviation.empty());
  }
}

// An analysis written into the arrays of an earlier one gives what a fresh one gives, and uses
// their memory where it is large enough; arrays it does not need come back empty.
TEST(Flight_Analysis, Recycled_Arrays_Give_The_Same_Results) {
  const std::vector<Worked_Flight> flights = Worked_Flights();
  const Flight_Case& line = flights[0].flight;      // has every array
  const Flight_Case& parabola = flights[2].flight;  // no reference: no d, no e
  Flight_Analysis earlier = Analyse(line);
  const double* speed_memory = earlier.Samples.Speed.data();
  for (const Flight_Case* next : {&parabola, &line}) {
    Flight_Input input;
    input.Trajectory = next->trajectory.View();
    if (next->reference) input.Reference = next->reference->View();
    input.First = next->first;
    input.Period_Ms = next->period_ms;
    const Flight_Analysis fresh = Analyse_Flight(input);
    Flight_Analysis again = Analyse_Flight(input, std::move(earlier.Samples));
    for (const auto member : {&Flight_Samples::Speed, &Flight_Samples::Acceleration,
                              &Flight_Samples::Deviation, &Flight_Samples::Path_Deviation}) {
      const Sample_Array &a = fresh.Samples.*member, &b = again.Samples.*member;
      ASSERT_EQ(a.size(), b.size()) << next->name;
      for (size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k], b[k]) << next->name << " " << k;
    }
    for (int f = 0; f < Figure_Count; ++f)
      EXPECT_EQ(fresh.Figures.Rows[size_t(f)].Value, again.Figures.Rows[size_t(f)].Value);
    earlier = std::move(again);
  }
  EXPECT_EQ(earlier.Samples.Speed.data(), speed_memory);
}

// Flights at the edges: no samples, a zero or huge period, values near the double range's ends.
// Only the rows listed are checked, and no figure is ever a NaN or infinity.
TEST(Flight_Analysis, Degenerate_Flights_Give_Defined_Figures) {
  const Track_Data line = Line(11);
  const Track_Data long_line = Line(2000);
  const Track_Data huge{{1e308, -1e308}, {0, 0}, {0, 0}};
  const Track_Data far_off{{1e308, 1e308, 1e308}, {0, 1e307, 2e307}, {0, 0, 0}};
  const Track_Data beyond{{1e308}, {1e308}, {1e308}};
  const Track_Data beyond_reference{{-1e308}, {-1e308}, {-1e308}};
  const Track_Data tiny = Track_Of(
      5, [](int i) { return 1e-200 * i; }, [](int) { return 0.0; }, [](int) { return 0.0; });
  const Track_Data zeros{Series(5, 0.0), Series(5, 0.0), Series(5, 0.0)};
  const Track_Data short_reference = Line(3);
  struct Case {
    Flight_Case flight;
    int64_t count;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {{"first beyond the end", line, line, 11, 1000}, 0, {}},
      {{"empty trajectory", {}, line, 0, 1000}, 0, {}},
      {{"zero period", line, std::nullopt, 0, 0},
       11,
       {{F::Duration, 0},
        {F::Path_Length, 50},
        {F::Max_X, 30, 10, 0},
        {F::Max_Speed, None},
        {F::Mean_Speed, None},
        {F::Max_Acceleration, None}}},
      {{"huge period", long_line, std::nullopt, 0, 1.7e308},
       2000,
       {{F::Duration, None},
        {F::Max_X, 3 * 1999, 1999, None},
        {F::Min_X, 0, 0, 0},
        {F::Max_Speed, 5 / 1.7e305, 0, 0},
        {F::Mean_Speed, None},
        {F::Max_Acceleration, 0, 0, 0}}},
      {{"near 1e308", huge, std::nullopt, 0, 1e6},
       2,
       {{F::Max_Speed, 2e305, 0, 0},
        {F::Path_Length, None},
        {F::Straight_Distance, None},
        {F::Mean_Speed, None},
        {F::Min_X, -1e308, 1, 1000},
        {F::Max_X, 1e308, 0, 0}}},
      {{"far but representable deviation", far_off, Shifted(far_off, -0.5e308, 0, 0), 0, 1000},
       3,
       {{F::Max_Speed, 1e307, Unchecked},
        {F::Max_Deviation, 0.5e308, 0, 0},
        {F::Mean_Deviation, 0.5e308},
        {F::RMS_Deviation, 0.5e308},
        {F::Max_Deviation_X, 0.5e308, 0, 0},
        {F::Max_Path_Deviation, 0.5e308, 0, 0},
        {F::Mean_Path_Deviation, 0.5e308},
        {F::RMS_Path_Deviation, 0.5e308}}},
      {{"deviation beyond the range", beyond, beyond_reference, 0, 1000},
       1,
       {{F::Min_X, 1e308, 0, 0},
        {F::Max_Deviation, None},
        {F::Mean_Deviation, None},
        {F::RMS_Deviation, None},
        {F::Max_Deviation_X, None},
        {F::Max_Path_Deviation, None},
        {F::Mean_Path_Deviation, None},
        {F::RMS_Path_Deviation, None}}},
      {{"tiny values", tiny, zeros, 0, 1000},
       5,
       {{F::Path_Length, 4e-200},
        {F::Max_Speed, 1e-200, Unchecked},
        {F::Max_Deviation, 4e-200, 4, 4},
        {F::Mean_Deviation, 2e-200},
        {F::RMS_Deviation, std::sqrt(6.0) * 1e-200},
        {F::Max_Path_Deviation, 4e-200, 4, 4},
        {F::RMS_Path_Deviation, std::sqrt(6.0) * 1e-200}}},
      // The path is the reference as drawn, from the shift on: here none of it is.
      {{"shift past the reference's end", line, short_reference, 5, 1000},
       6,
       {{F::Max_Deviation, None},
        {F::Mean_Deviation, None},
        {F::Max_Deviation_X, None},
        {F::Max_Path_Deviation, None},
        {F::Mean_Path_Deviation, None},
        {F::RMS_Path_Deviation, None}}},
      {{"reference longer than the trajectory", short_reference, line, 0, 1000},
       3,
       {{F::Max_Deviation, 0, 0, 0}, {F::Mean_Deviation, 0}, {F::Max_Path_Deviation, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    const Flight_Analysis a = Analyse(c.flight, 3);
    Expect_All_Finite(a, c.flight.name);
    EXPECT_EQ(a.Count(), c.count) << c.flight.name;
    if (c.count == 0) {
      Expect_Figures(a, {}, c.flight.name);
      EXPECT_TRUE(a.Samples.Speed.empty() && a.Samples.Deviation.empty() &&
                  a.Samples.Path_Deviation.empty());
    }
    for (const Row& row : c.rows) Expect_Row(a, row, c.flight.name);
  }
  // Beyond the double range a per-sample value is absent (NaN), never an infinity.
  const Flight_Analysis a = Analyse({"", beyond, beyond_reference, 0, 1000});
  ASSERT_EQ(a.Samples.Deviation.size(), 1u);
  EXPECT_TRUE(std::isnan(a.Samples.Deviation[0]));
  EXPECT_TRUE(std::isnan(a.Samples.Path_Deviation[0]));
  const Flight_Analysis zero = Analyse({"", line, std::nullopt, 0, 0});
  ASSERT_EQ(zero.Samples.Speed.size(), 11u);
  for (size_t k = 0; k < 11; ++k) EXPECT_TRUE(std::isnan(zero.Samples.Speed[k]));
  EXPECT_FALSE(Analyse({"", long_line, std::nullopt, 0, 1.7e308}).Samples.Time(1999));
}

TEST(Flight_Analysis, Bad_Input_Is_Refused_With_Its_Error_Number) {
  const Track_Data line = Line(4);
  Track_Data uneven = line;
  uneven.Z.pop_back();
  Track_Data not_a_number = line;
  not_a_number.Y[2] = None;
  Track_Data infinite = line;
  infinite.X[0] = std::numeric_limits<double>::infinity();
  const struct {
    Flight_Case flight;
    int number;
  } cases[] = {
      {{"uneven trajectory", uneven, std::nullopt, 0, 1000}, Error_Number::Subscript_Out_Of_Range},
      {{"uneven reference", line, uneven, 0, 1000}, Error_Number::Subscript_Out_Of_Range},
      {{"negative first", line, std::nullopt, -1, 1000}, Error_Number::Subscript_Out_Of_Range},
      {{"NaN coordinate", not_a_number, std::nullopt, 0, 1000}, Error_Number::Overflow},
      {{"infinite reference", line, infinite, 0, 1000}, Error_Number::Overflow},
      {{"negative period", line, std::nullopt, 0, -1}, Error_Number::Invalid_Argument},
      {{"NaN period", line, std::nullopt, 0, None}, Error_Number::Invalid_Argument},
      {{"infinite period", line, std::nullopt, 0, std::numeric_limits<double>::infinity()},
       Error_Number::Invalid_Argument},
  };
  for (const auto& c : cases) {
    for (const int threads : {1, 4}) {
      try {
        Analyse(c.flight, threads);
        ADD_FAILURE() << c.flight.name << ": accepted";
      } catch (const Run_Error& error) {
        EXPECT_EQ(error.number(), c.number) << c.flight.name;
      }
    }
  }
}

// Recordings for the randomised and the thread tests: a smooth climbing turn, the same with the
// instrument's noise, and a random walk that crosses itself again and again.
enum class Shape { Smooth, Noisy, Walk };

Track_Data Random_Track(Shape shape, int count, uint64_t seed, double offset) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(-1, 1);
  const double turns = 2 + 3 * std::fabs(unit(random)), radius = 200 + 100 * unit(random);
  Track_Data t;
  double walk[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i) {
    const double s = double(i) / count;
    double p[3];
    if (shape == Shape::Walk) {
      for (double& w : walk) w += 5 * unit(random);
      p[0] = walk[0], p[1] = walk[1], p[2] = walk[2];
    } else {
      p[0] = radius * std::cos(turns * 2 * std::numbers::pi * s);
      p[1] = radius * std::sin(turns * 2 * std::numbers::pi * s);
      p[2] = 50 * s;
      if (shape == Shape::Noisy)
        for (double& v : p) v += 0.5 * unit(random);
    }
    t.X.push_back(p[0] + offset * unit(random));
    t.Y.push_back(p[1] + offset * unit(random));
    t.Z.push_back(p[2] + offset * unit(random));
  }
  return t;
}

double Brute_Force_Distance(const Track_Data& reference, double x, double y, double z) {
  const Point_3 p{x, y, z};
  const size_t n = reference.X.size();
  double best = std::numeric_limits<double>::infinity();
  for (size_t j = 0; j + 1 < std::max<size_t>(n, 2); ++j) {
    const size_t b = std::min(j + 1, n - 1);
    best =
        std::min(best, Segment_Distance_Squared(p, {reference.X[j], reference.Y[j], reference.Z[j]},
                                                {reference.X[b], reference.Y[b], reference.Z[b]}));
  }
  return std::sqrt(best);
}

// e is the exact least distance to every segment, whatever the shape and wherever the query.
TEST(Flight_Analysis_Parallel, Path_Deviation_Equals_A_Brute_Force) {
  for (const Shape shape : {Shape::Smooth, Shape::Noisy, Shape::Walk}) {
    for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
      const Track_Data reference = Random_Track(shape, 2000, seed, 0);
      // A noisy flight around the reference's path, off it by up to 20 m, at its own pace.
      Track_Data trajectory = Random_Track(Shape::Smooth, 3000, seed, 20);
      if (shape == Shape::Walk) trajectory = Random_Track(Shape::Walk, 3000, seed + 100, 3);
      const Flight_Analysis a =
          Analyse({"random", trajectory, reference, 0, 100}, seed % 2 ? 1 : 6);
      ASSERT_EQ(a.Samples.Path_Deviation.size(), 3000u);
      double sum = 0;
      for (size_t k = 0; k < 3000; ++k) {
        const double expected =
            Brute_Force_Distance(reference, trajectory.X[k], trajectory.Y[k], trajectory.Z[k]);
        ASSERT_EQ(a.Samples.Path_Deviation[k], expected)
            << "shape " << int(shape) << " seed " << seed << " sample " << k;
        sum += expected;
      }
      EXPECT_TRUE(Close(*a.Figures[F::Mean_Path_Deviation].Value, sum / 3000));
    }
  }
}

// The hint only speeds a query up: any start gives the same exact distance.
TEST(Path_Index, Any_Hint_Gives_The_Same_Distance) {
  const Track_Data reference = Random_Track(Shape::Walk, 500, 7, 0);
  const Path_Index index(reference.View(), 0, 2);
  EXPECT_EQ(index.Segment_Count(), 499);
  std::mt19937_64 random(8);
  std::uniform_real_distribution<double> where(-60, 60);
  for (int q = 0; q < 200; ++q) {
    const double x = where(random), y = where(random), z = where(random);
    const double expected = Brute_Force_Distance(reference, x, y, z);
    for (int64_t hint : {int64_t(0), int64_t(250), int64_t(498), int64_t(-5), int64_t(1) << 40}) {
      EXPECT_EQ(index.Distance(x, y, z, hint), expected) << q;
      EXPECT_GE(hint, 0);
      EXPECT_LT(hint, 499);
    }
  }
  // One sample is a point.
  const Track_Data point{{1}, {2}, {3}};
  const Path_Index single(point.View(), 0, 1);
  int64_t hint = 0;
  EXPECT_EQ(single.Distance(4, 6, 3, hint), 5);
}

bool Same_Bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Sums are taken per fixed block and added in order: 1 and 15 threads agree to the last bit,
// figures and per-sample arrays alike.
TEST(Flight_Analysis_Parallel, Figures_Do_Not_Depend_On_The_Thread_Count) {
  const Track_Data trajectory = Random_Track(Shape::Noisy, 300000, 11, 2);
  const Track_Data reference = Random_Track(Shape::Smooth, 250000, 11, 0);
  const Flight_Case flight{"noisy", trajectory, reference, 1234, 40};
  const Flight_Analysis one = Analyse(flight, 1);
  for (const int threads : {2, 5, 15}) {
    const Flight_Analysis many = Analyse(flight, threads);
    for (int f = 0; f < Figure_Count; ++f) {
      const Figure_Value &a = one.Figures.Rows[size_t(f)], &b = many.Figures.Rows[size_t(f)];
      ASSERT_TRUE(a.Value && b.Value) << Figure_Key(Figure(f));
      EXPECT_TRUE(Same_Bits(*a.Value, *b.Value)) << Figure_Key(Figure(f)) << " " << threads;
      EXPECT_EQ(a.Sample, b.Sample) << Figure_Key(Figure(f));
    }
    for (const auto member : {&Flight_Samples::Speed, &Flight_Samples::Acceleration,
                              &Flight_Samples::Deviation, &Flight_Samples::Path_Deviation}) {
      const Sample_Array &a = one.Samples.*member, &b = many.Samples.*member;
      ASSERT_EQ(a.size(), b.size());
      EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0) << threads;
    }
  }
  // The tail past the reference's end has no d.
  EXPECT_TRUE(std::isnan(one.Samples.Deviation[one.Samples.Deviation.size() - 1]));
}

}  // namespace
