#include "compute/Flight_Analysis.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "compute/Path_Index.h"
#include "compute/Recording_Motion.h"
#include "compute/Vector_Norm.h"
#include "platform/Parallel.h"
#include "platform/Run_Error.h"

namespace {

// Sums are taken per block of this many samples and the blocks added in order, so the figures do
// not depend on how many threads shared the blocks out.
constexpr int64_t Motion_Block = 1 << 16;
// Queries of the path cost far more per sample: smaller blocks share them out evenly.
constexpr int64_t Path_Block = 1 << 12;
// The motion of a timed recording is taken in pieces of this many samples.
constexpr size_t Timed_Block = 1 << 18;
// What a sample's query of the path costs against its motion, roughly, for the progress shown.
constexpr int64_t Path_Weight = 8;

// Marks a sample whose value cannot be given. Infinities are turned into it too, so the sample
// arrays hold either a finite number or NaN.
constexpr double Absent = std::numeric_limits<double>::quiet_NaN();

// A maximum or minimum so far: the earliest sample reaching it (-1 before any). Values are finite,
// so a comparison alone decides.
struct Extreme {
  double value;
  int64_t sample = -1;

  static Extreme For_Max() { return {-std::numeric_limits<double>::infinity()}; }
  static Extreme For_Min() { return {std::numeric_limits<double>::infinity()}; }
  // The strict comparison keeps the earliest of equal values: 3, 5, 5 at samples 10, 11, 12 gives
  // 5 at sample 11. Merging relies on the same rule, so an empty result, still at its starting
  // infinity, changes nothing.
  void Above(double v, int64_t i) {
    if (v > value) value = v, sample = i;
  }
  void Below(double v, int64_t i) {
    if (v < value) value = v, sample = i;
  }
};

// The component of largest magnitude, with its sign.
struct Signed_Extreme {
  // The start of -1 lies below any magnitude, so a component that is 0 throughout still records
  // its first sample.
  double magnitude = -1, value = 0;
  int64_t sample = -1;

  void Above(double v, int64_t i) {
    const double m = std::fabs(v);
    if (m > magnitude) magnitude = m, value = v, sample = i;
  }
  void Merge(const Signed_Extreme& later) {
    if (later.magnitude > magnitude) *this = later;
  }
};

// A quantity over samples: its largest value, its sums, and whether any sample lacked it, which
// makes its maximum and mean unknowable.
struct Quantity {
  Extreme largest = Extreme::For_Max();
  double sum = 0, squares = 0;
  bool absent = false;

  // A value that is not finite sets the flag and stays out of the sums; the flag then withholds
  // the maximum and mean, which would otherwise describe only some of the samples.
  void Add(double v, int64_t i) {
    if (!std::isfinite(v)) {
      absent = true;
      return;
    }
    largest.Above(v, i);
    sum += v;
    squares += v * v;
  }
  void Merge(const Quantity& later) {
    largest.Above(later.largest.value, later.largest.sample);
    sum += later.sum;
    squares += later.squares;
    absent |= later.absent;
  }
};

// Blocks write neighbouring elements of one vector from different threads; the alignment keeps two
// results off a shared 64-byte cache line.
struct alignas(64) Motion_Result {
  Extreme low[3] = {Extreme::For_Min(), Extreme::For_Min(), Extreme::For_Min()};
  Extreme high[3] = {Extreme::For_Max(), Extreme::For_Max(), Extreme::For_Max()};
  Quantity speed, acceleration, deviation;
  Signed_Extreme component[3];
  bool component_absent[3] = {false, false, false};
  double path = 0;
  // Set by a coordinate that is not finite, in the trajectory or in the shared part of the
  // reference. Motion turns it into an error after the threads are done.
  bool bad = false;

