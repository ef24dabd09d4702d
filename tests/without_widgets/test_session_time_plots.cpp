// The overview of a recording with a time column: the time plots put each sample at its own time,
// no plot draws a segment across a gap, a click on a time plot takes the sample at the clicked
// time; evenly spaced times at the period draw the plain file's pictures.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "compute/Sample_Picking.h"
#include "platform/Console_Platform.h"
#include "platform/Regional_Numbers.h"
#include "platform/Colors.h"
#include "output/Picture_Files.h"
#include "platform/Raster.h"
#include "plot2d/Plot_Series.h"
#include "session/Frame_Values.h"
#include "session/Recording_State.h"
#include "session/View_3D_Values.h"
#include "session/Trajectory_Session.h"
#include "session/Full_Target.h"
#include "session/Full_View_Values.h"
#include "support/Session_Test_Access.h"

namespace {

struct Sample {
  double t, x, y, z;
};

// Uneven intervals (median 1 s) and one gap of 25 s after sample 5.
const std::vector<Sample> Uneven = {{0.5, 10, 5, 1},     {1.5, 12, 6, 2},    {1.75, 13, 6.5, 3},
                                    {3.25, 15, 8, 2},    {4.125, 16, 9, 1},  {5.5, 18, 10, 2},
                                    {30.5, 60, 40, 3},   {31.25, 62, 41, 2}, {32.5, 63, 43, 1},
                                    {33.125, 65, 44, 2}, {34.5, 66, 45, 3},  {35.25, 68, 46, 2}};
constexpr int Before_Gap = 5;

QByteArray Timed_Lines(const std::vector<Sample>& samples) {
  QByteArray lines = "t;x;y;z\n";
  for (const Sample& s : samples)
    lines += QByteArray::number(s.t, 'g', 17) + ';' + QByteArray::number(s.x, 'g', 17) + ';' +
             QByteArray::number(s.y, 'g', 17) + ';' + QByteArray::number(s.z, 'g', 17) + '\n';
  return lines;
}

// The same positions without a header, in the regional format's decimal separator.
QByteArray Plain_Lines(const std::vector<Sample>& samples) {
  QByteArray lines;
  for (const Sample& s : samples)
    lines += (Real_To_Text(s.x) + QLatin1Char(';') + Real_To_Text(s.y) + QLatin1Char(';') +
              Real_To_Text(s.z) + QLatin1Char('\n'))
                 .toUtf8();
  return lines;
}

class Session_Time_Plots : public ::testing::TestWithParam<QLocale::Language> {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
  }
  void TearDown() override {
    Set_Platform(nullptr);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  // Where plot k puts a value pair, worked out here from the chosen lists' entries: a time list
  // gives seconds a division, a length list metres a division.
  double Seconds_Per_Division(int k) const {
    const auto list = static_cast<size_t>(2 * k + 1);
    return Text_To_Real(
        Test_State(session).Scale_Entries[list][Test_State(session).Scale_Position[list]]);
  }
  double Column_At(int k, double seconds_from_first) const {
    return Test_State(session).Origin_Left[static_cast<size_t>(k)] +
           seconds_from_first * Test_State(session).Division_Pixels / Seconds_Per_Division(k);
  }
  double Row_Of(int k, double value) const {
    return Test_State(session).Picture_Height -
           std::nearbyint(value) *
               Test_State(session).Scale_Factor[static_cast<size_t>(2 * k + 2)] -
           Test_State(session).Origin_Top[static_cast<size_t>(k)];
  }
  // The 3D view from the front at the given scale, on a picture of 400 x 300.
  QImage Draw_3D(double scale) {
    session.Open_3D();
    Raster picture(-1);
    picture.Set_Picture_Size(400, 300);
    session.Activate_3D(0, 0, 0);
    session.Set_3D_Scale(scale);
    Frame_Values boxes;
    View_3D_Drawing how;
    how.G = View_3D_Radians(session.View_3D().G);
    how.V = View_3D_Radians(session.View_3D().V);
    how.boxes = &boxes;
    EXPECT_TRUE(session.Draw_3D(picture, how));
    return picture.Picture().copy();
  }
  bool Trajectory_At(int k, double x, double y) const {
    const QImage& picture = Test_State(session).Pictures[static_cast<size_t>(k)].Picture();
    const QPoint at(static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)));
    if (!picture.rect().contains(at)) return false;
    // The marked range's colour or the trajectory's.
    const QRgb pixel = picture.pixel(at) & 0xFFFFFF;
    return pixel == (To_QRgb(session.Trajectory_Color()) & 0xFFFFFF) ||
           pixel == (To_QRgb(Test_State(session).Color_Segment) & 0xFFFFFF);
  }

  const bool format_set = [] {
    QLocale::setDefault(GetParam() == QLocale::English
                            ? QLocale(QLocale::English, QLocale::UnitedStates)
                            : QLocale(QLocale::Russian, QLocale::Russia));
    return true;
  }();
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
};

