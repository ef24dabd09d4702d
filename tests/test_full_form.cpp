// The full-screen window: its arithmetic on plain values, and the window itself driven through its
// widgets: opening from each plot's button, scales, scroll bars, drags, fitting, refresh, close.
#include <QApplication>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <variant>
#include <vector>

#include "dialogs/CommonDialog.h"
#include "fullview/Full_Form.h"
#include "plot2d/Full_Picture.h"
#include "plot2d/Full_View_Math.h"
#include "platform/Drawing_Record.h"
#include "platform/Colors.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "plot2d/Plot_Series.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {

// ---- Arithmetic on plain values ----

TEST(Full_View_Math, Step_Counts_Reach_The_Farther_End_Of_The_Range) {
  struct Case {
    double low, high, units;
    int32_t steps;
  };
  const Case cases[] = {
      {-20, 50, 10, 5},  // 50 is farther than -20
      {-45, 10, 2, 22},  // 22.5 rounds to even
      {-35, 10, 2, 18},  // 17.5 rounds to even
      {0, 0, 10, 0},     // a range of one point: no pan
      {-7, 3, 0.5, 14},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Full_View::Step_Count(c.low, c.high, c.units), c.steps) << c.low << " " << c.high;
  // 601 samples at 100 ms last 60 s: 30 divisions of 2 s.
  EXPECT_EQ(Full_View::Time_Step_Count(600, 100, 2), 30);
  EXPECT_EQ(Full_View::Time_Step_Count(600, 100, 0.1), 600);
  EXPECT_THROW(Full_View::Step_Count(-1, 1, 0), Run_Error);
}

TEST(Full_View_Math, A_Bar_Keeps_Its_Relative_Place_When_Its_Range_Changes) {
  struct Case {
    int value, old_maximum, new_maximum, kept;
  };
  const Case cases[] = {
      {15, 20, 40, 30},       // three quarters stays three quarters
      {16383, 32766, 10, 5},  // the designed middle becomes the new middle
      {0, 0, 10, 5},          // no range yet: the middle
      {1, 3, 10, 3},          // 3.33
      {1, 4, 10, 2},          // 2.5 rounds to even
      {20, 20, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Full_View::Kept_Value(c.value, c.old_maximum, c.new_maximum), c.kept)
        << c.value << "/" << c.old_maximum << " -> " << c.new_maximum;
}

TEST(Full_View_Math, Bars_Pan_In_Whole_Divisions_From_The_Middle) {
  EXPECT_EQ(Full_View::Offset_For_Value(5, 10, 30), 0);
  EXPECT_EQ(Full_View::Offset_For_Value(6, 10, 30), 30);
  EXPECT_EQ(Full_View::Offset_For_Value(0, 10, 30), -150);
  EXPECT_EQ(Full_View::Offset_For_Value(32766, 32766, 30), 16383 * 30);
  // And back, held within the bar's range.
  struct Case {
    int32_t offset;
    int maximum, value;
  };
  const Case cases[] = {{0, 10, 5},  {30, 10, 6},   {44, 10, 6},   {45, 10, 6},
                        {75, 10, 8}, {-150, 10, 0}, {-400, 10, 0}, {9000, 10, 10}};
  for (const Case& c : cases)
    EXPECT_EQ(Full_View::Value_For_Offset(c.offset, c.maximum, 30), c.value) << c.offset;
}

TEST(Full_View_Math, Drags_Move_By_Whole_Divisions) {
  struct Case {
    double up;
    int16_t down;
    int16_t divisions;
  };
  const Case cases[] = {
      {114, 100, 0},  // 14 pixels: nothing
      {115, 100, 0},  // half a division rounds to even
      {144, 100, 1},  // 1.47
      {145, 100, 2},  // 1.5 rounds to 2
      {55, 100, -2},  // to the left
      {175, 100, 2},  // 2.5 rounds to even
      {205, 100, 4},  // 3.5 rounds to even
  };
  for (const Case& c : cases)
    EXPECT_EQ(Full_View::Drag_Divisions(c.up, c.down, 30), c.divisions) << c.up - c.down;
  EXPECT_EQ(Full_View::Dragged_Value(5, 2, 0, 10), 3);
  EXPECT_EQ(Full_View::Dragged_Value(5, -40, 0, 10), 10);
  EXPECT_EQ(Full_View::Dragged_Value(5, 40, 0, 10), 0);
}

TEST(Full_View_Math, Fitting_Clamps_The_View_Into_The_Range_And_Puts_It_At_The_Origin) {
  const Full_View::Fitting_Limits limits{50, 10, -20, -10};
  // Panned 150 pixels right at 3 pixels per unit: -50 stands at the origin's column.
  const Full_View::View_Point shown = Full_View::Current_View_Point(-150, 0, 3, 3);
  EXPECT_EQ(shown.b, -50);
  EXPECT_EQ(shown.a, 0);
  const Full_View::View_Point clamped = Full_View::Clamped(shown, limits);
  EXPECT_EQ(clamped.b, -20);
  const Full_View::Offsets offsets = Full_View::Offsets_For(clamped, 3, 3);
  EXPECT_EQ(offsets.x, -60);
  EXPECT_EQ(offsets.y, 0);
  // A sample: its values rounded to whole units, the offsets truncated.
  const Full_View::View_Point sample = Full_View::Sample_View_Point(12.5, -3.6);
  EXPECT_EQ(sample.b, 12);
  EXPECT_EQ(sample.a, -4);
  const Full_View::Offsets at_sample = Full_View::Offsets_For(sample, 2.5, 2.5);
  EXPECT_EQ(at_sample.x, 30);
  EXPECT_EQ(at_sample.y, 10);  // -(trunc(-10))
  EXPECT_THROW(Full_View::Offsets_For({2000000000, 0}, 30, 1), Run_Error);
}

// The numbers along the time axis of a full-screen plot (X от T), by their place across: the
// numbers on the row 15 pixels above the horizontal axis.
std::map<double, QString> Time_Axis_Numbers(const std::optional<Sample_Times>& times) {
  Raster picture(0);
  picture.Set_Picture_Size(600, 400);
  picture.Start_Recording();
  picture.Cls();
  Full_Picture_Description d;
  d.Index = 3;
  d.Division_Pixels = 30;
  d.Origin_Left = 300, d.Origin_Top = 200;
  d.Picture_Width = 600, d.Picture_Height = 400;
  d.Scale_Across = 3;  // 10 steps of 100 ms, 1 s, a division
  d.Scale_Up = 3;
  d.Max_Radius = 40;
  d.Period_Text = QStringLiteral("100");
  d.Shift_Text = QStringLiteral("0");
  d.Thickness_Text = QStringLiteral("1");
  d.Flight_Times = times;
  Draw_Full_Numbers(picture, d);
  std::map<double, QString> row;
  for (const Drawing_Record::Item& item : picture.Record()->Items())
    if (const auto* text = std::get_if<Recorded_Text>(&item);
        text && text->baseline.y() > 170 && text->baseline.y() < 230 &&
        std::fabs(text->baseline.x() - 304) > 2)
      row[text->baseline.x()] = text->text;
  return row;
}

TEST(Full_View_Math, A_Timed_Recordings_Time_Axis_Reads_Its_Own_Clock) {
  // Its first drawn sample at 1234.5 s of its clock: each number is that time plus the seconds
  // from it, where a plain recording's reads the seconds alone (and leaves out its 0).
  Sample_Times times;
  times.Origin = 1234.5;
  times.Steps_Per_Second = 10;
  const std::vector<double> t{1234.5, 1234.6, 1234.75};
  times.T = t;
  const std::map<double, QString> plain = Time_Axis_Numbers(std::nullopt);
  const std::map<double, QString> timed = Time_Axis_Numbers(times);
  ASSERT_GE(plain.size(), 4u);
  EXPECT_EQ(timed.size(), plain.size() + 1);
  QLocale format;
  format.setNumberOptions(QLocale::OmitGroupSeparator);
  for (const auto& [x, text] : plain) {
    SCOPED_TRACE(x);
    const int seconds = text.toInt();
    EXPECT_EQ(seconds % 5, 0);
    ASSERT_TRUE(timed.count(x));
    EXPECT_EQ(timed.at(x), format.toString(1234.5 + seconds, 'f', 1));
  }
  // At the axis's origin: the first drawn sample's own time.
  bool origin_found = false;
  for (const auto& [x, text] : timed)
    origin_found |= !plain.count(x) && text == format.toString(1234.5, 'f', 1);
  EXPECT_TRUE(origin_found);
}

TEST(Full_View_Math, Numbers_Read_With_One_Decimal_Then_Round_Half_To_Even) {
  struct Case {
    double value, tenths;
  };
  const Case cases[] = {{1.45, 1.5}, {0.25, 0.3}, {-0.25, -0.3}, {0.04, 0},
                        {0.05, 0.1}, {2.5, 2.5},  {0, 0},        {123456.789, 123456.8},
                        {-7.96, -8}, {1e20, 1e20}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Full_View::Tenths(c.value), c.tenths) << c.value;

  // A time axis at 0.1 s per division (1000 ms period: 3 pixels per sample step).
  const double scale = 1000 * (30 / 0.1) / 1000;
  const int32_t expected[] = {0, 1, 2, 2, 2, 3, 4, 4, 4, 5};
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Full_View::Time_Number(5 * (i + 1), scale, 30, 1000, 0), expected[i]) << i;
  // A shift of 3 s adds 3 to every time number.
  EXPECT_EQ(Full_View::Time_Number(10, scale, 30, 1000, 3), 4);
  // Coordinates at 10 units per division.
  EXPECT_EQ(Full_View::Coordinate_Number(5, 3, 30), 50);
  EXPECT_EQ(Full_View::Coordinate_Number(-10, 3, 30), -100);
  EXPECT_EQ(Full_View::Coordinate_Number(5, 30.0 / 0.1, 30), 0);  // 0.5 rounds to 0
}

