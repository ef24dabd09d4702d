// The six overview plots drawn by the main window, read back from the canvases' pixels.
#include <QSignalBlocker>
#include <gtest/gtest.h>

#include <set>

#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "platform/Colors.h"
#include "support/Locale_Scope.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {

constexpr int32_t White = Rgb(255, 255, 255);
constexpr int32_t Red = Rgb(255, 0, 0);
constexpr int32_t Yellow = Rgb(255, 255, 0);
constexpr int Origin = 8;
constexpr int Step = 10;  // pixels per sample on the time plots

class Overview_Test : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Start();
    // Every plot: origin 8 pixels in from the left and from the bottom, one pixel per metre and
    // ten pixels per sample step.
    for (int k = 0; k < 6; ++k) {
      Test_State(Session()).Origin_Left[k] = Origin;
      Test_State(Session()).Origin_Top[k] = Origin;
    }
    for (int i = 1; i <= 12; ++i)
      Test_State(Session()).Scale_Factor[i] = (i == 7 || i == 9 || i == 11) ? Step : 1;
    Test_State(Session()).Limits.Max_Radius = 0;
  }

  void Load_Series(const Series& x, const Series& y, const Series& z) {
    Test_State(Session()).Data_X = x;
    Test_State(Session()).Data_Y = y;
    Test_State(Session()).Data_Z = z;
    Test_State(Session()).Last_Index = x.empty() ? 0 : static_cast<int32_t>(x.size()) - 1;
    Test_State(Session()).Count_Max = static_cast<int32_t>(x.size());
    Test_State(Session()).Time_Max = Test_State(Session()).Last_Index;
  }
  void Load_Reference(const Series& x) {
    Test_State(Session()).Standard_X = x;
    Test_State(Session()).Standard_Y = x;
    Test_State(Session()).Standard_Z = x;
    Test_State(Session()).Standard_Last_Index = static_cast<int32_t>(x.size()) - 1;
    const QSignalBlocker quiet(form->Check_Standard_Graph);  // no reference dialog
    form->Check_Standard_Graph->setChecked(true);
  }

  int32_t Color_At(int k, int x, int y) const {
    const QRgb p = form->Picture_2d[k]->Picture().pixel(x, y);
    return Rgb(qRed(p), qGreen(p), qBlue(p));
  }
  // On "X от T": the colour halfway along the segment that starts n steps after the first drawn
  // sample, at the row of the value x.
  int32_t Time_Segment_Color(int n, double x) const {
    return Color_At(3, Origin + n * Step + Step / 2, 300 - Origin - static_cast<int>(x));
  }
  std::vector<QString> Messages() const {
    std::vector<QString> texts;
    for (const auto& m : platform.messages) texts.push_back(m.text);
    return texts;
  }
};

Series Constant(int count, double value) { return Series(static_cast<size_t>(count), value); }

