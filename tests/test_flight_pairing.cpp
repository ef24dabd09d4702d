// Flights paired by time: where periods or shifts differ, the reference is taken linearly between
// its samples at each flight sample's time. The figures are checked against a computation written
// here from the times themselves; with the same clock the pairing is the one by index, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "compute/Flights_Analysis.h"
#include "platform/Run_Error.h"

namespace {

struct Track_Data {
  std::vector<double> X, Y, Z;
  Flight_Track View() const { return {X, Y, Z}; }
  size_t Size() const { return X.size(); }
};

// A turning, climbing flight with uneven speed and some noise: nothing in it lines up with the
// sample grid.
Track_Data Wandering_Track(int count, unsigned seed, double speed_scale = 1) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> noise(-0.3, 0.3);
  Track_Data t;
  for (int i = 0; i < count; ++i) {
    const double s = i * 0.05 * speed_scale;
    t.X.push_back(120 * std::sin(s) + 7 * s + noise(random));
    t.Y.push_back(80 * std::cos(0.7 * s) - 3 * s * s * 0.01 + noise(random));
    t.Z.push_back(300 + 20 * std::sin(1.3 * s) + noise(random));
  }
  return t;
}

bool Same_Bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void Expect_Same_Bits(const Flight_Analysis& a, const Flight_Analysis& b) {
  for (int f = 0; f < Figure_Count; ++f) {
    const Figure_Value &x = a.Figures.Rows[size_t(f)], &y = b.Figures.Rows[size_t(f)];
    ASSERT_EQ(x.Value.has_value(), y.Value.has_value()) << Figure_Key(Figure(f));
    if (x.Value) {
      EXPECT_TRUE(Same_Bits(*x.Value, *y.Value)) << Figure_Key(Figure(f));
    }
    EXPECT_EQ(x.Sample, y.Sample) << Figure_Key(Figure(f));
  }
  const auto same_array = [](const Sample_Array& p, const Sample_Array& q) {
    if (p.size() != q.size()) return false;
    return p.empty() || std::memcmp(p.data(), q.data(), p.size() * sizeof(double)) == 0;
  };
  EXPECT_TRUE(same_array(a.Samples.Deviation, b.Samples.Deviation));
  EXPECT_TRUE(same_array(a.Samples.Path_Deviation, b.Samples.Path_Deviation));
  EXPECT_TRUE(same_array(a.Samples.Speed, b.Samples.Speed));
}

// The deviations worked out from the times: sample i at i P / 1000 - S, the reference read at that
// time as (1 - w) r_j + w r_j+1, the path's distance as the least over every segment.
struct Oracle {
  double max_d = -1, sum_d = 0, squares_d = 0;
  int64_t max_d_sample = -1, paired = 0;
  double max_component[3] = {-1, -1, -1}, component[3] = {0, 0, 0};
  double max_e = -1, sum_e = 0, squares_e = 0;
  int64_t taken = 0;
  std::vector<bool> has_d;
};

double Segment_Distance(const double p[3], const double a[3], const double b[3]) {
  double ab[3], ap[3], length = 0, along = 0;
  for (int c = 0; c < 3; ++c) {
    ab[c] = b[c] - a[c];
    ap[c] = p[c] - a[c];
    length += ab[c] * ab[c];
    along += ab[c] * ap[c];
  }
  const double t = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
  double squares = 0;
  for (int c = 0; c < 3; ++c) squares += std::pow(ap[c] - t * ab[c], 2);
  return std::sqrt(squares);
}

