// The 2D drawing routines on canvases of their own: the line primitive, canvas preparation, the
// segment routine and the approximation filters.
#include <QCheckBox>
#include <QPainter>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include "frame/Numeric_Field.h"
#include "frame/Plot_Drawing.h"
#include "frame/Plot_Form.h"
#include "dialogs/Program_Dialogs.h"
#include "session/Trajectory_Session.h"
#include "session/Frame_Values.h"
#include "session/View_3D_Values.h"
#include "desktop/Canvas.h"
#include "platform/Colors.h"
#include "desktop/Marker_Shape.h"
#include "platform/Raster.h"
#include "platform/Run_Error.h"
#include "platform/Whole_Numbers.h"
#include "plot2d/Public_Functions.h"
#include "support/Locale_Scope.h"
#include "support/Scripted_Platform.h"
#include "support/Session_Test_Access.h"

namespace {

constexpr int32_t Int_Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Int_Max = std::numeric_limits<int32_t>::max();
constexpr int32_t White = Rgb(255, 255, 255);
constexpr int32_t Grid = Rgb(64, 64, 50);
constexpr int32_t Axis = Rgb(100, 100, 50);
constexpr int32_t Marks = Rgb(0, 255, 0);

int32_t Color_At(const Raster& canvas, int x, int y) {
  const QRgb p = canvas.Picture().pixel(x, y);
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

std::set<std::pair<int, int>> Lit(const Raster& canvas, int x0 = 0, int y0 = 0, int w = -1,
                                  int h = -1) {
  if (w < 0) w = canvas.Scale_Width();
  if (h < 0) h = canvas.Scale_Height();
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (Color_At(canvas, x0 + x, y0 + y) != 0) lit.insert({x, y});
  return lit;
}

void Make_Canvas(Canvas& canvas, int width, int height) {
  canvas.resize(width, height);
  canvas.Set_Picture_Size(width, height);
  canvas.Set_Back_Color(0);
  canvas.Set_Fore_Color(White);
  canvas.Cls();
}

// The 1-pixel primitive.

// A picture's new size keeps what was drawn where both sizes overlap, as the painter laid the old
// picture over the new one, and the back colour elsewhere.
TEST(Raster_Size, Keeps_The_Overlap_As_The_Painter_Does_And_Fills_The_Rest) {
  Raster picture(0);
  picture.Set_Back_Color(Rgb(10, 20, 30));
  picture.Set_Picture_Size(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      picture.Picture().setPixel(x, y, 0xff000000u | static_cast<quint32>(x * 31 + y * 7));
  const struct { int width, height; } sizes[] = {{9, 8}, {3, 2}, {7, 9}, {12, 1}};
  for (const auto& size : sizes) {
    const QImage before = picture.Picture().copy();
    QImage expected(size.width, size.height, QImage::Format_RGB32);
    expected.fill(QColor(10, 20, 30));
    {
      QPainter painter(&expected);
      painter.drawImage(0, 0, before);
    }
    picture.Set_Picture_Size(size.width, size.height);
    EXPECT_TRUE(picture.Picture() == expected) << size.width << "x" << size.height;
  }
}

TEST(Canvas_Line, One_Pixel_Lines_Include_Both_Ends) {
  const struct {
    int x1, y1, x2, y2;
    std::set<std::pair<int, int>> pixels;
  } cases[] = {
      {3, 3, 3, 3, {{3, 3}}},
      {1, 2, 5, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
      {5, 4, 5, 1, {{5, 1}, {5, 2}, {5, 3}, {5, 4}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {1, 1, 4, 2, {{1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 1, 1, {{4, 2}, {3, 2}, {2, 1}, {1, 1}}},
      {2, 0, 3, 6, {{2, 0}, {2, 1}, {2, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}}},
  };
  for (const auto& c : cases) {
    Canvas canvas(0);
    Make_Canvas(canvas, 8, 8);
    canvas.Line(c.x1, c.y1, c.x2, c.y2, White);
    EXPECT_EQ(Lit(canvas), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

// A segment that reaches outside lights, inside the picture, exactly the pixels it lights on a
// picture large enough to hold it whole.
TEST(Canvas_Line, Clipping_Keeps_The_Pixels_Of_The_Whole_Segment) {
  constexpr int W = 40, H = 30, Pad = 100;
  Canvas small(0), large(0);
  Make_Canvas(small, W, H);
  Make_Canvas(large, W + 2 * Pad, H + 2 * Pad);
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> x_of(-Pad, W + Pad - 1), y_of(-Pad, H + Pad - 1);
  for (int n = 0; n < 3000; ++n) {
    const int x1 = x_of(random), y1 = y_of(random), x2 = x_of(random), y2 = y_of(random);
    small.Cls();
    large.Cls();
    small.Line(x1, y1, x2, y2, White);
    large.Line(x1 + Pad, y1 + Pad, x2 + Pad, y2 + Pad, White);
    ASSERT_EQ(Lit(small), Lit(large, Pad, Pad, W, H)) << x1 << "," << y1 << " " << x2 << "," << y2;
  }
}

TEST(Canvas_Line, Extreme_Coordinates_Light_What_The_Same_Line_Scaled_Down_Lights) {
  constexpr int W = 40, H = 30, Pad = 100;
  // Each huge line passes the picture with the same slope and phase as its small twin.
  const struct {
    int32_t x1, y1, x2, y2;  // huge
    int x3, y3, x4, y4;      // small
  } cases[] = {
      {Int_Min, 7, Int_Max, 7, -50, 7, 80, 7},
      {11, Int_Max, 11, Int_Min, 11, 90, 11, -60},
      {Int_Min, Int_Min, Int_Max, Int_Max, -60, -60, 80, 80},
      {-2000000000, -1000000000, 2000000000, 1000000000, -20, -10, 60, 30},
      {2000000000, -1000000000 + 5, -2000000000, 1000000000 + 5, 60, -25, -40, 25},
      {Int_Min, Int_Max, Int_Max, Int_Max, 0, 0, 0, 0},  // wholly outside
  };
  for (const auto& c : cases) {
    Canvas small(0), large(0);
    Make_Canvas(small, W, H);
    Make_Canvas(large, W + 2 * Pad, H + 2 * Pad);
    small.Line(c.x1, c.y1, c.x2, c.y2, White);
    if (c.x3 || c.y3 || c.x4 || c.y4)
      large.Line(c.x3 + Pad, c.y3 + Pad, c.x4 + Pad, c.y4 + Pad, White);
    EXPECT_EQ(Lit(small), Lit(large, Pad, Pad, W, H)) << c.x1 << "," << c.y1;
  }
}

TEST(Canvas_Line, Wide_Lines_Are_Their_Width_Across_With_Round_Ends) {
  for (int width = 2; width <= 7; ++width) {
    Canvas canvas(0);
    Make_Canvas(canvas, 40, 40);
    canvas.Set_Draw_Width(width);
    canvas.Line(20, 5, 20, 35, White);
    canvas.Line(5, 12, 35, 12, White);
    int across_vertical = 0, across_horizontal = 0;
    for (int i = 0; i < 40; ++i) {
      across_vertical += Color_At(canvas, i, 25) == White;
      across_horizontal += Color_At(canvas, 30, i) == White;
    }
    EXPECT_EQ(across_vertical, width);
    EXPECT_EQ(across_horizontal, width);
    // The round end reaches half the width beyond the end pixel (less the half pixel an even
    // width is shifted down).
    EXPECT_EQ(Color_At(canvas, 20, 5 - (width - 1) / 2), White) << width;
    EXPECT_EQ(Color_At(canvas, 20, 5 - (width - 1) / 2 - 1), 0) << width;
  }
  // A wide point is a disc: the pixels whose centres lie within half the width of its centre.
  const struct {
    int width;
    size_t pixels;
  } points[] = {{2, 3}, {3, 9}, {4, 11}, {5, 21}};
  for (const auto& p : points) {
    Canvas canvas(0);
    Make_Canvas(canvas, 20, 20);
    canvas.Set_Draw_Width(p.width);
    canvas.Line(10, 10, 10, 10, White);
    EXPECT_EQ(Lit(canvas).size(), p.pixels) << p.width;
  }
}

TEST(Canvas_Line, Clipping_Keeps_The_Pixels_Of_Wide_Segments) {
  constexpr int W = 40, H = 30, Pad = 100;
  Canvas small(0), large(0);
  Make_Canvas(small, W, H);
  Make_Canvas(large, W + 2 * Pad, H + 2 * Pad);
  std::mt19937 random(777);
  std::uniform_int_distribution<int> x_of(-Pad + 10, W + Pad - 11), y_of(-Pad + 10, H + Pad - 11);
  std::uniform_int_distribution<int> width_of(2, 9);
  for (int n = 0; n < 2000; ++n) {
    const int x1 = x_of(random), y1 = y_of(random), x2 = x_of(random), y2 = y_of(random);
    const int width = width_of(random);
    small.Cls();
    large.Cls();
    small.Set_Draw_Width(width);
    large.Set_Draw_Width(width);
    small.Line(x1, y1, x2, y2, White);
    large.Line(x1 + Pad, y1 + Pad, x2 + Pad, y2 + Pad, White);
    ASSERT_EQ(Lit(small), Lit(large, Pad, Pad, W, H))
        << x1 << "," << y1 << " " << x2 << "," << y2 << " width " << width;
  }
}

TEST(Canvas_Line, Wide_And_Dotted_Lines_Take_Extreme_Coordinates) {
  Canvas canvas(0);
  Make_Canvas(canvas, 40, 30);
  canvas.Set_Draw_Width(3);
  canvas.Line(Int_Min, 10, Int_Max, 10, White);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(Color_At(canvas, x, 10), White) << x;
  canvas.Line(Int_Min, Int_Min, Int_Max, Int_Max, White);
  EXPECT_EQ(Color_At(canvas, 20, 20), White);
  canvas.Line(Int_Max, Int_Max, Int_Max, Int_Min, White);  // outside: nothing
  canvas.Set_Draw_Width(1);
  canvas.Set_Draw_Style(Line_Style::Dot);
  canvas.Cls();
  canvas.Line(Int_Min, 5, Int_Max, 5, White);
  int lit = 0;
  for (int x = 0; x < 40; ++x) lit += Color_At(canvas, x, 5) == White;
  EXPECT_GT(lit, 5);
  EXPECT_LT(lit, 35);  // dotted, not solid
}

// The drawing loops' rounding is the program's whole-number conversion, only inline.
TEST(Round_To_Pixel, Rounds_And_Overflows_As_To_Int32_Does) {
  const double values[] = {0.5,
                           1.5,
                           2.5,
                           -0.5,
                           -2.5,
                           -3.5,
                           12.49999999,
                           1e9 + 0.5,
                           2147483647.0,
                           2147483647.4,
                           2147483647.5,
                           2147483648.0,
                           -2147483648.0,
                           -2147483648.5,
                           -2147483648.6,
                           1e300,
                           -1e300,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (const double v : values) {
    std::optional<int32_t> expected, actual;
    try {
      expected = To_Int32(v);
    } catch (const Run_Error& e) {
      EXPECT_EQ(e.number(), Error_Number::Overflow);
    }
    try {
      actual = Round_To_Pixel(v);
    } catch (const Run_Error& e) {
      EXPECT_EQ(e.number(), Error_Number::Overflow);
    }
    EXPECT_EQ(actual, expected) << v;
  }
}

// A window that owns a plot canvas, with the settings controls the drawing routines read.
class Test_Plot_Form : public Plot_Form {
public:
  Test_Plot_Form() {
    Attach(session, dialogs);
    for (QCheckBox** box : {&Check_Full_Axes, &Check_Fine_Axes, &Check_Aproximation_Delete,
                            &Check_Aproximation_Average, &Check_Standard_Graph,
                            &Check_Shape_Visible, &Check_Thickness_Graphics_Axes})
      *box = new QCheckBox(this);
    Check_Fine_Axes->setChecked(true);
    Text_Deviation_Time = new Numeric_Field(QStringLiteral("0"), this);
    Text_Period = new Numeric_Field(QStringLiteral("1000"), this);
    Text_Thickness_Graphics = new Numeric_Field(QStringLiteral("1"), this);
    Text_View_Value = new Numeric_Field(QStringLiteral("1"), this);
    Text_Color_Values_Begin = new Numeric_Field(QStringLiteral("0"), this);
    Text_Color_Values_End = new Numeric_Field(QStringLiteral("10"), this);
    marker = new Marker_Shape(this);
  }
  bool Is_Main_Form() const override { return false; }
  Marker_Shape* Shape_For(int) override { return marker; }
  Trajectory_Session session;
  Program_Dialogs dialogs;
  Marker_Shape* marker;
};

class Plot_Test : public ::testing::Test {
protected:
  void SetUp() override {
    Test_State(Session()).Division_Pixels = 30;
    Test_State(Session()).Margin_Percent = 2;
    Test_State(Session()).Aproximation_Base = 20000;
    Test_State(Session()).Aproximation_Coefficient = 1;
    Test_State(Session()).Color_Graph = White;
    Test_State(Session()).Color_Grid = {Grid, Axis};
    Test_State(Session()).Color_Segment = Rgb(255, 0, 0);
    Test_State(Session()).Color_Axes = Marks;
    Test_State(Session()).Color_Standard = Rgb(255, 255, 0);
    Make_Canvas(canvas, 400, 300);
    canvas.Set_Tag(QStringLiteral("Y от X"));
    canvas.Set_Canvas_Font(QFont(QStringLiteral("Liberation Serif"), 10));
  }
  Trajectory_Session& Session() { return form.Session(); }

  void Prepare(int origin_left, int origin_top, double max_radius) {
    Test_State(Session()).Origin_Left[0] = origin_left;
    Test_State(Session()).Origin_Top[0] = origin_top;
    Test_State(Session()).Limits.Max_Radius = max_radius;
    Prepare_Picture(canvas, form);
  }
  // Lengths of the runs of the given colours through (x, y), along a row or a column.
  int Run(int x, int y, bool along_row, std::initializer_list<int32_t> colors) {
    const auto in = [&](int px, int py) {
      if (px < 0 || py < 0 || px >= canvas.Scale_Width() || py >= canvas.Scale_Height())
        return false;
      for (int32_t c : colors)
        if (Color_At(canvas, px, py) == c) return true;
      return false;
    };
    if (!in(x, y)) return 0;
    int n = 1;
    for (int d = 1; in(along_row ? x - d : x, along_row ? y : y - d); ++d) ++n;
    for (int d = 1; in(along_row ? x + d : x, along_row ? y : y + d); ++d) ++n;
    return n;
  }
  // The first and last row (or column) that holds the mark colour within a rectangle.
  std::optional<std::pair<int, int>> Mark_Extent(int x, int y, int w, int h, bool rows) {
    std::optional<std::pair<int, int>> extent;
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px)
        if (Color_At(canvas, px, py) == Marks) {
          const int at = rows ? py : px;
          if (!extent) extent = std::pair{at, at};
          extent->first = std::min(extent->first, at);
          extent->second = std::max(extent->second, at);
        }
    return extent;
  }
  // Rows (or columns) of a column (or row) that hold a colour.
  std::vector<int> Where(int32_t color, int fixed, bool in_column) {
    std::vector<int> at;
    const int n = in_column ? canvas.Scale_Height() : canvas.Scale_Width();
    for (int i = 0; i < n; ++i)
      if (Color_At(canvas, in_column ? fixed : i, in_column ? i : fixed) == color) at.push_back(i);
    return at;
  }

  Scripted_Platform_Scope scope;
  Test_Plot_Form form;
  Canvas canvas{0};
};

TEST_F(Plot_Test, Sparse_Grid_Every_150_Pixels_From_The_Origin) {
  Prepare(100, 8, 500);  // R = 480
  EXPECT_TRUE(scope.platform.messages.empty());
  EXPECT_EQ(Test_State(Session()).Picture_Width, 400);
  EXPECT_EQ(Test_State(Session()).Picture_Height, 300);
  // Row 150 lies away from every horizontal line; the columns with grid colour there:
  std::vector<int> columns;
  for (int x = 0; x < 400; ++x)
    if (Color_At(canvas, x, 150) == Grid) columns.push_back(x);
  EXPECT_EQ(columns, (std::vector<int>{100, 250}));
  std::vector<int> rows;
  for (int y = 0; y < 300; ++y)
    if (Color_At(canvas, 200, y) == Grid) rows.push_back(y);
  EXPECT_EQ(rows, (std::vector<int>{142, 292}));  // 300 - 8 - 150, 300 - 8
  // Each sparse line passes through a division mark.
  EXPECT_EQ(Color_At(canvas, 251, 292 - 4), Marks);
  EXPECT_EQ(Color_At(canvas, 100 + 4, 143), Marks);
}

TEST_F(Plot_Test, Full_Grid_Every_Division) {
  form.Check_Full_Axes->setChecked(true);
  form.Check_Fine_Axes->setChecked(false);
  Prepare(100, 8, 100);  // R = 90
  std::vector<int> columns;
  for (int x = 0; x < 400; ++x)
    if (Color_At(canvas, x, 150) == Grid) columns.push_back(x);
  EXPECT_EQ(columns, (std::vector<int>{10, 40, 70, 100, 130, 160, 190}));
}

TEST_F(Plot_Test, Small_Radius_Leaves_Only_The_Lines_And_Marks_At_The_Origin) {
  Prepare(100, 100, 29);
  std::vector<int> columns;
  for (int x = 0; x < 400; ++x)
    if (Color_At(canvas, x, 50) == Grid) columns.push_back(x);
  EXPECT_EQ(columns, std::vector<int>{100});
  int marks = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) marks += Color_At(canvas, x, y) == Marks;
  EXPECT_GT(marks, 0);
  EXPECT_TRUE(Where(Marks, 150, true).empty());
  EXPECT_TRUE(Where(Marks, 100 - 2, false).empty());  // no mark 150 pixels up
}

TEST_F(Plot_Test, Line_Widths_Follow_The_Thickness_And_The_Same_Width_Box) {
  const struct {
    bool same_width;
    int axis, grid, mark;
  } cases[] = {{true, 6, 4, 5}, {false, 3, 1, 2}};
  for (const auto& c : cases) {
    form.Text_Thickness_Graphics->setText(QStringLiteral("4"));
    form.Check_Thickness_Graphics_Axes->setChecked(c.same_width);
    form.Check_Fine_Axes->setChecked(true);
    Prepare(100, 100, 500);  // axis row 200, column 100
    // Across the vertical axis at row 60 (no horizontal line there): axis colour on both sides of
    // the grid line through the origin.
    EXPECT_EQ(Run(100, 60, true, {Axis, Grid}), c.axis) << c.same_width;
    EXPECT_EQ(Run(100, 60, true, {Grid}), c.grid) << c.same_width;
    EXPECT_EQ(Run(60, 200, false, {Axis, Grid}), c.axis) << c.same_width;
    EXPECT_EQ(Run(250, 60, true, {Grid}), c.grid) << c.same_width;  // sparse line at 100 + 150
    EXPECT_EQ(Run(0, 60, true, {White}), 1);                        // frame
    EXPECT_EQ(Run(399, 60, true, {White}), 1);
    EXPECT_EQ(canvas.Draw_Width(), 4);  // left for the trajectory
    EXPECT_EQ(form.marker->size(), QSize(10, 10));

    // Marks without the sparse line over them: across the mark at 100 + 150, 4 rows above the axis.
    form.Check_Fine_Axes->setChecked(false);
    Prepare(100, 100, 500);
    EXPECT_EQ(Run(250, 200 - 4, true, {Marks}), c.mark) << c.same_width;
    EXPECT_EQ(Run(100 - 4, 50, false, {Marks}), c.mark) << c.same_width;
  }
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Plot_Test, Marks_Go_To_The_Edge_When_An_Axis_Lies_Off_The_Canvas) {
  form.Check_Fine_Axes->setChecked(false);
  using Extent = std::optional<std::pair<int, int>>;
  // Marks are 2 pixels wide here; an even width sits half a pixel right of and below the pixel
  // centres, so its round end reaches one pixel further on the right or lower side.
  // Marks of the horizontal axis, seen in the columns around 100 + 150: their rows.
  const struct {
    int origin_top;
    Extent rows;
  } horizontal[] = {
      {100, std::pair{195, 206}},  // axis row 200: marks 5 up and 5 down
      {-50, std::pair{285, 298}},  // axis below the canvas: 15-pixel marks on the bottom edge
      {350, std::pair{1, 11}},     // axis above: 10-pixel marks on the top edge
      {0, std::nullopt},           // axis exactly on row 300: no marks
  };
  for (const auto& c : horizontal) {
    Prepare(100, c.origin_top, 500);
    EXPECT_EQ(Mark_Extent(240, 0, 20, 300, true), c.rows) << c.origin_top;
  }
  // Marks of the vertical axis, seen in the rows around 200 - 150: their columns.
  const struct {
    int origin_left;
    Extent columns;
  } vertical[] = {
      {100, std::pair{95, 106}},
      {-50, std::pair{1, 11}},     // axis left of the canvas: marks on the left edge
      {395, std::nullopt},         // mark column 395 + 5 = 400 exactly: no marks
      {450, std::pair{390, 398}},  // right of the canvas: marks on the right edge
  };
  for (const auto& c : vertical) {
    Prepare(c.origin_left, 100, 500);
    EXPECT_EQ(Mark_Extent(0, 40, 400, 20, false), c.columns) << c.origin_left;
  }
}

TEST_F(Plot_Test, Colour_And_View_Indices_From_The_Fields) {
  const struct {
    const char *begin, *end, *period, *view;
    int32_t begin_index, end_index, view_index;
  } cases[] = {
      {"0", "10", "1000", "1", 0, 10, 0},
      {"0", "10", "300", "1", 0, 33, 0},  // 33.33
      {"0", "5", "2000", "7", 0, 2, 6},   // 2.5 to even
      {"3", "7", "2000", "2", 2, 4, 1},   // 1.5 and 3.5 to even
  };
  for (const auto& c : cases) {
    form.Text_Color_Values_Begin->setText(c.begin);
    form.Text_Color_Values_End->setText(c.end);
    form.Text_Period->setText(c.period);
    form.Text_View_Value->setText(c.view);
    Prepare(8, 8, 0);
    EXPECT_EQ(Test_State(Session()).Color_Begin_Index, c.begin_index) << c.end << " " << c.period;
    EXPECT_EQ(Test_State(Session()).Color_End_Index, c.end_index) << c.end << " " << c.period;
    EXPECT_EQ(Test_State(Session()).View_Index, c.view_index) << c.view;
  }
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Plot_Test, Fields_Are_Read_In_The_Users_Regional_Format) {
  const struct {
    QLocale::Language language;
    const char* thickness;
    int marker;  // T + 6, or 0 for a refused text
  } cases[] = {
      {QLocale::Russian, "2,5", 8},  // 2.5 to even
      {QLocale::Russian, "3,5", 10}, {QLocale::English, "2.5", 8},
      {QLocale::Russian, "2.5", 0},  {QLocale::English, "2,5", 0},
  };
  for (const auto& c : cases) {
    Locale_Scope locale(c.language);
    scope.platform.messages.clear();
    form.marker->resize(1, 1);
    form.Text_Thickness_Graphics->setText(c.thickness);
    Prepare(8, 8, 0);
    if (c.marker) {
      EXPECT_TRUE(scope.platform.messages.empty()) << c.thickness;
      EXPECT_EQ(form.marker->size(), QSize(c.marker, c.marker)) << c.thickness;
    } else {
      ASSERT_EQ(scope.platform.messages.size(), 1u) << c.thickness;
      EXPECT_TRUE(scope.platform.messages[0].text.startsWith(
          QStringLiteral("Ошибка функции Prepare_Picture №13")));
    }
  }
}

TEST_F(Plot_Test, Caption_Names_The_Plot_And_The_Coefficient_In_Use) {
  const QString head = QStringLiteral("     Y от X");
  const struct {
    int16_t coefficient;
    bool average, remove;
    QStringList lines;
  } cases[] = {
      {1, true, false, {head}},
      {1, false, false, {head}},
      {3, true, false, {head + QStringLiteral(": Коэффициент усредняющей аппроксимации - 3")}},
      {4, false, true, {head + QStringLiteral(": Коэффициент исключающей аппроксимации - 4")}},
      {3, false, false, {}},
  };
  for (const auto& c : cases) {
    Test_State(Session()).Aproximation_Coefficient = c.coefficient;
    form.Check_Aproximation_Average->setChecked(c.average);
    form.Check_Aproximation_Delete->setChecked(c.remove);
    // Axes out of the caption's way: vertical axis off the canvas, horizontal one low.
    Prepare(-1000, 50, 0);
    Canvas expected(0);
    Make_Canvas(expected, 400, 300);
    expected.Set_Canvas_Font(canvas.Canvas_Font());
    for (const QString& line : c.lines) expected.Print(line);
    const QRect caption(1, 1, 398, 40);
    EXPECT_EQ(canvas.Picture().copy(caption), expected.Picture().copy(caption))
        << c.coefficient << " " << c.average << c.remove;
  }
}

TEST_F(Plot_Test, A_Huge_Grid_Extent_Draws_What_The_Canvas_Shows_Without_Walking_It_All) {
  form.Check_Full_Axes->setChecked(true);
  Prepare(8, 392, 1000);
  const QImage near = canvas.Picture().copy();
  Prepare(8, 392, 2.1e9);  // 140 million offsets, nearly all off the canvas
  EXPECT_EQ(canvas.Picture(), near);
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Plot_Test, Errors_Are_Reported_And_Keep_What_Was_Drawn) {
  const struct {
    const char* thickness;
    const char* period;
    double max_radius;
    const char* message;  // after "Ошибка функции Prepare_Picture №"
    bool cleared, axes_drawn;
  } cases[] = {
      // The thickness is read before the canvas is cleared, the period after.
      {"x", "1000", 500, "13, 'Type mismatch'", false, false},
      {"1", "0", 500, "11, 'Division by zero'", true, false},
      {"1", "1000", 1e12, "6, 'Overflow'", true, true},
      // R fits, but the first grid column, origin + R, does not.
      {"1", "1000", 2147483400, "6, 'Overflow'", true, true},
  };
  for (const auto& c : cases) {
    scope.platform.messages.clear();
    canvas.Line(5, 5, 5, 5, White);
    form.Text_Thickness_Graphics->setText(c.thickness);
    form.Text_Period->setText(c.period);
    Prepare(300, 100, c.max_radius);
    ASSERT_EQ(scope.platform.messages.size(), 1u) << c.thickness << c.period << c.max_radius;
    EXPECT_TRUE(scope.platform.messages[0].text.startsWith(
        QStringLiteral("Ошибка функции Prepare_Picture №") + c.message))
        << scope.platform.messages[0].text.toStdString();
    EXPECT_EQ(Color_At(canvas, 5, 5) != White, c.cleared) << c.max_radius;
    EXPECT_EQ(Color_At(canvas, 300, 50) == Axis, c.axes_drawn) << c.max_radius;
    EXPECT_EQ(Color_At(canvas, 100, 200) == Axis, c.axes_drawn) << c.max_radius;
    EXPECT_EQ(Color_At(canvas, 150, 50), 0) << "no grid beyond the failure";
    EXPECT_NE(Color_At(canvas, 0, 50), White) << "no frame";
  }
}

TEST_F(Plot_Test, An_Overflow_Late_In_The_Grid_Walk_Keeps_The_Marks_Drawn_Before_It) {
  form.Check_Fine_Axes->setChecked(false);
  // Axis below the canvas and its origin far right: the marks' column origin + c leaves 32 bits
  // only near the end of the walk, long after the two marks the canvas shows.
  Prepare(1000, -50, 2147483400);
  ASSERT_EQ(scope.platform.messages.size(), 1u);
  EXPECT_TRUE(scope.platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Prepare_Picture №6, 'Overflow'")));
  EXPECT_EQ(Mark_Extent(95, 250, 10, 50, true), (std::pair{285, 299}));
  EXPECT_EQ(Mark_Extent(245, 250, 10, 50, true), (std::pair{285, 299}));
  EXPECT_EQ(Mark_Extent(0, 0, 400, 250, true), std::nullopt) << "the second pass never ran";
  EXPECT_NE(Color_At(canvas, 0, 50), White) << "no frame";
}

// The segment routine.

class Liner_Test : public Plot_Test {
protected:
  // The segment routine reads only the frame it is given, whatever the state says.
  void SetUp() override {
    Plot_Test::SetUp();
    Test_State(Session()).Picture_Width = 10;
    Test_State(Session()).Picture_Height = 10;
  }
  const Liner_Frame frame{400, 300, {}};
  bool Drawn(const Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) {
    Canvas& picture = const_cast<Canvas&>(c);
    const Liner_Memo_Record& m = picture.Memo();
    return m.valid && m.X1 == x1 && m.Y1 == y1 && m.X2 == x2 && m.Y2 == y2 && m.Color == color;
  }
};

TEST_F(Liner_Test, Right_And_Bottom_Edges_Drop_Segments_Differently) {
  const struct {
    int32_t x1, y1, x2, y2;
    bool drawn;
  } cases[] = {
      {390, 10, 401, 10, false},  // an end right of the canvas
      {401, 10, 390, 10, false},
      {390, 10, 400, 10, true},   // column 400 still counts as inside
      {-50, 10, 10, 10, true},    // clipped by the canvas
      {10, 310, 10, 320, false},  // both ends below
      {10, 250, 10, 320, true},   // one end below is enough to draw
      {10, 300, 10, 300, true},
      {10, -20, 10, -10, true},  // nothing visible, but drawn
      {Int_Min, Int_Min, Int_Min, Int_Max, true},
  };
  for (const auto& c : cases) {
    canvas.Cls();
    EXPECT_EQ(Picture_Liner(canvas, frame, c.x1, c.y1, c.x2, c.y2, White), -1);
    EXPECT_EQ(Drawn(canvas, c.x1, c.y1, c.x2, c.y2, White), c.drawn)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  canvas.Cls();
  Picture_Liner(canvas, frame, 390, 10, 400, 10, White);
  EXPECT_EQ(Color_At(canvas, 390, 10), White);
  EXPECT_EQ(Color_At(canvas, 399, 10), White);
  canvas.Cls();
  Picture_Liner(canvas, frame, 10, 250, 10, 320, White);
  EXPECT_EQ(Color_At(canvas, 10, 299), White);
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Liner_Test, An_Exact_Repeat_Is_Skipped_Only_On_The_Same_Canvas_Since_Its_Clearing) {
  const int32_t red = Rgb(255, 0, 0);
  Picture_Liner(canvas, frame, 20, 20, 30, 20, White);
  canvas.Picture().setPixel(25, 20, qRgb(0, 0, 0));
  EXPECT_EQ(Picture_Liner(canvas, frame, 20, 20, 30, 20, White), -1);
  EXPECT_EQ(Color_At(canvas, 25, 20), 0) << "an exact repeat is not drawn again";
  Picture_Liner(canvas, frame, 20, 20, 30, 20, red);
  EXPECT_EQ(Color_At(canvas, 25, 20), red) << "another colour is drawn";

  // The same segment on another canvas is drawn there too.
  Canvas other(1);
  Make_Canvas(other, 400, 300);
  Picture_Liner(other, frame, 20, 20, 30, 20, red);
  EXPECT_EQ(Color_At(other, 25, 20), red);

  // A plot whose segments are all equal, redrawn alone: the cleared canvas shows it again.
  for (int redraw = 0; redraw < 2; ++redraw) {
    canvas.Cls();
    for (int n = 0; n < 5; ++n) Picture_Liner(canvas, frame, 50, 60, 50, 60, White);
    EXPECT_EQ(Color_At(canvas, 50, 60), White) << redraw;
  }
}

// The approximation filters.

class Aproximation_Test : public Plot_Test {};

TEST_F(Aproximation_Test, Coefficient_And_Boxes_From_The_Series_Lengths) {
  constexpr int32_t B = 20000;
  enum Box { None, Average, Delete };
  const struct {
    int32_t last, standard_last;
    Box checked;
    int16_t coefficient;
    bool enabled;
    Box checked_after;
  } cases[] = {
      {2 * B, 0, Average, 2, true, Average},    // 2B + 1 samples
      {2 * B - 1, 0, Average, 1, false, None},  // 2B samples: no filter
      {2 * B - 1, 0, Delete, 1, false, None},
      {3 * B / 2 - 1, 3 * B / 2 - 1, Delete, 1, false, None},  // equal lengths, K below 2
      {9999, 9999, None, 1, true, None},                       // equal lengths: boxes stay usable
      {9999, 9999, Average, 1, false, None},
      {5 * B / 2 - 1, 9 * B / 2 - 1, Delete, 4, true, Delete},
      {9 * B / 2 - 1, 5 * B / 2 - 1, Average, 4, true, Average},
      {5 * B, 0, None, 1, true, None},
      {3 * B - 1, 0, Delete, 2, true, Delete},
      {3 * B, 0, Delete, 3, true, Delete},
  };
  for (const auto& c : cases) {
    Test_State(Session()).Last_Index = c.last;
    Test_State(Session()).Standard_Last_Index = c.standard_last;
    // The boxes as a frame's values, disabled beforehand: the step enables or clears them.
    Frame_Values frame;
    frame.Aproximation_Enabled = false;
    frame.Aproximation_Average = c.checked == Average;
    frame.Aproximation_Delete = c.checked == Delete;
    Test_State(Session()).Aproximation_Coefficient = 0;
    Session().Aproximation_Step_For_Frame(frame);
    const auto where = ::testing::Message() << c.last << " " << c.standard_last;
    EXPECT_EQ(Test_State(Session()).Aproximation_Coefficient, c.coefficient) << where;
    EXPECT_EQ(frame.Aproximation_Enabled, c.enabled) << where;
    EXPECT_EQ(frame.Aproximation_Average, c.checked_after == Average) << where;
    EXPECT_EQ(frame.Aproximation_Delete, c.checked_after == Delete) << where;
  }
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Aproximation_Test, The_3D_Picture_Gets_Its_Own_Caption) {
  // 80001 samples at the origin, drawn at no scale: the axes and the path fall on the centre,
  // away from the caption at the top.
  const int n = 4 * 20000 + 1;
  Test_State(Session()).Data_X = Series(n, 0.0);
  Test_State(Session()).Data_Y = Series(n, 0.0);
  Test_State(Session()).Data_Z = Series(n, 0.0);
  Test_State(Session()).Last_Index = n - 1;
  Frame_Values boxes;
  boxes.Aproximation_Delete = 1;
  View_3D_Drawing how;
  how.boxes = &boxes;
  ASSERT_TRUE(Session().Draw_3D(canvas, how));
  EXPECT_EQ(Test_State(Session()).Aproximation_Coefficient, 4);
  Canvas expected(0);
  Make_Canvas(expected, 400, 300);
  expected.Set_Canvas_Font(canvas.Canvas_Font());
  expected.Print(QStringLiteral("     Коэффициент исключающей аппроксимации - 4"));
  EXPECT_EQ(canvas.Picture().copy(0, 0, 400, 100), expected.Picture().copy(0, 0, 400, 100));
}

TEST_F(Aproximation_Test, Averaging_Replaces_Each_Block_End_By_The_Block_Mean) {
  Series a{0, 3, 6, 9, 12, 15, 18}, b = a, c = a;
  std::vector<double> drawn{a[0]};
  for (int start = 0; start + 3 <= 6; start += 3) {
    Aproximation_Average_Arrays(a, b, c, start, 3, 6, 3);
    drawn.push_back(a[start + 3]);
  }
  EXPECT_EQ(drawn, (std::vector<double>{0, 6, 15}));
  EXPECT_EQ(a, (Series{0, 3, 6, 6, 12, 15, 15}));
  EXPECT_EQ(c, a);

  // Two arrays only: the third stays as it was.
  Series d{1, 2, 4}, e{1, 2, 4}, f{1, 2, 4};
  Aproximation_Average_Arrays(d, e, f, 0, 2, 2, 2);
  EXPECT_EQ(d, (Series{1, 2, 3}));
  EXPECT_EQ(e, (Series{1, 2, 3}));
  EXPECT_EQ(f, (Series{1, 2, 4}));
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST_F(Aproximation_Test, A_Block_Past_The_End_Is_Reported_And_Changes_Nothing) {
  Series a{1, 2, 3, 4, 5}, b = a, c{1, 2, 3};
  Aproximation_Average_Arrays(a, b, c, 1, 3, 4, 3);  // c has no index 4
  ASSERT_EQ(scope.platform.messages.size(), 1u);
  EXPECT_TRUE(scope.platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Aproximation_Average_Arrays №9")));
  EXPECT_EQ(a, (Series{1, 2, 3, 4, 5}));
  EXPECT_EQ(b, a);
}

// The drawing routines on their own arguments: no window is built and the state is left empty,
// so anything they read from it would show.

Picture_Description Sparse_Grid_Description() {
  Picture_Description d;
  d.Thickness_Text = QStringLiteral("1");
  d.Period_Text = QStringLiteral("1000");
  d.Color_Begin_Text = QStringLiteral("2");
  d.Color_End_Text = QStringLiteral("7");
  d.View_Value_Text = QStringLiteral("4");
  d.Fine_Axes = 1;
  d.Origin_Left[0] = 100;
  d.Origin_Top[0] = 8;
  d.Division_Pixels = 30;
  d.Max_Radius = 500;
  d.Color_Grid = {Grid, Axis};
  d.Color_Axes = Marks;
  return d;
}

TEST(Picture_Description_Test, Prepared_From_The_Description_Alone) {
  Scripted_Platform_Scope scope;
  Canvas canvas(0);
  Make_Canvas(canvas, 400, 300);
  canvas.Set_Tag(QStringLiteral("Y от X"));
  Prepared_Picture prepared;
  Prepare_Picture(canvas, Sparse_Grid_Description(), prepared);
  EXPECT_TRUE(scope.platform.messages.empty());
  EXPECT_EQ(prepared.Picture_Width, 400);
  EXPECT_EQ(prepared.Picture_Height, 300);
  EXPECT_EQ(prepared.Color_Begin_Index, 2);  // 2 s at 1000 ms
  EXPECT_EQ(prepared.Color_End_Index, 7);
  EXPECT_EQ(prepared.View_Index, 3);
  EXPECT_EQ(prepared.Marker_Size, 7);  // thickness + 6
  // The sparse grid every 150 pixels from the origin, as the window draws it.
  std::vector<int> columns;
  for (int x = 0; x < 400; ++x)
    if (Color_At(canvas, x, 150) == Grid) columns.push_back(x);
  EXPECT_EQ(columns, (std::vector<int>{100, 250}));
  EXPECT_EQ(Color_At(canvas, 251, 292 - 4), Marks);

  // The same description on another canvas index takes that canvas's origin.
  Canvas full(6);
  Make_Canvas(full, 400, 300);
  Picture_Description d = Sparse_Grid_Description();
  d.Origin_Left[6] = 40;
  d.Origin_Top[6] = 8;
  d.Offset_X = 10;  // the full-screen canvas follows the pan
  Prepared_Picture full_prepared;
  Prepare_Picture(full, d, full_prepared);
  EXPECT_EQ(Color_At(full, 30, 150), Axis) << "the axis moves with the pan";
  EXPECT_EQ(Color_At(full, 190, 150), Grid) << "the grid keeps to the origin";
  EXPECT_EQ(Color_At(full, 100, 150), 0);
}

// A picture needs no widget and no state: a worker thread draws it exactly as the main thread.
TEST(Picture_Description_Test, A_Worker_Thread_Draws_The_Same_Picture) {
  Scripted_Platform_Scope scope;
  const auto draw = [](Raster& picture) {
    picture.Set_Picture_Size(400, 300);
    picture.Set_Tag(QStringLiteral("Y от X"));
    picture.Set_Canvas_Font(QFont(QStringLiteral("Liberation Serif"), 10));
    Picture_Description d = Sparse_Grid_Description();
    d.Thickness_Text = QStringLiteral("3");
    Prepared_Picture prepared;
    Prepare_Picture(picture, d, prepared);
    const Liner_Frame frame{prepared.Picture_Width, prepared.Picture_Height, {}};
    for (int i = 0; i < 40; ++i)
      Picture_Liner(picture, frame, 10 * i, 150 + (i % 7) * 9, 10 * i + 10, 160 - (i % 5) * 11,
                    i < 10 ? Rgb(255, 0, 0) : White);
  };
  Raster here(0), there(0);
  draw(here);
  std::thread worker([&] { draw(there); });
  worker.join();
  EXPECT_TRUE(scope.platform.messages.empty());
  EXPECT_EQ(here.Picture(), there.Picture());
  EXPECT_GT(Lit(here).size(), 1000u);
}

TEST(Picture_Description_Test, Errors_Keep_Their_Procedure_And_What_Came_Before) {
  const struct {
    const char* name;
    void (*change)(Picture_Description&);
    const char* error;
    bool sized, indexed, marker;
  } cases[] = {
      {"bad thickness", [](Picture_Description& d) { d.Thickness_Text = "1e9"; },
       "Ошибка функции Prepare_Picture №6", false, false, false},
      {"zero period", [](Picture_Description& d) { d.Period_Text = "0"; },
       "Ошибка функции Prepare_Picture №11", true, false, false},
      {"zero division", [](Picture_Description& d) { d.Division_Pixels = 0; },
       "Ошибка функции Prepare_Picture №11", true, true, false},
      {"no marker", [](Picture_Description& d) { d.Has_Marker = false; },
       "Ошибка функции Prepare_Picture №9", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scripted_Platform_Scope scope;
    Canvas canvas(0);
    Make_Canvas(canvas, 400, 300);
    Picture_Description d = Sparse_Grid_Description();
    c.change(d);
    Prepared_Picture prepared;
    prepared.Color_Begin_Index = -5;
    Prepare_Picture(canvas, d, prepared);
    ASSERT_EQ(scope.platform.messages.size(), 1u);
    EXPECT_TRUE(scope.platform.messages[0].text.startsWith(QString::fromUtf8(c.error)))
        << scope.platform.messages[0].text.toStdString();
    EXPECT_EQ(prepared.Picture_Width, c.sized ? 400 : 0);
    EXPECT_EQ(prepared.Color_Begin_Index, c.indexed ? 2 : -5);
    EXPECT_EQ(prepared.Marker_Size.has_value(), c.marker);
  }
}

TEST(Aproximation_Step_Test, Coefficient_And_Boxes_From_The_Lengths) {
  Scripted_Platform_Scope scope;
  constexpr int32_t B = 20000;
  const struct {
    int32_t base, last, standard_last;
    int16_t average, remove;
    bool enable, clear;
    std::optional<int16_t> coefficient;
    bool caption;
  } cases[] = {
      {B, 2 * B, 0, 1, 0, true, false, 2, true},
      {B, 2 * B - 1, 0, 1, 0, false, true, 1, false},  // too short: no caption either
      {B, 9999, 9999, 0, 0, true, false, 1, true},     // equal lengths, nothing checked
      {B, 9999, 9999, 0, 1, true, true, 1, true},      // K below 2: cleared after enabling
      {B, 9 * B / 2 - 1, 5 * B / 2 - 1, 0, 1, true, false, 4, true},
      {B, 5 * B / 2 - 1, 9 * B / 2 - 1, 1, 0, true, false, 4, true},  // the reference is longer
      {10, 100, 100, 0, 0, true, false, 1, true},
  };
  for (const auto& c : cases) {
    const Aproximation_Step step =
        Aproximation_Step_For(c.base, c.last, c.standard_last, c.average, c.remove);
    const auto where = ::testing::Message() << c.base << " " << c.last << " " << c.standard_last;
    EXPECT_EQ(step.Enable_Boxes, c.enable) << where;
    EXPECT_EQ(step.Clear_Boxes, c.clear) << where;
    EXPECT_EQ(step.Coefficient, c.coefficient) << where;
    EXPECT_EQ(step.Caption, c.caption) << where;
  }
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST(Aproximation_Step_Test, Errors_Keep_Their_Procedure_And_Number) {
  const struct {
    int32_t base, last, standard_last;
    const char* error;
    bool enabled;
  } cases[] = {
      {0, 10, 10, "Ошибка функции Step_Aproximation_Calculation №11", true},
      {1, 2000000000, 2000000000, "Ошибка функции Step_Aproximation_Calculation №6", true},
      {2000000000, 10, 10, "Ошибка функции Step_Aproximation_Calculation №6", false},
  };
  for (const auto& c : cases) {
    Scripted_Platform_Scope scope;
    const Aproximation_Step step = Aproximation_Step_For(c.base, c.last, c.standard_last, 1, 0);
    ASSERT_EQ(scope.platform.messages.size(), 1u) << c.error;
    EXPECT_TRUE(scope.platform.messages[0].text.startsWith(QString::fromUtf8(c.error)))
        << scope.platform.messages[0].text.toStdString();
    EXPECT_EQ(step.Enable_Boxes, c.enabled) << c.error;
    EXPECT_FALSE(step.Coefficient.has_value()) << c.error;
    EXPECT_FALSE(step.Caption) << c.error;
  }
}

}  // namespace

TEST_F(Plot_Test, Only_The_Full_Screen_Canvas_Follows_The_Pan) {
  Test_State(Session()).Offset_X = 60;
  Test_State(Session()).Offset_Y = -30;
  Prepare(100, 100, 10);  // R = 0: only the axes and the lines through the origin
  // The grid line through the origin covers the middle of the 3-pixel axis line.
  EXPECT_EQ(Color_At(canvas, 101, 60), Axis) << "the overview keeps its own axis column";
  EXPECT_NE(Color_At(canvas, 41, 60), Axis);

  Canvas full{6};
  Make_Canvas(full, 400, 300);
  full.Set_Tag(QStringLiteral("Y от X"));
  Test_State(Session()).Origin_Left[6] = 100;
  Test_State(Session()).Origin_Top[6] = 100;
  Prepare_Picture(full, form);
  EXPECT_EQ(Color_At(full, 41, 60), Axis) << "the full-screen axis moves with the pan";
  EXPECT_EQ(Color_At(full, 300, 231), Axis);  // row 300 - 100 + 30
}