TEST_F(Overview_Test, Only_A_Leading_Run_Of_Segments_Is_Red) {
  const struct {
    const char *shift, *begin, *end;
    int32_t deviation_points;
    std::set<int> red;  // start samples of the red segments
  } cases[] = {
      {"0", "0", "10", 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"0", "2", "10", 0, {}},  // begins after the first drawn sample
      {"5", "5", "10", 5, {5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    Load_Series(Constant(20, 100), Constant(20, 50), Constant(20, 50));
    form->Text_Deviation_Time->setText(c.shift);
    form->Text_Color_Values_Begin->setText(c.begin);
    form->Text_Color_Values_End->setText(c.end);
    Test_State(Session()).Deviation_Points = c.deviation_points;
    form->Refresh_2D(7);
    ASSERT_TRUE(platform.messages.empty()) << Messages()[0].toStdString();
    for (int s = c.deviation_points; s < 19; ++s)
      EXPECT_EQ(Time_Segment_Color(s - c.deviation_points, 100), c.red.count(s) ? Red : White)
          << "segment " << s << ", begin " << c.begin;
    // Nothing beyond the last sample.
    EXPECT_EQ(Time_Segment_Color(19 - c.deviation_points, 100), 0);
    EXPECT_FALSE(Test_State(Session()).Drawing);
  }
}

TEST_F(Overview_Test, Excluding_Filter_Draws_Every_Kth_Sample_And_Drops_The_Tail) {
  // K = Int(10 / 3) = 3 with a base of 3 samples: segments 0-3, 3-6, 6-9; sample 10 is left out.
  Test_State(Session()).Aproximation_Base = 3;
  Series x;
  for (int i = 0; i <= 10; ++i) x.push_back(i % 2 == 0 ? 100 : 130);
  Load_Series(x, x, x);
  form->Check_Aproximation_Delete->setChecked(true);
  form->Refresh_2D(4);
  ASSERT_TRUE(platform.messages.empty()) << Messages()[0].toStdString();
  EXPECT_EQ(Test_State(Session()).Aproximation_Coefficient, 3);
  const auto lit_in_column = [&](int column) {
    for (int y = 300 - Origin - 140; y <= 300 - Origin - 90; ++y)
      if (Color_At(3, column, y) != 0 &&
          Color_At(3, column, y) != Test_State(Session()).Color_Grid[0])
        return true;
    return false;
  };
  EXPECT_TRUE(lit_in_column(Origin + 9 * Step));
  for (int column = Origin + 9 * Step + 1; column <= Origin + 10 * Step; ++column)
    EXPECT_FALSE(lit_in_column(column)) << column;
  // Sample 1 (at 130) is not visited: segment 0-3 passes well below it.
  EXPECT_EQ(Color_At(3, Origin + Step, 300 - Origin - 130), 0);
  EXPECT_NE(Color_At(3, Origin + 3 * Step, 300 - Origin - 130), 0);  // sample 3
}

TEST_F(Overview_Test, Reference_Drawing_Follows_Both_Lengths) {
  const struct {
    int samples, reference_samples;
    std::set<int> reference_segments;  // start samples of the yellow segments
  } cases[] = {
      // Shorter reference: its last segment (4-5) is not drawn.
      {11, 6, {0, 1, 2, 3}},
      // Longer reference: the main loop draws it to the trajectory's end, the tail the rest.
      {6, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    Load_Series(Constant(c.samples, 100), Constant(c.samples, 100), Constant(c.samples, 100));
    Load_Reference(Constant(c.reference_samples, 50));
    form->Refresh_2D(7);
    ASSERT_TRUE(platform.messages.empty()) << Messages()[0].toStdString();
    for (int s = 0; s < 12; ++s)
      EXPECT_EQ(Time_Segment_Color(s, 50) == Yellow, c.reference_segments.count(s) == 1)
          << "reference segment " << s << " of " << c.reference_samples;
    for (int s = 0; s < 12; ++s)
      EXPECT_EQ(Time_Segment_Color(s, 100) != 0, s < c.samples - 1) << "segment " << s;
  }
}

TEST_F(Overview_Test, Averaging_Filter_Draws_Block_Means_And_Marks_Them) {
  // K = Int(6 / 2) = 3: points 0, mean(3, 6, 9) = 6 at sample 3, mean(12, 15, 18) = 15 at 6.
  Test_State(Session()).Aproximation_Base = 2;
  const Series x{0, 3, 6, 9, 12, 15, 18};
  Load_Series(x, x, x);
  form->Check_Aproximation_Average->setChecked(true);
  form->Text_View_Value->setText(QStringLiteral("4"));
  form->Refresh_2D(7);
  ASSERT_TRUE(platform.messages.empty()) << Messages()[0].toStdString();
  EXPECT_EQ(Test_State(Session()).Aproximation_Coefficient, 3);
  EXPECT_NE(Color_At(3, Origin + 3 * Step, 300 - Origin - 6), 0);
  EXPECT_EQ(Color_At(3, Origin + 3 * Step, 300 - Origin - 9), 0);
  EXPECT_NE(Color_At(3, Origin + 6 * Step, 300 - Origin - 15), 0);
  EXPECT_EQ(Color_At(3, Origin + 6 * Step, 300 - Origin - 18), 0);
  // The marker of sample 3 sits on the block mean; the loaded values stay and are shown.
  EXPECT_FLOAT_EQ(form->Shape[3]->Left(), Origin + 3 * Step - 4);
  EXPECT_FLOAT_EQ(form->Shape[3]->Top(), 300 - 6 - Origin - 4);
  EXPECT_EQ(Test_State(Session()).Data_X, x);
  EXPECT_EQ(form->Text_X->text(), QStringLiteral("X: 9"));
}

TEST_F(Overview_Test, Markers_And_Coordinate_Boxes_Show_The_Chosen_Sample) {
  Load_Series({0, 12.5, 1}, {0, -3, 1}, {0, 0.25, 1});
  Test_State(Session()).Origin_Left = {8, 20, 30, 40, 50, 60, 0};
  Test_State(Session()).Origin_Top = {9, 19, 29, 39, 49, 59, 0};
  form->Refresh_2D(7);
  ASSERT_TRUE(platform.messages.empty()) << Messages()[0].toStdString();
  // Sample 0 lies at the origin: each marker's corner 4 pixels left of and above it.
  for (int k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(form->Shape[k]->Left(), Test_State(Session()).Origin_Left[k] - 4) << k;
    EXPECT_FLOAT_EQ(form->Shape[k]->Top(), 300 - Test_State(Session()).Origin_Top[k] - 4) << k;
  }
  const struct {
    QLocale::Language language;
    QString x, y, z;
  } formats[] = {
      {QLocale::Russian, "X: 12,5", "Y: -3", "Z: 0,25"},
      {QLocale::English, "X: 12.5", "Y: -3", "Z: 0.25"},
  };
  for (const auto& f : formats) {
    Locale_Scope locale(f.language);
    form->Text_View_Value->setText(QStringLiteral("2"));
    form->Refresh_2D(7);
    ASSERT_TRUE(platform.messages.empty()) << Messages()[0].toStdString();
    EXPECT_EQ(form->Text_X->text(), f.x);
    EXPECT_EQ(form->Text_Y->text(), f.y);
    EXPECT_EQ(form->Text_Z->text(), f.z);
    EXPECT_FLOAT_EQ(form->Shape[0]->Left(), 8 + 12.5f - 4);  // unrounded
    EXPECT_FLOAT_EQ(form->Shape[0]->Top(), 300 + 3 - 9 - 4);
    EXPECT_FLOAT_EQ(form->Shape[4]->Left(), 50 + Step - 4);
  }
}

TEST_F(Overview_Test, One_Plot_Is_Redrawn_Alone_And_Every_Marker_Moves) {
  Load_Series(Constant(5, 100), Constant(5, 100), Constant(5, 100));
  form->Refresh_2D(7);
  for (int k = 0; k < 6; ++k) form->Picture_2d[k]->Picture().setPixel(200, 150, qRgb(255, 0, 255));
  Test_State(Session()).Origin_Left.fill(30);
  form->Refresh_2D(3);
  ASSERT_TRUE(platform.messages.empty()) << Messages()[0].toStdString();
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(Color_At(k, 200, 150) == Rgb(255, 0, 255), k != 2) << k;
    EXPECT_FLOAT_EQ(form->Shape[k]->Left(), (k < 3 ? 100 : 0) + 30 - 4) << k;
  }
}

TEST_F(Overview_Test, An_All_Equal_Plot_Redrawn_Alone_Is_Shown_Again) {
  // Every segment is the same white point: after the first one, each is a repeat.
  Load_Series(Constant(50, 100), Constant(50, 60), Constant(50, 60));
  form->Text_Color_Values_Begin->setText(QStringLiteral("2"));
  for (int redraw = 0; redraw < 2; ++redraw) {
    form->Refresh_2D(1);
    ASSERT_TRUE(platform.messages.empty()) << Messages()[0].toStdString();
    EXPECT_EQ(Color_At(0, Origin + 100, 300 - Origin - 60), White) << "redraw " << redraw;
  }
}

TEST_F(Overview_Test, No_Segment_For_One_Sample_Or_A_Shift_At_The_End) {
  const struct {
    int samples;
    int32_t deviation_points;
  } cases[] = {{1, 0}, {6, 5}};
  for (const auto& c : cases) {
    Load_Series(Constant(c.samples, 100), Constant(c.samples, 100), Constant(c.samples, 100));
    Test_State(Session()).Deviation_Points = c.deviation_points;
    form->Text_View_Value->setText(QString::number(c.samples));
    form->Refresh_2D(7);
    ASSERT_TRUE(platform.messages.empty()) << Messages()[0].toStdString();
    for (int k = 0; k < 6; ++k)
      for (int y = 1; y < 299; ++y)
        for (int x = 1; x < 399; ++x) {
          const int32_t color = Color_At(k, x, y);
          ASSERT_TRUE((color != White && color != Red) || y < 20) << k << " " << x << "," << y;
        }
    EXPECT_FLOAT_EQ(form->Shape[0]->Left(), Origin + 100 - 4);
    EXPECT_FLOAT_EQ(form->Shape[3]->Left(), Origin - 4);
  }
}

TEST_F(Overview_Test, Failures_Are_Reported_Once_And_Keep_What_Was_Drawn) {
  const struct {
    Series x;
    const char* view;
    int32_t count_max;
    QString message;
    int segments_drawn;  // on "X от T", from sample 0
  } cases[] = {
      {{}, "1", 0, QStringLiteral("Ошибка функции Refresh_2D_All №9, 'Subscript out of range'"), 0},
      {{100, 100, 100, 100, 100, 1e300, 100},
       "1",
       7,
       QStringLiteral("Ошибка функции Refresh_2D_All №6, 'Overflow'"),
       4},
      // The coordinate fits 32 bits, its pixel column on "Y от X" (8 further right) does not.
      {{100, 100, 100, 2147483645, 100},
       "1",
       5,
       QStringLiteral("Ошибка функции Refresh_2D_All №6, 'Overflow'"),
       2},
      // The shown sample lies past the end of the series.
      {{100, 100, 100},
       "10",
       30,
       QStringLiteral("Ошибка функции Refresh_2D_All №9, 'Subscript out of range'"),
       2},
  };
  for (const auto& c : cases) {
    platform.messages.clear();
    Load_Series(c.x, Constant(static_cast<int>(c.x.size()), 50),
                Constant(static_cast<int>(c.x.size()), 50));
    Test_State(Session()).Count_Max = c.count_max;
    form->Text_View_Value->setText(c.view);
    form->Refresh_2D(7);
    ASSERT_EQ(platform.messages.size(), 1u) << c.x.size();
    EXPECT_TRUE(platform.messages[0].text.startsWith(c.message))
        << platform.messages[0].text.toStdString();
    EXPECT_TRUE(Test_State(Session()).Drawing) << "left set until a redraw completes";
    for (int s = 0; s < c.segments_drawn; ++s) EXPECT_NE(Time_Segment_Color(s, 100), 0) << s;
  }
}

}  // namespace