Oracle Work_Out(const Timed_Flight& flight, const Timed_Flight& reference, const Track_Data& f,
                const Track_Data& r) {
  Oracle o;
  const int64_t n = int64_t(f.Size()), m = int64_t(r.Size());
  for (int64_t i = flight.First; i < n; ++i) {
    const double p[3] = {f.X[size_t(i)], f.Y[size_t(i)], f.Z[size_t(i)]};
    const double time = double(i) * flight.Clock.Period_Ms / 1000 - flight.Clock.Shift_S;
    const double u = (time + reference.Clock.Shift_S) / (reference.Clock.Period_Ms / 1000);
    const bool paired = u >= -1e-12 && u <= double(m - 1) + 1e-12;
    o.has_d.push_back(paired);
    if (paired) {
      const int64_t j = std::min<int64_t>(int64_t(std::floor(std::max(u, 0.0))), m - 2);
      const double w = u - double(j);
      const double q[3] = {(1 - w) * r.X[size_t(j)] + w * r.X[size_t(j + 1)],
                           (1 - w) * r.Y[size_t(j)] + w * r.Y[size_t(j + 1)],
                           (1 - w) * r.Z[size_t(j)] + w * r.Z[size_t(j + 1)]};
      const double d =
          std::sqrt(std::pow(p[0] - q[0], 2) + std::pow(p[1] - q[1], 2) + std::pow(p[2] - q[2], 2));
      if (d > o.max_d) o.max_d = d, o.max_d_sample = i;
      o.sum_d += d, o.squares_d += d * d, ++o.paired;
      for (int c = 0; c < 3; ++c)
        if (std::fabs(p[c] - q[c]) > o.max_component[c])
          o.max_component[c] = std::fabs(p[c] - q[c]), o.component[c] = p[c] - q[c];
    }
    double e = INFINITY;
    // The path as the plots draw it: the reference from its own shift on.
    for (int64_t j = reference.First; j + 1 < m; ++j) {
      const double a[3] = {r.X[size_t(j)], r.Y[size_t(j)], r.Z[size_t(j)]};
      const double b[3] = {r.X[size_t(j + 1)], r.Y[size_t(j + 1)], r.Z[size_t(j + 1)]};
      e = std::min(e, Segment_Distance(p, a, b));
    }
    o.max_e = std::max(o.max_e, e);
    o.sum_e += e, o.squares_e += e * e, ++o.taken;
  }
  return o;
}