double Value_Of(const Sample& s, int quantity) {
  return quantity == 0 ? s.x : quantity == 1 ? s.y : s.z;
}

TEST_P(Session_Time_Plots, Samples_Lie_At_Their_Own_Times_And_No_Line_Crosses_The_Gap) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("uneven.csv"), Timed_Lines(Uneven))))
      << said.toStdString();
  ASSERT_EQ(session.Recording().Flight.T.size(), Uneven.size());
  ASSERT_EQ(session.Recording().Flight.Gaps.size(), 1u);
  ASSERT_EQ(session.Recording().Flight.Gaps[0].Before, Before_Gap);
  const double t0 = Uneven.front().t;
  // The automatic scale fits the real extent: the last time lies inside the picture.
  for (int k = 3; k < 6; ++k)
    EXPECT_LT(Column_At(k, Uneven.back().t - t0),
              Test_State(session).Pictures[size_t(k)].Scale_Width())
        << k;

  for (int k = 3; k < 6; ++k) {  // X, Y, Z against time
    SCOPED_TRACE(k);
    const int quantity = k - 3;
    for (size_t i = 0; i < Uneven.size(); ++i) {
      SCOPED_TRACE(i);
      const double column = Column_At(k, Uneven[i].t - t0);
      EXPECT_TRUE(Trajectory_At(k, column, Row_Of(k, Value_Of(Uneven[i], quantity))));
      // The marker's place and a click's pick agree with the drawing.
      const std::array<double, 3> position{Uneven[i].x, Uneven[i].y, Uneven[i].z};
      EXPECT_NEAR(
          session.Overview_Position(k, position, int64_t(i), Test_State(session).Picture_Height).x,
          column, 1e-9);
      EXPECT_EQ(session.Overview_Sample_At(k, column + 0.4, 10, Test_State(session).Picture_Height),
                int64_t(i));
    }
    // Nothing of the trajectory between the two samples around the gap.
    const int from = int(std::nearbyint(Column_At(k, Uneven[Before_Gap].t - t0))) + 2;
    const int to = int(std::nearbyint(Column_At(k, Uneven[Before_Gap + 1].t - t0))) - 2;
    ASSERT_LT(from, to);
    int drawn = 0;
    for (int x = from; x <= to; ++x)
      // Below the caption, above the frame's bottom line.
      for (int y = 24; y < Test_State(session).Picture_Height - 1; ++y)
        drawn += Trajectory_At(k, x, y);
    EXPECT_EQ(drawn, 0);
  }

  // On the projections, the line is broken at the gap and whole beside it.
  const int across_of[3] = {0, 0, 1}, up_of[3] = {1, 2, 2};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const auto point = [&](size_t i) {
      const Sample& s = Uneven[i];
      const auto h = std::nearbyint(Value_Of(s, across_of[k]));
      return QPointF(h * Test_State(session).Scale_Factor[size_t(2 * k + 1)] +
                         Test_State(session).Origin_Left[size_t(k)],
                     Row_Of(k, Value_Of(s, up_of[k])));
    };
    const auto drawn_between = [&](size_t a, size_t b, double f) {
      // Within a pixel of the line: a drawn line's pixels round the other way now and then.
      const QPointF p = point(a) + (point(b) - point(a)) * f;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (Trajectory_At(k, p.x() + dx, p.y() + dy)) return true;
      return false;
    };
    const QPointF gap = point(Before_Gap + 1) - point(Before_Gap);
    ASSERT_GT(std::hypot(gap.x(), gap.y()), 20);
    for (double f = 0.1; f < 0.91; f += 0.01)
      EXPECT_FALSE(drawn_between(Before_Gap, Before_Gap + 1, f)) << f;
    EXPECT_TRUE(drawn_between(Before_Gap - 1, Before_Gap, 0.5));
    EXPECT_TRUE(drawn_between(Before_Gap + 1, Before_Gap + 2, 0.5));
  }
}