  // The argument must come from a later block: ties then stay with the earliest sample, and the
  // sums are added in the same order whatever the number of threads.
  void Merge(const Motion_Result& later) {
    for (int k = 0; k < 3; ++k) {
      low[k].Below(later.low[k].value, later.low[k].sample);
      high[k].Above(later.high[k].value, later.high[k].sample);
      component[k].Merge(later.component[k]);
      component_absent[k] |= later.component_absent[k];
    }
    speed.Merge(later.speed);
    acceleration.Merge(later.acceleration);
    deviation.Merge(later.deviation);
    path += later.path;
    bad |= later.bad;
  }
};

void Check_Track(const Flight_Track& track) {
  const size_t n = track.X.size();
  if (track.Y.size() != n || track.Z.size() != n) Raise(Error_Number::Subscript_Out_Of_Range);
}

std::optional<double> Finite(double v) {
  if (std::isfinite(v)) return v;
  return std::nullopt;
}

// The mean and root mean square of count values at most largest, with the sums taken in blocks of
// values divided by the largest: for values whose plain sums overflow or whose squares underflow.
template <class Value_At>
void Scaled_Mean_RMS(int64_t count, double largest, int threads, int64_t block, Value_At&& value_at,
                     double& mean, double& rms) {
  // With a largest value of 0 every value is 0, and the division below would give 0 / 0.
  if (largest == 0) {
    mean = rms = 0;
    return;
  }
  const int blocks = static_cast<int>((count + block - 1) / block);
  std::vector<double> sums(static_cast<size_t>(blocks)), squares(static_cast<size_t>(blocks));
  Run_Tasks(blocks, threads, [&](int b) {
    double sum = 0, square = 0;
    for (int64_t k = b * block, end = std::min(count, k + block); k < end; ++k) {
      // The quotients lie between 0 and 1, so neither they nor their squares overflow. For 3e200
      // and 4e200 they are 0.75 and 1: the mean square is 0.78125 and the RMS about 0.884 * 4e200
      // = 3.54e200, though the plain squares exceed a double.
      const double v = value_at(k) / largest;
      sum += v;
      square += v * v;
    }
    sums[size_t(b)] = sum;
    squares[size_t(b)] = square;
  });
  double sum = 0, square = 0;
  for (int b = 0; b < blocks; ++b) sum += sums[size_t(b)], square += squares[size_t(b)];
  // Dividing by the count first gives a factor of about 1 at most, so scaling back stays in range.
  mean = sum / double(count) * largest;
  rms = std::sqrt(square / double(count)) * largest;
}

// True when the plain sums cannot be used: one overflowed, or the squares came out so small, with
// a value above 0 present, that underflow may have taken their digits.
bool Sums_Lost(const Quantity& q) {
  return !std::isfinite(q.sum) || !std::isfinite(q.squares) ||
         (q.squares < Vector_Norm::Safe_Low && q.largest.value > 0);
}

class Analysis_Run {
public:
  Analysis_Run(const Flight_Input& input, Flight_Analysis& out) : input_(input), out_(out) {}

  void Run();

private:
  std::optional<double> Time_Of(int64_t sample) const {
    if (timed_) return Finite(input_.Times[size_t(sample)]);
    return Finite(double(sample) * step_);
  }
  void Set(Figure figure, std::optional<double> value) { out_.Figures[figure].Value = value; }
  void Set(Figure figure, double value, int64_t sample) {
    Figure_Value& row = out_.Figures[figure];
    row.Value = Finite(value);
    if (!row.Value) return;
    row.Sample = sample;
    row.Time = Time_Of(sample);
  }
  void Set_Extreme(Figure figure, const Extreme& e) {
    if (e.sample >= 0) Set(figure, e.value, e.sample);
  }
  void Set_Mean_RMS(Figure mean, Figure rms, double mean_value, double rms_value) {
    Set(mean, Finite(mean_value));
    Set(rms, Finite(rms_value));
  }

