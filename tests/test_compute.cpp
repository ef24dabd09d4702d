// Ranges of the series and the placement of the axes.
#include <gtest/gtest.h>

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
      {{12, -4, 9}, 1, 0, 0, -4, 9},        // the first sample is skipped
      {{12, -4, 9}, 0, 0, 0, -4, 12},
      {{3, 7, 5, 4}, 0, 0, 0, 0, 7},        // all positive: the range keeps its 0
      {{-5, -1, -3}, 0, 0, 0, -5, 0},       // all negative
      {{1, 2, 3}, 5, -1, 1, -1, 1},         // the shift lies beyond the series
      {{8}, 0, 0, 0, 0, 0},                 // one sample: ignored
      {{1, 2}, 0, 6, -6, -6, 6},            // exchanged first, then widened by nothing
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

TEST_F(Ranges_Test, Axis_Origin_Keeps_The_Margin) {
  const struct {
    double min, max;
    int32_t value;
    double origin;
  } cases[] = {
      {0, 50, 400, 8},      // all non-negative: 2 % in from the low end
      {0, 0, 400, 8},
      {-50, 0, 400, 392},   // lands on the far edge: pulled 2 % back inside
      {-10, 30, 400, 100},  // proportional
      {-50, -10, 400, 392}, // all negative: 2 % in from the high end
      {-10, 30, 300, 75},
      {0, 5, 300, 6},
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
      {0, 50, 400, 0, 0},      // no margin: the axis on the edge
      {0, 50, 400, 10, 40},
      {-50, -10, 400, 10, 360},
      {-50, 0, 400, 10, 360},  // the far edge, pulled 10 % back
      {-10, 30, 400, 10, 100}, // proportional: the margin plays no part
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
      {0, 0},      {0.1, 0}, {0.10001, 1}, {1, 1}, {1.5, 2},
      {5, 3},      {6, 4},   {10, 4},      {1e9, 4},  // too large for every entry: the last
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