TEST_P(Session_Time_Plots, Times_At_The_Period_Draw_The_Plain_Pictures) {
  std::vector<Sample> even = Uneven;
  // The period is 1000 ms: one sample a second, from half a second on.
  for (size_t i = 0; i < even.size(); ++i) even[i].t = 0.5 + double(i);
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("plain.csv"), Plain_Lines(even))));
  ASSERT_FALSE(session.Recording().Flight.Timed());
  platform.quiet_texts = {Full_Pictures_Saved_Message};
  std::vector<QImage> plain;
  for (size_t k = 0; k < 6; ++k) plain.push_back(Test_State(session).Pictures[k].Picture().copy());
  session.Command_Save_Full_Pictures_Click();
  const QString half = Write(QStringLiteral("half.csv"), Timed_Lines(even));
  ASSERT_TRUE(session.Open_Trajectory(half));
  ASSERT_TRUE(session.Recording().Flight.Timed());
  for (size_t k = 0; k < 6; ++k)
    EXPECT_EQ(Test_State(session).Pictures[k].Picture(), plain[k]) << k;
  // The full-screen time axis reads the file's own clock: from 0, its numbers are the plain ones.
  // (Whole seconds from 0 would read as milliseconds without the unit named.)
  for (size_t i = 0; i < even.size(); ++i) even[i].t = double(i);
  const QString timed =
      Write(QStringLiteral("timed.csv"), Timed_Lines(even).replace(0, 1, "t [s]"));
  ASSERT_TRUE(session.Open_Trajectory(timed));
  ASSERT_TRUE(session.Recording().Flight.Timed());
  session.Command_Save_Full_Pictures_Click();
  const QStringList plain_full = Picture_Names(folder.filePath(QStringLiteral("plain.csv")), true);
  const QStringList timed_full = Picture_Names(timed, true);
  ASSERT_EQ(plain_full.size(), 6);
  ASSERT_EQ(timed_full.size(), 6);
  for (int k = 0; k < 3; ++k) {
    QFile a(plain_full[k]), b(timed_full[k]);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << k;
    EXPECT_EQ(a.readAll(), b.readAll()) << k;
  }
  // Along time the lines are the same; only the numbers may differ (tenths where the plain
  // axis rounds to whole seconds), on their one row.
  for (int k = 3; k < 6; ++k) {
    const QImage a(plain_full[k]), b(timed_full[k]);
    ASSERT_EQ(a.size(), b.size()) << k;
    int first = a.height(), last = -1;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) {
          first = std::min(first, y), last = std::max(last, y);
          break;
        }
    EXPECT_LT(last - first, 24) << k;
  }
}