TEST(Full_View_Math, Numbers_Follow_The_Axes_And_Stay_At_The_Edges) {
  const int32_t pw = 1244, ph = 895;
  // Unpanned, origin inside: 15 pixels above the horizontal axis, 4 right of the vertical one.
  Full_View::Text_Place h = Full_View::Horizontal_Number_Place(5, 600, 400, 0, 0, ph, 30);
  EXPECT_EQ(h.x, 750);
  EXPECT_EQ(h.y, ph - 400 - 15);
  Full_View::Text_Place v = Full_View::Vertical_Number_Place(5, 600, 400, 0, 0, pw, ph, 30);
  EXPECT_EQ(v.x, 604);
  EXPECT_EQ(v.y, ph - 400 - 150 - 12);
  // Horizontal axis below the canvas, then above it.
  EXPECT_EQ(Full_View::Horizontal_Number_Place(5, 600, 400, 0, -600, ph, 30).y, ph - 20);
  EXPECT_EQ(Full_View::Horizontal_Number_Place(5, 600, 400, 0, 600, ph, 30).y, 0);
  // Vertical axis right of the canvas, then left of it.
  EXPECT_EQ(Full_View::Vertical_Number_Place(5, 600, 400, -900, 0, pw, ph, 30).x, pw - 44);
  EXPECT_EQ(Full_View::Vertical_Number_Place(5, 600, 400, 900, 0, pw, ph, 30).x, 10);
}

TEST(Full_View_Math, The_Origin_Keeps_Its_Relative_Place_And_Lists_Start_One_Step_Finer) {
  EXPECT_EQ(Full_View::Scaled_Origin(1244, 200, 400), 622);
  EXPECT_EQ(Full_View::Scaled_Origin(895, 150, 300), 448);  // 447.5 rounds to even
  EXPECT_EQ(Full_View::Scaled_Origin(895, 149, 300), 445);
  EXPECT_THROW(Full_View::Scaled_Origin(895, 149, 0), Run_Error);
  EXPECT_EQ(Full_View::Finer_Position(5), 4);
  EXPECT_EQ(Full_View::Finer_Position(2), 1);
  EXPECT_EQ(Full_View::Finer_Position(1), 1);
  EXPECT_EQ(Full_View::Finer_Position(0), 0);
}

// ---- The window ----

const QRgb White = qRgb(255, 255, 255);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Axis_Color = qRgb(100, 100, 50);

int Count_In_Column(const QImage& image, int x, QRgb color) {
  if (x < 0 || x >= image.width()) return 0;
  int n = 0;
  for (int y = 0; y < image.height(); ++y) n += image.pixel(x, y) == color;
  return n;
}

// Pixels of a colour inside the frame and below the caption line.
int Count_Inside(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 20; y < image.height() - 1; ++y)
    for (int x = 1; x < image.width() - 1; ++x) n += image.pixel(x, y) == color;
  return n;
}

struct Sample {
  double x, y, z;
};

