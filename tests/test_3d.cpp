// The 3D view: the projection arithmetic, the pictures both projections draw, and the window's
// fields, scroll bars, buttons, dragging, rotation and overflow handling.
#include <QApplication>
#include <QScrollArea>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <thread>

#include "desktop/Twips.h"
#include "dialogs/CommonDialog.h"
#include "platform/Colors.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "plot2d/Public_Functions.h"
#include "support/Main_Form_Fixture.h"
#include "view3d/Form_3D.h"
#include "desktop/Client_Area.h"
#include "session/View_3D_Values.h"
#include "plot2d/PX3D.h"
#include "plot2d/Projection_Pictures.h"
#include "support/Session_Test_Access.h"

namespace {

constexpr double Deg = 1 / Degrees_Per_Radian;

// ---------------------------------------------------------------------------------------------
// Projection arithmetic.

struct GV_Case {
  const char* name;
  double g_deg, v_deg;
  double x, y, z;
  double right, up;
};

TEST(Projection_GV, Worked_Values) {
  const GV_Case cases[] = {
      // Straight on: X right, Y up, Z has no length on the screen.
      {"front x", 0, 0, 10, 0, 0, 10, 0},
      {"front y", 0, 0, 0, 10, 0, 0, 10},
      {"front z", 0, 0, 0, 0, 10, 0, 0},
      // Turned a quarter about Y: +Z runs left.
      {"turned z", 90, 0, 0, 0, 10, -10, 0},
      {"turned x", 90, 0, 10, 0, 0, 0, 0},
      // From above: the upward direction shows the depth sin G x + cos G z.
      {"above z", 0, 90, 0, 0, 10, 0, 10},
      {"above y", 0, 90, 0, 10, 0, 0, 0},
      {"above, turned", 30, 90, 10, 0, 0, 10 * std::cos(30 * Deg), 10 * std::sin(30 * Deg)},
  };
  for (const GV_Case& c : cases) {
    const Offset o = Project_GV(GV_View::From(c.g_deg * Deg, c.v_deg * Deg), c.x, c.y, c.z);
    EXPECT_NEAR(o.right, c.right, 1e-12) << c.name;
    EXPECT_NEAR(o.up, c.up, 1e-12) << c.name;
  }
}

TEST(Projection_GV, Half_Axis_Ends_Are_The_Projected_Limits) {
  Limits_Record limits;
  limits.Max_X = 6, limits.Max_Y = 5, limits.Max_Z = 4;
  limits.Min_X = -3, limits.Min_Y = -2, limits.Min_Z = -1;
  const double k = 10;
  for (const auto& [g, v] : {std::pair{0.0, 0.0}, {45.0, 45.0}, {200.0, 300.0}}) {
    const GV_View view = GV_View::From(g * Deg, v * Deg);
    const auto ends = GV_Axis_Ends(view, limits, k);
    const Offset expected[6] = {Project_GV(view, 60, 0, 0),  Project_GV(view, 0, 50, 0),
                                Project_GV(view, 0, 0, 40),  Project_GV(view, -30, 0, 0),
                                Project_GV(view, 0, -20, 0), Project_GV(view, 0, 0, -10)};
    for (int h = 0; h < 6; ++h) {
      EXPECT_NEAR(ends[h].right, expected[h].right, 1e-9) << g << " " << v << " axis " << h;
      EXPECT_NEAR(ends[h].up, expected[h].up, 1e-9) << g << " " << v << " axis " << h;
    }
  }
}

TEST(Projection_GV, Which_Half_Axes_Are_Drawn) {
  struct Case {
    double max, min;
    bool negative, positive;
  };
  const Case cases[] = {
      {5, -3, true, true},    // both sides
      {5, 0, false, true},    // positive only
      {0, -3, true, true},    // negative only: Max = 0 still draws the positive half (zero long)
      {0, 0, true, true},     // all at the origin: both, with zero length
      {5, 2, false, true},    // wholly positive
      {-5, -2, true, false},  // wholly negative
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Negative_Half_Axis_Drawn(c.max, c.min), c.negative) << c.max << " " << c.min;
    EXPECT_EQ(Positive_Half_Axis_Drawn(c.max, c.min), c.positive) << c.max << " " << c.min;
  }
}

TEST(Projection_GV, Label_Needs_More_Than_Twenty_Pixels) {
  EXPECT_FALSE(GV_Label_Printed(220, 100, 200, 100));
  EXPECT_TRUE(GV_Label_Printed(220.001, 100, 200, 100));
  EXPECT_FALSE(GV_Label_Printed(212, 116, 200, 100));  // 12, 16: exactly 20
  EXPECT_TRUE(GV_Label_Printed(212, 117, 200, 100));
}

struct IZO_Case {
  const char* name;
  int16_t nos;
  double a_deg;
  double x, y, z;
  double right, up;
};

TEST(Projection_IZO, Worked_Values) {
  const double r = 0.7071067690849304, h = r / 2;
  const IZO_Case cases[] = {
      // About Z at 0: +X to the upper right, +Y to the lower right, +Z straight up.
      {"x", 3, 0, 10, 0, 0, 10 * r, 10 * h},
      {"y", 3, 0, 0, 10, 0, 10 * r, -10 * h},
      {"z", 3, 0, 0, 0, 10, 0, 10},
      // About X at 90: Y' = -z and Z' = y, so the data's Y points up and +Z runs where -Y ran.
      {"x90 y", 1, 90, 0, 10, 0, 0, 10},
      {"x90 z", 1, 90, 0, 0, 10, -10 * r, 10 * h},
      {"x90 x", 1, 90, 10, 0, 0, 10 * r, 10 * h},
      // About Y at 90: X' = -z, Z' = x.
      {"y90 x", 2, 90, 10, 0, 0, 0, 10},
      // About Z at 90: X' = -y, Y' = x.
      {"z90 x", 3, 90, 10, 0, 0, 10 * r, -10 * h},
  };
  for (const IZO_Case& c : cases) {
    const IZO_View view = IZO_View::From(c.nos, c.a_deg * Deg, c.a_deg * Deg, c.a_deg * Deg);
    const Offset o = Project_IZO(view, c.x, c.y, c.z);
    EXPECT_NEAR(o.right, c.right, 1e-9) << c.name;
    EXPECT_NEAR(o.up, c.up, 1e-9) << c.name;
  }
}

TEST(Projection_IZO, Only_The_Selected_Angle_Counts_And_Angle_Zero_Is_The_Same_For_All_Axes) {
  const double points[][3] = {{1, 2, 3}, {-4, 0.5, 7}, {0, 0, 0}};
  for (const auto& p : points) {
    const Offset about_x = Project_IZO(IZO_View::From(1, 0, 1, 2), p[0], p[1], p[2]);
    const Offset about_y = Project_IZO(IZO_View::From(2, 1, 0, 2), p[0], p[1], p[2]);
    const Offset about_z = Project_IZO(IZO_View::From(3, 1, 2, 0), p[0], p[1], p[2]);
    EXPECT_DOUBLE_EQ(about_x.right, about_y.right);
    EXPECT_DOUBLE_EQ(about_x.up, about_y.up);
    EXPECT_DOUBLE_EQ(about_x.right, about_z.right);
    EXPECT_DOUBLE_EQ(about_x.up, about_z.up);
  }
  EXPECT_DOUBLE_EQ(IZO_C, 0.7071067690849304);
  EXPECT_DOUBLE_EQ(IZO_S, -0.7071067690849304);
}