TEST_P(Session_Time_Plots, The_Trail_Takes_The_Seconds_Of_The_File_And_Breaks_At_The_Gap) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("uneven.csv"), Timed_Lines(Uneven))));
  const int k = 3, cursor = 8;
  session.Move_Cursor(cursor + 1);  // sample numbers start at 1
  ASSERT_EQ(Test_State(session).View_Index, cursor);
  const double t0 = Uneven.front().t;
  const int width = Test_State(session).Pictures[k].Scale_Width(),
            height = Test_State(session).Pictures[k].Scale_Height();
  // The trail's pixels in the columns around sample i's.
  const auto trail_near = [&](const QImage& frame, size_t i) {
    const int column = int(std::nearbyint(Column_At(k, Uneven[i].t - t0)));
    for (int x = column - 1; x <= column + 1; ++x)
      for (int y = 0; y < height; ++y)
        if (x >= 0 && x < width && (frame.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) return true;
    return false;
  };
  const auto trail = [&](double seconds) {
    session.Choose_Trail_Seconds(seconds);
    QImage frame(width, height, QImage::Format_RGB32);
    frame.fill(Qt::black);
    session.Draw_Overview_Trail(frame, k, width, height, 1000, QStringLiteral("1"));
    return frame;
  };
  // 3 s back from 32.5 s: samples 6 to 8; counted as samples of 1 s it would reach sample 5.
  const QImage short_trail = trail(3);
  EXPECT_TRUE(trail_near(short_trail, 6));
  EXPECT_FALSE(trail_near(short_trail, Before_Gap));
  // Long enough for every sample: drawn on both sides, nothing across the gap.
  const QImage long_trail = trail(40);
  EXPECT_TRUE(trail_near(long_trail, 2));
  EXPECT_TRUE(trail_near(long_trail, 7));
  const int from = int(std::nearbyint(Column_At(k, Uneven[Before_Gap].t - t0))) + 3;
  const int to = int(std::nearbyint(Column_At(k, Uneven[Before_Gap + 1].t - t0))) - 3;
  ASSERT_LT(from, to);
  int drawn = 0;
  for (int x = from; x <= to; ++x)
    for (int y = 0; y < height; ++y) drawn += (long_trail.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_EQ(drawn, 0);
}

TEST_P(Session_Time_Plots, A_Further_Plain_Flight_Keeps_Its_Own_Period_Beside_A_Timed_One) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("uneven.csv"), Timed_Lines(Uneven))));
  // One sample a second, within the trajectory's ranges.
  std::vector<Sample> flight;
  for (int i = 0; i < 12; ++i) flight.push_back({0, 11.0 + 4 * i, 7.0 + 3 * i, 1.5});
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("flight.csv"), Plain_Lines(flight)), 0, 1000))
      << said.toStdString();
  ASSERT_EQ(session.Flights().Entries.size(), 1u);
  session.Refresh_2D(7);
  const QRgb colour = To_QRgb(session.Flights().Entries[0].Color) & 0xFFFFFF;
  const int k = 3;
  const QImage& picture = Test_State(session).Pictures[k].Picture();
  for (size_t i = 0; i < flight.size(); ++i) {
    const QPoint at(int(std::nearbyint(Column_At(k, double(i)))),
                    int(std::nearbyint(Row_Of(k, flight[i].x))));
    ASSERT_TRUE(picture.rect().contains(at)) << i;
    EXPECT_EQ(picture.pixel(at) & 0xFFFFFF, colour) << i;
  }
}

