// The overview plots drawn in parallel against the same plots drawn one segment after another
// through the segment routine, in the order the refresh walks them: the pictures must agree pixel
// for pixel, and a failure must stop both at the same place with the same error.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "platform/Raster.h"
#include "platform/Run_Error.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Public_Functions.h"
#include "support/Scripted_Platform.h"

namespace {

// The rasters, the description's picture size and the pixel scans below share these, so a
// comparison covers the whole of an overview picture.
constexpr int Width = 400, Height = 300;

struct Trajectory {
  Series x, y, z;
};

// A flight path as an instrument records it: smooth motion and up to +-0.5 m of noise.
Trajectory Noisy(int64_t count, uint64_t seed) {
  // The fixed seed makes the series repeatable: the serial and the parallel drawing build their
  // own copies and still start from identical numbers.
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  Trajectory t;
  for (int64_t i = 0; i < count; ++i) {
    // Runs from 0 up to just under 1, so the path keeps its overall shape whatever the count: with
    // 4 samples s is 0, 0.25, 0.5 and 0.75.
    const double s = static_cast<double>(i) / static_cast<double>(count);
    t.x.push_back(400 * std::sin(6 * s) + 150 * s + noise(random));
    t.y.push_back(250 * std::cos(4 * s) - 80 * s * s + noise(random));
    t.z.push_back(30 + 200 * s + 15 * std::sin(25 * s) + noise(random));
  }
  return t;
}

using Pictures = std::array<std::unique_ptr<Raster>, 6>;

Pictures Blank_Pictures(int width) {
  Pictures pictures;
  for (int k = 0; k < 6; ++k) {
    pictures[k] = std::make_unique<Raster>(k);
    pictures[k]->Set_Picture_Size(Width, Height);
    pictures[k]->Set_Back_Color(0);
    pictures[k]->Cls();
    pictures[k]->Set_Draw_Width(width);
  }
  return pictures;
}

// Borrowed pointers; the pictures passed in keep ownership and must outlive them.
std::array<Raster*, 6> Pointers(const Pictures& pictures) {
  std::array<Raster*, 6> p{};
  for (int k = 0; k < 6; ++k) p[k] = pictures[k].get();
  return p;
}

// What a drawing left: the pictures, and the error it stopped with.
struct Outcome {
  Pictures pictures;
  // Empty when the drawing ran to its end.
  std::optional<Run_Error> error;
  QStringList messages;         // reported by the routines themselves on the way
  std::vector<double> markers;  // the values the markers sit on, at Marker_Samples
};

// Samples the markers are put on: with averaging some end a block and sit on its mean.
constexpr int64_t Marker_Samples[] = {0, 1, 3, 6, 20001, 20004, 39999};

// The refresh's loops read literally: for C from DP in steps of K, the trajectory's segment on
// each marked plot in order, then the reference's; its tail after the trajectory's end.
class Serial_Overview {
public:
  // The trajectories are copied in because averaging writes into the series while drawing, and the
  // caller's data must stay as it was.
  Serial_Overview(const Overview_Description& d, Trajectory t, Trajectory s)
      : d_(d), t_(std::move(t)), s_(std::move(s)) {}

  // To be read after Draw, when averaged blocks already hold their means. The values go sample by
  // sample, X, Y, Z within a sample, the order Draw_In_Parallel collects its own in. The smallest
  // case has 40000 samples, so index 39999 still exists.
  std::vector<double> Markers() const {
    std::vector<double> values;
    for (const int64_t i : Marker_Samples)
      for (const Series* s : {&t_.x, &t_.y, &t_.z}) values.push_back((*s)[i]);
    return values;
  }

