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