// The projections drawn from a description alone, with no window and no state: the same picture
// on a worker thread as on the main one, and the tables filled from the first drawn sample on.
TEST(Projection_Pictures, Drawn_From_The_Description_On_Any_Thread) {
  Scripted_Platform_Scope scope;
  Series x, y, z;
  for (int i = 0; i < 200; ++i) {
    const double t = i * 0.05;
    x.push_back(40 * std::cos(t));
    y.push_back(40 * std::sin(t));
    z.push_back(i * 0.3 - 20);
  }
  const Series none;
  Projection_Description d;
  d.Last_Index = 199;
  d.Deviation_Points = 10;
  d.Scale = 2;
  d.Limits.Max_X = d.Limits.Max_Y = 40;
  d.Limits.Min_X = d.Limits.Min_Y = -40;
  d.Limits.Max_Z = 40;
  d.Limits.Min_Z = -20;
  d.Color_Graph = Rgb(255, 255, 255);
  d.Color_X = 0xFF;
  d.Color_Y = 0xFF00;
  d.Color_Z = 0xFF0000;
  d.Liner = {400, 300, {}};
  const Projection_Series series{x, y, z, none, none, none};
  struct Drawn {
    Raster picture{0};
    std::vector<Offset> projected, projected_standard;
    std::array<Offset, 6> axis_ends{};
    bool gv = false, izo = false;
    QImage gv_image;
  };
  const auto draw = [&](Drawn& out) {
    out.picture.Set_Picture_Size(400, 300);
    out.picture.Set_Canvas_Font(QFont(QStringLiteral("Liberation Serif"), 10));
    out.picture.Cls();
    out.gv = Draw_GV_Picture(out.picture, d, series,
                             {out.projected, out.projected_standard, out.axis_ends}, 0.7, 0.4);
    out.gv_image = out.picture.Picture().copy();
    out.picture.Cls();
    out.izo =
        Draw_IZO_Picture(out.picture, d, series,
                         {out.projected, out.projected_standard, out.axis_ends}, 1, 0.3, 0, 0);
  };
  Drawn here, there;
  draw(here);
  std::thread worker([&] { draw(there); });
  worker.join();
  EXPECT_TRUE(scope.platform.messages.empty())
      << scope.platform.Message_Texts().join("\n").toStdString();
  EXPECT_TRUE(here.gv && here.izo && there.gv && there.izo);
  EXPECT_EQ(here.gv_image, there.gv_image);
  EXPECT_EQ(here.picture.Picture(), there.picture.Picture());
  EXPECT_NE(here.gv_image, here.picture.Picture());
  // Isometry keeps four more places: the origin and the ends of the three axes.
  ASSERT_EQ(here.projected.size(), 204u);
  EXPECT_EQ(here.projected[9].right, 0);  // before the shift: never projected
  EXPECT_EQ(here.projected[9].up, 0);
  EXPECT_NE(here.projected[10].right, 0);
  int white = 0;
  for (int py = 0; py < 300; ++py)
    for (int px = 0; px < 400; ++px)
      if ((here.gv_image.pixel(px, py) & 0xFFFFFF) == 0xFFFFFF) ++white;
  EXPECT_GT(white, 200);
}