  // A failure in reading, averaging or drawing leaves by exception, and what was drawn up to then
  // stays on the pictures. That partial result is what the parallel drawing has to match.
  void Draw(const std::array<Raster*, 6>& pictures, const std::array<bool, 6>& marked) {
    const int64_t k = d_.Aproximation_Coefficient, dp = d_.Deviation_Points;
    const int64_t last = d_.Last_Index, s_last = d_.Standard_Last_Index;
    // With a step of 1 a block is a single sample, so averaging is skipped.
    const bool average = d_.Average && k > 1;
    bool passed = false;
    std::array<double, 4> start{}, end{}, s_start{}, s_end{};
    // The last segment must end at or before the last index, so a remainder shorter than k is not
    // drawn. With 600000 samples and k = 3 the last c is 599994, its segment ends at 599997, and
    // samples 599998 and 599999 are left out.
    for (int64_t c = dp; c <= last - k; c += k) {
      // The first start is read before its block is averaged. Later starts are taken over from the
      // previous end, so the segments join without reading a sample again.
      if (c == dp) start = Sample(t_, c);
      // Has to come before the end is read: the end sample then carries the mean of its block
      // instead of its raw value.
      if (average) Aproximation_Average_Arrays(t_.x, t_.y, t_.z, c, 3, last, k);
      end = Sample(t_, c + k);
      // The bound is strict, unlike the trajectory's own. A reference of 180000 samples with k = 1
      // gives c < 179998, so its last segment here runs from 179997 to 179998.
      const bool with_standard = c < s_last - k && d_.Standard;
      if (with_standard) {
        if (c == dp) s_start = Sample(s_, c);
        if (average) Aproximation_Average_Arrays(s_.x, s_.y, s_.z, c, 3, last, k);
        s_end = Sample(s_, c + k);
      }
      int32_t color = d_.Color_Graph;
      // A latch: the first segment outside the colour range ends the special colour for good. With
      // 250000 samples and no shift, the range is 0 to 35713 and c = 35714 sets the latch.
      if (!passed) {
        if (d_.Color_Begin_Index <= c && c < d_.Color_End_Index)
          color = d_.Color_Segment;
        else
          passed = true;
      }
      // The trajectory goes on all plots before the reference does. Swapping the two would change
      // which colour wins where they cross, and which lines exist when a failure stops the
      // drawing.
      Segments(pictures, marked, start, end, color);
      start = end;
      if (with_standard) {
        Segments(pictures, marked, s_start, s_end, d_.Color_Standard);
        s_start = s_end;
      }
    }
    // The tail exists only for a reference that is switched on and reaches beyond the trajectory.
    if (!(last < s_last && d_.Standard)) return;
    // Starts at the trajectory's last index, wherever the main loop's final step ended. The upper
    // bound is inclusive here, so a segment may end exactly on the reference's last index.
    for (int64_t c = last; c <= s_last - k; c += k) {
      if (c == last) s_start = Sample(s_, c);
      if (average) Aproximation_Average_Arrays(s_.x, s_.y, s_.z, c, 3, s_last, k);
      s_end = Sample(s_, c + k);
      Segments(pictures, marked, s_start, s_end, d_.Color_Standard);
      s_start = s_end;
    }
  }

private:
  // Gives X, Y, Z and the time of a sample, each already rounded to a whole number. All three
  // series are read whichever plots are marked, so a bad value in an unplotted coordinate still
  // stops the drawing.
  std::array<double, 4> Sample(const Trajectory& t, int64_t n) const {
    const auto at = [](const Series& s, int64_t i) {
      // Checked before the element is touched, so a series shorter than its stated last index ends
      // in a catchable error and not in a read past its end.
      if (i < 0 || i >= static_cast<int64_t>(s.size())) Raise(Error_Number::Subscript_Out_Of_Range);
      return static_cast<double>(Round_To_Pixel(s[i]));
    };
    // Time counts from the deviation point, so the first drawn sample lies at 0. It takes slot 3,
    // the value by which Description_For recognises a time plot.
    return {at(t.x, n), at(t.y, n), at(t.z, n), static_cast<double>(n - d_.Deviation_Points)};
  }
  void Segments(const std::array<Raster*, 6>& pictures, const std::array<bool, 6>& marked,
                const std::array<double, 4>& a, const std::array<double, 4>& b, int32_t color) {
    const Liner_Frame frame{d_.Picture_Width, d_.Picture_Height, {}};
    // Plots are taken in ascending order, one segment at a time. If plot 2 fails on a segment,
    // plots 0 and 1 have it already and plots 3 to 5 do not.
    for (int k = 0; k < 6; ++k) {
      if (!marked[k]) continue;
      // Scale lists count from 1, two to a plot: plot k has its horizontal scale at 2k + 1 and its
      // vertical one at 2k + 2, so plot 2 uses 5 and 6.
      const auto px = [&](const std::array<double, 4>& s) {
        return Round_To_Pixel(s[Overview_Horizontal_Of[k]] * d_.Scale_Factor[2 * k + 1] +
                              d_.Origin_Left[k]);
      };
      // Picture rows grow downwards, so the scaled value is subtracted from the height. With
      // height 300, scale 0.45 and origin 150, a value of 100 lands on row 300 - 45 - 150 = 105.
      const auto py = [&](const std::array<double, 4>& s) {
        return Round_To_Pixel(d_.Picture_Height -
                              s[Overview_Vertical_Of[k]] * d_.Scale_Factor[2 * k + 2] -
                              d_.Origin_Top[k]);
      };
      // Both ends are converted before anything is drawn, so a coordinate that overflows leaves no
      // part of this segment on this plot.
      const int32_t x1 = px(a), y1 = py(a), x2 = px(b), y2 = py(b);
      Picture_Liner(*pictures[k], frame, x1, y1, x2, y2, color);
    }
  }

