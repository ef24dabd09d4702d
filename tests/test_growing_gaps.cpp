// The gaps of a growing recording kept line by line: after every growth and every lost last
// line they are those found over the whole times, while the median interval moves both ways.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compute/Growing_Gaps.h"
#include "compute/Recording_Times.h"

namespace {

struct Growth_Case {
  std::string name;
  // The interval before sample i of the recording's 6000.
  double (*interval)(int i, std::mt19937& random);
  int most_lines;         // a growth adds 1 to this many lines
  bool loses_last_lines;  // now and then the last line or two are read again
};

double Uneven(int, std::mt19937& random) {
  std::uniform_real_distribution<double> share(0.6, 1.4);
  std::uniform_int_distribution<int> lost(0, 199);
  return 0.01 * share(random) * (lost(random) == 0 ? 9 : 1);
}
// Slow at first, then ten times faster: the median falls under a third of the first one, so
// intervals that were not gaps become gaps.
double Speeding_Up(int i, std::mt19937& random) {
  return (i < 1500 ? 1.0 : 0.1) * Uneven(i, random);
}
// Fast at first, then slower: early gaps stop being gaps.
double Slowing_Down(int i, std::mt19937& random) {
  return (i < 2000 ? 0.05 : 1.0) * Uneven(i, random);
}
// Two clocks in turn (a logger writing two rates), with repeated intervals: the two heaps hold
// many equal values.
double Two_Rates(int i, std::mt19937&) { return (i / 7) % 3 == 0 ? 0.25 : 0.125; }

class Growing_Gaps_Cases : public testing::TestWithParam<Growth_Case> {};

TEST_P(Growing_Gaps_Cases, Equal_The_Whole_Search_After_Every_Growth) {
  const Growth_Case& c = GetParam();
  std::mt19937 random(7);
  std::vector<double> all{100.5};
  for (int i = 1; i < 6000; ++i) all.push_back(all.back() + c.interval(i, random));
  std::uniform_int_distribution<int> lines(1, c.most_lines), coin(0, 3);
  Growing_Gaps growing;
  std::vector<double> times(all.begin(), all.begin() + 3);
  ASSERT_TRUE(growing.Covers(std::vector<double>{}));
  growing.Reset(times);
  int checks = 0;
  while (times.size() < all.size()) {
    if (c.loses_last_lines && coin(random) == 0 && times.size() > 4) {
      const size_t kept = times.size() - 1 - size_t(coin(random) % 2);
      growing.Truncate(times, kept);
      times.resize(kept);
    }
    const size_t next = std::min(all.size(), times.size() + size_t(lines(random)));
    times.assign(all.begin(), all.begin() + std::ptrdiff_t(next));
    ASSERT_TRUE(growing.Covers(times));
    growing.Append(times);
    ASSERT_EQ(growing.Count(), times.size());
    ASSERT_EQ(growing.Median(), Median_Interval(times)) << times.size();
    const std::vector<Time_Gap> kept = growing.Gaps(times), whole = Find_Gaps(times);
    ASSERT_EQ(kept.size(), whole.size()) << times.size();
    for (size_t g = 0; g < whole.size(); ++g) {
      ASSERT_EQ(kept[g].Before, whole[g].Before);
      ASSERT_EQ(kept[g].Start, whole[g].Start);
      ASSERT_EQ(kept[g].Length, whole[g].Length);
    }
    ++checks;
  }
  EXPECT_GT(checks, 100);
  EXPECT_FALSE(Find_Gaps(all).empty() && c.interval != Two_Rates);
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, Growing_Gaps_Cases,
    testing::Values(Growth_Case{"uneven_line_by_line", Uneven, 1, false},
                    Growth_Case{"uneven_in_bursts_losing_last_lines", Uneven, 40, true},
                    Growth_Case{"speeding_up", Speeding_Up, 25, true},
                    Growth_Case{"slowing_down", Slowing_Down, 25, true},
                    Growth_Case{"two_rates_repeated_intervals", Two_Rates, 9, true}),
    [](const testing::TestParamInfo<Growth_Case>& info) { return info.param.name; });

TEST(Growing_Gaps, Other_Times_Are_Not_Covered) {
  const std::vector<double> times{1, 2, 3, 4.5, 5};
  Growing_Gaps growing;
  growing.Reset(times);
  const std::vector<double> longer{1, 2, 3, 4.5, 5, 6}, other_start{0, 2, 3, 4.5, 5},
      other_last{1, 2, 3, 4.5, 5.25}, shorter{1, 2, 3};
  EXPECT_TRUE(growing.Covers(times));
  EXPECT_TRUE(growing.Covers(longer));
  EXPECT_FALSE(growing.Covers(other_start));
  EXPECT_FALSE(growing.Covers(other_last));
  EXPECT_FALSE(growing.Covers(shorter));
}

}  // namespace