class Full_Form_Test : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Start();
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* full = qobject_cast<Full_Form*>(w)) full->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Main_Form_Fixture::TearDown();
  }

  QString Write_Samples(const QString& name, const std::vector<Sample>& samples) {
    QByteArray bytes;
    for (const Sample& s : samples)
      bytes +=
          (Real_To_Text(s.x) + ";" + Real_To_Text(s.y) + ";" + Real_To_Text(s.z) + "\r\n").toUtf8();
    return Write_File(name, bytes);
  }

  // X from -20 to 50, Y from -10 to 10, Z from -1 to 2; the shown sample 1 is the origin.
  void Load_Range_File() {
    Load(Write_Samples("range.csv", {{0, 0, 0}, {-20, -10, -1}, {50, 10, 2}, {10, 5, 1}}));
  }

  // The loaded full-screen window, if any.
  static Full_Form* Full() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* full = qobject_cast<Full_Form*>(w); full && !full->Unloaded()) return full;
    return nullptr;
  }

  Full_Form& Open(int k) {
    form->Command_full[k]->click();
    Full_Form* full = Full();
    EXPECT_NE(full, nullptr);
    return *full;
  }

  // Picks the entry of a full-screen list that reads text.
  static void Choose(QComboBox* combo, const QString& text) {
    const int position = combo->findText(text);
    ASSERT_GE(position, 0) << text.toStdString();
    combo->setCurrentIndex(position);
  }

  int Origin_Column() const {
    return Test_State(Session()).Origin_Left[6] - Test_State(Session()).Offset_X;
  }
  int Origin_Row() const {
    return Test_State(Session()).Picture_Height - Test_State(Session()).Origin_Top[6] -
           Test_State(Session()).Offset_Y;
  }

  QStringList Errors() const {
    QStringList errors;
    for (const QString& text : platform.Message_Texts())
      if (text.startsWith(QStringLiteral("Ошибка"))) errors << text;
    return errors;
  }
};

TEST_F(Full_Form_Test, Opens_From_Each_Plot_With_The_Main_Windows_Settings) {
  const QString path = QStringLiteral(TRAJELO_EXAMPLES "/helix.csv");
  Load(path);
  ASSERT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    // One position of the main lists at a step that has a finer one.
    form->Combo_Scale[2 * k + 1]->setCurrentIndex(6);
    form->Combo_Scale[2 * k + 2]->setCurrentIndex(7);
    Full_Form& full = Open(k);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
    EXPECT_TRUE(Test_State(Session()).Full_Form_Open);
    EXPECT_TRUE(Test_State(Session()).Scales_Chosen);
    EXPECT_TRUE(full.isVisible());
    EXPECT_FALSE(full.isModal());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(full.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(full.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(full.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(full.windowTitle(), QStringLiteral("Полный экран - ") + path);
    EXPECT_EQ(full.Picture_2d_Full->Tag(), form->Picture_2d[k]->Tag());
    EXPECT_EQ(full.Picture_2d_Full->Scale_Width(), 1244);
    EXPECT_EQ(full.Picture_2d_Full->Scale_Height(), 895);
    EXPECT_EQ(full.Text_Count_Max->text(), "3000");
    EXPECT_EQ(full.Text_Period->isHidden(), k < 3);
    EXPECT_EQ(full.Label_Period->isHidden(), k < 3);

    // One step finer, with the main list's entries.
    for (int e = 1; e <= 2; ++e) {
      ASSERT_EQ(full.Combo_Scale[e]->count(), form->Combo_Scale[2 * k + e]->count());
      EXPECT_EQ(full.Combo_Scale[e]->itemText(3), form->Combo_Scale[2 * k + e]->itemText(3));
    }
    EXPECT_EQ(full.Combo_Scale[1]->currentIndex(), 5);
    EXPECT_EQ(full.Combo_Scale[2]->currentIndex(), 6);

    // The origin at the same relative place, no pan, the bars in the middle of 2V and 2H.
    EXPECT_EQ(Test_State(Session()).Origin_Left[6],
              std::lrint(1244.0 * Test_State(Session()).Origin_Left[k] / 400));
    EXPECT_EQ(Test_State(Session()).Origin_Top[6],
              std::lrint(895.0 * Test_State(Session()).Origin_Top[k] / 300));
    EXPECT_EQ(Test_State(Session()).Offset_X, 0);
    EXPECT_EQ(Test_State(Session()).Offset_Y, 0);
    const double u1 = Text_To_Real(full.Combo_Scale[1]->currentText());
    const double u2 = Text_To_Real(full.Combo_Scale[2]->currentText());
    const double vertical_far[6] = {std::max(std::fabs(Test_State(Session()).Limits.Max_Y),
                                             std::fabs(Test_State(Session()).Limits.Min_Y)),
                                    std::max(std::fabs(Test_State(Session()).Limits.Max_Z),
                                             std::fabs(Test_State(Session()).Limits.Min_Z)),
                                    std::max(std::fabs(Test_State(Session()).Limits.Max_Z),
                                             std::fabs(Test_State(Session()).Limits.Min_Z)),
                                    std::max(std::fabs(Test_State(Session()).Limits.Max_X),
                                             std::fabs(Test_State(Session()).Limits.Min_X)),
                                    std::max(std::fabs(Test_State(Session()).Limits.Max_Y),
                                             std::fabs(Test_State(Session()).Limits.Min_Y)),
                                    std::max(std::fabs(Test_State(Session()).Limits.Max_Z),
                                             std::fabs(Test_State(Session()).Limits.Min_Z))};
    const double horizontal_far = k == 0 || k == 1
                                      ? std::max(std::fabs(Test_State(Session()).Limits.Max_X),
                                                 std::fabs(Test_State(Session()).Limits.Min_X))
                                  : k == 2 ? std::max(std::fabs(Test_State(Session()).Limits.Max_Y),
                                                      std::fabs(Test_State(Session()).Limits.Min_Y))
                                           : Test_State(Session()).Time_Max * 1000 / 1000.0;
    const int v = static_cast<int>(std::nearbyint(vertical_far[k] / u2));
    const int h = static_cast<int>(std::nearbyint(horizontal_far / u1));
    EXPECT_EQ(full.Scroll_Y->maximum(), 2 * v);
    EXPECT_EQ(full.Scroll_X->maximum(), 2 * h);
    EXPECT_EQ(full.Scroll_Y->value(), v);
    EXPECT_EQ(full.Scroll_X->value(), h);

    // The plot is drawn: the trajectory in white, the numbers in yellow, the axis through the
    // origin, the marker 4 pixels up and left of the shown sample.
    const QImage& image = full.Picture_2d_Full->Picture();
    EXPECT_GT(Count_Inside(image, White), 300);
    EXPECT_GT(Count_Inside(image, Yellow), 50);
    EXPECT_GT(Count_In_Column(image, Origin_Column() - 1, Axis_Color), 500);
    EXPECT_EQ(full.Text_X->text(), QStringLiteral("X: 45"));
  }
}

TEST_F(Full_Form_Test, Start_Up_Copies_The_Settings_By_Name) {
  Load_Range_File();
  form->Check_Full_Axes->setChecked(true);
  form->Check_Shape_Visible->setChecked(true);
  form->Check_Thickness_Graphics_Axes->setChecked(true);
  form->Text_Thickness_Graphics->setText("3");
  form->Text_View_Value->setText("2");
  form->Text_Color_Values_End->setText("3");
  form->Combo_Scale[1]->setCurrentIndex(1);
  form->Combo_Scale[2]->setCurrentIndex(0);
  Full_Form& full = Open(0);
  EXPECT_TRUE(full.Check_Full_Axes->isChecked());
  EXPECT_FALSE(full.Check_Fine_Axes->isChecked());
  EXPECT_TRUE(full.Check_Shape_Visible->isChecked());
  EXPECT_TRUE(full.Check_Thickness_Graphics_Axes->isChecked());
  EXPECT_EQ(full.Text_Thickness_Graphics->text(), "3");
  EXPECT_EQ(full.Text_View_Value->text(), "2");
  EXPECT_EQ(full.Text_Color_Values_End->text(), "3");
  EXPECT_EQ(full.Text_Period->text(), "1000");
  // The reference box is enabled as the main window's is; the short trajectory leaves the
  // approximation boxes disabled on both.
  EXPECT_TRUE(full.Check_Standard_Graph->isEnabled());
  EXPECT_FALSE(full.Check_Aproximation_Average->isEnabled());
  // At the two finest steps the list keeps the main window's position.
  EXPECT_EQ(full.Combo_Scale[1]->currentIndex(), 1);
  EXPECT_EQ(full.Combo_Scale[2]->currentIndex(), 0);
  // The marker is thickness + 6 pixels square, 4 pixels up and left of sample 2 (-20, -10).
  EXPECT_EQ(full.Shape->width(), 9);
  EXPECT_FLOAT_EQ(full.Shape->Left(),
                  Test_State(Session()).Origin_Left[6] - 20 * full.Full_Scale_Factor[1] - 4);
  EXPECT_FLOAT_EQ(full.Shape->Top(),
                  895 - Test_State(Session()).Origin_Top[6] + 10 * full.Full_Scale_Factor[2] - 4);
  EXPECT_EQ(full.Text_Y->text(), QStringLiteral("Y: -10"));
}

TEST_F(Full_Form_Test, Scale_Lists_Set_The_Pan_Range) {
  Load_Range_File();
  Full_Form& full = Open(0);
  Choose(full.Combo_Scale[1], "10");
  EXPECT_DOUBLE_EQ(full.Full_Scale_Factor[1], 3);
  EXPECT_EQ(full.Scroll_X->maximum(), 10);  // 50 is 5 divisions from the origin
  EXPECT_EQ(full.Scroll_X->value(), 5);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Full_Max_1, 50);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Full_Min_1, -20);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Full_Max_2, 10);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Full_Min_2, -10);

  // Three quarters of the range stays three quarters at half the scale value.
  Load(Write_Samples("hundred.csv", {{0, 0, 0}, {100, 10, 1}}));
  Full_Form& wide = Open(0);
  Choose(wide.Combo_Scale[1], "10");
  ASSERT_EQ(wide.Scroll_X->maximum(), 20);
  wide.Scroll_X->setValue(15);
  EXPECT_EQ(Test_State(Session()).Offset_X, 150);
  Choose(wide.Combo_Scale[1], "5");
  EXPECT_EQ(wide.Scroll_X->maximum(), 40);
  EXPECT_EQ(wide.Scroll_X->value(), 30);
  EXPECT_EQ(Test_State(Session()).Offset_X, 300);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