  Overview_Description d_;
  Trajectory t_, s_;
};

// One row of the test table. Rows name just the fields they change, and designated initialisers
// must follow the order of declaration, so moving a field here can break the table.
struct Case {
  const char* name;
  int64_t samples = 250000, reference = 0;
  int32_t shift = 0;
  int16_t k = 1;
  bool average = false;
  int width = 1;
  std::array<bool, 6> marked{true, true, true, true, true, true};
  // A spoilt sample: its index, the series (0 X, 1 Y, 2 Z, 3 the reference's X) and its value.
  int64_t spoilt = -1;
  int spoilt_series = 0;
  double spoilt_value = 0;
  // Zero can stand for "unchanged" because the scale lists in use start at 1.
  int fine_scale_list = 0;  // set: this scale list takes fine_scale
  double fine_scale = 0;
  int64_t reference_present = -1;  // set: the reference has only this many samples
  bool error_expected = false;
  bool nothing_drawn = false;  // the failure comes before the first segment
};

// Both drawings get their description from here, so they differ in nothing but the thread count.
Overview_Description Description_For(const Case& c) {
  Overview_Description d;
  for (int k = 0; k < 6; ++k) {
    // A time plot is scaled to spread all samples over 400 pixels: 250000 samples give 0.0016
    // pixel a sample, so many segments fall into the same column.
    const bool time = Overview_Horizontal_Of[k] == 3;
    d.Scale_Factor[2 * k + 1] = time ? 400.0 / static_cast<double>(c.samples) : 0.3;
    d.Scale_Factor[2 * k + 2] = 0.45;
    d.Origin_Left[k] = time ? 10 : 200;
    d.Origin_Top[k] = 150;
  }
  // After the loop, which would otherwise overwrite the special scale.
  if (c.fine_scale_list != 0) d.Scale_Factor[c.fine_scale_list] = c.fine_scale;
  d.Picture_Width = Width;
  d.Picture_Height = Height;
  d.Deviation_Points = c.shift;
  d.Last_Index = static_cast<int32_t>(c.samples - 1);
  d.Standard_Last_Index = c.reference > 0 ? static_cast<int32_t>(c.reference - 1) : 0;
  d.Standard = c.reference > 0;
  d.Aproximation_Coefficient = c.k;
  d.Average = c.average;
  d.Color_Begin_Index = c.shift;
  // The specially coloured part is a seventh of the samples, counted from the shift: with a shift
  // of 20000 it covers indices 20000 to 55713.
  d.Color_End_Index = c.shift + static_cast<int32_t>(c.samples / 7);
  d.Color_Graph = Rgb(255, 255, 255);
  d.Color_Segment = Rgb(255, 0, 0);
  d.Color_Standard = Rgb(255, 255, 0);
  return d;
}

// Called anew for each drawing, because averaging alters the series and a second drawing must not
// start from the first one's means.
void Prepare_Data(const Case& c, Trajectory& t, Trajectory& s) {
  t = Noisy(c.samples, 5);
  if (c.reference > 0) {
    s = Noisy(c.reference, 9);
    for (double& v : s.x) v = -v;  // apart from the trajectory, crossing it
  }
  // Done after the reference is mirrored, so the value goes in with the sign the table gives.
  // Series 3 needs a case with a reference; without one that series is empty.
  if (c.spoilt >= 0) {
    Series& target = c.spoilt_series == 0   ? t.x
                     : c.spoilt_series == 1 ? t.y
                     : c.spoilt_series == 2 ? t.z
                                            : s.x;
    target[static_cast<size_t>(c.spoilt)] = c.spoilt_value;
  }
  // Shortens the data alone. The description still states the full last index, and that
  // disagreement is what the case tests.
  if (c.reference_present >= 0) {
    s.x.resize(static_cast<size_t>(c.reference_present));
    s.y.resize(static_cast<size_t>(c.reference_present));
    s.z.resize(static_cast<size_t>(c.reference_present));
  }
}

// Both steps of the refresh, as the window calls them; the first failure ends the drawing.
template <typename Draw>
Outcome Run(const Case& c, Draw&& draw) {
  // Must be in place before the drawing starts, as the messages reported on the way are collected
  // from it below.
  Scripted_Platform_Scope scope;
  // Built outside the try block, so the pictures keep what was drawn before an exception.
  Outcome outcome{Blank_Pictures(c.width), std::nullopt, {}, {}};
  try {
    draw(Pointers(outcome.pictures));
  } catch (const Run_Error& error) {
    outcome.error = error;
  }
  outcome.messages = scope.platform.Message_Texts();
  return outcome;
}

Outcome Draw_Serially(const Case& c) {
  Trajectory t, s;
  Prepare_Data(c, t, s);
  Serial_Overview serial(Description_For(c), t, s);
  // The drawing object lives outside Run, so the markers can be read from it even after a failure.
  Outcome outcome =
      Run(c, [&](const std::array<Raster*, 6>& pictures) { serial.Draw(pictures, c.marked); });
  outcome.markers = serial.Markers();
  return outcome;
}

Outcome Draw_In_Parallel(const Case& c, int threads) {
  Trajectory t, s;
  Prepare_Data(c, t, s);
  Overview_Description d = Description_For(c);
  d.Threads = threads;
  std::vector<double> markers;
  Outcome outcome = Run(c, [&](const std::array<Raster*, 6>& pictures) {
    // Constructed inside the guarded call, so a Run_Error from the constructor is recorded like
    // one from the drawing.
    Overview_Segments segments(d, t.x, t.y, t.z, s.x, s.y, s.z);
    segments.Draw_Trajectory(pictures, c.marked);
    // Read between the two steps. A failure in the first step leaves the list empty, so the test
    // compares markers only for cases without an error.
    for (const int64_t i : Marker_Samples)
      for (int q = 0; q < 3; ++q) markers.push_back(segments.Drawn_Value(q, i));
    segments.Draw_Reference_Tail(pictures, c.marked);
  });
  outcome.markers = markers;
  return outcome;
}

// The first pixel where two pictures differ, for the failure message.
std::optional<std::pair<int, int>> First_Difference(const Raster& a, const Raster& b) {
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (a.Picture().pixel(x, y) != b.Picture().pixel(x, y)) return std::pair{x, y};
  return std::nullopt;
}

// Counts pixels that are not black; the mask drops the alpha byte, which would otherwise make
// black count as lit.
int Lit_Pixels(const Raster& picture) {
  int lit = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) lit += (picture.Picture().pixel(x, y) & 0xFFFFFF) != 0;
  return lit;
}

