// The analysis window's time plots for a recording with times of its own: the samples along their
// real times, no segment drawn across a gap, a click taken back to the sample at its time; with
// no times the picture is the one drawn before.
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/Time_Plot.h"
#include "compute/Sample_Picking.h"
#include "platform/Colors.h"
#include "platform/Raster.h"

namespace {

struct Timed_Plot_Case {
  std::vector<double> values, times;
  std::vector<Time_Gap> gaps;
};

// A ramp over t = 0 .. 20 and 60 .. 80, the samples 5 .. 45 of a track with a gap after 25.
Timed_Plot_Case Ramp_With_Gap() {
  Timed_Plot_Case c;
  for (int k = 0; k <= 40; ++k) {
    c.values.push_back(k + 1);
    c.times.push_back(k <= 20 ? k : 40 + k);
  }
  c.gaps.push_back({25, 20, 40});
  return c;
}

bool White_In_Column(const QImage& image, const Time_Plot_Axes& axes, int x) {
  for (int y = axes.Top + 1; y < axes.Bottom(); ++y)
    if (image.pixel(x, y) == qRgb(255, 255, 255)) return true;
  return false;
}

TEST(Timed_Time_Plot, Samples_Lie_At_Their_Times_And_No_Segment_Crosses_A_Gap) {
  const Timed_Plot_Case c = Ramp_With_Gap();
  Raster picture(0);
  picture.Set_Back_Color(Rgb(0, 0, 0));
  picture.Set_Picture_Size(420, 240);
  Time_Plot_Description d;
  d.Caption = QStringLiteral("v");
  d.Values = c.values;
  d.First = 5;
  d.Step_S = 1;  // as the period would give: 0 .. 40 s, not the file's 0 .. 80 s
  d.Times = c.times;
  d.Gaps = c.gaps;
  const Time_Plot_Axes axes = Draw_Time_Plot(picture, d);
  EXPECT_EQ(axes.T0, 0);
  EXPECT_EQ(axes.T1, 80) << "the axis runs over the file's times";
  const QImage with_gap = picture.Picture();
  int crossing = 0, drawn = 0;
  for (int x = axes.Column(21) + 1; x < axes.Column(59); ++x)
    crossing += White_In_Column(with_gap, axes, x);
  for (const double t : {2.0, 10.0, 18.0, 62.0, 70.0, 78.0})
    drawn += White_In_Column(with_gap, axes, axes.Column(t));
  EXPECT_EQ(crossing, 0) << "nothing drawn inside the gap";
  EXPECT_EQ(drawn, 6);

  // The same times without the gap join its two samples: it is the gap that breaks the curve.
  d.Gaps = {};
  const Time_Plot_Axes joined = Draw_Time_Plot(picture, d);
  EXPECT_TRUE(White_In_Column(picture.Picture(), joined, joined.Column(40)));

  // A click at a time finds the sample there, on either side of the gap.
  const struct {
    double t;
    int64_t sample;
  } clicks[] = {{0, 5}, {3.4, 8}, {3.5, 8}, {3.6, 9}, {20, 25}, {39, 25}, {41, 26}, {80, 45}};
  for (const auto& click : clicks)
    EXPECT_EQ(Pick_By_Time(Steps_At_Time(c.times, click.t), 5, 45), click.sample) << click.t;
}

TEST(Timed_Time_Plot, Without_Times_The_Picture_Is_As_Before) {
  const Timed_Plot_Case c = Ramp_With_Gap();
  Raster before(0), after(0);
  for (Raster* p : {&before, &after}) {
    p->Set_Back_Color(Rgb(0, 0, 0));
    p->Set_Picture_Size(420, 240);
  }
  Time_Plot_Description d;
  d.Caption = QStringLiteral("v");
  d.Values = c.values;
  d.First = 5;
  d.Step_S = 0.04;
  Draw_Time_Plot(before, d);
  d.Gaps = c.gaps;  // gaps without times are not used
  Draw_Time_Plot(after, d);
  EXPECT_TRUE(before.Picture() == after.Picture());
  // Times of another length than the values are not taken either.
  d.Times = std::span<const double>(c.times).first(10);
  Draw_Time_Plot(after, d);
  EXPECT_TRUE(before.Picture() == after.Picture());
}

TEST(Timed_Time_Plot, A_Time_Becomes_Steps_Between_The_Samples_Around_It) {
  const std::vector<double> times{0, 0.5, 2, 2.1};
  const struct {
    double t, steps;
  } cases[] = {{-1, 0}, {0, 0}, {0.25, 0.5}, {0.5, 1}, {1.25, 1.5}, {2.05, 2.5}, {2.1, 3}, {9, 3}};
  for (const auto& c : cases) EXPECT_NEAR(Steps_At_Time(times, c.t), c.steps, 1e-12) << c.t;
  EXPECT_EQ(Steps_At_Time(times, std::nan("")), 0);
  EXPECT_EQ(Steps_At_Time(std::vector<double>{5}, 7), 0);
}

}  // namespace