// A list's choice that moves a bar pans with it and draws once: the window sets its bars with
// their signals blocked.
TEST_F(Full_Form_Test, A_Scale_Choice_That_Moves_A_Bar_Draws_Once) {
  Load(Write_Samples("hundred.csv", {{0, 0, 0}, {100, 10, 1}}));
  Full_Form& wide = Open(0);
  Choose(wide.Combo_Scale[1], "10");
  wide.Scroll_X->setValue(15);
  int drawn = 0;
  const int id = Session().Subscribe_Changes([&](Changes what) {
    if (Has(what, Change::Pictures)) ++drawn;
  });
  Choose(wide.Combo_Scale[1], "5");
  Session().Unsubscribe_Changes(id);
  EXPECT_EQ(wide.Scroll_X->maximum(), 40);
  EXPECT_EQ(wide.Scroll_X->value(), 30);
  EXPECT_EQ(Test_State(Session()).Offset_X, 300);
  EXPECT_EQ(drawn, 1);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

TEST_F(Full_Form_Test, Time_Axis_Follows_This_Windows_Period) {
  std::vector<Sample> samples;
  for (int i = 0; i <= 600; ++i) samples.push_back({std::sin(i / 50.0), 0, 0});
  Load(Write_Samples("minute.csv", samples));
  form->Text_Period->setText("100");
  form->Text_Period_KeyPress();
  Full_Form& full = Open(3);
  EXPECT_FALSE(full.Text_Period->isHidden());
  Choose(full.Combo_Scale[1], "2");
  // 60 s at 2 s per division: 30 divisions.
  EXPECT_EQ(full.Scroll_X->maximum(), 60);
  EXPECT_DOUBLE_EQ(full.Full_Scale_Factor[1], 100 * (30 / 2.0) / 1000);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Full_Max_1, 600);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Full_Min_1, 0);

  // A period typed here changes this view's time scale at "Обновить", and nothing on the main
  // window but the thickness.
  full.Text_Period->setText("200");
  full.Text_Period_KeyPress();
  EXPECT_DOUBLE_EQ(full.Full_Scale_Factor[1], 200 * (30 / 2.0) / 1000);
  EXPECT_EQ(full.Scroll_X->maximum(), 120);
  EXPECT_EQ(form->Text_Period->text(), "100");

  // A shift typed here moves the numbers, not the trajectory.
  full.Text_Deviation_Time->setText("3");
  full.Text_Deviation_Time_KeyPress();
  EXPECT_EQ(form->Text_Deviation_Time->text(), "0");
  EXPECT_EQ(Test_State(Session()).Deviation_Points, 0);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

