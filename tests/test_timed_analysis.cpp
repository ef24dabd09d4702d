// The flight analysis of a timed recording long enough to be taken in pieces, on one thread and
// on several: every sample's speed, acceleration and deviation bit for bit those of one pass over
// the whole track, with gaps and one-sample stretches at and beside the cuts between pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "compute/Flight_Analysis.h"
#include "compute/Recording_Motion.h"

namespace {

bool Same_Bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Timed_Analysis, Pieces_Give_The_Values_Of_One_Pass) {
  constexpr int64_t n = 700'000, cut = 1 << 18;
  // Gaps at and beside the cuts between pieces: a stretch of three samples across the first cut,
  // a lone sample after it, a long stretch ending on the second cut, another lone sample.
  const std::vector<int64_t> gap_after{cut - 3, cut, cut + 1, 2 * cut, 2 * cut + 1, 600'000};
  std::vector<double> t(n), x(n), y(n), z(n);
  double at = 3;
  size_t next = 0;
  for (int64_t i = 0; i < n; ++i) {
    t[size_t(i)] = at;
    x[size_t(i)] = 50 * std::sin(at * 0.01);
    y[size_t(i)] = at * at * 1e-4;
    z[size_t(i)] = std::cos(at * 0.3);
    const bool gap = next < gap_after.size() && gap_after[next] == i;
    if (gap) ++next;
    at += gap ? 4 : 0.02 * (1 + 0.3 * std::sin(double(i)));
  }
  // The reference: every third sample, a little off, from a later start.
  std::vector<double> rt, rx, ry, rz;
  for (int64_t i = 100; i < n; i += 3) {
    rt.push_back(t[size_t(i)] + 0.005);
    rx.push_back(x[size_t(i)] + 1);
    ry.push_back(y[size_t(i)]);
    rz.push_back(z[size_t(i)] - 2);
  }
  const std::vector<Time_Gap> gaps = Find_Gaps(t), reference_gaps = Find_Gaps(rt);
  ASSERT_EQ(gaps.size(), gap_after.size());
  for (const int64_t first : {int64_t(0), int64_t(7)}) {
    const std::span<const double> taken = std::span<const double>(t).subspan(size_t(first));
    std::vector<Time_Gap> taken_gaps;
    for (Time_Gap g : gaps)
      if (g.Before >= first) g.Before -= first, taken_gaps.push_back(g);
    const Timed_Motion want =
        Motion_Over_Times({taken, std::span<const double>(x).subspan(size_t(first)),
                           std::span<const double>(y).subspan(size_t(first)),
                           std::span<const double>(z).subspan(size_t(first))},
                          taken_gaps);
    const Track_At_Times r = Track_At({rt, rx, ry, rz}, reference_gaps, taken);
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(testing::Message() << "first " << first << ", threads " << threads);
      Flight_Input input;
      input.Trajectory = {x, y, z};
      input.Reference = Flight_Track{rx, ry, rz};
      input.First = first;
      input.Period_Ms = 1000;
      input.Threads = threads;
      input.Path_Deviation = false;
      input.Times = t;
      input.Gaps = gaps;
      input.Reference_Times = rt;
      input.Reference_Gaps = reference_gaps;
      const Flight_Analysis got = Analyse_Flight(input);
      const Flight_Samples& s = got.Samples;
      ASSERT_EQ(s.Speed.size(), want.Speed.size());
      int64_t mismatches = 0, lone = 0;
      for (size_t k = 0; k < want.Speed.size(); ++k) {
        mismatches += !Same_Bits(s.Speed[k], want.Speed[k]);
        mismatches += !Same_Bits(s.Acceleration[k], want.Acceleration[k]);
        lone += std::isnan(want.Speed[k]);
        const double d = std::isnan(r.X[k]) ? std::nan("")
                                            : std::hypot(x[k + size_t(first)] - r.X[k],
                                                         y[k + size_t(first)] - r.Y[k],
                                                         z[k + size_t(first)] - r.Z[k]);
        mismatches += std::isnan(d) != std::isnan(s.Deviation[k]) ||
                      (!std::isnan(d) && std::fabs(d - s.Deviation[k]) > 1e-12 * (1 + d));
        mismatches += !Same_Bits(*s.Time(int64_t(k)), taken[k]);
      }
      EXPECT_EQ(mismatches, 0);
      EXPECT_EQ(lone, 2) << "a sample alone between two gaps has no speed";
      EXPECT_TRUE(got.Figures[Figure::Max_Speed].Value);
      EXPECT_EQ(*got.Figures[Figure::Duration].Value, t.back() - t[size_t(first)]);
    }
  }
}

}  // namespace