TEST(Projection, Pixel_Rounds_Halves_To_Even_And_Overflows_Beyond_32_Bits) {
  EXPECT_EQ(Pixel_Of(2.5), 2);
  EXPECT_EQ(Pixel_Of(3.5), 4);
  EXPECT_EQ(Pixel_Of(-2.5), -2);
  EXPECT_EQ(Pixel_Of(2147483647.4), 2147483647);
  EXPECT_EQ(Pixel_Of(-2147483648.5), INT32_MIN);
  for (double bad : {2147483647.5, -2147483649.0, 1e300, std::nan(""), double(INFINITY)}) {
    try {
      Pixel_Of(bad);
      ADD_FAILURE() << bad;
    } catch (const Run_Error& e) {
      EXPECT_EQ(e.number(), Error_Number::Overflow) << bad;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The window, opened from a main window with the example helix loaded.

bool Is_Red(QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; }
bool Is_Green(QRgb p) { return qGreen(p) > 150 && qRed(p) < 90 && qBlue(p) < 90; }
bool Is_Blue(QRgb p) { return qBlue(p) > 150 && qRed(p) < 90 && qGreen(p) < 90; }
bool Is_White(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }
bool Is_Yellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 90; }

class Form_3D_Test : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Start();
    Load(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"));
    ASSERT_GT(Test_State(Session()).Last_Index, 0);
    form->Open_Form_3D();
    w = The_Form_3D();
    ASSERT_NE(w, nullptr);
    platform.messages.clear();
    platform.tones.clear();
  }
  void TearDown() override {
    if (form) form->Close_Form_3D();
    Main_Form_Fixture::TearDown();
  }

  // A scene of my own: the samples, the ranges, a small picture, scale in percent, no shift.
  void Scene(Series x, Series y, Series z, const Limits_Record& limits,
             const char* scale = "1000") {
    Test_State(Session()).Data_X = std::move(x);
    Test_State(Session()).Data_Y = std::move(y);
    Test_State(Session()).Data_Z = std::move(z);
    Test_State(Session()).Last_Index = Last_Index_Of(Test_State(Session()).Data_X);
    Test_State(Session()).Deviation_Points = 0;
    Test_State(Session()).Standard_Checked = 0;
    Test_State(Session()).Limits = limits;
    w->Picture_3D->resize(400, 300);
    w->Picture_3D->Set_Picture_Size(400, 300);
    w->Text_Scale->setText(QString::fromLatin1(scale));
    w->Text_Deviation_Left->setText(QStringLiteral("0"));
    w->Text_Deviation_Top->setText(QStringLiteral("0"));
  }
  static Limits_Record Ranges(double max_x, double max_y, double max_z, double min_x = 0,
                              double min_y = 0, double min_z = 0) {
    Limits_Record l;
    l.Max_X = max_x, l.Max_Y = max_y, l.Max_Z = max_z;
    l.Min_X = min_x, l.Min_Y = min_y, l.Min_Z = min_z;
    return l;
  }
  const QImage& Image() const { return w->Picture_3D->Picture(); }
  int Count(const QRect& area, bool (*is)(QRgb)) const {
    int n = 0;
    const QRect r = area.intersected(Image().rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (is(Image().pixel(x, y))) ++n;
    return n;
  }
  bool Near(int x, int y, bool (*is)(QRgb)) const {
    return Count(QRect(x - 1, y - 1, 3, 3), is) > 0;
  }
  void Enter(Numeric_Field* field, const QString& text) {
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
  }

  Form_3D* w = nullptr;
};

// A far segment, away from every axis and label: (-80,-80,0) -> (-60,-80,0).
Series Far_X() { return {-80, -60}; }
Series Far_Y() { return {-80, -80}; }
Series Zeros(size_t n) { return Series(n, 0.0); }

TEST_F(Form_3D_Test, Spherical_Picture_Axes_Labels_And_Trajectory) {
  struct Case {
    const char* name;
    double g, v;
    QPoint plus_x, plus_y, plus_z;  // ends on a 400 x 300 picture, centre (200, 150)
  };
  const Case cases[] = {
      {"front", 0, 0, {260, 150}, {200, 100}, {200, 150}},
      {"turned", 90, 0, {200, 150}, {200, 100}, {160, 150}},
      {"above", 0, 90, {260, 150}, {200, 150}, {200, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene(Far_X(), Far_Y(), Zeros(2), Ranges(60, 50, 40));
    w->PX3D_GV(c.g * Deg, c.v * Deg);
    const QPoint centre(200, 150);
    const auto check_axis = [&](QPoint end, bool (*is)(QRgb)) {
      if (end == centre) {
        // No length on the screen: nothing of that colour away from the centre, label included.
        EXPECT_EQ(Count(QRect(0, 0, 400, 300), is) - Count(QRect(199, 149, 3, 3), is), 0);
        return;
      }
      const QPoint along = centre + (end - centre) * 3 / 4;
      EXPECT_TRUE(Near(along.x(), along.y(), is)) << along.x() << "," << along.y();
      // Its label sits with its top-left corner at the end point.
      EXPECT_GT(Count(QRect(end.x() + 1, end.y() + 1, 25, 14), is), 3);
    };
    check_axis(c.plus_x, Is_Red);
    check_axis(c.plus_y, Is_Green);
    check_axis(c.plus_z, Is_Blue);
    if (c.g == 0 && c.v == 0) {
      EXPECT_TRUE(Is_White(Image().pixel(130, 230)));  // the far segment: (120,230) -> (140,230)
    }
    EXPECT_TRUE(w->Picture_3D->Fore_Color() == 0xFFFFFF);
  }
}

TEST_F(Form_3D_Test, Spherical_Negative_Half_Axes_Are_Dotted_And_Mirrored_Labels_Stay) {
  // Both sides of X: the -X half is dotted, the +X half solid.
  Scene(Far_X(), Far_Y(), Zeros(2), Ranges(60, 0, 0, -60));
  w->PX3D_GV(0, 0);
  const int left = Count(QRect(141, 150, 58, 1), Is_Red),
            right = Count(QRect(201, 150, 58, 1), Is_Red);
  EXPECT_EQ(right, 58);
  EXPECT_GT(left, 10);
  EXPECT_LT(left, 40);
  EXPECT_GT(Count(QRect(141, 151, 25, 14), Is_Red), 3);  // "-X" at (140, 150)

  // Wholly positive X: no -X half, but "-X" is printed at the mirrored point of Min_X.
  Scene({30, 40}, Far_Y(), Zeros(2), Ranges(60, 0, 0, 30));
  w->PX3D_GV(0, 0);
  EXPECT_EQ(Count(QRect(141, 150, 58, 1), Is_Red), 0);
  EXPECT_GT(Count(QRect(171, 151, 25, 14), Is_Red), 3);  // "-X" at (170, 150)

  // A label exactly 20 pixels out is not printed; its half-axis is.
  Scene(Far_X(), Far_Y(), Zeros(2), Ranges(20, 0, 0));
  w->PX3D_GV(0, 0);
  EXPECT_TRUE(Near(215, 150, Is_Red));
  EXPECT_EQ(Count(QRect(221, 151, 25, 14), Is_Red), 0);

  // All X at 0: both X halves have no length and neither label is printed.
  Scene({0, 0}, {10, 20}, Zeros(2), Ranges(0, 20, 0));
  w->PX3D_GV(0, 0);
  EXPECT_LE(Count(QRect(0, 0, 400, 300), Is_Red), 1);
}

TEST_F(Form_3D_Test, One_Sample_Draws_Axes_Only) {
  Scene({12.5}, {-3}, {0.75}, Ranges(12.5, 0, 0.75, 0, -3, 0));
  w->PX3D_GV(45 * Deg, 45 * Deg);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(Count(QRect(0, 0, 400, 300), Is_White), 0);
  EXPECT_GT(Count(QRect(0, 0, 400, 300), Is_Red), 0);

  // Isometric: every axis has no length, and the three labels stand on the centre.
  w->PX3D_IZO(3, 0, 0, 0);
  const QRect labels(200, 150, 30, 16);
  EXPECT_GT(Count(labels, Is_Red), 0);
  EXPECT_GT(Count(labels, Is_Green), 0);
  EXPECT_GT(Count(labels, Is_Blue), 0);
}

TEST_F(Form_3D_Test, Isometric_Picture_Axes_Are_As_Long_As_The_Last_Index) {
  struct Case {
    const char* name;
    int16_t nos;
    double a;
    QPoint plus_x, plus_y, plus_z;
  };
  // 101 samples: every half-axis is 100 pixels long before projection (k = 1).
  const Case cases[] = {
      {"about z at 0", 3, 0, {271, 115}, {271, 185}, {200, 50}},
      {"about x at 90", 1, 90, {271, 115}, {200, 50}, {129, 115}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Series x(101, -60), y(101, -80), z(101, 0);
    x[100] = -40;
    Scene(x, y, z, Ranges(10, 10, 10, 0, 0, 0));
    w->PX3D_IZO(c.nos, c.a * Deg, c.a * Deg, c.a * Deg);
    const QPoint centre(200, 150);
    for (const auto& [end, is] : {std::pair{c.plus_x, &Is_Red}, std::pair{c.plus_y, &Is_Green},
                                  std::pair{c.plus_z, &Is_Blue}}) {
      const QPoint along = centre + (end - centre) * 3 / 4;
      EXPECT_TRUE(Near(along.x(), along.y(), is)) << along.x() << "," << along.y();
      EXPECT_GT(Count(QRect(end.x() + 1, end.y() + 1, 25, 14), is), 3);
    }
  }
}

TEST_F(Form_3D_Test, Isometric_Positive_Axes_Beyond_The_Right_Edge_Are_Dropped_But_Minus_X_Is_Not) {
  Series x(1001, -1), y(1001, 0), z(1001, 0);
  Scene(x, y, z, Ranges(10, 10, 10, -10, -10, -10));
  w->PX3D_IZO(3, 0, 0, 0);  // half-axes 1000 pixels long
  // +X and +Y end far right of the picture: segment routine drops them; -X is a plain line.
  EXPECT_FALSE(Near(271, 115, Is_Red));
  EXPECT_FALSE(Near(271, 185, Is_Green));
  const int minus_x = Count(QRect(0, 150, 200, 150), Is_Red);
  EXPECT_GT(minus_x, 20);
  // -Y runs to the upper left through the segment routine: its end is left of the edge, so drawn.
  EXPECT_GT(Count(QRect(0, 0, 200, 150), Is_Green), 20);
}

TEST_F(Form_3D_Test, Reference_Tail_Runs_From_The_Data_End) {
  // Data: 3 samples; reference: 7 samples down the picture's left side.
  Scene({-80, -70, -60}, {-80, -80, -80}, Zeros(3), Ranges(10, 10, 10));
  Test_State(Session()).Standard_X = Series(7, -150);
  Test_State(Session()).Standard_Y = {100, 80, 60, 40, 20, 0, -20};
  Test_State(Session()).Standard_Z = Zeros(7);
  Test_State(Session()).Standard_Last_Index = 6;
  Test_State(Session()).Standard_Checked = 1;
  for (bool izo : {false, true}) {
    SCOPED_TRACE(izo ? "isometric" : "spherical");
    if (izo) {
      w->PX3D_IZO(3, 0, 0, 0);
      // Isometric: (-150, y, 0) lands at right -106 + 0.707 y, up -53 - 0.354 y.
      EXPECT_GT(Count(QRect(0, 0, 400, 300), Is_Yellow), 50);
    } else {
      w->PX3D_GV(0, 0);
      for (int row : {60, 80, 100, 120, 140, 160})  // every reference segment, the tail included
        EXPECT_TRUE(Is_Yellow(Image().pixel(50, row))) << row;
    }
  }

  // A shift past the data's end: no data segment; the tail from Last_Index on, but only from the
  // first sample the shift leaves (the ones before it are not projected).
  Test_State(Session()).Deviation_Points = 3;
  w->PX3D_GV(0, 0);
  EXPECT_EQ(Count(QRect(100, 220, 60, 20), Is_White), 0);
  for (int row : {60, 80, 100}) EXPECT_FALSE(Is_Yellow(Image().pixel(50, row))) << row;
  for (int row : {120, 140, 160}) EXPECT_TRUE(Is_Yellow(Image().pixel(50, row))) << row;
  EXPECT_EQ(Count(QRect(60, 100, 130, 60), Is_Yellow), 0);  // nothing from the centre
  EXPECT_GT(Count(QRect(0, 0, 400, 300), Is_Red), 0);       // the axes are still drawn
}

TEST_F(Form_3D_Test, Excluding_Approximation_Joins_Every_Third_Sample_And_Says_So) {
  // 60001 samples: K = 3. Samples off the multiples of 3 lie 50 pixels higher.
  const int n = 60001;
  Series x(n), y(n), z(n, 0);
  for (int i = 0; i < n; ++i) {
    x[i] = -150 + i / 300.0;
    y[i] = i % 3 == 0 ? -100 : -50;
  }
  Scene(x, y, z, Ranges(10, 10, 10));
  Set_Value(w->Check_Aproximation_Delete, 1);
  w->PX3D_GV(0, 0);
  EXPECT_EQ(Test_State(Session()).Aproximation_Coefficient, 3);
  EXPECT_GT(Count(QRect(50, 250, 200, 1), Is_White), 150);  // the joined samples, at y = 250
  EXPECT_EQ(Count(QRect(50, 195, 200, 10), Is_White), 0);   // the skipped ones
  const int caption = Count(QRect(0, 0, 350, 16), Is_White);
  EXPECT_GT(caption, 30);

  Set_Value(w->Check_Aproximation_Delete, 0);
  w->PX3D_GV(0, 0);
  EXPECT_EQ(Test_State(Session()).Aproximation_Coefficient, 1);
  EXPECT_EQ(Count(QRect(0, 0, 350, 16), Is_White), 0);
  EXPECT_GT(Count(QRect(50, 195, 200, 10), Is_White), 150);
}

TEST_F(Form_3D_Test, Picture_Is_Exactly_What_The_Segment_Routine_Draws_Segment_By_Segment) {
  // A dense, jittery trajectory and a reference crossing it: most segments are a pixel or less,
  // and the two colours overwrite each other where they cross.
  const int n = 20000;
  Series x(n), y(n), z(n, 0), sx(n), sy(n), sz(n, 0);
  std::mt19937 random(5);
  std::uniform_real_distribution<double> jitter(-0.8, 0.8);
  for (int i = 0; i < n; ++i) {
    const double t = i / double(n);
    x[i] = -150 + 300 * t + jitter(random);
    y[i] = 60 * std::sin(20 * t) + jitter(random);
    sx[i] = -150 + 300 * t + jitter(random);
    sy[i] = -60 * std::sin(17 * t) + jitter(random);
  }
  Scene(x, y, z, Ranges(0, 0, 0));
  Test_State(Session()).Standard_X = sx;
  Test_State(Session()).Standard_Y = sy;
  Test_State(Session()).Standard_Z = sz;
  Test_State(Session()).Standard_Last_Index = n - 1;
  Test_State(Session()).Standard_Checked = 1;
  w->PX3D_GV(0, 0);
  ASSERT_TRUE(platform.messages.empty());

  Canvas expected(-1);
  expected.Set_Picture_Size(400, 300);
  expected.Set_Back_Color(0);
  expected.Cls();
  // All six half-axes have no length: one pixel each at the centre, blue last.
  expected.Set_Draw_Style(Line_Style::Dot);
  for (int32_t color : {0xFF, 0xFF00, 0xFF0000}) expected.Line(200, 150, 200, 150, color);
  expected.Set_Draw_Style(Line_Style::Solid);
  for (int32_t color : {0xFF, 0xFF00, 0xFF0000}) expected.Line(200, 150, 200, 150, color);
  const auto at = [](const Offset& o) {
    return QPoint(static_cast<int>(std::nearbyint(200 + o.right)),
                  static_cast<int>(std::nearbyint(150 - o.up)));
  };
  const Liner_Frame liner{
      Test_State(Session()).Picture_Width, Test_State(Session()).Picture_Height, {}};
  // The projection tables of the same drawing, made again on a picture of the test's own.
  std::vector<Offset> projected, projected_standard;
  std::array<Offset, 6> axis_ends{};
  Raster scratch(-1);
  scratch.Set_Picture_Size(400, 300);
  const View_3D_Values& v = Session().View_3D();
  ASSERT_TRUE(Session().Draw_GV(
      scratch, Session().Projection_Description_For(v.Scale(), 0, 0, v.Axis_Colors, liner),
      {projected, projected_standard, axis_ends}, 0, 0));
  for (int i = 0; i + 1 < n; ++i) {
    ASSERT_EQ(Session().View_3D_Position(i)->x, 200 + projected[i].right);
    QPoint a = at(projected[i]), b = at(projected[i + 1]);
    Picture_Liner(expected, liner, a.x(), a.y(), b.x(), b.y(), Test_State(Session()).Color_Graph);
    if (i < n - 2) {
      a = at(projected_standard[i]), b = at(projected_standard[i + 1]);
      Picture_Liner(expected, liner, a.x(), a.y(), b.x(), b.y(),
                    Test_State(Session()).Color_Standard);
    }
  }
  EXPECT_TRUE(Image() == expected.Picture());
  EXPECT_GT(Count(QRect(0, 0, 400, 300), Is_Yellow), 500);
  EXPECT_GT(Count(QRect(0, 0, 400, 300), Is_White), 500);
}

// ---------------------------------------------------------------------------------------------
// Controls and handlers.

TEST_F(Form_3D_Test, Controls_Stand_Where_The_Window_Was_Designed) {
  struct Place_Case {
    QWidget* widget;
    int left, top, width, height;
  };
  const Place_Case places[] = {
      {w->Option_GV, 120, 120, 1920, 225},
      {w->Option_IZO, 120, 360, 1320, 225},
      {w->Frame_GV, 0, 720, 1875, 3240},
      {w->Text_G_GV, 360, 240, 600, 288},
      {w->Text_V_GV, 1200, 240, 600, 288},
      {w->Label_G_gv, 240, 303, 195, 225},
      {w->Label_V_gv, 1080, 303, 195, 225},
      {w->Scroll_G, 300, 615, 255, 2550},
      {w->Scroll_V, 1200, 600, 255, 2550},
      {w->Label_X, 720, 2160, 255, 255},
      {w->Label1, 720, 2520, 255, 255},
      {w->Label2, 720, 2880, 255, 255},
      {w->Frame_IZO, 0, 720, 1635, 3240},
      {w->Text_XYZ, 360, 240, 600, 288},
      {w->Scroll_XYZ, 360, 600, 255, 2550},
      {w->Option_X, 720, 2160, 645, 225},
      {w->Option_Y, 720, 2520, 645, 225},
      {w->Option_Z, 720, 2880, 645, 225},
      {w->Check_Rotate, 120, 4080, 1875, 255},
      {w->Command_Refresh, 120, 4440, 1635, 420},
      {w->Label_Deviation_Left, 120, 5160, 1665, 435},
      {w->Text_Deviation_Left, 120, 5520, 1695, 285},
      {w->Command_Deviation_Left_Minus, 120, 5880, 255, 255},
      {w->Command_Deviation_Left_Plus, 480, 5880, 255, 255},
      {w->Label_Deviation_Top, 120, 6360, 1665, 435},
      {w->Text_Deviation_Top, 120, 6720, 1695, 285},
      {w->Command_Deviation_Top_Minus, 120, 7080, 255, 255},
      {w->Command_Deviation_Top_Plus, 480, 7080, 255, 255},
      {w->Label_Scale, 120, 7440, 972, 228},
      {w->Text_Scale, 120, 7680, 1095, 285},
      {w->Command_Scale_Minus, 120, 8040, 255, 255},
      {w->Command_Scale_Plus, 480, 8040, 255, 255},
      {w->Command_Print_Picture, 120, 8520, 1635, 420},
      {w->Command_Save_Picture, 120, 9120, 1635, 420},
      {w->Check_Standard_Graph, 120, 9720, 1575, 615},
      {w->Check_Aproximation_Delete, 120, 10320, 1575, 615},
      {w->Check_Aproximation_Average, 1920, 10800, 3375, 375},
  };
  for (const Place_Case& p : places)
    EXPECT_EQ(p.widget->geometry(),
              QRect(Twips(p.left), Twips(p.top), Twips(p.width), Twips(p.height)))
        << p.widget->objectName().toStdString();
  EXPECT_EQ(w->Picture_3D->pos(), QPoint(Twips(1920), 0));
  EXPECT_EQ(w->Command_Save_Picture->text(), QStringLiteral("Сохранить"));
  EXPECT_EQ(w->Command_Print_Picture->text(), QStringLiteral("Печать (с препросмотром)"));
  EXPECT_FALSE(w->Check_Standard_Graph->isEnabled());
  EXPECT_FALSE(w->Check_Aproximation_Average->isVisibleTo(w));
  EXPECT_EQ(w->Timer_Refresh->isActive(), false);
}

TEST_F(Form_3D_Test, Opening_Sizes_The_Picture_Shows_One_Frame_And_Draws) {
  const QRect area = w->screen()->availableGeometry();
  EXPECT_EQ(w->Picture_3D->Scale_Width(), area.width() - Twips(1920));
  EXPECT_EQ(w->Picture_3D->Scale_Height(), area.height() - Twips(400));
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->Frame_GV->isVisible());
  EXPECT_FALSE(w->Frame_IZO->isVisible());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("3D-вид - ") + Dialogs().Open.FileName());
  EXPECT_EQ(w->Picture_3D->Tag(), QStringLiteral("Сферические углы"));
  EXPECT_GT(Count(QRect(0, 0, Image().width(), Image().height()), Is_White), 500);
  // The scale fits the largest range into half the designed picture height, in twips.
  ASSERT_GT(Test_State(Session()).Limits.Max_Radius, 0);
  EXPECT_EQ(w->Text_Scale->text(),
            Real_To_Text(std::trunc(10620 / 2 * 100 / Test_State(Session()).Limits.Max_Radius)));
  EXPECT_TRUE(Test_State(Session()).Scales_Chosen);

  // Opening again while it rotates stops the rotation, box included.
  w->Check_Rotate->setChecked(true);
  EXPECT_TRUE(w->Timer_Refresh->isActive());
  form->Open_Form_3D();
  EXPECT_EQ(The_Form_3D(), w);
  EXPECT_FALSE(w->Timer_Refresh->isActive());
  EXPECT_FALSE(w->Check_Rotate->isChecked());

  form->Close_Form_3D();
  EXPECT_EQ(The_Form_3D(), nullptr);
  w = nullptr;
}

TEST_F(Form_3D_Test, The_Axes_Legend_Names_East_North_Up_For_A_Geographic_Recording) {
  const auto names = [&] {
    return w->Label_X->text() + w->Label1->text() + w->Label2->text() + w->Option_X->text() +
           w->Option_Y->text() + w->Option_Z->text();
  };
  EXPECT_EQ(names(), QStringLiteral("XYZXYZ"));
  form->Close_Form_3D();
  Load(QStringLiteral(TRAJELO_TEST_DATA "/recordings/geographic.txt"));
  ASSERT_TRUE(Session().East_North_Up());
  form->Open_Form_3D();
  w = The_Form_3D();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(names(), QStringLiteral("ENUENU"));
  form->Close_Form_3D();
  Load(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"));
  form->Open_Form_3D();
  w = The_Form_3D();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(names(), QStringLiteral("XYZXYZ"));
}

TEST_F(Form_3D_Test, Load_Without_A_Range_Reports_And_Leaves_The_Main_Window_Ready) {
  form->Close_Form_3D();
  Test_State(Session()).Limits.Max_Radius = 0;
  form->Open_Form_3D();
  w = The_Form_3D();
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_TRUE(
      platform.messages.front().text.startsWith(QStringLiteral("Ошибка функции Form_Load №11")))
      << platform.messages.front().text.toStdString();
  EXPECT_EQ(w->Text_Scale->text(), QStringLiteral("100"));
  EXPECT_DOUBLE_EQ(Session().View_3D().Scale(), 0.1);
  EXPECT_TRUE(Test_State(Session()).Scales_Chosen);
}

TEST_F(Form_3D_Test, Every_Change_Of_A_Field_Is_Clamped) {
  struct Case {
    Numeric_Field* Form_3D::*field;
    const char* typed;
    const char* shown;
    bool flash;
  };
  const Case cases[] = {
      {&Form_3D::Text_G_GV, "400", "360", true},
      {&Form_3D::Text_G_GV, "abc", "0", false},
      {&Form_3D::Text_V_GV, "-5", "0", true},
      {&Form_3D::Text_XYZ, "12.5", "12",
       false},  // "12,5" is read again at once: the comma stops it
      {&Form_3D::Text_Scale, "", "1", true},
      {&Form_3D::Text_Scale, "250", "250", false},
      {&Form_3D::Text_Deviation_Left, "-", "0", false},
      {&Form_3D::Text_Deviation_Left, "-37", "-37", false},
      {&Form_3D::Text_Deviation_Top, "37px", "37", false},
  };
  for (const Case& c : cases) {
    Numeric_Field* field = w->*c.field;
    SCOPED_TRACE(field->objectName().toStdString() + " " + c.typed);
    platform.tones.clear();
    w->Timer_Color_Timer();
    field->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(!platform.tones.empty(), c.flash);
    EXPECT_EQ(field->Back_Color() == Rgb(255, 0, 0), c.flash);
    if (c.flash) {
      EXPECT_TRUE(w->Timer_Color->isActive());
    }
  }
  // The window ends its own flash.
  w->Timer_Color_Timer();
  EXPECT_EQ(w->Text_Scale->Back_Color(), Rgb(255, 255, 255));
  EXPECT_DOUBLE_EQ(Session().View_3D().Scale(), 0.25);
  EXPECT_EQ(Session().View_3D().Shift_Left, -37);
  EXPECT_EQ(Session().View_3D().Shift_Top, -37);

  // Typing goes through the same path, key by key.
  w->Text_Scale->clear();
  EXPECT_EQ(w->Text_Scale->text(), QStringLiteral("1"));
  w->Text_Scale->selectAll();
  QTest::keyClicks(w->Text_Scale, QStringLiteral("75"));
  EXPECT_EQ(w->Text_Scale->text(), QStringLiteral("75"));
  EXPECT_DOUBLE_EQ(Session().View_3D().Scale(), 0.075);

  // Getting the focus selects the whole text.
  emit w->Text_Scale->Got_Focus();
  EXPECT_EQ(w->Text_Scale->selectedText(), QStringLiteral("75"));
}

TEST_F(Form_3D_Test, Enter_Refreshes_And_Other_Keys_Do_Not) {
  w->Text_G_GV->setText(QStringLiteral("30"));
  EXPECT_EQ(w->Scroll_G->value(), 45);
  w->Text_G_GV_KeyPress(65);
  EXPECT_EQ(w->Scroll_G->value(), 45);
  QTest::keyClick(w->Text_G_GV, Qt::Key_Return);
  EXPECT_EQ(w->Scroll_G->value(), 30);
  EXPECT_EQ(w->Scroll_G_Tag, QStringLiteral("30"));
}

TEST_F(Form_3D_Test, Scroll_Bars_Wrap_Around_At_0_And_360) {
  struct Bar {
    const char* name;
    bool izo;
    QScrollBar* Form_3D::*bar;
    Numeric_Field* Form_3D::*field;
    QString Form_3D::*tag;
  };
  const Bar bars[] = {
      {"G", false, &Form_3D::Scroll_G, &Form_3D::Text_G_GV, &Form_3D::Scroll_G_Tag},
      {"V", false, &Form_3D::Scroll_V, &Form_3D::Text_V_GV, &Form_3D::Scroll_V_Tag},
      {"XYZ", true, &Form_3D::Scroll_XYZ, &Form_3D::Text_XYZ, &Form_3D::Scroll_XYZ_Tag},
  };
  for (const Bar& b : bars) {
    SCOPED_TRACE(b.name);
    (b.izo ? w->Option_IZO : w->Option_GV)->setChecked(true);
    QScrollBar* bar = w->*b.bar;
    Numeric_Field* field = w->*b.field;
    // Typing 0 while the bar stands at 1: drawn at 0, then the bar wraps down to 359.
    Enter(field, QStringLiteral("1"));
    ASSERT_EQ(bar->value(), 1);
    Enter(field, QStringLiteral("0"));
    EXPECT_EQ(field->text(), QStringLiteral("359"));
    EXPECT_EQ(bar->value(), 359);
    EXPECT_EQ(w->*b.tag, QStringLiteral("359"));
    // Typing 360: the bar turns it into 0 and the field follows.
    Enter(field, QStringLiteral("360"));
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(w->*b.tag, QStringLiteral("0"));
    // Moving the bar up from 359 gives 0; down from 1 gives 359.
    Enter(field, QStringLiteral("359"));
    bar->setValue(360);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    Enter(field, QStringLiteral("1"));
    bar->setValue(0);
    EXPECT_EQ(bar->value(), 359);
    EXPECT_EQ(field->text(), QStringLiteral("359"));
    // An ordinary step sets the field and draws.
    bar->setValue(100);
    EXPECT_EQ(field->text(), QStringLiteral("100"));
    EXPECT_EQ(w->*b.tag, QStringLiteral("100"));
  }
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

TEST_F(Form_3D_Test, Scale_And_Shift_Buttons) {
  struct Case {
    QPushButton* Form_3D::*button;
    Numeric_Field* Form_3D::*field;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {&Form_3D::Command_Scale_Minus, &Form_3D::Text_Scale, "100", "50"},
      {&Form_3D::Command_Scale_Plus, &Form_3D::Text_Scale, "100", "150"},
      {&Form_3D::Command_Scale_Minus, &Form_3D::Text_Scale, "1", "1"},
      {&Form_3D::Command_Scale_Plus, &Form_3D::Text_Scale, "1", "2"},
      {&Form_3D::Command_Scale_Minus, &Form_3D::Text_Scale, "2", "1"},
      {&Form_3D::Command_Scale_Minus, &Form_3D::Text_Scale, "3", "2"},
      {&Form_3D::Command_Deviation_Left_Minus, &Form_3D::Text_Deviation_Left, "0", "-100"},
      {&Form_3D::Command_Deviation_Left_Plus, &Form_3D::Text_Deviation_Left, "50", "150"},
      {&Form_3D::Command_Deviation_Top_Minus, &Form_3D::Text_Deviation_Top, "0", "-100"},
      {&Form_3D::Command_Deviation_Top_Plus, &Form_3D::Text_Deviation_Top, "-100", "0"},
  };
  for (const Case& c : cases) {
    Numeric_Field* field = w->*c.field;
    SCOPED_TRACE(field->objectName().toStdString() + " " + c.before);
    field->setText(QString::fromLatin1(c.before));
    w->Text_G_GV->setText(QStringLiteral("10"));  // the click's refresh moves the bar to it
    QTest::mouseClick(w->*c.button, Qt::LeftButton);
    EXPECT_EQ(field->text(), QString::fromLatin1(c.after));
    EXPECT_EQ(w->Scroll_G->value(), 10);
    w->Text_G_GV->setText(QStringLiteral("45"));
    w->Command_Refresh_Click();
  }
  // A "+" on the vertical shift moves the picture up.
  w->Text_Deviation_Top->setText(QStringLiteral("100"));
  EXPECT_EQ(Session().View_3D().Shift_Top, -100);
}

TEST_F(Form_3D_Test, Dragging_Moves_The_Picture_With_The_Mouse) {
  Scene(Far_X(), Far_Y(), Zeros(2), Ranges(60, 0, 0));
  w->Text_G_GV->setText(QStringLiteral("0"));
  w->Text_V_GV->setText(QStringLiteral("0"));
  w->Command_Refresh_Click();
  ASSERT_TRUE(Is_Red(Image().pixel(245, 150)));
  QTest::mousePress(w->Picture_3D, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(Session().View_3D().Drag_X, 100);
  QTest::mouseRelease(w->Picture_3D, Qt::LeftButton, {}, QPoint(140, 125));
  EXPECT_EQ(Session().View_3D().Drag_X, 40);
  EXPECT_EQ(Session().View_3D().Drag_Y, 25);
  EXPECT_EQ(w->Text_Deviation_Left->text(), QStringLiteral("40"));
  EXPECT_EQ(w->Text_Deviation_Top->text(), QStringLiteral("-25"));
  EXPECT_EQ(Session().View_3D().Shift_Left, 40);
  EXPECT_EQ(Session().View_3D().Shift_Top, 25);
  // The +X half-axis went 40 right and 25 down with it.
  EXPECT_FALSE(Is_Red(Image().pixel(245, 150)));
  EXPECT_TRUE(Is_Red(Image().pixel(285, 175)));
  EXPECT_TRUE(Is_White(Image().pixel(170, 255)));

  // A click without movement only redraws.
  QTest::mouseClick(w->Picture_3D, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(w->Text_Deviation_Left->text(), QStringLiteral("40"));
  EXPECT_EQ(w->Text_Deviation_Top->text(), QStringLiteral("-25"));
}

TEST_F(Form_3D_Test, Timer_Draws_Then_Advances_The_Angle) {
  struct Case {
    bool izo;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {false, "357", "358"}, {false, "359", "0"}, {true, "10", "11"}, {true, "359", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.izo ? "izo " : "gv ") + c.before);
    (c.izo ? w->Option_IZO : w->Option_GV)->setChecked(true);
    Numeric_Field* angle = c.izo ? w->Text_XYZ : w->Text_G_GV;
    QScrollBar* bar = c.izo ? w->Scroll_XYZ : w->Scroll_G;
    angle->setText(QString::fromLatin1(c.before));
    w->Timer_Refresh_Timer();
    EXPECT_EQ(bar->value(), QString::fromLatin1(c.before).toInt());  // drawn before advancing
    EXPECT_EQ(angle->text(), QString::fromLatin1(c.after));
  }

  // The rotate box runs the timer exactly while it is checked; a projection option stops it.
  w->Check_Rotate->setChecked(true);
  EXPECT_TRUE(w->Timer_Refresh->isActive());
  EXPECT_EQ(w->Check_Rotate->text(), QStringLiteral("Вращать по оси X"));
  w->Option_GV->setChecked(true);
  EXPECT_FALSE(w->Check_Rotate->isChecked());
  EXPECT_FALSE(w->Timer_Refresh->isActive());
  EXPECT_EQ(w->Check_Rotate->text(), QStringLiteral("Вращать по оси G"));

  // A hidden window stops the timer at its next tick.
  w->Check_Rotate->setChecked(true);
  w->hide();
  w->Timer_Refresh_Timer();
  EXPECT_FALSE(w->Timer_Refresh->isActive());
}

TEST_F(Form_3D_Test, Axis_Options_Remember_Their_Angles) {
  w->Option_IZO->setChecked(true);
  EXPECT_FALSE(w->Frame_GV->isVisible());
  EXPECT_TRUE(w->Frame_IZO->isVisible());
  EXPECT_EQ(w->Picture_3D->Tag(), QStringLiteral("Изометрия"));
  Enter(w->Text_XYZ, QStringLiteral("30"));
  EXPECT_EQ(Session().View_3D().Rotation_Axis, 1);
  EXPECT_NEAR(Session().View_3D().Axis_Angles[0], 30 * Deg, 1e-15);

  // Y remembers 0: the bar moves, so the picture is drawn about Y.
  w->Option_Y->setChecked(true);
  EXPECT_EQ(w->Check_Rotate->text(), QStringLiteral("Вращать по оси Y"));
  EXPECT_EQ(w->Text_XYZ->text(), QStringLiteral("0"));
  EXPECT_EQ(Session().View_3D().Rotation_Axis, 2);
  Enter(w->Text_XYZ, QStringLiteral("30"));
  EXPECT_NEAR(Session().View_3D().Axis_Angles[1], 30 * Deg, 1e-15);

  // Back to X, also at 30: the bar does not move, nothing is drawn until the next refresh.
  w->Option_X->setChecked(true);
  EXPECT_EQ(w->Check_Rotate->text(), QStringLiteral("Вращать по оси X"));
  EXPECT_EQ(Session().View_3D().Rotation_Axis, 2);
  w->Command_Refresh_Click();
  EXPECT_EQ(Session().View_3D().Rotation_Axis, 1);

  // Switching back to the isometric view later restores the last axis's angle on the bar.
  w->Option_GV->setChecked(true);
  w->Option_IZO->setChecked(true);
  EXPECT_EQ(w->Scroll_XYZ->value(), 30);
  EXPECT_EQ(w->Check_Rotate->text(), QStringLiteral("Вращать по оси X"));
}

TEST_F(Form_3D_Test, Activation_Takes_The_Main_Window_Settings_And_Keeps_The_Shift) {
  platform.open_answers.push_back(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"));
  Set_Value(form->Check_Standard_Graph, 1);
  ASSERT_TRUE(Test_State(form->Session()).Reference_Loaded);
  w->Text_G_GV->setText(QStringLiteral("10"));
  w->Text_Deviation_Left->setText(QStringLiteral("50"));
  w->Text_Deviation_Top->setText(QStringLiteral("-20"));
  w->Form_Activate();
  EXPECT_TRUE(w->Check_Standard_Graph->isChecked());
  EXPECT_EQ(Test_State(Session()).Standard_Checked, 1);
  EXPECT_EQ(Session().View_3D().Axis_Colors, (std::array<int32_t, 3>{255, 65280, 0xFF0000}));
  EXPECT_EQ(w->Text_G_GV->text(), QStringLiteral("45"));
  EXPECT_EQ(w->Scroll_G->value(), 45);
  // The fields and the picture agree about the shift after the activation.
  EXPECT_EQ(w->Text_Deviation_Left->text(), QStringLiteral("50"));
  EXPECT_EQ(Session().View_3D().Shift_Left, 50);
  EXPECT_EQ(Session().View_3D().Shift_Top, 20);
  EXPECT_GT(Count(QRect(0, 0, Image().width(), Image().height()), Is_Yellow), 100);

  // In the isometric mode the angle stays.
  w->Option_IZO->setChecked(true);
  Enter(w->Text_XYZ, QStringLiteral("77"));
  w->Form_Activate();
  EXPECT_EQ(w->Text_XYZ->text(), QStringLiteral("77"));
  EXPECT_EQ(w->Picture_3D->Tag(), QStringLiteral("Изометрия"));
}

TEST_F(Form_3D_Test, Activation_Events_From_The_Main_Window_Run_Form_Activate_And_From_A_Box_Not) {
  // The platform's activation, as a window manager would give it.
  const auto activate = [](QWidget* window) {
    QApplication::setActiveWindow(window);
    return QApplication::activeWindow() == window;
  };
  form->show();
  w->Text_G_GV->setText(QStringLiteral("10"));
  ASSERT_TRUE(activate(form.get()));
  ASSERT_TRUE(activate(w));
  EXPECT_EQ(w->Text_G_GV->text(), QStringLiteral("45"));

  w->Text_G_GV->setText(QStringLiteral("10"));
  QMessageBox box(QMessageBox::Information, QStringLiteral("Trajelo"), QStringLiteral("..."));
  box.show();
  ASSERT_TRUE(activate(&box));
  box.close();
  ASSERT_TRUE(activate(w));
  EXPECT_EQ(w->Text_G_GV->text(), QStringLiteral("10"));
}

// Through real events only, sent to the window as the window system sends them: each control
// changes the session's view, and the fields show the session's values.
TEST_F(Form_3D_Test, Real_Clicks_Keys_And_Drags_Change_The_Session_s_View_And_The_Fields_Show_It) {
  w->show();
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
  const auto click = [&](QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
    if (w->Client()->Scroll_Area()) w->Client()->Scroll_Area()->ensureWidgetVisible(control);
    QApplication::processEvents();
    QTest::mouseClick(w->windowHandle(), button, {},
                      control->mapTo(w, QPoint(control->width() / 2, control->height() / 2)));
    QApplication::processEvents();
  };
  const auto type = [&](Numeric_Field* field, const QString& text) {
    click(field);
    QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (QChar c : text) QTest::keyClick(w->windowHandle(), c.toLatin1());
    QTest::keyClick(w->windowHandle(), Qt::Key_Return);
    QApplication::processEvents();
  };
  const View_3D_Values& v = Session().View_3D();
  const auto shows = [](const Numeric_Field* field, double value) {
    return Text_To_Real(field->text()) == value;
  };

  type(w->Text_Scale, QStringLiteral("200"));
  EXPECT_EQ(v.Scale_Percent, 200);
  click(w->Command_Scale_Plus);
  EXPECT_EQ(v.Scale_Percent, 300);
  EXPECT_TRUE(shows(w->Text_Scale, 300)) << w->Text_Scale->text().toStdString();
  click(w->Command_Scale_Minus);
  EXPECT_EQ(v.Scale_Percent, 150);
  EXPECT_TRUE(shows(w->Text_Scale, 150));

  click(w->Command_Deviation_Left_Plus);
  click(w->Command_Deviation_Top_Minus);
  EXPECT_EQ(v.Shift_Left, 100);
  EXPECT_EQ(v.Shift_Top, 100);
  EXPECT_TRUE(shows(w->Text_Deviation_Left, 100));
  EXPECT_TRUE(shows(w->Text_Deviation_Top, -100));

  type(w->Text_G_GV, QStringLiteral("30"));
  EXPECT_EQ(v.G, 30);
  EXPECT_EQ(w->Scroll_G->value(), 30);
  const QImage at_30 = Image().copy();

  // A drag with the right button turns the view; the angle fields follow the session.
  const QPoint from = w->Picture_3D->mapTo(w, QPoint(100, 100));
  QTest::mousePress(w->windowHandle(), Qt::RightButton, {}, from);
  QTest::mouseMove(w->windowHandle(), from + QPoint(20, 10));
  QTest::mouseRelease(w->windowHandle(), Qt::RightButton, {}, from + QPoint(20, 10));
  QApplication::processEvents();
  EXPECT_EQ(v.G, 40);
  EXPECT_EQ(v.V, 50);
  EXPECT_TRUE(shows(w->Text_G_GV, 40));
  EXPECT_TRUE(shows(w->Text_V_GV, 50));
  EXPECT_NE(Image(), at_30);

  click(w->Option_IZO);
  EXPECT_TRUE(v.Isometry);
  click(w->Option_Y);
  type(w->Text_XYZ, QStringLiteral("60"));
  EXPECT_EQ(v.Rotation_Axis, 2);
  EXPECT_EQ(v.XYZ, 60);
  EXPECT_NEAR(Session().View_3D_Axis_Degrees(2), 60, 1e-12);
  EXPECT_EQ(w->Scroll_XYZ->value(), 60);
  EXPECT_TRUE(platform.messages.empty());
}

// Work only when asked: a minimised window draws nothing, however often it is asked (the main
// window's redraw, a rotation's ticks, a refresh), and draws the picture of its values once it
// shows again.
TEST_F(Form_3D_Test, A_Minimised_Window_Draws_Nothing_Until_It_Shows_Again) {
  const qint64 drawn = Image().cacheKey();
  w->showMinimized();
  QApplication::processEvents();
  ASSERT_TRUE(w->isMinimized());
  w->Check_Rotate->setChecked(true);
  for (int i = 0; i < 5; ++i) w->Timer_Refresh_Timer();
  w->Command_Refresh_Click();
  EXPECT_EQ(Image().cacheKey(), drawn);  // not even cleared
  // The ticks still turned the view.
  EXPECT_EQ(Session().View_3D().G, 50);
  w->Check_Rotate->setChecked(false);

  w->showMaximized();
  QApplication::processEvents();
  EXPECT_NE(Image().cacheKey(), drawn);
  const QImage shown = Image().copy();
  w->Command_Refresh_Click();
  EXPECT_EQ(Image(), shown);  // the picture of the present values
  EXPECT_EQ(w->Scroll_G->value(), 50);
  EXPECT_TRUE(platform.messages.empty());
}

TEST(Form_3D_Activation, Runs_When_Coming_From_Another_Program_Window_Only) {
  QWidget self, other;
  QMessageBox box;
  EXPECT_TRUE(Form_3D::Activation_Starts_Form_Activate(&other, &self));
  EXPECT_FALSE(Form_3D::Activation_Starts_Form_Activate(&box, &self));
  EXPECT_FALSE(Form_3D::Activation_Starts_Form_Activate(&self, &self));
  EXPECT_FALSE(Form_3D::Activation_Starts_Form_Activate(nullptr, &self));
}

// ---------------------------------------------------------------------------------------------
// Overflow.

TEST_F(Form_3D_Test, Overflow_Halves_The_Scale_Until_The_Picture_Fits_With_One_Message) {
  Enter(w->Text_Scale, QStringLiteral("1000000000000"));
  EXPECT_EQ(platform.Message_Texts(), QStringList{Overflow_Message});
  const double scale = Text_To_Real(w->Text_Scale->text());
  EXPECT_LT(scale, 1e12);
  // Halved as few times as needed: the step before the final scale still overflows.
  double previous = 1e12;
  while (previous - std::trunc(previous / 2) > scale) previous -= std::trunc(previous / 2);
  ASSERT_EQ(previous - std::trunc(previous / 2), scale);
  platform.messages.clear();
  Enter(w->Text_Scale, Real_To_Text(previous));
  EXPECT_EQ(platform.Message_Texts(), QStringList{Overflow_Message});
  EXPECT_EQ(Text_To_Real(w->Text_Scale->text()), scale);
  platform.messages.clear();
  Enter(w->Text_Scale, Real_To_Text(scale));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_FALSE(w->Last_Drawing_Failed());
  EXPECT_GT(Count(QRect(0, 0, Image().width(), Image().height()), Is_Red), 100);
}

TEST_F(Form_3D_Test, Overflow_That_A_Smaller_Scale_Cannot_Cure_Stops_With_One_Message) {
  struct Case {
    const char* name;
    const char* scale;
    const char* shift;
    double data;
  };
  const Case cases[] = {
      {"scale already 1", "1", "0", 1e15},
      {"shift beyond the range", "100", "2147483647", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.messages.clear();
    Scene({c.data, -c.data}, {c.data, 0}, {0, 0}, Ranges(10, 10, 10), c.scale);
    w->Text_Deviation_Left->setText(QString::fromLatin1(c.shift));
    w->Check_Rotate->setChecked(true);
    w->Timer_Refresh_Timer();
    EXPECT_EQ(platform.Message_Texts(), QStringList{Overflow_Stop_Message});
    EXPECT_EQ(w->Text_Scale->text(), QString::fromLatin1(c.scale));
    EXPECT_TRUE(w->Last_Drawing_Failed());
    EXPECT_FALSE(w->Check_Rotate->isChecked());
    EXPECT_FALSE(w->Timer_Refresh->isActive());
    // The same values again draw silently; a new value may speak again.
    w->Command_Refresh_Click();
    w->Timer_Refresh_Timer();
    EXPECT_EQ(platform.messages.size(), 1u);
    w->Text_Deviation_Left->setText(QString::fromLatin1(c.shift));
    w->Text_Deviation_Top->setText(QStringLiteral("1"));
    w->Command_Refresh_Click();
    EXPECT_EQ(platform.messages.size(), 2u);
  }
}

TEST_F(Form_3D_Test, Segment_Routine_Overflow_Steps_The_Scale_Down_Through_The_Hook) {
  const Liner_Frame liner{0, 0, w->Overflow_Hook()};
  ASSERT_TRUE(static_cast<bool>(liner.On_Scale_Limit));
  w->Text_Scale->setText(QStringLiteral("100"));
  liner.On_Scale_Limit();
  EXPECT_EQ(w->Text_Scale->text(), QStringLiteral("50"));
  // The segment routine has shown its own message; the window adds none.
  EXPECT_TRUE(platform.messages.empty());
  w->Text_Scale->setText(QStringLiteral("1"));
  liner.On_Scale_Limit();
  EXPECT_EQ(w->Text_Scale->text(), QStringLiteral("1"));
  EXPECT_EQ(platform.Message_Texts(), QStringList{Overflow_Stop_Message});
}

}  // namespace