TEST_F(Full_Form_Test, Scroll_Bars_Pan_By_Divisions_And_Redraw) {
  Load_Range_File();
  Full_Form& full = Open(0);
  Choose(full.Combo_Scale[1], "10");
  const int column = Origin_Column();
  full.Scroll_X->setValue(full.Scroll_X->value() + 1);
  EXPECT_EQ(Test_State(Session()).Offset_X, 30);
  const QImage& image = full.Picture_2d_Full->Picture();
  EXPECT_GT(Count_In_Column(image, column - 30, Axis_Color), 500);
  EXPECT_EQ(Count_In_Column(image, column, Axis_Color), 0);
  const float marker_left = full.Shape->Left();

  full.Scroll_Y->setValue(full.Scroll_Y->value() - 2);
  EXPECT_EQ(Test_State(Session()).Offset_Y, -60);
  EXPECT_FLOAT_EQ(full.Shape->Left(), marker_left);
  EXPECT_FLOAT_EQ(full.Shape->Top(), 895 - Test_State(Session()).Origin_Top[6] + 60 - 4);
}

TEST_F(Full_Form_Test, Changes_By_The_User_Draw_Once_For_A_Burst) {
  Load_Range_File();
  Full_Form& full = Open(0);
  Choose(full.Combo_Scale[1], "10");
  const QImage before = full.Picture_2d_Full->Picture();
  for (int i = 0; i < 3; ++i) full.Scroll_X->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // The pan follows every step at once; the picture comes with the next turn of the loop.
  EXPECT_EQ(Test_State(Session()).Offset_X, 90);
  EXPECT_EQ(full.Picture_2d_Full->Picture(), before);
  QCoreApplication::processEvents();
  EXPECT_NE(full.Picture_2d_Full->Picture(), before);
  EXPECT_GT(Count_In_Column(full.Picture_2d_Full->Picture(), Origin_Column(), Axis_Color), 500);
}

TEST_F(Full_Form_Test, Dragging_Moves_The_Plot_By_Whole_Divisions) {
  Load(Write_Samples("hundred.csv", {{0, 0, 0}, {100, 10, 1}}));
  Full_Form& full = Open(0);
  Choose(full.Combo_Scale[1], "10");
  Choose(full.Combo_Scale[2], "1");
  ASSERT_EQ(full.Scroll_X->maximum(), 20);
  ASSERT_EQ(full.Scroll_Y->maximum(), 20);
  struct Case {
    int dx, dy;
    int x_value, y_value;
  };
  const Case cases[] = {
      {14, 0, 10, 10},      // less than half a division: nothing
      {44, 0, 9, 10},       // one division right
      {45, 0, 8, 10},       // 1.5 rounds to 2
      {0, 45, 10, 8},       // two divisions down
      {-44, -14, 11, 10},   // one division left
      {-1200, 600, 20, 0},  // beyond the bars' ranges: held at their ends
  };
  Canvas* canvas = full.Picture_2d_Full;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    full.Scroll_X->setValue(10);
    full.Scroll_Y->setValue(10);
    const QPoint from(1220 - std::max(c.dx, 0), 300);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(c.dx, c.dy));
    EXPECT_EQ(full.Scroll_X->value(), c.x_value);
    EXPECT_EQ(full.Scroll_Y->value(), c.y_value);
    EXPECT_EQ(Test_State(Session()).Offset_X, (c.x_value - 10) * 30);
    EXPECT_EQ(Test_State(Session()).Offset_Y, (c.y_value - 10) * 30);
    EXPECT_TRUE(Test_State(Session()).Scales_Chosen);
    if (Origin_Column() > 0 && Origin_Column() < 1244) {
      EXPECT_GT(Count_In_Column(canvas->Picture(), Origin_Column() - 1, Axis_Color), 500);
    }
  }
  // Any button drags; the drag's divisions are kept.
  full.Scroll_X->setValue(10);
  QTest::mousePress(canvas, Qt::RightButton, {}, QPoint(600, 300));
  QTest::mouseRelease(canvas, Qt::RightButton, {}, QPoint(660, 300));
  EXPECT_EQ(full.Scroll_X->value(), 8);
  EXPECT_EQ(Test_State(Session()).Mouse_Down_X, 2);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

