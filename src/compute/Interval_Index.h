#pragma once
// What makes the figures of any stretch of a flight cheap once the flight is analysed: for each
// per-sample quantity, the statistics of every block of consecutive samples (count, mean, sum of
// squared deviations from it, least and largest value) in a tree whose nodes merge their two
// halves, and the same for the lengths of the path's segments. A stretch is then its two partial
// end blocks read sample by sample and at most two nodes per level of the tree: microseconds on
// 10 million samples, while a marker is dragged.
//
// Care for the digits: each block's values are scaled by a power of two (exact) that brings its
// largest magnitude below 1, so no square overflows (two blocks merge at the larger scale, where
// what the smaller loses to underflow is below the merged figures' last digit); a block's mean is
// kept as its first value and the mean's offset from it, both corrected by a second pass over
// the deviations, and blocks merge by the pairwise update of mean and deviations. So a standard
// deviation of a millimetre a billion metres from the origin keeps its digits: no difference of
// two large sums of squares is ever taken, and no mean is rounded to the size of the coordinates.
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "compute/Flight_Analysis.h"
#include "compute/Interval_Figures.h"

class Interval_Index {
public:
  // The analysis and the trajectory it was made from (and the reference's sample count, 0 for
  // none: d exists only at the samples the reference has) must outlive the index, unchanged. The
  // analysis must keep its per-sample arrays (Keep_Samples); a quantity whose array it lacks is
  // absent from every stretch. Raises 9 when the track is shorter than the analysis.
  Interval_Index(const Flight_Analysis& analysis, const Flight_Track& trajectory,
                 int64_t reference_samples, int threads);
  // The same where d exists at the samples [deviation.first, deviation.second) only: a flight
  // paired with the reference by time meets it from some later sample on.
  Interval_Index(const Flight_Analysis& analysis, const Flight_Track& trajectory,
                 std::pair<int64_t, int64_t> deviation, int threads);

  int64_t First() const { return first_; }
  int64_t Last() const { return last_; }
  // Whether the samples carry the recording's own times (the analysis's Samples.Times).
  bool Timed() const { return times_ != nullptr; }
  // The time of a sample taken, s.
  double Time_Of(int64_t sample) const;
  // The samples taken whose times lie within [from_s, to_s], as Samples_Between gives them; by the
  // samples' own times when they carry them (to a billionth of a time's size).
  std::optional<std::pair<int64_t, int64_t>> Samples_Within(double from_s, double to_s) const;

  // The figures of the samples a to b (absolute sample numbers, either order), held within the
  // samples taken; none (B < A) when nothing is taken or the stretch lies wholly outside.
  Interval_Figures Figures(int64_t a, int64_t b) const;

  // Samples per block of the index.
  static constexpr int64_t Block = 1024;

  // Merged statistics of one quantity: the mean is anchor + mean, and anchor, mean and m2 (the
  // sum of squared deviations from the mean) are of the values times 2^-exponent.
  struct Stats {
    int64_t count = 0;
    bool absent = false;  // a sample in the defined range lacked the value
    int exponent = 0;
    double anchor = 0, mean = 0, m2 = 0;
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    int64_t low_at = -1, high_at = -1;
  };

private:
  struct Column {
    const double* values = nullptr;  // value of sample i is values[i - offset]
    int64_t offset = 0;
    int64_t begin = 0, end = 0;  // the samples where it is defined, [begin, end)
    std::vector<Stats> tree;     // nodes 1 .. 2 * leaves - 1; the blocks from leaves_ on
  };

  Stats Scan(const Column& c, int64_t lo, int64_t hi) const;
  Stats Query(const Column& c, int64_t lo, int64_t hi) const;
  // Length of the path from sample lo to sample hi (lo <= hi).
  double Path(int64_t lo, int64_t hi) const;
  double Scan_Path(int64_t lo, int64_t hi) const;
  void Build_Column(Column& c, int threads);
  void Build_Path(int threads);

  int64_t first_ = 0, last_ = -1;
  double step_ = 0;
  const double* times_ = nullptr;  // sample i's time is times_[i - first_]; null: i * step_
  const double *x_ = nullptr, *y_ = nullptr, *z_ = nullptr;
  int64_t blocks_ = 0, leaves_ = 1;
  Column columns_[Interval_Quantity_Count];
  std::vector<double> path_tree_;  // sums of the segment lengths starting in each block
};

// The samples taken whose times (i * step_s) lie within [from_s, to_s], to a millionth of a step
// (a time typed in decimal is rarely a step's multiple in binary); nothing when no taken sample
// does. With a step of 0 every time is 0.
std::optional<std::pair<int64_t, int64_t>> Samples_Between(double from_s, double to_s,
                                                           double step_s, int64_t first,
                                                           int64_t last);