// The spoilt values aim at different checks. 3e9 exceeds the 32-bit limit of 2147483647 and fails
// when the sample is rounded. 2e9 passes that, but on scale list 6, the vertical of plot 2, it
// becomes 2.4e9 and fails as a pixel. Likewise 4e8 times 9 on list 8 gives 3.6e9, on the vertical
// of plot 3.
const Case Cases[] = {
    {.name = "noisy"},
    {.name = "time_shift", .shift = 20000},
    {.name = "one_plot_and_the_last", .marked = {false, true, false, false, false, true}},
    {.name = "excluding_filter", .samples = 600000, .k = 3},
    {.name = "averaging_filter", .samples = 600000, .k = 3, .average = true},
    {.name = "shorter_reference", .reference = 180000},
    {.name = "longer_reference_with_tail", .reference = 400000},
    {.name = "longer_reference_averaged", .reference = 650000, .k = 3, .average = true},
    {.name = "thick_lines", .samples = 40000, .reference = 50000, .width = 3},
    // A sample beyond 32 bits midway: nothing after it is drawn, on any plot.
    {.name = "sample_overflow_midway",
     .spoilt = 120000,
     .spoilt_series = 1,
     .spoilt_value = 3e9,
     .error_expected = true},
    {.name = "reference_overflow_midway",
     .reference = 250000,
     .spoilt = 130001,
     .spoilt_series = 3,
     .spoilt_value = -5e9,
     .error_expected = true},
    // No plot marked: the samples are still read, and the spoilt one still stops the drawing.
    {.name = "no_plot_marked",
     .marked = {},
     .spoilt = 1000,
     .spoilt_series = 0,
     .spoilt_value = -4e9,
     .error_expected = true},
    // A pixel beyond 32 bits on "Z от Y" alone: plots 0 and 1 draw that segment, the rest stop
    // before it.
    {.name = "pixel_overflow_midway",
     .spoilt = 90000,
     .spoilt_series = 2,
     .spoilt_value = 2e9,
     .fine_scale_list = 6,
     .fine_scale = 1.2,
     .error_expected = true},
    {.name = "pixel_overflow_in_the_tail",
     .samples = 100000,
     .reference = 300000,
     .spoilt = 200000,
     .spoilt_series = 3,
     .spoilt_value = -2.1e9,
     .fine_scale_list = 1,
     .fine_scale = 1.5,
     .error_expected = true},
    // A reference read short of its last index: the averaging step says so, then the drawing
    // stops at the first missing sample.
    {.name = "reference_short_of_its_last_index",
     .reference = 300000,
     .k = 2,
     .average = true,
     .reference_present = 150001,
     .error_expected = true},
    // Failures where only some parts are drawn when they are found: in the first segment, in the
    // last sample, a NaN late on, and two plots that read every coordinate between them.
    {.name = "overflow_in_the_first_segment",
     .spoilt = 1,
     .spoilt_series = 2,
     .spoilt_value = 1e10,
     .error_expected = true,
     .nothing_drawn = true},
    {.name = "overflow_in_the_last_sample",
     .spoilt = 249999,
     .spoilt_series = 0,
     .spoilt_value = -3e9,
     .error_expected = true},
    {.name = "nan_sample_late",
     .spoilt = 231000,
     .spoilt_series = 1,
     .spoilt_value = std::numeric_limits<double>::quiet_NaN(),
     .error_expected = true},
    {.name = "two_plots_reading_every_coordinate",
     .reference = 260000,
     .marked = {true, true, false, false, false, false},
     .spoilt = 201000,
     .spoilt_series = 3,
     .spoilt_value = 2.5e9,
     .error_expected = true},
    {.name = "pixel_overflow_late_on_a_time_plot",
     .spoilt = 244444,
     .spoilt_series = 0,
     .spoilt_value = 4e8,
     .fine_scale_list = 8,
     .fine_scale = 9,
     .error_expected = true},
};