TEST_F(Full_Form_Test, Find_Pulls_A_View_Beyond_The_Range_Back_To_Its_End) {
  Load_Range_File();
  Full_Form& full = Open(0);
  Choose(full.Combo_Scale[1], "10");
  // Panned so far right that -50 stands at the origin's column; the range starts at -20.
  full.Scroll_X->setValue(0);
  ASSERT_EQ(Test_State(Session()).Offset_X, -150);
  full.Command_Find->click();
  EXPECT_EQ(Test_State(Session()).Offset_X, -60);
  EXPECT_EQ(full.Scroll_X->value(), 3);
  EXPECT_EQ(Test_State(Session()).Offset_Y, 0);
  EXPECT_GT(Count_In_Column(full.Picture_2d_Full->Picture(), Origin_Column() - 1, Axis_Color), 500);

  // A view inside the range stays.
  full.Scroll_X->setValue(6);
  full.Command_Find->click();
  EXPECT_EQ(Test_State(Session()).Offset_X, 30);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

TEST_F(Full_Form_Test, Refresh_Brings_A_Shown_Sample_Off_The_Canvas_To_The_Origin) {
  Load_Range_File();
  Full_Form& full = Open(0);
  Choose(full.Combo_Scale[1], "1");
  Choose(full.Combo_Scale[2], "1");
  full.Text_View_Value->setText("3");  // sample 2: (50, 10)
  full.Text_View_Value_KeyPress();
  // Refresh with the marker inside only redraws; here it is off the right edge.
  EXPECT_EQ(Test_State(Session()).Offset_X, 1500);
  EXPECT_EQ(Test_State(Session()).Offset_Y, -300);
  EXPECT_EQ(full.Scroll_X->value(), full.Scroll_X->maximum());
  EXPECT_EQ(full.Scroll_Y->value(), 0);
  const double half = 15 + full.Full_Scale_Factor[1] / 2;
  EXPECT_NEAR(full.Shape->Left() + 4, Test_State(Session()).Origin_Left[6], half);
  EXPECT_NEAR(full.Shape->Top() + 4, 895 - Test_State(Session()).Origin_Top[6], half);
  // The main window draws with this window's thickness.
  full.Text_Thickness_Graphics->setText("2");
  full.Command_Refresh->click();
  EXPECT_EQ(form->Text_Thickness_Graphics->text(), "2");
  EXPECT_EQ(Test_State(Session()).Offset_X, 1500);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

TEST_F(Full_Form_Test, Samples_Are_Drawn_Unrounded_And_The_References_Last_Segment_Too) {
  std::vector<Sample> line;
  for (int i = 0; i <= 10; ++i) line.push_back({i * 0.4, i * 0.4, 0});
  Load(Write_Samples("line.csv", line));
  const QString reference = Write_Samples("ref.csv", {{0, 4, 0}, {1, 4, 0}, {2, 4, 0}});
  platform.open_answers.push_back(reference);
  form->Check_Standard_Graph->setChecked(true);
  ASSERT_EQ(Test_State(Session()).Standard_Last_Index, 2);
  Full_Form& full = Open(0);
  EXPECT_TRUE(full.Check_Standard_Graph->isChecked());
  Choose(full.Combo_Scale[1], "1");
  Choose(full.Combo_Scale[2], "1");
  const QImage& image = full.Picture_2d_Full->Picture();
  // 0.4 units at 30 pixels per unit: 12 pixels from the axes (in the red of the first 10 s).
  const QRgb red = qRgb(255, 0, 0);
  EXPECT_EQ(image.pixel(Origin_Column() + 12, Origin_Row() - 12), red);
  EXPECT_EQ(image.pixel(Origin_Column() + 6, Origin_Row() - 6), red);
  // The reference's final segment, from sample 1 to sample 2.
  EXPECT_EQ(image.pixel(Origin_Column() + 45, Origin_Row() - 120), Yellow);
  EXPECT_EQ(image.pixel(Origin_Column() + 15, Origin_Row() - 120), Yellow);
  EXPECT_NE(image.pixel(Origin_Column() + 75, Origin_Row() - 120), Yellow);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

TEST_F(Full_Form_Test, Averaging_Writes_Only_Copies_And_Stops_A_Short_Reference_At_Its_End) {
  // 2B + 1 samples: coefficient 2; a reference one sample shorter than the trajectory, odd last
  // index, so its last step would end beyond it.
  std::vector<Sample> samples, shorter;
  for (int i = 0; i <= 40000; ++i) samples.push_back({i % 7 * 1.0, i % 5 * 1.0, 0});
  for (int i = 0; i <= 39999; ++i) shorter.push_back({i % 3 * 1.0, 4, 0});
  Load(Write_Samples("long.csv", samples));
  platform.open_answers.push_back(Write_Samples("short.csv", shorter));
  form->Check_Standard_Graph->setChecked(true);
  ASSERT_EQ(Test_State(Session()).Standard_Last_Index, 39999);
  Full_Form& full = Open(0);
  full.Check_Aproximation_Average->setChecked(true);
  full.Command_Refresh->click();
  EXPECT_EQ(Test_State(Session()).Aproximation_Coefficient, 2);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
  // The block ending at sample 2 holds the mean of samples 1 and 2; the loaded values stay.
  EXPECT_DOUBLE_EQ(Session().Full_Window_Series(0).At(2), (1.0 + 2.0) / 2);
  EXPECT_DOUBLE_EQ(Session().Full_Window_Series(1).At(2), (1.0 + 2.0) / 2);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Data_X[2], 2.0);
  EXPECT_GT(Count_Inside(full.Picture_2d_Full->Picture(), Yellow), 50);
}

TEST_F(Full_Form_Test, Closing_Puts_The_Pan_Back_And_Reopening_Starts_Afresh) {
  Load_Range_File();
  Full_Form* full = &Open(0);
  Choose(full->Combo_Scale[1], "10");
  full->Scroll_X->setValue(2);
  ASSERT_NE(Test_State(Session()).Offset_X, 0);
  // Shown again while loaded: the same window with its pan.
  form->Command_full[0]->click();
  EXPECT_EQ(Full(), full);
  EXPECT_NE(Test_State(Session()).Offset_X, 0);

  full->close();
  EXPECT_FALSE(Test_State(Session()).Full_Form_Open);
  EXPECT_EQ(Test_State(Session()).Offset_X, 0);
  EXPECT_EQ(Test_State(Session()).Offset_Y, 0);
  EXPECT_EQ(Full(), nullptr);
  // The overview plots drawn next are not panned.
  form->Command_Refresh_Click();
  EXPECT_GT(Count_In_Column(form->Picture_2d[0]->Picture(),
                            Test_State(Session()).Origin_Left[0] - 1, Axis_Color),
            200);

  Full_Form& again = Open(0);
  EXPECT_NE(&again, full);
  EXPECT_EQ(again.Scroll_X->value(), again.Scroll_X->maximum() / 2);
  EXPECT_EQ(Test_State(Session()).Offset_X, 0);

  // Another plot's button while it is open: that plot's lists, tag and period field.
  Full_Form& time_plot = Open(4);
  EXPECT_TRUE(again.Unloaded());
  EXPECT_EQ(time_plot.Loaded_Index(), 4);
  EXPECT_EQ(time_plot.Picture_2d_Full->Tag(), QStringLiteral("Y от T"));
  EXPECT_FALSE(time_plot.Text_Period->isHidden());
  EXPECT_EQ(time_plot.Combo_Scale[1]->itemText(0), form->Combo_Scale[9]->itemText(0));
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();

  // A new load closes it.
  Load_Range_File();
  EXPECT_EQ(Full(), nullptr);
  EXPECT_FALSE(Test_State(Session()).Full_Form_Open);
}

TEST_F(Full_Form_Test, A_Range_Too_Long_For_The_Bars_Is_Reported_And_Redraws_Go_On) {
  Load(Write_Samples("far.csv", {{0, 0, 0}, {20000, 1, 1}}));
  Full_Form& full = Open(0);
  ASSERT_TRUE(Errors().isEmpty());
  full.Combo_Scale[1]->setCurrentIndex(0);  // 1 unit per division: 20000 divisions
  ASSERT_EQ(Errors().size(), 1);
  EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("Ошибка функции Combo_Scale_Click №6")))
      << Errors()[0].toStdString();
  EXPECT_TRUE(Test_State(Session()).Scales_Chosen);
  // The bars and the main window's lists still redraw.
  const QImage before = full.Picture_2d_Full->Picture();
  full.Scroll_Y->setValue(0);
  EXPECT_NE(full.Picture_2d_Full->Picture(), before);
  const QImage overview = form->Picture_2d[1]->Picture();
  form->Combo_Scale[3]->setCurrentIndex(form->Combo_Scale[3]->currentIndex() + 2);
  EXPECT_NE(form->Picture_2d[1]->Picture(), overview);
  EXPECT_EQ(Errors().size(), 1);
}

