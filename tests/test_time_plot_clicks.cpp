// A Ctrl+click on the main window's time plots of a recording with a time column takes the
// sample at the clicked time, the samples lying at their own, uneven times with a gap.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "compute/Sample_Picking.h"
#include "session/Recording_State.h"
#include "support/Large_Screen_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {

// Uneven intervals (median 1 s) and a gap of 25 s after the sixth sample.
const QByteArray Uneven =
    "t;x;y;z\n0.5;10;5;1\n1.5;12;6;2\n1.75;13;6.5;3\n3.25;15;8;2\n4.125;16;9;1\n5.5;18;10;2\n"
    "30.5;60;40;3\n31.25;62;41;2\n32.5;63;43;1\n";
const double Times[] = {0.5, 1.5, 1.75, 3.25, 4.125, 5.5, 30.5, 31.25, 32.5};

class Time_Plot_Clicks : public Large_Screen_Fixture {
protected:
  void SetUp() override {
    Large_Screen_Fixture::SetUp();
    Start();
    Test_State(Session()).Help_Shown = true;
    Load(Write_File(QStringLiteral("uneven.csv"), Uneven));
    ASSERT_EQ(Test_State(Session()).Count_Max, 9);
    ASSERT_TRUE(Session().Recording().Flight.Timed());
    Show_Large(form.get());
    Activate(form.get());
  }
  // Where plot k puts the time t (s): the first sample's column and the pixels a second there.
  double Column_Of(int k, double t) const {
    const double height = form->Picture_2d[size_t(k)]->Scale_Height();
    const double first = Session().Overview_Position(k, {0, 0, 0}, 0, int(height)).x;
    const double last = Session().Overview_Position(k, {0, 0, 0}, 8, int(height)).x;
    return first + (t - Times[0]) * (last - first) / (Times[8] - Times[0]);
  }
  void Ctrl_Click(int k, double x) {
    QWidget* plot = form->Picture_2d[size_t(k)];
    QWidget* window = plot->window();
    const QPoint point = plot->mapTo(window, QPoint(int(std::lround(x)), 40));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::ControlModifier, point);
    QApplication::processEvents();
  }
};

TEST_F(Time_Plot_Clicks, A_Click_Takes_The_Sample_Nearest_In_Time) {
  struct Case {
    double t;
    const char* shown;  // the sample number the window shows
  } cases[] = {
      // Each at least a quarter second from half-way between two samples: a pixel or more.
      {0.6, "1"}, {1.3, "2"}, {2.9, "4"},  {4.0, "5"},  {5.3, "6"},
      {12, "6"},  {25, "7"},  {31.6, "8"}, {32.4, "9"}, {40, "9"},
  };
  for (int k = 3; k < 6; ++k)
    for (const Case& c : cases) {
      Ctrl_Click(k, Column_Of(k, c.t));
      EXPECT_EQ(form->Text_View_Value->text(), QString::fromLatin1(c.shown))
          << "plot " << k << " at " << c.t << " s";
    }
}

}  // namespace
