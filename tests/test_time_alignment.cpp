// A flight's time offset against a reference: known offsets found again on noisy copies of a
// real-like flight and of the noisy helix, and the refusals where the data cannot tell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "compute/Cost_Least.h"
#include "compute/Lag_Costs.h"
#include "compute/Time_Alignment.h"
#include "platform/Run_Error.h"

namespace {

struct Track_Data {
  std::vector<double> X, Y, Z;
  Flight_Track View() const { return {X, Y, Z}; }
};

struct Point {
  double x, y, z;
};
using Motion = std::function<Point(double)>;  // position at a time in seconds

// Climbs, turns of several sizes and an uneven speed over half an hour.
Point Real_Like(double t) {
  return {
      3000 * std::sin(0.004 * t) + 800 * std::sin(0.021 * t + 1) + 150 * std::sin(0.07 * t + 2) +
          4 * t,
      2500 * std::cos(0.003 * t) + 600 * std::sin(0.017 * t + 0.5) + 200 * std::sin(0.05 * t + 3),
      1000 + 500 * std::sin(0.002 * t) + 100 * std::sin(0.013 * t + 1) + 20 * std::sin(0.09 * t)};
}
// The recording of the yardstick generator: one turn every 6.28 s at 1 ms, climbing slowly.
Point Helix(double t) { return {50 * std::cos(t), 30 * std::sin(t), 0.1 * t}; }
Point Straight(double t) { return {12 * t, -5 * t, 300 + 2 * t}; }
Point Circle(double t) { return {400 * std::cos(0.05 * t), 400 * std::sin(0.05 * t), 500}; }

// samples of motion at i * period - delay, with uniform noise of noise_share of the extent (the
// largest range of a coordinate over the recording) added to each coordinate.
Track_Data Record(const Motion& motion, int samples, double period_s, double delay_s,
                  double noise_share, unsigned seed) {
  Track_Data t;
  for (int i = 0; i < samples; ++i) {
    const Point p = motion(i * period_s - delay_s);
    t.X.push_back(p.x), t.Y.push_back(p.y), t.Z.push_back(p.z);
  }
  double extent = 0;
  for (const auto* s : {&t.X, &t.Y, &t.Z})
    extent = std::max(
        extent, *std::max_element(s->begin(), s->end()) - *std::min_element(s->begin(), s->end()));
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> noise(-noise_share * extent, noise_share * extent);
  for (auto* s : {&t.X, &t.Y, &t.Z})
    for (double& v : *s) v += noise(random);
  return t;
}

struct Known_Offset {
  std::string name;
  Motion motion;
  int reference_samples, flight_samples;
  double reference_period_ms, flight_period_ms;
  double offset_s;
  double reference_noise = 0.01;  // share of the reference's extent
};

class Time_Alignment_Known : public testing::TestWithParam<Known_Offset> {};

TEST_P(Time_Alignment_Known, Is_Found_Again_Within_A_Sample_On_A_Noisy_Copy) {
  const Known_Offset& c = GetParam();
  // The flight: the same motion recorded on its own clock, its events offset_s later, with 1 %
  // noise added (and to the reference unless said otherwise).
  const Track_Data reference =
      Record(c.motion, c.reference_samples, c.reference_period_ms / 1000, 0, c.reference_noise, 1);
  const Track_Data flight =
      Record(c.motion, c.flight_samples, c.flight_period_ms / 1000, c.offset_s, 0.01, 2);
  Alignment_Input input;
  input.Flight = flight.View();
  input.Reference = reference.View();
  input.Flight_Period_Ms = c.flight_period_ms;
  input.Reference_Period_Ms = c.reference_period_ms;
  input.Threads = 4;
  const Time_Alignment found = Align_In_Time(input);
  ASSERT_EQ(found.Verdict, Alignment_Verdict::Found) << Alignment_Verdict_Key(found.Verdict);
  ASSERT_TRUE(found.Offset_S.has_value());
  const double period_s = c.flight_period_ms / 1000;
  EXPECT_NEAR(*found.Offset_S, c.offset_s, period_s);
  // What the fit says of itself holds: the error is within a few of its deviations.
  EXPECT_LE(std::fabs(*found.Offset_S - c.offset_s), 5 * found.Uncertainty_S + 0.05 * period_s);
  EXPECT_GT(found.Overlap, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, Time_Alignment_Known,
    testing::Values(
        Known_Offset{"later_by_whole_samples", Real_Like, 20000, 20000, 100, 100, 37.0},
        Known_Offset{"earlier_by_a_fraction", Real_Like, 20000, 20000, 100, 100, -12.34},
        Known_Offset{"half_a_period", Real_Like, 20000, 20000, 100, 100, 0.05},
        Known_Offset{"flight_on_a_coarser_clock", Real_Like, 20000, 8000, 100, 250, 5.55},
        Known_Offset{"flight_on_a_finer_clock_longer", Real_Like, 12000, 20000, 250, 100, -101.27,
                     0.005},
        // A short flight somewhere on a long planned path: its lags are summed directly.
        Known_Offset{"short_flight_on_a_long_planned_path", Real_Like, 200000, 400, 100, 100,
                     -15432.17, 0},
        Known_Offset{"noisy_helix_later", Helix, 100000, 100000, 1, 1, 2.5003},
        Known_Offset{"noisy_helix_earlier_by_more_than_a_turn", Helix, 100000, 100000, 1, 1,
                     -7.7777}),
    [](const testing::TestParamInfo<Known_Offset>& info) { return info.param.name; });

struct Refusal {
  std::string name;
  Motion motion;
  int reference_samples, flight_samples;
  double offset_s;
  Alignment_Verdict verdict;
};

class Time_Alignment_Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Time_Alignment_Refused, Says_Why_And_Gives_No_Offset) {
  const Refusal& c = GetParam();
  const Track_Data reference = Record(c.motion, c.reference_samples, 0.1, 0, 0.01, 3);
  const Track_Data flight = Record(c.motion, c.flight_samples, 0.1, c.offset_s, 0.01, 4);
  Alignment_Input input;
  input.Flight = flight.View();
  input.Reference = reference.View();
  input.Flight_Period_Ms = input.Reference_Period_Ms = 100;
  input.Threads = 3;
  const Time_Alignment found = Align_In_Time(input);
  EXPECT_EQ(found.Verdict, c.verdict) << Alignment_Verdict_Key(found.Verdict);
  EXPECT_FALSE(found.Offset_S.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Degenerate, Time_Alignment_Refused,
    testing::Values(
        // Any offset is a displacement along the line.
        Refusal{"straight_line_at_constant_speed", Straight, 5000, 5000, 13.3,
                Alignment_Verdict::Featureless},
        // Five turns: every turn fits as well.
        Refusal{"circle_at_constant_speed", Circle, 6000, 6000, 20.0, Alignment_Verdict::Repeating},
        // The true offset leaves four fifths of each record unpaired.
        Refusal{"overlap_too_short", Real_Like, 10000, 10000, 800.0,
                Alignment_Verdict::Overlap_Too_Short},
        Refusal{"records_too_short", Real_Like, 10, 10, 0.2, Alignment_Verdict::Overlap_Too_Short}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// A recording with its own clock: its file's times start at start_s and step by period_s, each
// interval stretched or shrunk by up to jitter of itself, with a gap of gap_s after sample
// samples / 3; it records motion at (time - start_s - delay_s), with 1 % noise.
struct Timed_Data {
  Track_Data Track;
  std::vector<double> T;
};
Timed_Data Record_Timed(const Motion& motion, int samples, double period_s, double start_s,
                        double jitter, double gap_s, double delay_s, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> stretch(1 - jitter, 1 + jitter);
  Timed_Data d;
  double t = start_s;
  for (int i = 0; i < samples; ++i) {
    d.T.push_back(t);
    t += period_s * stretch(random) + (i == samples / 3 ? gap_s : 0);
  }
  for (const double time : d.T) {
    const Point p = motion(time - start_s - delay_s);
    d.Track.X.push_back(p.x), d.Track.Y.push_back(p.y), d.Track.Z.push_back(p.z);
  }
  std::uniform_real_distribution<double> noise(-0.01 * 6000, 0.01 * 6000);
  for (auto* c : {&d.Track.X, &d.Track.Y, &d.Track.Z})
    for (double& v : *c) v += noise(random);
  return d;
}

struct Timed_Offset {
  std::string name;
  bool flight_timed, reference_timed;
  double flight_jitter, offset_s;
};

class Time_Alignment_Timed : public testing::TestWithParam<Timed_Offset> {};

TEST_P(Time_Alignment_Timed, Is_Found_Again_Within_A_Sample_On_The_Files_Own_Times) {
  const Timed_Offset& c = GetParam();
  // The flight's clock starts at 1234.5 s with intervals of 100 ms +- jitter and a gap of 4 s;
  // the reference's starts at 50 s with intervals of 250 ms +- 20 % (or is plain at 250 ms).
  const Timed_Data flight = Record_Timed(Real_Like, 18000, 0.1, 1234.5, c.flight_jitter,
                                         c.flight_timed ? 4.0 : 0.0, c.offset_s, 21);
  const Timed_Data reference = Record_Timed(Real_Like, 8000, 0.25, c.reference_timed ? 50.0 : 0.0,
                                            c.reference_timed ? 0.2 : 0.0, 0, 0, 22);
  Alignment_Input input;
  input.Flight = flight.Track.View();
  input.Reference = reference.Track.View();
  input.Flight_Period_Ms = 100;
  input.Reference_Period_Ms = 250;
  if (c.flight_timed) input.Flight_Times = flight.T;
  if (c.reference_timed) input.Reference_Times = reference.T;
  input.Threads = 3;
  const Time_Alignment found = Align_In_Time(input);
  ASSERT_EQ(found.Verdict, Alignment_Verdict::Found) << Alignment_Verdict_Key(found.Verdict);
  ASSERT_TRUE(found.Offset_S.has_value());
  // Within one sample of the flight (its median interval is about 100 ms).
  EXPECT_NEAR(*found.Offset_S, c.offset_s, 0.1);
  EXPECT_LE(std::fabs(*found.Offset_S - c.offset_s), 5 * found.Uncertainty_S + 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, Time_Alignment_Timed,
    testing::Values(Timed_Offset{"uneven_flight_plain_reference", true, false, 0.4, 37.43},
                    Timed_Offset{"uneven_flight_uneven_reference", true, true, 0.4, -12.34},
                    Timed_Offset{"plain_flight_uneven_reference", false, true, 0.0, 5.55},
                    Timed_Offset{"nearly_even_flight_earlier", true, true, 0.05, -101.27}),
    [](const testing::TestParamInfo<Timed_Offset>& info) { return info.param.name; });

TEST(Time_Alignment, Times_That_Do_Not_Fit_Their_Record_Are_Refused) {
  const Timed_Data good = Record_Timed(Real_Like, 100, 0.1, 10, 0.3, 0, 0, 5);
  std::vector<double> short_times(good.T.begin(), good.T.end() - 1), backwards = good.T;
  std::swap(backwards[30], backwards[31]);
  struct Case {
    const std::vector<double>* times;
    int number;
  };
  const Case cases[] = {{&short_times, Error_Number::Subscript_Out_Of_Range},
                        {&backwards, Error_Number::Invalid_Argument}};
  for (const Case& c : cases) {
    Alignment_Input input;
    input.Flight = input.Reference = good.Track.View();
    input.Flight_Period_Ms = input.Reference_Period_Ms = 100;
    input.Flight_Times = *c.times;
    try {
      Align_In_Time(input);
      ADD_FAILURE() << "accepted, error " << int(c.number) << " expected";
    } catch (const Run_Error& e) {
      EXPECT_EQ(e.number(), int(c.number));
    }
  }
}

TEST(Time_Alignment, A_Flight_Displaced_As_A_Whole_Is_Aligned_By_Its_Shape) {
  // Flown 300 m east and 40 m lower than the reference, and 21.37 s later: the displacement is
  // taken out before the offset is read, so it does not pull it.
  const Track_Data reference = Record(Real_Like, 20000, 0.1, 0, 0.01, 11);
  Track_Data flight = Record(Real_Like, 20000, 0.1, 21.37, 0.01, 12);
  for (double& v : flight.X) v += 300;
  for (double& v : flight.Z) v -= 40;
  Alignment_Input input;
  input.Flight = flight.View();
  input.Reference = reference.View();
  input.Flight_Period_Ms = input.Reference_Period_Ms = 100;
  const Time_Alignment found = Align_In_Time(input);
  ASSERT_EQ(found.Verdict, Alignment_Verdict::Found) << Alignment_Verdict_Key(found.Verdict);
  EXPECT_NEAR(*found.Offset_S, 21.37, 0.1);
}

TEST(Time_Alignment, Noise_Alone_Gives_No_Offset) {
  std::mt19937 random(9);
  std::normal_distribution<double> noise(0, 10);
  Track_Data a, b;
  for (int i = 0; i < 4000; ++i) {
    for (auto* s : {&a.X, &a.Y, &a.Z}) s->push_back(noise(random));
    for (auto* s : {&b.X, &b.Y, &b.Z}) s->push_back(noise(random));
  }
  Alignment_Input input;
  input.Flight = a.View();
  input.Reference = b.View();
  input.Flight_Period_Ms = input.Reference_Period_Ms = 100;
  EXPECT_NE(Align_In_Time(input).Verdict, Alignment_Verdict::Found);
}

TEST(Time_Alignment, Bad_Input_Is_Refused_With_Its_Error_Number) {
  const Track_Data good = Record(Real_Like, 100, 0.1, 0, 0, 5);
  Track_Data uneven = good, not_finite = good;
  uneven.Z.pop_back();
  not_finite.Y[40] = INFINITY;
  struct Case {
    const Track_Data* flight;
    double period, min_overlap;
    int number;
  };
  const Case cases[] = {
      {&uneven, 100, 0.5, Error_Number::Subscript_Out_Of_Range},
      {&not_finite, 100, 0.5, Error_Number::Overflow},
      {&good, 0, 0.5, Error_Number::Invalid_Argument},
      {&good, -100, 0.5, Error_Number::Invalid_Argument},
      {&good, NAN, 0.5, Error_Number::Invalid_Argument},
      {&good, 100, 0, Error_Number::Invalid_Argument},
      {&good, 100, 1.5, Error_Number::Invalid_Argument},
  };
  for (const Case& c : cases) {
    Alignment_Input input;
    input.Flight = c.flight->View();
    input.Reference = good.View();
    input.Flight_Period_Ms = c.period;
    input.Reference_Period_Ms = 100;
    input.Min_Overlap = c.min_overlap;
    try {
      Align_In_Time(input);
      ADD_FAILURE() << "accepted, error " << int(c.number) << " expected";
    } catch (const Run_Error& e) {
      EXPECT_EQ(e.number(), int(c.number));
    }
  }
}

TEST(Cost_Least, Finds_The_Least_Between_Lags_Where_The_Cost_Leans) {
  struct Case {
    const char* name;
    double (*cost)(double);  // of the lag from the centre
    bool found;
    double vertex, curvature;
  };
  const Case cases[] = {
      {"parabola", [](double d) { return 3 * (d - 0.3) * (d - 0.3) + 5; }, true, 0.3, 3},
      // Steeper on one side, flatter far out: a parabola fitted to it would lean its way.
      {"leaning",
       [](double d) {
         const double x = d + 0.45;
         return x * x + 0.01 * x * x * x + 0.0005 * x * x * x * x;
       },
       true, -0.45, 1},
      {"concave", [](double d) { return -d * d; }, false, 0, -1},
      {"flat", [](double) { return 2.0; }, false, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<double> cost;
    for (int64_t lag = -200; lag <= 200; ++lag) cost.push_back(c.cost(double(lag - 17)));
    const Cost_Least least = Least_Of_Costs(cost, -200, 17, 64, 0);
    EXPECT_EQ(least.found, c.found) << c.name;
    if (!c.found) {
      EXPECT_LE(least.curvature, 1e-9) << c.name;
      continue;
    }
    EXPECT_NEAR(least.vertex, c.vertex, 1e-9) << c.name;
    EXPECT_NEAR(least.curvature, c.curvature, 1e-6) << c.name;
    EXPECT_NEAR(least.least, c.cost(c.vertex), 1e-9) << c.name;
    EXPECT_EQ(least.deviation, 0) << c.name;
    // The costs' noise moves it in proportion.
    const Cost_Least noisy = Least_Of_Costs(cost, -200, 17, 64, 0.5);
    EXPECT_NEAR(noisy.deviation, 2 * Least_Of_Costs(cost, -200, 17, 64, 0.25).deviation, 1e-12);
    EXPECT_GT(noisy.deviation, 0);
  }
  // Too few costs around the centre: no least.
  const std::vector<double> few = {1, 0, 1, 4, 9};
  EXPECT_FALSE(Least_Of_Costs(few, 0, 1, 64, 0).found);
}

TEST(Lag_Costs, The_Transform_Gives_The_Direct_Sums) {
  // Far from the origin, as recorded positions are: the transform must not lose the differences.
  Track_Data f = Record(Real_Like, 3000, 0.1, 4.2, 0.01, 6);
  Track_Data r = Record(Real_Like, 2000, 0.1, 0, 0.01, 7);
  for (auto* t : {&f, &r})
    for (double& v : t->X) v += 4.5e6;
  for (const auto& [low, high] :
       {std::pair<int64_t, int64_t>{-1999, 2999}, {-2500, -1990}, {10, 20}}) {
    const Lag_Costs fast = Lag_Costs_By_Transform(f.View(), r.View(), low, high, 3);
    const Lag_Costs direct = Lag_Costs_Direct(f.View(), r.View(), low, high, 3);
    ASSERT_EQ(fast.Absolute.size(), size_t(high - low + 1));
    for (size_t k = 0; k < fast.Absolute.size(); ++k) {
      const int64_t lag = low + int64_t(k);
      ASSERT_EQ(fast.Overlap[k], Lag_Overlap(3000, 2000, lag));
      ASSERT_EQ(direct.Overlap[k], fast.Overlap[k]);
      if (fast.Overlap[k] == 0) {
        EXPECT_TRUE(std::isnan(fast.Absolute[k]) && std::isnan(direct.Absolute[k]));
        continue;
      }
      EXPECT_NEAR(fast.Absolute[k], direct.Absolute[k], 1e-9 * direct.Absolute[k]) << lag;
      EXPECT_NEAR(fast.Centred[k], direct.Centred[k], 1e-9 * direct.Absolute[k]) << lag;
    }
  }
}

}  // namespace