  void Motion();
  // A recording with its own times: the motion over them and the reference at them.
  void Prepare_Timed();
  template <bool Interpolated, bool Timed>
  void Motion_Block_At(int b, Motion_Result& result);
  // The reference at the time of the sample taken k, which lies in [pair_begin_, pair_end_).
  template <bool Interpolated>
  void Reference_At(int64_t k, double q[3]) const {
    if constexpr (Interpolated) {
      const double u = input_.Pairing.Index_At(input_.First + k);
      const int64_t j = std::clamp<int64_t>(static_cast<int64_t>(std::floor(u)), 0,
                                            std::max<int64_t>(0, reference_size_ - 2));
      const int64_t next = std::min(j + 1, reference_size_ - 1);
      const double w = u - double(j);
      q[0] = std::lerp(rx_[j], rx_[next], w);
      q[1] = std::lerp(ry_[j], ry_[next], w);
      q[2] = std::lerp(rz_[j], rz_[next], w);
    } else {
      const int64_t j = reference_base_ + k;
      q[0] = rx_[j], q[1] = ry_[j], q[2] = rz_[j];
    }
  }
  double Deviation_At(int64_t k) const {
    double q[3];
    if (timed_reference_) {
      for (int c = 0; c < 3; ++c) q[c] = reference_at_[c][size_t(k)];
      if (!std::isfinite(q[0])) return 0;  // absent there; left out of the sums
    } else if (interpolated_)
      Reference_At<true>(k, q);
    else
      Reference_At<false>(k, q);
    return Vector_Norm::Difference(x_[k], y_[k], z_[k], q[0], q[1], q[2]);
  }
  // The reference segment near the time of the sample taken k: where a query of the path starts.
  int64_t Segment_Hint(int64_t k) const {
    if (!interpolated_) return reference_base_ + k;
    const double u = input_.Pairing.Index_At(input_.First + k);
    return std::isfinite(u) ? static_cast<int64_t>(std::clamp(u, 0.0, 0x1p62)) : 0;
  }
  void Path_Deviation();
  // Whether the caller asked to stop; a block not started is then skipped.
  bool Stop_Asked() const {
    return input_.Cancel && input_.Cancel->load(std::memory_order_relaxed);
  }
  // Skips a block when asked to stop, else runs it and reports the progress it makes.
  template <class Block>
  void Block_Or_Skip(int64_t units, Block&& block) {
    if (Stop_Asked()) {
      skipped_.store(true, std::memory_order_relaxed);
      return;
    }
    block();
    if (!input_.Progress) return;
    const int64_t done = done_.fetch_add(units, std::memory_order_relaxed) + units;
    input_.Progress(std::min(1.0, double(done) / double(std::max<int64_t>(1, total_))));
  }
  // True when a block was skipped: the result is cancelled, with no figure left.
  bool Cancelled_Now() {
    if (!skipped_.load(std::memory_order_relaxed)) return false;
    out_.Cancelled = true;
    out_.Figures = Flight_Figures{};
    return true;
  }