class Parallel_Overview : public testing::TestWithParam<Case> {};

TEST_P(Parallel_Overview, Pictures_Equal_The_Serial_Drawing_And_Stop_Where_It_Stops) {
  const Case& c = GetParam();
  const Outcome serial = Draw_Serially(c);
  // Reference for the full error and message texts, which are compared among runs of the parallel
  // code; against the serial loop only the error number and the message count are compared.
  const Outcome one_thread = Draw_In_Parallel(c, 1);
  // Makes sure that the case does what its row says before the parallel result is judged by it.
  ASSERT_EQ(serial.error.has_value(), c.error_expected);
  // As many threads as help, and counts that cut the plots into other parts.
  for (const int threads : {0, 1, 2, 5, 16}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    const Outcome parallel = threads == 1 ? Draw_In_Parallel(c, 1) : Draw_In_Parallel(c, threads);
    // Fatal on a mismatch, because the error is dereferenced below.
    ASSERT_EQ(parallel.error.has_value(), c.error_expected);
    if (c.error_expected) {
      EXPECT_EQ(parallel.error->number(), serial.error->number());
      // The error the caller reports is the same, line and all, however many threads drew.
      ASSERT_TRUE(one_thread.error.has_value());
      EXPECT_EQ(Error_Message(QStringLiteral("Refresh_2D_All"), *parallel.error),
                Error_Message(QStringLiteral("Refresh_2D_All"), *one_thread.error));
    }
    EXPECT_EQ(parallel.messages.size(), serial.messages.size());
    if (!c.error_expected) {
      EXPECT_EQ(parallel.markers, serial.markers);
    }
    EXPECT_EQ(parallel.messages, one_thread.messages);
    for (int k = 0; k < 6; ++k) {
      // Unmarked plots are compared too: both drawings must have left them alike.
      const auto difference = First_Difference(*serial.pictures[k], *parallel.pictures[k]);
      // The streamed part is evaluated only when the check fails, and then there is a pixel to
      // show.
      EXPECT_FALSE(difference) << "plot " << k << " differs at " << difference->first << ", "
                               << difference->second;
      // Two blank pictures would also be equal, so a marked plot must show that something was
      // drawn.
      if (c.marked[k] && !c.nothing_drawn) {
        EXPECT_GT(Lit_Pixels(*parallel.pictures[k]), 100) << "plot " << k;
      }
      // Equal pixels are not enough: the line record each raster keeps must agree as well. Its
      // coordinates and colour are compared only where both records are valid.
      const Liner_Memo_Record& a = serial.pictures[k]->Memo();
      const Liner_Memo_Record& b = parallel.pictures[k]->Memo();
      EXPECT_EQ(a.valid, b.valid) << "plot " << k;
      if (a.valid && b.valid) {
        EXPECT_EQ(std::tie(a.X1, a.Y1, a.X2, a.Y2, a.Color),
                  std::tie(b.X1, b.Y1, b.X2, b.Y2, b.Color))
            << "plot " << k;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Parallel_Overview, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // Test names must be unique within a suite and free of spaces, so new
                           // rows need names of that form.
                           return std::string(info.param.name);
                         });

}  // namespace

// The 3D projections: cut into parts drawn on layers, against one segment after another through
// the segment routine.
#include "plot2d/Projection_Pictures.h"

namespace {

// The fields left out of a row keep these defaults; izo chooses which of the two projection
// routines is called.
struct Projection_Case {
  const char* name;
  bool izo = false;
  int64_t samples = 300000, reference = 0;
  int32_t shift = 0;
  int16_t k = 1;
  double scale = 0.8;
  bool overflow = false;  // a scale no picture can take
};

struct Projected_Picture {
  QImage image;
  bool drawn = false;
  // Just the error number is kept, so the comparison does not depend on where the error was
  // raised.
  std::optional<int> error;
};

// Generates its data from fixed seeds on each call, so two calls with the same case differ only in
// the thread count.
Projected_Picture Project(const Projection_Case& c, int threads) {
  Scripted_Platform_Scope scope;
  const Trajectory t = Noisy(c.samples, 3);
  Trajectory s;
  if (c.reference > 0) {
    s = Noisy(c.reference, 4);
    // Mirrored in Z to lie apart from the trajectory.
    for (double& v : s.z) v = -v;
  }
  Projection_Description d;
  d.Last_Index = static_cast<int32_t>(c.samples - 1);
  d.Standard_Last_Index = c.reference > 0 ? static_cast<int32_t>(c.reference - 1) : 0;
  d.Standard = c.reference > 0;
  d.Deviation_Points = c.shift;
  d.Aproximation_Coefficient = c.k;
  d.Scale = c.scale;
  d.Shift_Left = -300;
  d.Shift_Top = 40;
  d.Limits.Max_X = d.Limits.Max_Y = d.Limits.Max_Z = 450;
  d.Limits.Min_X = d.Limits.Min_Y = -400;
  d.Color_Graph = Rgb(255, 255, 255);
  d.Color_Standard = Rgb(255, 255, 0);
  d.Color_X = 0xFF;
  d.Color_Y = 0xFF00;
  d.Color_Z = 0xFF0000;
  d.Liner = {900, 700, {}};
  d.Threads = threads;
  Raster picture(0);
  picture.Set_Picture_Size(900, 700);
  picture.Cls();
  std::vector<Offset> projected, projected_standard;
  std::array<Offset, 6> axis_ends{};
  // Declared outside the frame loop so that the second frame is handed the layers the first one
  // left.
  std::vector<std::unique_ptr<Raster_Layer>> layers;
  Projected_Picture out;
  const Projection_Series series{t.x, t.y, t.z, s.x, s.y, s.z};
  const Projection_Tables tables{projected, projected_standard, axis_ends, &layers};
  try {
    // Twice, as a rotation draws: the kept layers must come back clean.
    for (int frame = 0; frame < 2; ++frame) {
      // Clears the picture but not the layers, so remains of the first frame on a layer could show
      // up in the second.
      picture.Cls();
      // The angle moves by 1 between frames. With the same angle twice, leftovers would lie under
      // the new lines and go unnoticed.
      out.drawn = c.izo ? Draw_IZO_Picture(picture, d, series, tables, 2, 0, 0.3 + frame, 0)
                        : Draw_GV_Picture(picture, d, series, tables, 0.7 + frame, 0.4);
    }
  } catch (const Run_Error& error) {
    out.error = error.number();
  }
  // A deep copy, since the raster is destroyed on return.
  out.image = picture.Picture().copy();
  return out;
}

// In the last row a scale of 1e8 turns a coordinate of 400 into 4e10, far beyond 32 bits.
const Projection_Case Projection_Cases[] = {
    {.name = "spherical"},
    {.name = "isometric", .izo = true},
    {.name = "shifted_and_thinned", .shift = 5000, .k = 2},
    {.name = "with_a_shorter_reference", .reference = 200000},
    {.name = "with_a_longer_reference", .reference = 500000},
    {.name = "isometric_with_a_longer_reference", .izo = true, .reference = 450000, .k = 3},
    {.name = "beyond_32_bits", .scale = 1e8, .overflow = true},
};

class Parallel_Projection : public testing::TestWithParam<Projection_Case> {};

TEST_P(Parallel_Projection, Pictures_Equal_The_Serial_Drawing) {
  const Projection_Case& c = GetParam();
  const Projected_Picture serial = Project(c, 1);
  const Projected_Picture parallel = Project(c, 0);
  EXPECT_EQ(serial.error, parallel.error);
  EXPECT_EQ(serial.error.has_value(), c.overflow);
  EXPECT_EQ(serial.drawn, parallel.drawn);
  // Fatal, because the loops below use the serial picture's size to read both.
  ASSERT_EQ(serial.image.size(), parallel.image.size());
  int lit = 0, different = 0;
  for (int y = 0; y < serial.image.height(); ++y)
    for (int x = 0; x < serial.image.width(); ++x) {
      lit += (serial.image.pixel(x, y) & 0xFFFFFF) != 0;
      different += serial.image.pixel(x, y) != parallel.image.pixel(x, y);
    }
  EXPECT_EQ(different, 0);
  // The overflowing case may stop before anything is drawn, so no lit pixels are asked of it.
  if (!c.overflow) {
    EXPECT_GT(lit, 2000);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Parallel_Projection, testing::ValuesIn(Projection_Cases),
                         [](const testing::TestParamInfo<Projection_Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

// The full-screen plot's main loop: in parts on layers against one segment after another.
#include "plot2d/Full_Picture.h"

namespace {

struct Full_Case {
  const char* name;
  int index = 0;  // the plot: 3 to 5 run along time
  int64_t samples = 300000, reference = 0;
  int32_t shift = 0;
  int16_t k = 1;
  // Used on both axes, except that time plots work out their own horizontal scale.
  double scale = 0.9;
};

QImage Draw_Full(const Full_Case& c, int threads) {
  Scripted_Platform_Scope scope;
  const Trajectory t = Noisy(c.samples, 6);
  Trajectory s;
  if (c.reference > 0) s = Noisy(c.reference, 8);
  const bool time = c.index > 2;
  const Series* data[3] = {&t.x, &t.y, &t.z};
  const Series* reference[3] = {&s.x, &s.y, &s.z};
  Plot_Series h, v, rh, rv;
  // Picks the series for each axis: plot 0 has X across and Y up, plot 1 X and Z, plot 2 Y and Z.
  // Plots 3, 4 and 5 have X, Y and Z up, with time across, where the value of across is not used.
  const int across = c.index == 2 ? 1 : 0, up = c.index == 0 ? 1 : c.index >= 3 ? c.index - 3 : 2;
  if (time) {
    h.Time_Steps(static_cast<int32_t>(c.samples - 1), c.shift, false);
    // Without a reference the count less one would be -1, so it is held at 0.
    rh.Time_Steps(static_cast<int32_t>(std::max<int64_t>(c.reference - 1, 0)), c.shift, false);
  } else {
    h.Refer_To(*data[across]);
    rh.Refer_To(*reference[across]);
  }
  v.Refer_To(*data[up]);
  rv.Refer_To(*reference[up]);
  Full_Picture_Description d;
  d.Index = c.index;
  d.Origin_Left = 600;
  d.Origin_Top = 400;
  d.Offset_X = 35;
  d.Offset_Y = -20;
  d.Picture_Width = 1000;
  d.Picture_Height = 800;
  // Along time the samples are spread over the picture's 1000 pixels: 300000 samples give about
  // 0.0033 pixel each.
  d.Scale_Across = time ? 1000.0 / static_cast<double>(c.samples) : c.scale;
  d.Scale_Up = c.scale;
  d.Deviation_Points = c.shift;
  d.Last_Index = static_cast<int32_t>(c.samples - 1);
  d.Standard_Last_Index = c.reference > 0 ? static_cast<int32_t>(c.reference - 1) : 0;
  d.Standard = c.reference > 0;
  d.Aproximation_Coefficient = c.k;
  d.Color_Begin_Index = c.shift;
  d.Color_End_Index = c.shift + 30000;
  d.Color_Graph = Rgb(255, 255, 255);
  d.Color_Segment = Rgb(255, 0, 0);
  d.Color_Standard = Rgb(255, 255, 0);
  d.Threads = threads;
  std::vector<std::unique_ptr<Raster_Layer>> layers;
  // The description stores just the address, so the list has to outlive both frames.
  d.Layers = &layers;
  Raster picture(6);
  picture.Set_Picture_Size(1000, 800);
  for (int frame = 0; frame < 2; ++frame) {  // the kept layers come back clean
    picture.Cls();
    Draw_Full_Trajectory(picture, d, h, v, rh, rv);
    // Moves the second frame sideways, from 35 to 75, so that lines left on a layer by the first
    // would stand out.
    d.Offset_X += 40;
  }
  // These cases are meant to draw without complaint. A Run_Error is not caught here, so it would
  // fail the test by itself.
  EXPECT_TRUE(scope.platform.messages.empty());
  return picture.Picture().copy();
}

const Full_Case Full_Cases[] = {
    {.name = "y_from_x"},
    {.name = "z_from_y_thinned", .index = 2, .k = 2},
    {.name = "x_along_time_shifted", .index = 3, .shift = 4000},
    {.name = "with_a_shorter_reference", .reference = 120000},
    {.name = "z_along_time_with_a_longer_reference", .index = 5, .reference = 400000},
};

class Parallel_Full_View : public testing::TestWithParam<Full_Case> {};

TEST_P(Parallel_Full_View, Pictures_Equal_The_Serial_Drawing) {
  const QImage serial = Draw_Full(GetParam(), 1);
  const QImage parallel = Draw_Full(GetParam(), 0);
  int lit = 0, different = 0;
  // No size check is needed first: both pictures are made 1000 by 800.
  for (int y = 0; y < serial.height(); ++y)
    for (int x = 0; x < serial.width(); ++x) {
      lit += (serial.pixel(x, y) & 0xFFFFFF) != 0;
      different += serial.pixel(x, y) != parallel.pixel(x, y);
    }
  EXPECT_EQ(different, 0);
  // Guards against two empty pictures passing as equal.
  EXPECT_GT(lit, 1000);
}

INSTANTIATE_TEST_SUITE_P(Cases, Parallel_Full_View, testing::ValuesIn(Full_Cases),
                         [](const testing::TestParamInfo<Full_Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

// The tasks shared out over the helper threads.
#include "platform/Parallel.h"

namespace {

TEST(Parallel_Tasks, Each_Task_Runs_Once_And_The_First_Failure_In_Task_Order_Comes_Back) {
  for (const int threads : {1, 3, 16}) {
    // Kept outside the try block so the counts can be checked after the failure. They are atomic
    // because tasks may run on different threads.
    std::vector<std::atomic<int>> runs(40);
    try {
      Run_Tasks(40, threads, [&](int i) {
        // Counted before the possible failure, so the two failing tasks are included.
        ++runs[static_cast<size_t>(i)];
        // Task 31 may fail earlier in time than task 7, yet the error of task 7, the lower index,
        // must be the one returned. The differing error numbers tell them apart.
        if (i == 31 || i == 7) Raise(i == 7 ? Error_Number::Overflow : Error_Number::Type_Mismatch);
      });
      // Reached only if Run_Tasks returns normally and so has lost both failures.
      ADD_FAILURE() << "no failure came back";
    } catch (const Run_Error& error) {
      EXPECT_EQ(error.number(), Error_Number::Overflow) << threads;
    }
    // A failure must not cancel the remaining tasks: all 40 have to have run exactly once.
    for (const auto& n : runs) EXPECT_EQ(n.load(), 1) << threads;
  }
}

TEST(Parallel_Tasks, Callers_On_Several_Threads_And_Tasks_That_Share_Out_Again_All_Finish) {
  std::atomic<int64_t> sum = 0;
  const auto nested = [&] {
    // i * 8 + j takes the values 0 to 63 once each, so one call adds 2016. A helper pool that
    // waited for itself in the inner call would hang here.
    Run_Tasks(8, 8, [&](int i) { Run_Tasks(8, 8, [&](int j) { sum += i * 8 + j; }); });
  };
  {
    // The vector's destructor joins the threads at the end of this block, so the sum is final when
    // it is read.
    std::vector<std::jthread> callers;
    for (int c = 0; c < 4; ++c) callers.emplace_back(nested);
  }
  // Four callers at 2016 each make 8064; a lost or repeated task would normally change the total.
  EXPECT_EQ(sum.load(), 4 * (63 * 64 / 2));
}

}  // namespace