void Expect_Near_Relative(std::optional<double> value, double expected, const char* what) {
  ASSERT_TRUE(value.has_value()) << what;
  EXPECT_NEAR(*value, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

void Expect_Matches(const Flight_Analysis& a, const Oracle& o) {
  const Flight_Figures& f = a.Figures;
  ASSERT_GT(o.paired, 0);
  Expect_Near_Relative(f[Figure::Max_Deviation].Value, o.max_d, "Max_Deviation");
  EXPECT_EQ(f[Figure::Max_Deviation].Sample, o.max_d_sample);
  Expect_Near_Relative(f[Figure::Mean_Deviation].Value, o.sum_d / double(o.paired), "Mean");
  Expect_Near_Relative(f[Figure::RMS_Deviation].Value, std::sqrt(o.squares_d / double(o.paired)),
                       "RMS");
  for (int c = 0; c < 3; ++c)
    Expect_Near_Relative(f[Figure(int(Figure::Max_Deviation_X) + c)].Value, o.component[c],
                         "component");
  Expect_Near_Relative(f[Figure::Max_Path_Deviation].Value, o.max_e, "Max_Path_Deviation");
  Expect_Near_Relative(f[Figure::Mean_Path_Deviation].Value, o.sum_e / double(o.taken),
                       "Mean_Path_Deviation");
  Expect_Near_Relative(f[Figure::RMS_Path_Deviation].Value,
                       std::sqrt(o.squares_e / double(o.taken)), "RMS_Path_Deviation");
  const Sample_Array& d = a.Samples.Deviation;
  ASSERT_EQ(d.size(), o.has_d.size());
  for (size_t k = 0; k < d.size(); ++k) ASSERT_EQ(!std::isnan(d[k]), o.has_d[k]) << "sample " << k;
}

struct Clock_Case {
  std::string name;
  Flight_Clock flight, reference;
  int flight_samples, reference_samples;
  int64_t first;
};

class Paired_By_Time : public testing::TestWithParam<Clock_Case> {};

TEST_P(Paired_By_Time, Figures_Match_A_Computation_From_The_Times) {
  const Clock_Case& c = GetParam();
  // The flight is the reference's motion sampled on its own clock, plus a slow drift.
  const Track_Data r = Wandering_Track(c.reference_samples, 7);
  const Track_Data f =
      Wandering_Track(c.flight_samples, 8, c.flight.Period_Ms / c.reference.Period_Ms);
  for (int threads : {1, 5}) {
    Flights_Input input;
    input.Flights.push_back({f.View(), c.flight, c.first});
    input.Reference = Timed_Flight{r.View(), c.reference, 0};
    input.Threads = threads;
    const std::vector<Flight_Analysis> analyses = Analyse_Flights(input);
    ASSERT_EQ(analyses.size(), 1u);
    Expect_Matches(analyses[0], Work_Out(input.Flights[0], *input.Reference, f, r));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, Paired_By_Time,
    testing::Values(
        Clock_Case{"equal_periods_shift_of_a_fraction", {100, 0.037}, {100, 0}, 700, 700, 0},
        Clock_Case{"flight_coarser_later", {250, 0.13}, {100, 0}, 300, 900, 4},
        Clock_Case{
            "flight_finer_starting_before_the_reference", {100, -0.4}, {250, 0.07}, 900, 300, 0},
        Clock_Case{"reference_ends_first", {40, 0}, {100, 0.31}, 1000, 300, 17},
        Clock_Case{
            "negative_shift_difference_whole_samples_apart", {100, 1.2}, {100, 0.5}, 600, 650, 3}),
    [](const testing::TestParamInfo<Clock_Case>& info) { return info.param.name; });

TEST(Paired_By_Time, The_Same_Clock_Pairs_By_Index_Bit_For_Bit) {
  const Track_Data f = Wandering_Track(100'000, 3), r = Wandering_Track(80'000, 4);
  // A shift of 2.5 samples: the window starts at the rounded sample, the pairing stays by index.
  for (const int64_t first : {int64_t(0), int64_t(2), int64_t(79'999), int64_t(100'000)}) {
    Flight_Input today;
    today.Trajectory = f.View();
    today.Reference = r.View();
    today.First = first;
    today.Period_Ms = 400;
    today.Threads = 4;
    const Flight_Analysis expected = Analyse_Flight(today);

    Flights_Input input;
    input.Flights.push_back({f.View(), {400, 1.0}, first});
    // The main fields' shift applies to the reference too, as the session gives it.
    input.Reference = Timed_Flight{r.View(), {400, 1.0}, first};
    input.Threads = 4;
    Expect_Same_Bits(Analyse_Flights(input)[0], expected);
  }
}

TEST(Paired_By_Time, Shifts_A_Whole_Number_Of_Samples_Apart_Pair_By_Index) {
  // 0.3 s at 100 ms is 3 samples, though 0.8 - 0.5 is not 0.3 in binary: the reference sample
  // i - 3 itself, as the analysis by index of the reference cut by 3 samples gives.
  const Track_Data f = Wandering_Track(5000, 5), r = Wandering_Track(6000, 6);
  Track_Data cut = r;
  for (auto* s : {&cut.X, &cut.Y, &cut.Z}) s->insert(s->begin(), 3, 0.0);
  Flight_Input today;
  today.Trajectory = f.View();
  today.Reference = cut.View();
  today.First = 10;
  today.Period_Ms = 100;
  today.Path_Deviation = false;
  const Flight_Analysis expected = Analyse_Flight(today);

  Flights_Input input;
  input.Flights.push_back({f.View(), {100, 0.8}, 10});
  input.Reference = Timed_Flight{r.View(), {100, 0.5}, 0};
  input.Path_Deviation = false;
  const Time_Pairing pairing = Time_Pairing::Between({100, 0.8}, {100, 0.5});
  ASSERT_EQ(pairing.Whole_Offset(), std::optional<int64_t>(-3));
  Expect_Same_Bits(Analyse_Flights(input)[0], expected);
}

TEST(Paired_By_Time, A_Flight_Chosen_As_The_Reference) {
  const Track_Data a = Wandering_Track(400, 11), b = Wandering_Track(500, 12, 0.5),
                   loaded = Wandering_Track(300, 13);
  Flights_Input input;
  input.Flights = {{a.View(), {100, 0}, 0}, {b.View(), {50, 0.21}, 2}};
  input.Reference = Timed_Flight{loaded.View(), {100, 0}, 0};
  input.Reference_Flight = 0;
  const std::vector<Flight_Analysis> analyses = Analyse_Flights(input);
  ASSERT_EQ(analyses.size(), 2u);
  // The chosen flight has its motion and no deviation; the other is measured against it.
  EXPECT_TRUE(analyses[0].Figures[Figure::Path_Length].Value.has_value());
  EXPECT_FALSE(analyses[0].Figures[Figure::Max_Deviation].Value.has_value());
  EXPECT_FALSE(analyses[0].Figures[Figure::Max_Path_Deviation].Value.has_value());
  Expect_Matches(analyses[1], Work_Out(input.Flights[1], input.Flights[0], b, a));

  input.Reference_Flight = 2;
  try {
    Analyse_Flights(input);
    ADD_FAILURE() << "a reference flight beyond the flights was taken";
  } catch (const Run_Error& e) {
    EXPECT_EQ(e.number(), int(Error_Number::Subscript_Out_Of_Range));
  }
}

TEST(Time_Pairing, Spans_And_Clocks_That_Meet_No_Sample) {
  struct Span_Case {
    Flight_Clock flight, reference;
    int64_t first, size, reference_size, begin, end;
  };
  const Span_Case cases[] = {
      // Same clock: every sample up to the reference's end.
      {{100, 0}, {100, 0}, 0, 10, 6, 0, 6},
      // The flight 0.25 s later in its recording: its sample i is the reference's i - 2.5.
      {{100, 0.25}, {100, 0}, 0, 10, 6, 3, 8},
      // Twice as fast, the last sample landing on the reference's last exactly.
      {{50, 0}, {100, 0}, 1, 20, 6, 1, 11},
      // Beyond the reference on both sides.
      {{100, -5}, {100, 0}, 0, 10, 6, 0, 0},
      // A flight at one time (period 0) inside the reference's span, and outside it.
      {{0, -0.2}, {100, 0}, 0, 4, 6, 0, 4},
      {{0, 0.2}, {100, 0}, 0, 4, 6, 0, 0},
      // A reference at one time: only the same clock meets it, by index.
      {{0, 0}, {0, 0}, 0, 4, 6, 0, 4},
      {{100, 0}, {0, 0}, 0, 4, 6, 0, 0},
  };
  for (const Span_Case& c : cases) {
    const Time_Pairing p = Time_Pairing::Between(c.flight, c.reference);
    const auto [begin, end] = p.Span(c.first, c.size, c.reference_size);
    const int64_t expected_end = c.begin == c.end ? begin : c.end;
    EXPECT_EQ(begin, c.begin == c.end ? c.first : c.begin)
        << c.flight.Period_Ms << " " << c.flight.Shift_S;
    EXPECT_EQ(end, expected_end) << c.flight.Period_Ms << " " << c.flight.Shift_S;
  }
  for (const Flight_Clock bad :
       {Flight_Clock{-1, 0}, Flight_Clock{NAN, 0}, Flight_Clock{100, INFINITY}}) {
    EXPECT_THROW(Time_Pairing::Between(bad, {100, 0}), Run_Error);
    EXPECT_THROW(Time_Pairing::Between({100, 0}, bad), Run_Error);
  }
}

}  // namespace