  const Flight_Input& input_;
  Flight_Analysis& out_;
  int threads_ = 1;
  double step_ = 0;
  int64_t count_ = 0;  // samples taken
  // Of them, those whose time the reference also has: [pair_begin_, pair_end_), shared_ many.
  int64_t pair_begin_ = 0, pair_end_ = 0, shared_ = 0;
  bool interpolated_ = false;   // paired between the reference's samples, not by index
  int64_t reference_base_ = 0;  // by index: the sample taken k meets reference_base_ + k
  int64_t path_first_ = 0;      // the reference's sample where its path starts
  int64_t reference_size_ = 0;
  const double *x_ = nullptr, *y_ = nullptr, *z_ = nullptr;
  const double *rx_ = nullptr, *ry_ = nullptr, *rz_ = nullptr;
  bool reference_ = false;
  double largest_coordinate_ = 0;
  int64_t total_ = 0;  // units of progress: one a sample's motion, Path_Weight its query
  std::atomic<int64_t> done_{0};
  std::atomic<bool> skipped_{false};
  bool timed_ = false, timed_reference_ = false;
  // Of the samples taken: their speed and acceleration, and the reference at their times.
  Sample_Array speed_at_, acceleration_at_, reference_at_[3];
};

void Analysis_Run::Run() {
  const Flight_Input& in = input_;
  Check_Track(in.Trajectory);
  if (in.First < 0) Raise(Error_Number::Subscript_Out_Of_Range);
  if (!(in.Period_Ms >= 0) || !std::isfinite(in.Period_Ms)) Raise(Error_Number::Invalid_Argument);
  reference_ = in.Reference && !in.Reference->X.empty();
  if (in.Reference) Check_Track(*in.Reference);
  threads_ = std::max(1, in.Threads);
  step_ = in.Period_Ms / 1000;
  const int64_t size = static_cast<int64_t>(in.Trajectory.X.size());
  out_.First = in.First;
  out_.Last = size - 1;
  out_.Samples.First = in.First;
  out_.Samples.Step_S = step_;
  count_ = std::max<int64_t>(0, size - in.First);
  if (count_ == 0) return;
  x_ = in.Trajectory.X.data() + in.First;
  y_ = in.Trajectory.Y.data() + in.First;
  z_ = in.Trajectory.Z.data() + in.First;
  timed_ = !in.Times.empty();
  if (timed_ && in.Times.size() != in.Trajectory.X.size())
    Raise(Error_Number::Subscript_Out_Of_Range);
  if (reference_) {
    const int64_t reference_size = static_cast<int64_t>(in.Reference->X.size());
    reference_size_ = reference_size;
    if (const std::optional<int64_t> whole = in.Pairing.Whole_Offset()) {
      reference_base_ = in.First + *whole;
      pair_begin_ = std::clamp<int64_t>(-reference_base_, 0, count_);
      pair_end_ = std::clamp<int64_t>(reference_size - reference_base_, pair_begin_, count_);
    } else if (in.Pairing.Defined) {
      interpolated_ = true;
      const auto [begin, end] = in.Pairing.Span(in.First, size, reference_size);
      pair_begin_ = begin - in.First;
      pair_end_ = end - in.First;
    }
    shared_ = pair_end_ - pair_begin_;
    if (timed_ && !in.Reference_Times.empty()) {
      if (in.Reference_Times.size() != in.Reference->X.size())
        Raise(Error_Number::Subscript_Out_Of_Range);
      timed_reference_ = true;
    }
    if (shared_ > 0) {
      rx_ = in.Reference->X.data();
      ry_ = in.Reference->Y.data();
      rz_ = in.Reference->Z.data();
    }
  }
  // The path is the reference as the plots draw it: from the time shift on. A reference that
  // ends before the shift has none.
  path_first_ = std::max<int64_t>(0, in.Reference_First.value_or(in.First));
  const bool path =
      reference_ && in.Path_Deviation && static_cast<int64_t>(in.Reference->X.size()) > path_first_;
  total_ = count_ * (path ? 1 + Path_Weight : 1);
  if (timed_) Prepare_Timed();
  Motion();
  if (out_.Cancelled) return;
  if (path) Path_Deviation();
}

void Analysis_Run::Prepare_Timed() {
  const Flight_Input& in = input_;
  const auto first = static_cast<size_t>(in.First);
  const std::span<const double> t = in.Times.subspan(first);
  Sample_Array& times = out_.Samples.Times;
  // The gaps among the samples taken, counted from the first of them.
  std::vector<Time_Gap> gaps;
  for (Time_Gap gap : in.Gaps)
    if (gap.Before >= in.First) gap.Before -= in.First, gaps.push_back(gap);
  const size_t n = t.size();
  // Filled in parallel below: fresh memory is not cleared first.
  times.Reset(n);
  speed_at_.Reset(n);
  acceleration_at_.Reset(n);
  if (timed_reference_)
    for (Sample_Array& c : reference_at_) c.Reset(n);
  // In pieces, each with two samples more on either side: a sample's speed and acceleration reach
  // no further, so every piece's values are those of the whole track.
  constexpr size_t Margin = 2;
  const int pieces = static_cast<int>((n + Timed_Block - 1) / Timed_Block);
  Run_Tasks(pieces, threads_, [&](int p) {
    const size_t begin = size_t(p) * Timed_Block, end = std::min(n, begin + Timed_Block);
    const size_t from = begin >= Margin ? begin - Margin : 0, to = std::min(n, end + Margin);
    std::vector<Time_Gap> inside;
    for (Time_Gap gap : gaps)
      if (gap.Before >= int64_t(from) && gap.Before + 1 < int64_t(to))
        gap.Before -= int64_t(from), inside.push_back(gap);
    const auto part = [&](std::span<const double> s) { return s.subspan(first + from, to - from); };
    const Timed_Motion m = Motion_Over_Times({t.subspan(from, to - from), part(in.Trajectory.X),
                                              part(in.Trajectory.Y), part(in.Trajectory.Z)},
                                             inside);
    std::copy_n(t.begin() + ptrdiff_t(begin), end - begin, times.data() + begin);
    std::copy_n(m.Speed.begin() + ptrdiff_t(begin - from), end - begin, speed_at_.data() + begin);
    std::copy_n(m.Acceleration.begin() + ptrdiff_t(begin - from), end - begin,
                acceleration_at_.data() + begin);
    if (!timed_reference_) return;
    const Flight_Track& r = *in.Reference;
    const Track_At_Times at = Track_At({in.Reference_Times, r.X, r.Y, r.Z}, in.Reference_Gaps,
                                       t.subspan(begin, end - begin));
    std::copy(at.X.begin(), at.X.end(), reference_at_[0].data() + begin);
    std::copy(at.Y.begin(), at.Y.end(), reference_at_[1].data() + begin);
    std::copy(at.Z.begin(), at.Z.end(), reference_at_[2].data() + begin);
  });
  if (!timed_reference_) return;
  const double* const x = reference_at_[0].data();
  shared_ = std::count_if(x, x + n, [](double v) { return std::isfinite(v); });
  pair_begin_ = 0;
  pair_end_ = shared_ > 0 ? count_ : 0;
}

template <bool Interpolated, bool Timed>
void Analysis_Run::Motion_Block_At(int b, Motion_Result& result) {
  // Everything here is local: the compiler keeps the sums in registers only while no store to the
  // output arrays can reach them.
  Motion_Result r;
  const int64_t n = count_, first = input_.First, pair_begin = pair_begin_, pair_end = pair_end_;
  const double *x = x_, *y = y_, *z = z_;
  const double step = step_, two_steps = 2 * step_;
  Flight_Samples& s = out_.Samples;
  double* const speed = s.Speed.empty() ? nullptr : s.Speed.data();
  double* const acceleration = s.Acceleration.empty() ? nullptr : s.Acceleration.data();
  double* const deviation = s.Deviation.empty() ? nullptr : s.Deviation.data();
  const int64_t begin = b * Motion_Block, end = std::min(n, begin + Motion_Block);
  for (int64_t k = begin; k < end; ++k) {
    const int64_t i = first + k;
    const double p[3] = {x[k], y[k], z[k]};
    for (int c = 0; c < 3; ++c) {
      r.bad |= !std::isfinite(p[c]);
      r.low[c].Below(p[c], i);
      r.high[c].Above(p[c], i);
    }
    if (k + 1 < n)
      r.path += Vector_Norm::Difference(x[k + 1], y[k + 1], z[k + 1], p[0], p[1], p[2]);
    if constexpr (Timed) {
      // A sample alone between gaps has no speed, one in a stretch of two no acceleration: left
      // out, not making the whole flight's maximum unknown.
      if (n >= 2) {
        const double v = speed_at_[size_t(k)];
        if (std::isfinite(v)) r.speed.Add(v, i);
        if (speed) speed[k] = v;
      }
      if (n >= 3) {
        const double a = acceleration_at_[size_t(k)];
        if (std::isfinite(a)) r.acceleration.Add(a, i);
        if (acceleration) acceleration[k] = a;
      }
    } else if (n >= 2) {
      // One-sided at the two ends.
      const int64_t after = k + 1 < n ? k + 1 : k, before = k > 0 ? k - 1 : k;
      double v = Vector_Norm::Difference(x[after], y[after], z[after], x[before], y[before],
                                         z[before], after - before == 2 ? two_steps : step);
      if (!std::isfinite(v)) v = Absent;
      r.speed.Add(v, i);
      if (speed) speed[k] = v;
    }
    if (!Timed && n >= 3) {
      // The two ends take the value of the nearest inside sample.
      const int64_t j = std::clamp<int64_t>(k, 1, n - 2);
      double a = Vector_Norm::Second_Difference(x[j + 1], y[j + 1], z[j + 1], x[j], y[j], z[j],
                                                x[j - 1], y[j - 1], z[j - 1], step);
      if (!std::isfinite(a)) a = Absent;
      r.acceleration.Add(a, i);
      if (acceleration) acceleration[k] = a;
    }
    if (k >= pair_begin && k < pair_end) {
      double q[3];
      if constexpr (Timed) {
        if (timed_reference_) {
          for (int c = 0; c < 3; ++c) q[c] = reference_at_[c][size_t(k)];
          if (!std::isfinite(q[0])) {
            if (deviation) deviation[k] = Absent;
            continue;
          }
        } else {
          Reference_At<Interpolated>(k, q);
        }
      } else {
        Reference_At<Interpolated>(k, q);
      }
      double d = Vector_Norm::Difference(p[0], p[1], p[2], q[0], q[1], q[2]);
      if (!std::isfinite(d)) d = Absent;
      r.deviation.Add(d, i);
      for (int c = 0; c < 3; ++c) {
        r.bad |= !std::isfinite(q[c]);
        const double component = p[c] - q[c];
        if (std::isfinite(component))
          r.component[c].Above(component, i);
        else
          r.component_absent[c] = true;
      }
      if (deviation) deviation[k] = d;
    } else if (deviation) {
      deviation[k] = Absent;
    }
  }
  result = r;
}

void Analysis_Run::Motion() {
  Flight_Samples& s = out_.Samples;
  const size_t n = static_cast<size_t>(count_);
  const bool keep = input_.Keep_Samples;
  s.Speed.Reset(keep && count_ >= 2 ? n : 0);
  s.Acceleration.Reset(keep && count_ >= 3 ? n : 0);
  s.Deviation.Reset(keep && shared_ > 0 ? n : 0);
  const int blocks = static_cast<int>((count_ + Motion_Block - 1) / Motion_Block);
  std::vector<Motion_Result> results(static_cast<size_t>(blocks));
  Run_Tasks(blocks, threads_, [&](int b) {
    const int64_t units = std::min(Motion_Block, count_ - b * Motion_Block);
    Block_Or_Skip(units, [&] {
      if (timed_ && interpolated_)
        Motion_Block_At<true, true>(b, results[size_t(b)]);
      else if (timed_)
        Motion_Block_At<false, true>(b, results[size_t(b)]);
      else if (interpolated_)
        Motion_Block_At<true, false>(b, results[size_t(b)]);
      else
        Motion_Block_At<false, false>(b, results[size_t(b)]);
    });
  });
  if (Cancelled_Now()) return;
  Motion_Result all;
  for (const Motion_Result& r : results) all.Merge(r);
  if (all.bad) Raise(Error_Number::Overflow);

  for (int c = 0; c < 3; ++c) {
    Set_Extreme(static_cast<Figure>(int(Figure::Min_X) + 2 * c), all.low[c]);
    Set_Extreme(static_cast<Figure>(int(Figure::Max_X) + 2 * c), all.high[c]);
    largest_coordinate_ =
        std::max({largest_coordinate_, std::fabs(all.low[c].value), std::fabs(all.high[c].value)});
  }
  const double duration = timed_ ? out_.Samples.Times[size_t(count_ - 1)] - out_.Samples.Times[0]
                                 : double(count_ - 1) * step_;
  Set(Figure::Duration, Finite(duration));
  Set(Figure::Path_Length, Finite(all.path));
  const double straight =
      Vector_Norm::Difference(x_[count_ - 1], y_[count_ - 1], z_[count_ - 1], x_[0], y_[0], z_[0]);
  Set(Figure::Straight_Distance, Finite(straight));
  if (duration > 0 && std::isfinite(duration) && std::isfinite(all.path))
    Set(Figure::Mean_Speed, Finite(all.path / duration));
  if (!all.speed.absent) Set_Extreme(Figure::Max_Speed, all.speed.largest);
  if (!all.acceleration.absent) Set_Extreme(Figure::Max_Acceleration, all.acceleration.largest);

  if (shared_ == 0) return;
  for (int c = 0; c < 3; ++c) {
    if (all.component_absent[c] || all.component[c].sample < 0) continue;
    Set(static_cast<Figure>(int(Figure::Max_Deviation_X) + c), all.component[c].value,
        all.component[c].sample);
  }
  const Quantity& d = all.deviation;
  if (d.absent) return;
  Set_Extreme(Figure::Max_Deviation, d.largest);
  double mean = d.sum / double(shared_), rms = std::sqrt(d.squares / double(shared_));
  if (Sums_Lost(d) && timed_reference_) {
    // The samples without the reference count 0 among all taken; the sums are then of shared_.
    Scaled_Mean_RMS(
        count_, d.largest.value, threads_, Motion_Block, [&](int64_t k) { return Deviation_At(k); },
        mean, rms);
    mean *= double(count_) / double(shared_);
    rms *= std::sqrt(double(count_) / double(shared_));
  } else if (Sums_Lost(d)) {
    Scaled_Mean_RMS(
        shared_, d.largest.value, threads_, Motion_Block,
        [&](int64_t k) { return Deviation_At(pair_begin_ + k); }, mean, rms);
  }
  Set_Mean_RMS(Figure::Mean_Deviation, Figure::RMS_Deviation, mean, rms);
}

void Analysis_Run::Path_Deviation() {
  const Flight_Track& whole = *input_.Reference;
  const auto from_shift = static_cast<size_t>(path_first_);
  const Flight_Track drawn{whole.X.subspan(from_shift), whole.Y.subspan(from_shift),
                           whole.Z.subspan(from_shift)};
  const Path_Index index(drawn, largest_coordinate_, threads_);
  // Kept whatever the caller asked: a rare second pass over them saves the figures from sums
  // that overflow.
  Sample_Array& e = out_.Samples.Path_Deviation;
  e.Reset(static_cast<size_t>(count_));
  const int blocks = static_cast<int>((count_ + Path_Block - 1) / Path_Block);
  std::vector<Quantity> results(static_cast<size_t>(blocks));
  const int64_t first = input_.First;
  const int64_t segments = index.Segment_Count();
  Run_Tasks(blocks, threads_, [&](int b) {
    Quantity& q = results[size_t(b)];
    const int64_t begin = b * Path_Block, end = std::min(count_, begin + Path_Block);
    Block_Or_Skip((end - begin) * Path_Weight, [&] {
      // The reference segment at the same time is a good start; after it, the previous sample's.
      // The index holds the reference from the shift on, so its segments count from there.
      int64_t hint =
          std::min(std::max<int64_t>(Segment_Hint(begin) - path_first_, 0), segments - 1);
      for (int64_t k = begin; k < end; ++k) {
        double v = index.Distance(x_[k], y_[k], z_[k], hint);
        if (!std::isfinite(v)) v = Absent;
        e[size_t(k)] = v;
        q.Add(v, first + k);
      }
    });
  });
  if (Cancelled_Now()) return;
  Quantity all;
  for (const Quantity& q : results) all.Merge(q);
  if (!all.absent) {
    Set_Extreme(Figure::Max_Path_Deviation, all.largest);
    double mean = all.sum / double(count_), rms = std::sqrt(all.squares / double(count_));
    if (Sums_Lost(all))
      Scaled_Mean_RMS(
          count_, all.largest.value, threads_, Path_Block, [&](int64_t k) { return e[size_t(k)]; },
          mean, rms);
    Set_Mean_RMS(Figure::Mean_Path_Deviation, Figure::RMS_Path_Deviation, mean, rms);
  }
  if (!input_.Keep_Samples) e = Sample_Array{};
}

}  // namespace

std::optional<double> Flight_Samples::Time(int64_t k) const {
  if (!Times.empty())
    return k >= 0 && k < int64_t(Times.size()) ? Finite(Times[size_t(k)]) : std::nullopt;
  return Finite(double(First + k) * Step_S);
}

Flight_Analysis Analyse_Flight(const Flight_Input& input) { return Analyse_Flight(input, {}); }

Flight_Analysis Analyse_Flight(const Flight_Input& input, Flight_Samples&& recycled) {
  Flight_Analysis analysis;
  analysis.Samples = std::move(recycled);
  for (Sample_Array* array : {&analysis.Samples.Speed, &analysis.Samples.Acceleration,
                              &analysis.Samples.Deviation, &analysis.Samples.Path_Deviation})
    array->Clear();
  analysis.Samples.Times.Clear();
  Analysis_Run(input, analysis).Run();
  return analysis;
}