TEST_P(Session_Time_Plots, The_Full_Screen_Window_Places_And_Picks_Samples_At_Their_Times) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("uneven.csv"), Timed_Lines(Uneven))));
  Raster picture{6};
  const int k = 4;  // Y against time
  session.Choose_Full_Picture(k);
  session.Start_Full_View(k, picture.Scale_Width(), picture.Scale_Height(),
                          Test_State(session).Pictures[size_t(k)].Scale_Width(),
                          Test_State(session).Pictures[size_t(k)].Scale_Height());
  session.Start_Full_Window_Lists(Test_State(session).Main_Frame.Period);
  session.Full_View_Shown();
  Frame_Values frame = Test_State(session).Main_Frame;
  Full_Target target;
  target.picture = &picture;
  target.frame = &frame;
  target.scale_across = session.Full_Window_View().scale[1];
  target.scale_up = session.Full_Window_View().scale[2];
  target.main_thickness = Test_State(session).Main_Frame.Thickness;
  target.main_period = Test_State(session).Main_Frame.Period;
  ASSERT_TRUE(session.Refresh_2D_Full_Window(Test_State(session).Full_Picture_Index, target));
  // Pixels a second along the time axis, from the window's own list.
  const QStringList& entries = session.Full_Window_View().entries[1];
  const double per_second = Test_State(session).Division_Pixels /
                            Text_To_Real(entries[session.Full_Window_View().position[1]]);
  const double x0 = session.Full_Window_Position(1)->x;
  for (size_t i = 0; i < Uneven.size(); ++i) {
    SCOPED_TRACE(i);
    const std::optional<Pick_Point> p = session.Full_Window_Position(int32_t(i) + 1);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x - x0, (Uneven[i].t - Uneven.front().t) * per_second, 1e-6);
    // A click a little to the right of a sample's time picks that sample.
    EXPECT_EQ(session.Full_Window_Sample_At(p->x + 0.2 * per_second * 0.25, p->y), int64_t(i));
  }
}

// The columns of a picture holding a pixel of this colour, below the caption band.
std::vector<bool> Columns_With(const QImage& picture, QRgb colour) {
  std::vector<bool> columns(size_t(picture.width()), false);
  for (int y = 24; y < picture.height() - 1; ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) columns[size_t(x)] = true;
  return columns;
}

TEST_P(Session_Time_Plots, Full_Screen_Time_Plots_Leave_The_Gap_Open_At_Its_Real_Length) {
  // A colour of its own, so that the white axis numbers are not taken for the line.
  Test_State(session).Color_Graph = Test_State(session).Color_Segment = Rgb(255, 0, 255);
  platform.quiet_texts = {Full_Pictures_Saved_Message};
  const QString path = Write(QStringLiteral("uneven.csv"), Timed_Lines(Uneven));
  ASSERT_TRUE(session.Open_Trajectory(path)) << said.toStdString();
  session.Command_Save_Full_Pictures_Click();
  const QStringList saved = Picture_Names(path, true);
  ASSERT_EQ(saved.size(), 6);
  const double span = Uneven.back().t - Uneven.front().t;
  const double gap = Uneven[Before_Gap + 1].t - Uneven[Before_Gap].t;
  for (int k = 3; k < 6; ++k) {
    SCOPED_TRACE(k);
    const QImage picture(saved[k]);
    ASSERT_FALSE(picture.isNull());
    // The saved pictures are the screen's inverted.
    const std::vector<bool> columns = Columns_With(picture, qRgb(0, 255, 0));
    const auto first = std::find(columns.begin(), columns.end(), true);
    ASSERT_NE(first, columns.end());
    const auto last = std::find(columns.rbegin(), columns.rend(), true).base() - 1;
    // The widest run of columns without the line: the gap, as long against the whole as in time.
    int64_t widest = 0, run = 0;
    for (auto c = first; c <= last; ++c) {
      run = *c ? 0 : run + 1;
      widest = std::max(widest, run);
    }
    const double whole = double(last - first);
    EXPECT_NEAR((double(widest) + 1) / whole, gap / span, 2.0 / whole);
  }
}