TEST_F(Full_Form_Test, The_Main_Windows_Timers_Blink_And_Whiten_This_Window) {
  Load_Range_File();
  Full_Form& full = Open(0);
  EXPECT_TRUE(full.Shape->isVisibleTo(&full));  // visible in the design
  form->Timer_Shape_Timer();
  EXPECT_FALSE(full.Shape->isVisibleTo(&full));  // follows this window's box
  const int32_t first = full.Shape->Fill_Color();
  full.Check_Shape_Visible->setChecked(true);
  form->Timer_Shape_Timer();
  EXPECT_TRUE(full.Shape->isVisibleTo(&full));
  EXPECT_NE(full.Shape->Fill_Color(), first);
  EXPECT_EQ(full.Shape->Fill_Color(), form->Shape[0]->Fill_Color());

  // Enter with 15 in the thickness: corrected, flashed, and no refresh.
  full.Text_Thickness_Graphics->setText("15");
  full.Text_Thickness_Graphics_KeyPress();
  EXPECT_EQ(full.Text_Thickness_Graphics->text(), "10");
  EXPECT_EQ(full.Text_Thickness_Graphics->Back_Color(), Rgb(255, 0, 0));
  ASSERT_EQ(platform.tones.size(), 1u);
  EXPECT_EQ(form->Text_Thickness_Graphics->text(), "1");
  EXPECT_TRUE(form->Timer_Color->isActive());
  form->Text_Period->Set_Back_Color(Rgb(255, 0, 0));
  // The tick whitens this window's boxes only while it is open.
  form->Timer_Color_Timer();
  EXPECT_EQ(full.Text_Thickness_Graphics->Back_Color(), Rgb(255, 255, 255));
  EXPECT_EQ(full.Text_X->Back_Color(), Rgb(255, 255, 255));
  EXPECT_EQ(form->Text_Period->Back_Color(), Rgb(255, 0, 0));

  // The second Enter refreshes.
  full.Text_Thickness_Graphics_KeyPress();
  EXPECT_EQ(form->Text_Thickness_Graphics->text(), "10");

  // The period and shift limits follow this window's fields.
  full.Text_Color_Values_End->setText("99");
  full.Text_Color_Values_End_LostFocus();
  EXPECT_EQ(full.Text_Color_Values_End->text(), "3");  // 1000 ms * 3 / 1000
  full.Text_Period->setText("2000");
  full.Text_Color_Values_End->setText("99");
  full.Text_Color_Values_End_LostFocus();
  EXPECT_EQ(full.Text_Color_Values_End->text(), "6");

  full.close();
  form->Text_Period->Set_Back_Color(Rgb(255, 0, 0));
  form->Timer_Color_Timer();
  EXPECT_EQ(form->Text_Period->Back_Color(), Rgb(255, 255, 255));
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

TEST_F(Full_Form_Test, Check_Boxes_Keep_Their_Pairs_Exclusive_Without_Redrawing) {
  Load_Range_File();
  Full_Form& full = Open(0);
  full.Check_Full_Axes->setChecked(true);
  EXPECT_FALSE(full.Check_Fine_Axes->isChecked());
  full.Check_Fine_Axes->setChecked(true);
  EXPECT_FALSE(full.Check_Full_Axes->isChecked());
  full.Check_Aproximation_Average->setChecked(true);
  full.Check_Aproximation_Delete->setChecked(true);
  EXPECT_FALSE(full.Check_Aproximation_Average->isChecked());
  // The main window's boxes are not touched.
  EXPECT_TRUE(form->Check_Fine_Axes->isChecked());
  EXPECT_FALSE(form->Check_Aproximation_Delete->isChecked());
}

TEST_F(Full_Form_Test, Without_Data_The_Redraw_Reports_And_Nothing_Breaks) {
  Test_State(Session()).Full_Picture_Index = 0;
  form->Open_Full_Form();
  Full_Form* full = Full();
  ASSERT_NE(full, nullptr);
  ASSERT_FALSE(Errors().isEmpty());
  EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("Ошибка функции Refresh_2D_Full №9")))
      << Errors()[0].toStdString();
  EXPECT_TRUE(Test_State(Session()).Full_Form_Open);
  full->close();
  EXPECT_FALSE(Test_State(Session()).Full_Form_Open);
}

// The window driven as the window system drives it: opened by a click on the main window's
// button, dragged on its picture, closed; its bars and the session's pan agree throughout.
TEST_F(Full_Form_Test, Real_Clicks_And_A_Drag_Show_The_Sessions_Pan) {
  Session().Help_First_Shown();  // no help window over the main one
  Load(Write_Samples("hundred.csv", {{0, 0, 0}, {100, 10, 1}}));
  form->show();
  QApplication::processEvents();
  QPushButton* button = form->Command_full[0];
  QWidget* main_window = button->window();
  QTest::mouseClick(main_window->windowHandle(), Qt::LeftButton, {},
                    button->mapTo(main_window, button->rect().center()));
  QApplication::processEvents();
  Full_Form* full = Full();
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(Test_State(Session()).Full_Form_Open);
  EXPECT_EQ(Test_State(Session()).Offset_X, 0);
  EXPECT_EQ(Test_State(Session()).Offset_Y, 0);
  Choose(full->Combo_Scale[1], "10");
  Choose(full->Combo_Scale[2], "1");
  full->show();
  QApplication::processEvents();
  const int x_before = full->Scroll_X->value(), y_before = full->Scroll_Y->value();

  // Two divisions right and one down, pressed and released on the window.
  Canvas* canvas = full->Picture_2d_Full;
  QWindow* window = full->windowHandle();
  const QPoint from = canvas->mapTo(full, QPoint(600, 300));
  QTest::mousePress(window, Qt::LeftButton, {}, from);
  QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(60, 30));
  QApplication::processEvents();
  EXPECT_EQ(Test_State(Session()).Mouse_Down_X, 2);
  EXPECT_EQ(Test_State(Session()).Mouse_Down_Y, 1);
  EXPECT_EQ(full->Scroll_X->value(), x_before - 2);
  EXPECT_EQ(full->Scroll_Y->value(), y_before - 1);
  const int d = Test_State(Session()).Division_Pixels;
  EXPECT_EQ(Test_State(Session()).Offset_X,
            Full_View::Offset_For_Value(full->Scroll_X->value(), full->Scroll_X->maximum(), d));
  EXPECT_EQ(Test_State(Session()).Offset_Y,
            Full_View::Offset_For_Value(full->Scroll_Y->value(), full->Scroll_Y->maximum(), d));
  // What the controls show is what the session keeps between operations.
  const Full_View_Values& kept = Session().Full_Window_View();
  EXPECT_EQ(kept.scroll_x.value, full->Scroll_X->value());
  EXPECT_EQ(kept.scroll_y.value, full->Scroll_Y->value());
  EXPECT_EQ(kept.scroll_x.maximum, full->Scroll_X->maximum());
  for (size_t e = 1; e <= 2; ++e)
    EXPECT_EQ(kept.position[e], full->Combo_Scale[e]->currentIndex()) << e;
  // An arrow key pans one division: the session keeps the bar's new value and pans with it.
  QTest::keyClick(window, Qt::Key_Right);
  QApplication::processEvents();
  EXPECT_EQ(full->Scroll_X->value(), x_before - 1);
  EXPECT_EQ(Session().Full_Window_View().scroll_x.value, x_before - 1);
  EXPECT_EQ(Test_State(Session()).Offset_X,
            Full_View::Offset_For_Value(x_before - 1, full->Scroll_X->maximum(), d));

  full->close();
  QApplication::processEvents();
  EXPECT_FALSE(Test_State(Session()).Full_Form_Open);
  EXPECT_EQ(Test_State(Session()).Offset_X, 0);
  EXPECT_EQ(Test_State(Session()).Offset_Y, 0);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

