// Ranges of the series and the placement of the axes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "compute/Ranges.h"
#include "support/Locale_Scope.h"
#include "support/Scripted_Platform.h"

namespace {

// The computations take every value as an argument: no state is set up here.
class Ranges_Test : public ::testing::Test {
protected:
  Scripted_Platform_Scope scope;
};

TEST_F(Ranges_Test, Span_Of_A_Range_From_Zero) {
  const struct {
    double low, high, span;
  } cases[] = {
      {0, 0, 0}, {-3, 5, 8}, {2, 5, 5}, {-6, -2, 6}, {5, 2, 5}, {-2, -6, 6}, {0, 7, 7}, {-4, 0, 4},
  };
  const Series span_array(1);
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Span(c.low, c.high), c.span) << c.low << " " << c.high;
    double low = c.low, high = c.high;
    EXPECT_DOUBLE_EQ(Min_Max(span_array, 0, low, high), c.span) << c.low << " " << c.high;
    // The span form only orders the pair.
    EXPECT_EQ(low, std::min(c.low, c.high));
    EXPECT_EQ(high, std::max(c.low, c.high));
  }
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Ranges_Test, Min_Max_Widens_From_The_Time_Shift_On) {
  const struct {
    Series series;
    int32_t deviation_points;
    double low, high;  // before
    double new_low, new_high;
  } cases[] = {
      {{12, -4, 9}, 1, 0, 0, -4, 9},  // the first sample is skipped
      {{12, -4, 9}, 0, 0, 0, -4, 12},
      {{3, 7, 5, 4}, 0, 0, 0, 0, 7},   // all positive: the range keeps its 0
      {{-5, -1, -3}, 0, 0, 0, -5, 0},  // all negative
      {{1, 2, 3}, 5, -1, 1, -1, 1},    // the shift lies beyond the series
      {{8}, 0, 0, 0, 0, 0},            // one sample: ignored
      {{1, 2}, 0, 6, -6, -6, 6},       // exchanged first, then widened by nothing
  };
  for (const auto& c : cases) {
    double low = c.low, high = c.high;
    const double result = Min_Max(c.series, c.deviation_points, low, high);
    EXPECT_EQ(low, c.new_low) << ::testing::PrintToString(c.series);
    EXPECT_EQ(high, c.new_high) << ::testing::PrintToString(c.series);
    if (c.series.size() > 1) {
      EXPECT_EQ(result, 0);
    }
  }
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Ranges_Test, Min_Max_Of_An_Empty_Series_Is_Reported_And_Keeps_The_Range) {
  double low = 4, high = -2;
  EXPECT_EQ(Min_Max(Series{}, 0, low, high), 0);
  ASSERT_EQ(scope.platform.messages.size(), 1u);
  EXPECT_TRUE(scope.platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Min_Max №9, 'Subscript out of range', строка ")))
      << scope.platform.messages[0].text.toStdString();
  EXPECT_EQ(low, -2);  // the exchange had already happened
  EXPECT_EQ(high, 4);
}

// The widening exactly as specified, one sample after another: what the shared-out scan must
// give to the bit, whatever the threads.
void Literal_Scan(const Series& series, int32_t deviation_points, double& low, double& high) {
  if (low > high) std::swap(low, high);
  for (int64_t i = deviation_points; i < static_cast<int64_t>(series.size()); ++i) {
    if (low > series[i]) low = series[i];
    if (high < series[i]) high = series[i];
  }
}

// Bits, so that 0 and -0, and NaN, are told apart and compared.
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// Long enough to be shared out over threads.
constexpr int64_t Long = 200003;
constexpr int Thread_Counts[] = {1, 2, 3, 7, 16};

TEST_F(Ranges_Test, Parallel_Min_Max_Keeps_What_The_Scan_Keeps) {
  struct Placed {
    int64_t index;
    double value;
  };
  const struct Case {
    const char* name;
    double filler;
    std::vector<Placed> placed;
    int32_t deviation_points;
    double low, high;          // before
    double new_low, new_high;  // after, to the bit
  } cases[] = {
      {"minus_zero_first", 3, {{100000, -0.0}, {150000, 0.0}}, 0, 1, 2, -0.0, 3},
      {"plus_zero_first", 3, {{100000, 0.0}, {150000, -0.0}}, 0, 1, 2, 0.0, 3},
      {"zeros_in_the_first_and_last_samples", 3, {{0, 0.0}, {Long - 1, -0.0}}, 0, 1, 2, 0.0, 3},
      {"zeros_a_sample_apart", 3, {{133334, -0.0}, {133335, 0.0}}, 0, 1, 2, -0.0, 3},
      {"range_from_zero_keeps_its_zero", 3, {{7, -0.0}}, 0, 0.0, 0.0, 0.0, 3},
      {"range_from_minus_zero_keeps_it", 3, {{7, 0.0}}, 0, -0.0, 0.0, -0.0, 3},
      {"high_zeros_minus_first", -3, {{90000, -0.0}, {90001, 0.0}}, 0, -5, -4, -5, -0.0},
      {"high_zeros_plus_first", -3, {{28572, 0.0}, {199999, -0.0}}, 0, -5, -4, -5, 0.0},
      {"zero_skipped_by_the_time_shift", 3, {{10, -0.0}, {5000, 0.0}}, 11, 1, 2, 0.0, 3},
      {"nan_samples_change_nothing", 3, {{0, Nan}, {66667, Nan}, {Long - 1, Nan}}, 0, 1, 2, 1, 3},
      {"infinities_widen", 3, {{123456, -Inf}, {5, Inf}}, 0, 0, 0, -Inf, Inf},
      {"a_nan_low_stays", 3, {{60000, -8}}, 0, Nan, 1, Nan, 3},
      {"a_nan_high_stays", 3, {{60000, 8}}, 0, 1, Nan, 1, Nan},
      {"exchanged_first", 3, {{60000, 8}, {70000, -8}}, 0, 9, -9, -9, 9},
      {"the_shift_on_the_last_sample", 3, {{Long - 1, -6}}, Long - 1, 0, 0, -6, 0},
      {"the_shift_beyond_the_last_sample", 3, {}, Long + 5, 4, 5, 4, 5},
  };
  for (const Case& c : cases) {
    Series series(Long, c.filler);
    for (const Placed& p : c.placed) series[p.index] = p.value;
    double expected_low = c.low, expected_high = c.high;
    Literal_Scan(series, c.deviation_points, expected_low, expected_high);
    ASSERT_EQ(Bits(expected_low), Bits(c.new_low)) << c.name;  // the table reads the scan right
    ASSERT_EQ(Bits(expected_high), Bits(c.new_high)) << c.name;
    for (const int threads : Thread_Counts) {
      double low = c.low, high = c.high;
      EXPECT_EQ(Min_Max(series, c.deviation_points, low, high, threads), 0) << c.name;
      EXPECT_EQ(Bits(low), Bits(c.new_low)) << c.name << " on " << threads << " threads";
      EXPECT_EQ(Bits(high), Bits(c.new_high)) << c.name << " on " << threads << " threads";
    }
  }
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Ranges_Test, Parallel_Min_Max_Equals_The_Scan_On_Random_Series) {
  std::mt19937_64 random(20240611);
  // Few distinct values, so that ties, zeros of both signs and NaN meet often; on one side of zero
  // only, so that a zero is the extreme and which one is kept matters.
  const std::vector<double> pools[] = {
      {0.0, -0.0, 1.5, -1.5, 2.0, -2.0, Nan, Inf, -Inf, 1e300, -1e-300},
      {0.0, -0.0, 1.5, 2.0, Nan, Inf, 1e-300},
      {0.0, -0.0, -1.5, -2.0, Nan, -Inf, -1e-300},
  };
  for (int trial = 0; trial < 90; ++trial) {
    const std::vector<double>& pool = pools[trial % 3];
    const auto pick = [&] { return pool[random() % pool.size()]; };
    const int64_t size = 1 + static_cast<int64_t>(random() % 300000);
    Series series(static_cast<size_t>(size));
    // Every value from the pool, or ordinary values with the pool's sprinkled in.
    const double sign = trial % 3 == 2 ? -1 : 1;
    std::uniform_real_distribution<double> ordinary(trial % 3 == 0 ? -1e3 : 1, 1e3);
    const bool sparse = trial % 2 == 0;
    for (double& v : series) v = sparse && random() % 1000 != 0 ? sign * ordinary(random) : pick();
    const auto shift = static_cast<int32_t>(random() % 3 == 0 ? random() % (size + 2) : 0);
    // From zero, as the automatic scale starts, or from the pool, or from beyond the zeros.
    const int start = static_cast<int>(random() % 3);
    const double low0 = start == 0 ? 0.0 : start == 1 ? pick() : 5.0;
    const double high0 = start == 0 ? 0.0 : start == 1 ? pick() : -5.0;
    double expected_low = low0, expected_high = high0, result = 0;
    if (size == 1) {
      if (expected_low > expected_high) std::swap(expected_low, expected_high);
    } else {
      Literal_Scan(series, shift, expected_low, expected_high);
    }
    for (const int threads : Thread_Counts) {
      double low = low0, high = high0;
      result = Min_Max(series, shift, low, high, threads);
      EXPECT_EQ(Bits(low), Bits(expected_low)) << trial << " on " << threads << " threads";
      EXPECT_EQ(Bits(high), Bits(expected_high)) << trial << " on " << threads << " threads";
      if (size > 1) {
        EXPECT_EQ(result, 0);
      }
    }
  }
  EXPECT_TRUE(scope.platform.messages.empty());
}

// A range that is one variable, or an element of the series, is read back by the next step of
// the scan: the result is what that reading gives.
TEST_F(Ranges_Test, Parallel_Min_Max_Of_A_Range_That_Aliases_Gives_The_Scan_Result) {
  Series series(Long);
  std::mt19937_64 random(7);
  for (double& v : series) v = std::uniform_real_distribution<double>(-50, 50)(random);
  series[Long - 1] = 0.25;
  {
    double both = 100, expected = 100;
    Literal_Scan(series, 0, expected, expected);
    Min_Max(series, 0, both, both, 8);
    EXPECT_EQ(Bits(both), Bits(expected));
    EXPECT_EQ(both, 0.25);  // each step sets it to the sample
  }
  {
    Series copy = series;
    Literal_Scan(copy, 3, copy[Long / 2], copy[Long / 3]);
    Min_Max(series, 3, series[Long / 2], series[Long / 3], 8);
    EXPECT_EQ(series, copy);
  }
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Ranges_Test, Parallel_Min_Max_With_A_Negative_Time_Shift_Is_Reported_And_Scans_Nothing) {
  const Series series(Long, 4.0);
  double low = 1, high = 0;
  EXPECT_EQ(Min_Max(series, -1, low, high, 4), 0);
  ASSERT_EQ(scope.platform.messages.size(), 1u);
  EXPECT_TRUE(scope.platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Min_Max №9, 'Subscript out of range', строка ")));
  EXPECT_EQ(low, 0);  // only exchanged
  EXPECT_EQ(high, 1);
}

TEST_F(Ranges_Test, Axis_Origin_Keeps_The_Margin) {
  const struct {
    double min, max;
    int32_t value;
    double origin;
  } cases[] = {
      {0, 50, 400, 8},                           // all non-negative: 2 % in from the low end
      {0, 0, 400, 8},       {-50, 0, 400, 392},  // lands on the far edge: pulled 2 % back inside
      {-10, 30, 400, 100},                       // proportional
      {-50, -10, 400, 392},                      // all negative: 2 % in from the high end
      {-10, 30, 300, 75},   {0, 5, 300, 6},
      {-1, 1, 399, 199.5},  // the caller rounds half to even
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(Deviation_Calculation(c.min, c.max, c.value, 2), c.origin)
        << c.min << " " << c.max << " " << c.value;
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Ranges_Test, Axis_Origin_Follows_The_Margin_It_Is_Given) {
  const struct {
    double min, max;
    int32_t value;
    int16_t margin;
    double origin;
  } cases[] = {
      {0, 50, 400, 0, 0},  // no margin: the axis on the edge
      {0, 50, 400, 10, 40},    {-50, -10, 400, 10, 360},
      {-50, 0, 400, 10, 360},   // the far edge, pulled 10 % back
      {-10, 30, 400, 10, 100},  // proportional: the margin plays no part
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(Deviation_Calculation(c.min, c.max, c.value, c.margin), c.origin)
        << c.min << " " << c.max << " " << c.value << " " << c.margin;
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Ranges_Test, Axis_Origin_Margin_Beyond_32_Bits_Is_An_Overflow) {
  EXPECT_EQ(Deviation_Calculation(0, 5, 2000000000, 2), 0);
  ASSERT_EQ(scope.platform.messages.size(), 1u);
  EXPECT_TRUE(scope.platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Deviation_Calculation №6, 'Overflow'")));
}

}  // namespace

namespace {

TEST(Scale_Search, The_Coarsest_Listed_Scale_That_Fits) {
  Scripted_Platform_Scope scope;
  const QStringList list{"0,1", "1", "2", "5", "10"};
  const struct {
    double needed;
    int index;
  } cases[] = {
      {0, 0},  {0.1, 0}, {0.10001, 1}, {1, 1},   {1.5, 2},
      {5, 3},  {6, 4},   {10, 4},      {1e9, 4},  // too large for every entry: the last
      {-3, 0},
  };
  {
    const Locale_Scope russian(QLocale::Russian);
    for (const auto& c : cases) EXPECT_EQ(Scale_Index_For(list, c.needed), c.index) << c.needed;
  }
  EXPECT_EQ(Scale_Index_For(QStringList{}, 3), -1);
  EXPECT_EQ(Scale_Index_For(QStringList{"7"}, 100), 0);
  EXPECT_TRUE(scope.platform.messages.empty());
}

}  // namespace