namespace {

int Columns_In(const QImage& image, const Time_Plot_Axes& axes, int from, int to, QRgb colour) {
  int count = 0;
  for (int x = from; x <= to; ++x)
    for (int y = axes.Top; y <= axes.Bottom(); ++y)
      if (image.pixel(x, y) == colour) {
        ++count;
        break;
      }
  return count;
}

// The highest row a colour reaches in a column, or -1.
int Top_Row(const QImage& image, const Time_Plot_Axes& axes, int x, QRgb colour) {
  for (int y = axes.Top; y <= axes.Bottom(); ++y)
    if (image.pixel(x, y) == colour) return y;
  return -1;
}

// A further flight with times of its own is drawn along them, as the plot's own curve is: its
// peak where its time puts it, nothing across its gap, the axis reaching its last time; on its
// step it lands elsewhere (that is the fault it guards against).
TEST(Timed_Time_Plot, A_Timed_Overlay_Runs_Along_Its_Own_Times_Broken_At_Its_Gaps) {
  constexpr QRgb Cyan = qRgb(0, 220, 255);
  // The plot's own curve: 0 .. 40 s on a 1 s step.
  std::vector<double> own(41, 1.0);
  // The flight: samples 3 .. 32 of its file, uneven, from 30.5 s, a gap between 44.2 and 60.1;
  // its peak (sample 10) at 35.3 s, where its step of 0.5 s would put it at 5 s.
  std::vector<double> values, times;
  std::vector<Time_Gap> gaps{{3 + 14, 44.2, 15.9}};
  for (int k = 0; k < 30; ++k) {
    values.push_back(k == 7 ? 8.0 : 2.0);
    times.push_back(k <= 14 ? 30.5 + 0.7 * k + (k % 2 ? 0.3 : 0) - (k == 7 ? 0.4 : 0)
                            : 60.1 + 0.7 * (k - 15));
  }
  times[14] = 44.2;
  ASSERT_NEAR(times[7], 35.3, 1e-12);
  Raster picture(0);
  picture.Set_Back_Color(Rgb(0, 0, 0));
  picture.Set_Picture_Size(600, 260);
  Time_Plot_Description d;
  d.Caption = QStringLiteral("v");
  d.Values = own;
  d.Step_S = 1;
  d.Overlays.push_back({values, 3, 0.5, Rgb(0, 220, 255), times, gaps});
  const Time_Plot_Axes axes = Draw_Time_Plot(picture, d);
  EXPECT_EQ(axes.T0, 0);
  EXPECT_NEAR(axes.T1, times.back(), 1e-12) << "the axis reaches the flight's last time";
  const QImage& image = picture.Picture();

  // Where each case's sample is, the flight's colour; its peak's top row at its own time only.
  const struct {
    int k;
    bool peak;
  } cases[] = {{0, false},  {6, false},  {7, true},  {8, false},
               {14, false}, {15, false}, {29, false}};
  const int peak_row = Top_Row(image, axes, axes.Column(times[7]), Cyan);
  for (const auto& c : cases) {
    const int x = axes.Column(times[size_t(c.k)]);
    EXPECT_NE(Top_Row(image, axes, x, Cyan), -1) << c.k;
    if (!c.peak) {
      EXPECT_GT(Top_Row(image, axes, x, Cyan), peak_row + 10) << c.k;
    }
  }
  EXPECT_EQ(Columns_In(image, axes, axes.Column(5) - 1, axes.Column(5) + 1, Cyan), 0)
      << "nothing of the flight where its step would put its peak";
  EXPECT_EQ(Columns_In(image, axes, axes.Column(44.2) + 1, axes.Column(60.1) - 1, Cyan), 0)
      << "nothing drawn across the flight's gap";
  EXPECT_EQ(Columns_In(image, axes, 0, axes.Column(30.5) - 1, Cyan), 0);

  // Without the gap its two samples are joined: it is the gap that breaks the curve.
  d.Overlays.front().Gaps = {};
  const Time_Plot_Axes joined = Draw_Time_Plot(picture, d);
  EXPECT_GT(
      Columns_In(picture.Picture(), joined, joined.Column(44.2) + 1, joined.Column(60.1) - 1, Cyan),
      joined.Column(60.1) - joined.Column(44.2) - 4);

  // Times of another length than the values are not taken: the flight on its step, as before.
  Raster stepped(0);
  stepped.Set_Back_Color(Rgb(0, 0, 0));
  stepped.Set_Picture_Size(600, 260);
  d.Overlays.front().Times = std::span<const double>(times).first(10);
  Draw_Time_Plot(picture, d);
  d.Overlays.front().Times = {};
  d.Overlays.front().Gaps = {};
  Draw_Time_Plot(stepped, d);
  EXPECT_TRUE(picture.Picture() == stepped.Picture());
}

}  // namespace