// Every control of the frame is found under its name in the frame's values: what the main window
// reads from a control is what the full-screen window gets for its namesake.
TEST_F(Full_Form_Test, Every_Frame_Control_Has_Its_Value_Under_Its_Name) {
  const std::array<QCheckBox*, 7> boxes{form->Check_Full_Axes,
                                        form->Check_Fine_Axes,
                                        form->Check_Aproximation_Delete,
                                        form->Check_Aproximation_Average,
                                        form->Check_Standard_Graph,
                                        form->Check_Shape_Visible,
                                        form->Check_Thickness_Graphics_Axes};
  const std::array<Numeric_Field*, 6> fields{
      form->Text_Deviation_Time,     form->Text_Period,
      form->Text_Thickness_Graphics, form->Text_View_Value,
      form->Text_Color_Values_Begin, form->Text_Color_Values_End};
  // Each box in turn the only one set, so that a name mapped to another box's value shows.
  for (QCheckBox* on : boxes) {
    for (QCheckBox* box : boxes) {
      const QSignalBlocker quiet(box);
      box->setChecked(box == on);
    }
    const Frame_Values frame = form->Frame_Values_Now();
    for (QCheckBox* box : boxes) {
      const int16_t* value = Frame_Box_Named(frame, box->objectName());
      ASSERT_NE(value, nullptr) << box->objectName().toStdString();
      EXPECT_EQ(*value, box == on ? 1 : 0) << box->objectName().toStdString();
    }
  }
  int n = 0;
  for (Numeric_Field* field : fields) field->setText(QString::number(++n * 11));
  const Frame_Values frame = form->Frame_Values_Now();
  for (Numeric_Field* field : fields) {
    const QString* text = Frame_Text_Named(frame, field->objectName());
    ASSERT_NE(text, nullptr) << field->objectName().toStdString();
    EXPECT_EQ(*text, field->text()) << field->objectName().toStdString();
  }
  for (const char* other : {"Text_X", "Text_Count_Max", "Command_Refresh", ""}) {
    EXPECT_EQ(Frame_Text_Named(frame, QString::fromLatin1(other)), nullptr) << other;
    EXPECT_EQ(Frame_Box_Named(frame, QString::fromLatin1(other)), nullptr) << other;
  }
  EXPECT_TRUE(Is_Filter_Box_Name(QStringLiteral("Check_Aproximation_Delete")));
  EXPECT_TRUE(Is_Filter_Box_Name(QStringLiteral("Check_Aproximation_Average")));
  EXPECT_FALSE(Is_Filter_Box_Name(QStringLiteral("Check_Standard_Graph")));
}

// The full-screen window starts from the session's frame: a text typed on the main window and
// never accepted there comes over as typed, the boxes' enabled state is the session's, and the
// read-out is the cursor's.
TEST_F(Full_Form_Test, Start_Up_Takes_The_Sessions_Frame_With_What_Was_Typed) {
  Session().Help_First_Shown();  // no help window over the main one
  Load(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"));
  form->show();
  QApplication::processEvents();
  QWidget* main_window = form->window();
  QWindow* handle = main_window->windowHandle();
  const auto click = [&](QWidget* widget) {
    QTest::mouseClick(handle, Qt::LeftButton, {},
                      widget->mapTo(main_window, widget->rect().center()));
    QApplication::processEvents();
  };
  // Typed into the thickness field, with neither Enter nor a move of the focus.
  click(form->Text_Thickness_Graphics);
  QTest::keyClick(handle, Qt::Key_End);
  QTest::keyClick(handle, Qt::Key_Backspace);
  QTest::keyClick(handle, Qt::Key_4);
  QApplication::processEvents();
  ASSERT_EQ(form->Text_Thickness_Graphics->text(), QStringLiteral("4"));
  click(form->Command_full[3]);
  Full_Form* full = Full();
  ASSERT_NE(full, nullptr);
  const Frame_Values& held = Test_State(Session()).Main_Frame;
  EXPECT_EQ(held.Thickness, QStringLiteral("4"));
  EXPECT_EQ(full->Text_Thickness_Graphics->text(), QStringLiteral("4"));
  EXPECT_EQ(full->Text_Period->text(), held.Period);
  EXPECT_EQ(full->Text_Deviation_Time->text(), held.Deviation_Time);
  EXPECT_EQ(Value(full->Check_Fine_Axes), held.Fine_Axes);
  EXPECT_EQ(Value(full->Check_Full_Axes), held.Full_Axes);
  // The filter step left the filter boxes as the session says, on both windows.
  EXPECT_EQ(form->Check_Aproximation_Average->isEnabled(), held.Aproximation_Enabled);
  EXPECT_EQ(full->Check_Aproximation_Average->isEnabled(), held.Aproximation_Enabled);
  EXPECT_EQ(full->Check_Aproximation_Delete->isEnabled(), held.Aproximation_Enabled);
  EXPECT_TRUE(full->Check_Standard_Graph->isEnabled());
  for (int axis = 0; axis < 3; ++axis) {
    const std::optional<QString> read_out = Session().Cursor_Read_Out(axis);
    ASSERT_TRUE(read_out) << axis;
    const Numeric_Field* shown[3] = {full->Text_X, full->Text_Y, full->Text_Z};
    EXPECT_EQ(shown[axis]->text(), *read_out) << axis;
    const Numeric_Field* main_shown[3] = {form->Text_X, form->Text_Y, form->Text_Z};
    EXPECT_EQ(main_shown[axis]->text(), *read_out) << axis;
  }
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

}  // namespace
