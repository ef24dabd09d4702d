// The figures of a stretch of a flight and of the segments between events, against a plain
// computation over every sample of the stretch in long double; the stretch from the first sample
// taken to the last against the flight's own figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "compute/Event_Segments.h"
#include "compute/Flight_Analysis.h"
#include "compute/Interval_Index.h"
#include "compute/Vector_Norm.h"
#include "platform/Series.h"

namespace {

using Q = Interval_Quantity;

// One test flight with its settings and results. Tests change the settings or single samples first
// and then call Analyse; until then the index is empty.
struct Flight {
  Series X, Y, Z, RX, RY, RZ;
  int64_t first = 0;
  double period_ms = 100;
  bool reference = true;
  Flight_Analysis analysis;
  std::optional<Interval_Index> index;

  Flight_Track Track() const { return {X, Y, Z}; }
  // Analyses the samples as they now stand and builds the index over the result. The reference
  // flag governs both steps: when it is off, the analysis gets no reference and the index a
  // reference length of 0, even if RX, RY and RZ hold samples.
  void Analyse(int threads = 1) {
    Flight_Input input;
    input.Trajectory = Track();
    if (reference) input.Reference = Flight_Track{RX, RY, RZ};
    input.First = first;
    input.Period_Ms = period_ms;
    input.Threads = threads;
    analysis = Analyse_Flight(input);
    index.emplace(analysis, Track(), reference ? int64_t(RX.size()) : 0, threads);
  }
};

// A wandering flight far from the origin (the means are large beside the spreads), and a shorter
// reference beside it, so d ends before the flight does.
Flight Make_Flight(int count, int reference_count, int64_t first, double offset, double noise,
                   unsigned seed) {
  // The seed fixes the random steps, so two calls with the same arguments give the same flight.
  Flight f;
  f.first = first;
  std::mt19937_64 random(seed);
  std::normal_distribution<double> step(0.0, noise);
  double x = offset, y = -offset / 2, z = offset / 4;
  for (int i = 0; i < count; ++i) {
    // The added 0.3 of the noise, and the 0.1 taken from z, give the walk a steady drift besides
    // its random steps.
    x += step(random) + noise * 0.3;
    y += step(random);
    z += step(random) - noise * 0.1;
    f.X.push_back(x);
    f.Y.push_back(y);
    f.Z.push_back(z);
    // The reference is never longer than the flight, whatever count is asked for. Its points draw
    // from the same generator, so changing reference_count also changes the flight's later
    // samples.
    if (i < reference_count) {
      f.RX.push_back(x + step(random));
      f.RY.push_back(y + 2 * noise);
      f.RZ.push_back(z + step(random));
    }
  }
  return f;
}

// What a quantity's figures should be. The count covers the samples that have the quantity; absent
// marks a non-finite value among them, in which case no figure is expected at all. The sample
// numbers stay -1 when nothing was counted.
struct Expected_Quantity {
  int64_t count = 0;
  bool absent = false;
  double low = 0, high = 0, mean = 0, rms = 0, sd = 0;
  int64_t low_at = -1, high_at = -1;
};

// Every sample of [a, b] in turn: two passes in long double.
Expected_Quantity Plain(const Flight& f, Q q, int64_t a, int64_t b) {
  const Flight_Samples& s = f.analysis.Samples;
  const int64_t shared = f.reference ? int64_t(f.RX.size()) : 0;
  std::vector<std::pair<double, int64_t>> values;
  // Without a reference neither deviation exists, so the expected count is 0 and not the length of
  // the stretch.
  if ((q == Q::Deviation || q == Q::Path_Deviation) && !f.reference) return {};
  for (int64_t i = a; i <= b; ++i) {
    // The analysis keeps its samples from the first one taken, while X, Y and Z are indexed from
    // sample 0. With first = 37, sample 100 is k = 63.
    const size_t k = size_t(i - f.first);
    double v = 0;
    switch (q) {
      case Q::X: v = f.X[size_t(i)]; break;
      case Q::Y: v = f.Y[size_t(i)]; break;
      case Q::Z: v = f.Z[size_t(i)]; break;
      case Q::Speed: v = s.Speed[k]; break;
      case Q::Acceleration: v = s.Acceleration[k]; break;
      case Q::Deviation:
        // This continue belongs to the for loop, not the switch: a sample past the reference's end
        // is left out of the count. The path deviation has no such limit and is taken for the
        // whole stretch.
        if (i >= shared) continue;
        v = s.Deviation[k];
        break;
      case Q::Path_Deviation: v = s.Path_Deviation[k]; break;
    }
    values.push_back({v, i});
  }
  Expected_Quantity e;
  e.count = int64_t(values.size());
  if (values.empty()) return e;
  long double sum = 0;
  e.low = e.high = values[0].first;
  e.low_at = e.high_at = values[0].second;
  for (const auto& [v, i] : values) {
    if (!std::isfinite(v)) e.absent = true;
    sum += v;
    // Strict comparisons leave a tie with the earliest sample, and the index is held to the same
    // choice.
    if (v < e.low) e.low = v, e.low_at = i;
    if (v > e.high) e.high = v, e.high_at = i;
  }
  // The mean has to be known before the second pass, which sums squares of distances from it. Far
  // from zero this keeps digits that the difference of two large sums would lose.
  const long double mean = sum / values.size();
  long double squares = 0, plain_squares = 0;
  for (const auto& [v, i] : values) {
    squares += (v - mean) * (v - mean);
    // The cast comes before the product, so the square is not first rounded to double.
    plain_squares += (long double)v * v;
  }
  e.mean = double(mean);
  // Divided by the count itself, not the count less one, so a single sample has a deviation of 0.
  e.sd = double(std::sqrt(squares / values.size()));
  e.rms = double(std::sqrt(plain_squares / values.size()));
  return e;
}

// Adds the b - a steps from each sample to the next, so a stretch of one sample has length 0.
// Casting one operand makes each subtraction long double too.
double Plain_Path(const Flight& f, int64_t a, int64_t b) {
  long double path = 0;
  for (int64_t i = a; i < b; ++i) {
    const long double dx = f.X[size_t(i + 1)] - (long double)f.X[size_t(i)];
    const long double dy = f.Y[size_t(i + 1)] - (long double)f.Y[size_t(i)];
    const long double dz = f.Z[size_t(i + 1)] - (long double)f.Z[size_t(i)];
    path += std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  return double(path);
}

void Expect_Near(const std::optional<double>& got, double expected, double relative,
                 const std::string& what) {
  // Stops here on a missing figure, before it is dereferenced. The return is from this helper
  // only, and the caller goes on to its next check.
  ASSERT_TRUE(got.has_value()) << what;
  // The 1e-300 keeps the bound above zero when the expected value is 0; there it still demands
  // what is practically an exact zero.
  EXPECT_LE(std::fabs(*got - expected), relative * std::fabs(expected) + 1e-300)
      << what << ": " << *got << " against " << expected;
}

// Every figure of [a, b] against the plain computation.
void Check_Stretch(const Flight& f, int64_t a, int64_t b, const std::string& name) {
  // The ends go to the index as the case gives them and are put in order and held to the samples
  // taken only afterwards, here, for the expected values. Figures must therefore do both itself:
  // 4000 to 1234 has to come back as 1234 to 4000, and -50 to 99999 as 37 to 5036 when those are
  // the samples taken.
  const Interval_Figures got = f.index->Figures(a, b);
  if (a > b) std::swap(a, b);
  a = std::max(a, f.analysis.First);
  b = std::min(b, f.analysis.Last);
  ASSERT_EQ(got.A, a) << name;
  ASSERT_EQ(got.B, b) << name;
  const double step = f.period_ms / 1000;
  Expect_Near(got.Duration, double(b - a) * step, 1e-15, name + " duration");
  Expect_Near(got.Delta_X, f.X[size_t(b)] - f.X[size_t(a)], 1e-15, name + " dX");
  Expect_Near(got.Delta_Z, f.Z[size_t(b)] - f.Z[size_t(a)], 1e-15, name + " dZ");
  const double path = Plain_Path(f, a, b);
  Expect_Near(got.Path_Length, path, 1e-9, name + " path");
  // One sample lasts no time, so the path has nothing to be divided by and the speed must be
  // absent, not zero or infinite.
  if (b > a)
    Expect_Near(got.Mean_Speed, path / (double(b - a) * step), 1e-9, name + " mean speed");
  else
    EXPECT_FALSE(got.Mean_Speed) << name;
  for (int q = 0; q < Interval_Quantity_Count; ++q) {
    const Q quantity = static_cast<Q>(q);
    const std::string what = name + " " + Quantity_Key(quantity);
    const Expected_Quantity e = Plain(f, quantity, a, b);
    const Quantity_Figures& g = got[quantity];
    ASSERT_EQ(g.Count, e.count) << what;
    // One non-finite sample takes away all five figures of its quantity, yet the count checked
    // above still includes it.
    if (e.count == 0 || e.absent) {
      EXPECT_FALSE(g.Min.Value || g.Max.Value || g.Mean || g.RMS || g.Standard_Deviation) << what;
      continue;
    }
    // An extreme is one of the samples, so it must match exactly. The mean, RMS and deviation are
    // sums and are allowed rounding.
    EXPECT_EQ(g.Min.Value, e.low) << what;
    EXPECT_EQ(g.Min.Sample, e.low_at) << what;
    // Times run from sample 0 of the flight, not from the first one taken: at 100 ms sample 500 is
    // at 50 s even when the samples start at 37.
    EXPECT_EQ(g.Min.Time, double(e.low_at) * step) << what;
    EXPECT_EQ(g.Max.Value, e.high) << what;
    EXPECT_EQ(g.Max.Sample, e.high_at) << what;
    Expect_Near(g.Mean, e.mean, 1e-9, what + " mean");
    Expect_Near(g.RMS, e.rms, 1e-9, what + " rms");
    // A single sample has no spread; elsewhere the spread is checked against its own size.
    if (e.count == 1)
      EXPECT_EQ(g.Standard_Deviation, 0.0) << what;
    else
      Expect_Near(g.Standard_Deviation, e.sd, 1e-9, what + " sd");
  }
}

struct Stretch_Case {
  const char* name;
  int64_t a, b;
};

TEST(Interval_Figures, Match_A_Plain_Computation_Over_Every_Kind_Of_Stretch) {
  // 5000 samples from 37 on, so the blocks do not start at sample 0; the reference ends at 3100.
  Flight f = Make_Flight(5037, 3100, 37, 1e5, 0.5, 7);
  f.Analyse();
  // Counted in 1024s from sample 37, the first block ends at 1060, so 100 to 900 stays inside it,
  // 1000 to 1100 crosses its end and 37 to 2084 fills exactly two. The reference's last sample is
  // 3099, so of the 201 samples from 3000 to 3200 only 100 have a deviation, and from 3500 on none
  // has.
  const Stretch_Case cases[] = {
      {"one sample", 500, 500},
      {"two samples", 500, 501},
      {"inside a block", 100, 900},
      {"across one block boundary", 1000, 1100},
      {"several blocks", 99, 4321},
      {"block-aligned", 37, 37 + 2 * 1024 - 1},
      {"reversed", 4000, 1234},
      {"held within the samples taken", -50, 99999},
      {"past the reference's end", 3000, 3200},
      {"wholly past the reference", 3500, 4000},
      {"ending at the last sample", 2000, 5036},
  };
  for (const Stretch_Case& c : cases) Check_Stretch(f, c.a, c.b, c.name);
}

// Far from the origin with a spread of a millimetre: a sum of squares less the square of the sum
// would keep none of the spread's digits.
TEST(Interval_Figures, Keep_The_Digits_Of_A_Small_Spread_Far_From_Zero) {
  // The square of an X near 1e9 is about 1e18, where neighbouring doubles are 128 apart, while
  // squared distances from the mean in the four-sample stretch are of the order of 1e-6.
  Flight f = Make_Flight(20000, 20000, 0, 1e9, 1e-3, 11);
  f.Analyse(4);
  for (const Stretch_Case& c : {Stretch_Case{"whole", 0, 19999}, Stretch_Case{"middle", 777, 15000},
                                Stretch_Case{"short", 5000, 5003}})
    Check_Stretch(f, c.a, c.b, c.name);
}

TEST(Interval_Figures, Whole_Flight_Is_The_Flights_Own_Figures) {
  for (const bool reference : {true, false}) {
    // The reference is asked to be longer than the flight but stops at its 70000 samples, so each
    // sample taken has a deviation. The first 123 are not taken, and the whole flight here means
    // the stretch from there on.
    Flight f = Make_Flight(70000, 80000, 123, 2e3, 0.2, 5);
    f.reference = reference;
    f.Analyse(3);
    const Flight_Figures& w = f.analysis.Figures;
    const Interval_Figures i = f.index->Figures(f.analysis.First, f.analysis.Last);
    // The duration and the straight distance must be identical. The path and the means are long
    // sums that may be added up in another order, so they are compared within 1e-12.
    EXPECT_EQ(i.Duration, w[Figure::Duration].Value);
    EXPECT_EQ(i.Straight_Distance, w[Figure::Straight_Distance].Value);
    Expect_Near(i.Path_Length, *w[Figure::Path_Length].Value, 1e-12, "path");
    Expect_Near(i.Mean_Speed, *w[Figure::Mean_Speed].Value, 1e-12, "mean speed");
    // Value, sample number and time are compared together, so an equal value found at another
    // sample fails.
    const auto same_extreme = [](const Figure_Value& got, const Figure_Value& want) {
      EXPECT_EQ(got.Value, want.Value);
      EXPECT_EQ(got.Sample, want.Sample);
      EXPECT_EQ(got.Time, want.Time);
    };
    same_extreme(i[Q::X].Min, w[Figure::Min_X]);
    same_extreme(i[Q::X].Max, w[Figure::Max_X]);
    same_extreme(i[Q::Y].Min, w[Figure::Min_Y]);
    same_extreme(i[Q::Y].Max, w[Figure::Max_Y]);
    same_extreme(i[Q::Z].Min, w[Figure::Min_Z]);
    same_extreme(i[Q::Z].Max, w[Figure::Max_Z]);
    same_extreme(i[Q::Speed].Max, w[Figure::Max_Speed]);
    same_extreme(i[Q::Acceleration].Max, w[Figure::Max_Acceleration]);
    // Without a reference the flight has no deviation figures to compare with; the stretch must
    // show a count of 0 and no means.
    if (!reference) {
      EXPECT_EQ(i[Q::Deviation].Count, 0);
      EXPECT_FALSE(i[Q::Deviation].Mean || i[Q::Path_Deviation].Mean);
      continue;
    }
    same_extreme(i[Q::Deviation].Max, w[Figure::Max_Deviation]);
    Expect_Near(i[Q::Deviation].Mean, *w[Figure::Mean_Deviation].Value, 1e-12, "mean d");
    Expect_Near(i[Q::Deviation].RMS, *w[Figure::RMS_Deviation].Value, 1e-12, "rms d");
    // When the flight has no largest path deviation, the stretch is compared with an empty
    // Figure_Value, so its sample and time must be unset as well.
    same_extreme(i[Q::Path_Deviation].Max, w[Figure::Max_Path_Deviation].Value
                                               ? w[Figure::Max_Path_Deviation]
                                               : Figure_Value{});
    Expect_Near(i[Q::Path_Deviation].Mean, *w[Figure::Mean_Path_Deviation].Value, 1e-12, "mean e");
    Expect_Near(i[Q::Path_Deviation].RMS, *w[Figure::RMS_Path_Deviation].Value, 1e-12, "rms e");
  }
}

TEST(Interval_Figures, Same_For_Any_Number_Of_Threads) {
  // The same arguments and seed give two identical flights, which leaves the number of threads as
  // the only difference.
  Flight one = Make_Flight(9000, 9000, 5, 10, 1, 3), many = Make_Flight(9000, 9000, 5, 10, 1, 3);
  one.Analyse(1);
  many.Analyse(8);
  // Compared for equality. Floating-point sums depend on the order of addition, so the split of
  // the work among threads must not change the order in which parts are joined.
  for (const auto& [a, b] : {std::pair<int64_t, int64_t>{5, 8999}, {1500, 7000}, {2000, 2000}}) {
    const Interval_Figures p = one.index->Figures(a, b), q = many.index->Figures(a, b);
    EXPECT_EQ(p.Path_Length, q.Path_Length);
    for (int k = 0; k < Interval_Quantity_Count; ++k) {
      EXPECT_EQ(p.Quantities[size_t(k)].Mean, q.Quantities[size_t(k)].Mean);
      EXPECT_EQ(p.Quantities[size_t(k)].Standard_Deviation,
                q.Quantities[size_t(k)].Standard_Deviation);
    }
  }
}

// A speed beyond the double range at one sample: every stretch holding it has no speed figures
// (as the flight has none), the others keep theirs; the coordinates' figures stay.
TEST(Interval_Figures, A_Sample_Lacking_A_Quantity_Takes_It_From_The_Stretches_Holding_It) {
  Flight f = Make_Flight(3000, 0, 0, 0, 1, 9);
  f.reference = false;
  // A period of 1e-3 ms is a step of 1e-6 s. The jump from 1.7e308 to -1.7e308 already exceeds the
  // largest double, about 1.8e308, before it is divided by that step.
  f.period_ms = 1e-3;
  f.X[2000] = 1.7e308;
  f.X[2001] = -1.7e308;
  f.Analyse();
  // Makes sure that the speed really overflowed for the flight; otherwise the checks below would
  // prove nothing.
  ASSERT_FALSE(f.analysis.Figures[Figure::Max_Speed].Value);
  const Interval_Figures holding = f.index->Figures(10, 2500);
  EXPECT_FALSE(holding[Q::Speed].Max.Value || holding[Q::Speed].Mean);
  EXPECT_FALSE(holding.Path_Length);
  // X is finite at each sample, so its figures must survive although the square of 1.7e308 is far
  // beyond a double.
  ASSERT_TRUE(holding[Q::X].Mean && holding[Q::X].RMS);
  EXPECT_EQ(*holding[Q::X].Max.Value, 1.7e308);
  // The mean of X over [1999, 2002]: the two huge values cancel, and nothing overflows.
  Check_Stretch(f, 10, 1900, "before it");
  // The two values are 1.7e308 and its negative: their mean is 0, so the RMS and the deviation
  // both equal 1.7e308. Dividing by it turns the check into a comparison with 1.
  const Interval_Figures huge = f.index->Figures(2000, 2001);
  ASSERT_TRUE(huge[Q::X].RMS);
  EXPECT_NEAR(*huge[Q::X].RMS / 1.7e308, 1.0, 1e-15);
  EXPECT_NEAR(*huge[Q::X].Standard_Deviation / 1.7e308, 1.0, 1e-15);
}

TEST(Interval_Figures, Nothing_Taken_Gives_No_Stretch) {
  Flight f = Make_Flight(10, 0, 10, 0, 1, 1);  // the shift takes every sample away
  f.reference = false;
  f.Analyse();
  // The samples run from 0 to 9 and the first one taken would be 10. The request must come back
  // empty, with an absent duration and not one of 0 s.
  EXPECT_EQ(f.index->Figures(0, 9).Count(), 0);
  EXPECT_FALSE(f.index->Figures(0, 9).Duration);
}

// A span of time, the step, the first and last samples taken, and the samples expected; nullopt
// means that none lies in the span.
struct Between_Case {
  double from, to, step;
  int64_t first, last;
  std::optional<std::pair<int64_t, int64_t>> samples;
};

TEST(Samples_Between, Takes_The_Samples_Whose_Times_Lie_Within) {
  using P = std::pair<int64_t, int64_t>;
  // 0.35 to 0.65 s is 3.5 to 6.5 steps, so samples 4 to 6. Reversed ends are put in order, and
  // 1e300 is held to the last sample, although the quotient fits no integer. With a step of 0 each
  // sample is at time 0, so a span holding 0 takes them all and 1 to 2 takes none. A NaN end, or a
  // last sample before the first, gives nothing.
  const Between_Case cases[] = {
      {0.3, 0.7, 0.1, 0, 100, P{3, 7}},  // 0.3 / 0.1 is 2.9999999999999996 in binary
      {0.35, 0.65, 0.1, 0, 100, P{4, 6}},      {0.7, 0.3, 0.1, 0, 100, P{3, 7}},
      {-5, 1e300, 0.1, 10, 100, P{10, 100}},   {20, 30, 0.1, 0, 100, std::nullopt},
      {0.31, 0.39, 0.1, 0, 100, std::nullopt}, {-1, 1, 0, 0, 5, P{0, 5}},
      {1, 2, 0, 0, 5, std::nullopt},           {std::nan(""), 1, 0.1, 0, 5, std::nullopt},
      {0, 1, 0.1, 5, 4, std::nullopt},
  };
  for (const Between_Case& c : cases)
    EXPECT_EQ(Samples_Between(c.from, c.to, c.step, c.first, c.last), c.samples)
        << c.from << " to " << c.to;
}

TEST(Event_Segments, Each_Segment_Is_The_Stretch_Between_Two_Events_In_Time_Order) {
  Flight f = Make_Flight(4000, 2500, 20, 50, 0.3, 13);
  f.Analyse(2);
  const double step = f.period_ms / 1000;
  // Out of order, one between samples, one before the samples taken, a NaN left out, and two at
  // the same time (an empty stretch between them of one sample).
  const std::vector<double> times = {250.0, 12.34, 1.0, std::nan(""), 100.0, 100.0, 399.9};
  // Six usable times make five segments, each from one event to the next in time.
  const std::vector<Event_Segment> segments = Segments_Between_Events(*f.index, times, step);
  // These are places in the times as given, not in sorted order. By time the events are 2, 1, 4,
  // 5, 0 and 6; number 3 is the NaN, and the two at 100 s keep the order they were given in.
  const std::vector<std::pair<int64_t, int64_t>> order = {{2, 1}, {1, 4}, {4, 5}, {5, 0}, {0, 6}};
  ASSERT_EQ(segments.size(), order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    const Event_Segment& s = segments[k];
    EXPECT_EQ(s.From_Event, order[k].first);
    EXPECT_EQ(s.To_Event, order[k].second);
    // The samples are worked out again from the segment's own times. An event exactly on a sample
    // belongs to both sides: the one at 250 s is sample 2500, the end of one segment and the start
    // of the next.
    const auto samples = Samples_Between(s.From_S, s.To_S, step, f.analysis.First, f.analysis.Last);
    ASSERT_TRUE(samples);
    Check_Stretch(f, samples->first, samples->second, "segment " + std::to_string(k));
  }
  EXPECT_EQ(segments[0].Figures.A, 20);   // the first event lies before the samples taken
  EXPECT_EQ(segments[1].Figures.A, 124);  // 12.34 s lies between samples 123 and 124
  // Both ends are at 100 s, which is sample 1000 alone.
  EXPECT_EQ(segments[2].Figures.Count(), 1);
  // At 0.1 s a sample, 399.9 s is sample 3999, the last of the 4000.
  EXPECT_EQ(segments[4].Figures.B, 3999);
}

}  // namespace