TEST_P(Session_Time_Plots, The_3D_View_Breaks_The_Line_At_The_Gap) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("uneven.csv"), Timed_Lines(Uneven))));
  const QImage picture = Draw_3D(400);
  const QRgb line = To_QRgb(session.Trajectory_Color()) & 0xFFFFFF;
  const auto drawn_between = [&](int64_t a, int64_t b, double f) {
    const Pick_Point p = *session.View_3D_Position(a), q = *session.View_3D_Position(b);
    const double x = p.x + (q.x - p.x) * f, y = p.y + (q.y - p.y) * f;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const QPoint at(int(std::nearbyint(x)) + dx, int(std::nearbyint(y)) + dy);
        if (picture.rect().contains(at) && (picture.pixel(at) & 0xFFFFFF) == line) return true;
      }
    return false;
  };
  const Pick_Point p = *session.View_3D_Position(Before_Gap),
                   q = *session.View_3D_Position(Before_Gap + 1);
  ASSERT_GT(std::hypot(q.x - p.x, q.y - p.y), 20);
  for (double f = 0.1; f < 0.91; f += 0.01)
    EXPECT_FALSE(drawn_between(Before_Gap, Before_Gap + 1, f)) << f;
  EXPECT_TRUE(drawn_between(Before_Gap - 1, Before_Gap, 0.5));
  EXPECT_TRUE(drawn_between(Before_Gap + 1, Before_Gap + 2, 0.5));
}

// Enough samples for the drawings to share out over threads: uneven steps of 10 to 14 ms and a
// gap of 50 s after sample Long_Gap, where the path jumps.
constexpr int Long_Count = 120000, Long_Gap = 70000;
std::vector<Sample> Long_Recording() {
  std::vector<Sample> samples;
  double t = 0.5;
  for (int i = 0; i < Long_Count; ++i) {
    // The path jumps across the gap, so that a line there would show on every plot.
    const double jump = i > Long_Gap ? 80 : 0;
    samples.push_back(
        {t, 100 * std::sin(i * 1e-4) + jump, 60 * std::cos(i * 7e-5) + jump, i * 1e-3 + jump});
    t += i == Long_Gap ? 50.0 : 0.01 + 0.002 * (i % 3);
  }
  return samples;
}

std::vector<QImage> Overview_Of(const Trajectory_Session& session) {
  std::vector<QImage> pictures;
  for (size_t k = 0; k < 6; ++k)
    pictures.push_back(Test_State(session).Pictures[k].Picture().copy());
  return pictures;
}

TEST_P(Session_Time_Plots, Drawn_On_Threads_A_Long_Timed_Recording_Is_Drawn_As_On_One) {
  const std::vector<Sample> samples = Long_Recording();
  platform.quiet_texts = {Full_Pictures_Saved_Message};
  const QString path = Write(QStringLiteral("long.csv"), Timed_Lines(samples));
  ASSERT_TRUE(session.Open_Trajectory(path)) << said.toStdString();
  ASSERT_EQ(session.Recording().Flight.Gaps.size(), 1u);
  const std::vector<QImage> shared = Overview_Of(session);
  // Nothing across the gap on the time plots.
  for (int k = 3; k < 6; ++k) {
    const std::array<double, 3> none{};
    const int from =
        int(session.Overview_Position(k, none, Long_Gap, Test_State(session).Picture_Height).x) + 2;
    const int to =
        int(session.Overview_Position(k, none, Long_Gap + 1, Test_State(session).Picture_Height)
                .x) -
        1;
    ASSERT_LT(from, to) << k;
    int drawn = 0;
    for (int x = from; x <= to; ++x)
      for (int y = 24; y < Test_State(session).Picture_Height - 1; ++y)
        drawn += Trajectory_At(k, x, y);
    EXPECT_EQ(drawn, 0) << k;
  }

  session.Command_Save_Full_Pictures_Click();
  const QStringList names = Picture_Names(path, true);
  std::vector<QByteArray> shared_full;
  for (const QString& name : names) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    shared_full.push_back(file.readAll());
  }

  const QImage shared_3d = Draw_3D(100);

  Test_State(session).Drawing_Serially = true;
  EXPECT_EQ(Draw_3D(100), shared_3d);
  session.Refresh_2D(7);
  const std::vector<QImage> serial = Overview_Of(session);
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(serial[k], shared[k]) << k;
  session.Command_Save_Full_Pictures_Click();
  for (int k = 0; k < 6; ++k) {
    QFile file(names[k]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), shared_full[size_t(k)]) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, Session_Time_Plots,
                         ::testing::Values(QLocale::Russian, QLocale::English));

}  // namespace
