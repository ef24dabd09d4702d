// The numeric fields: leading-number reading, limits, the red flash with its tone and its timer,
// and what Enter does, driven through the real widgets.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "frame/Numeric_Input.h"
#include "support/Locale_Scope.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

// Checks how typed text becomes a number and how the main form's fields hold that number within
// limits. Leaving a field or pressing Enter in it reads the leading number, clamps it and writes
// the result back as text; a clamped value also turns the field red, sounds a tone and starts
// Timer_Color. Some limits are fixed, others follow the loaded file or another field, so those
// tests load a file or set that field first. The form, its session and the recorded tones and
// messages come from the fixture.
TEST(Leading_Number, Reads_The_Number_At_The_Start) {
  // Blanks are skipped even between digits, so " 1 2 " is 12. Reading stops at the first character
  // that cannot continue the number: the comma ends "2,5" at 2, and an exponent without digits is
  // dropped, so "1e+" is 1. Text with no number at its start gives 0.
  const std::pair<const char*, double> cases[] = {
      {"007", 7},     {"abc", 0},     {"500ms", 500}, {" 1 2 ", 12},   {"2.5", 2.5},
      {"-3e2", -300}, {"", 0},        {"2,5", 2},     {"+4", 4},       {"1e", 1},
      {"1e+", 1},     {".5", 0.5},    {"-", 0},       {"5.", 5},       {"1.2.3", 1.2},
      {"\t9\n", 9},   {"1e30", 1e30}, {"--2", 0},     {"1E-2x", 0.01},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_DOUBLE_EQ(Leading_Number(QString::fromUtf8(text)), expected) << text;
  // An overflowing number becomes the largest finite double, not infinity, so later comparisons
  // with limits still work.
  EXPECT_DOUBLE_EQ(Leading_Number(u"1e999"), 1.7976931348623157e308);
}

class Field_Test : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Start();
  }
  // The signal is emitted by hand, so the field needs no real keyboard focus and the window need
  // not be shown.
  void Type_And_Leave(Numeric_Field* field, const QString& text) {
    field->setText(text);
    emit field->Lost_Focus();
  }
  void Type_And_Enter(Numeric_Field* field, const QString& text) {
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
  }
  bool Is_Red(Numeric_Field* field) { return field->Back_Color() == Rgb(255, 0, 0); }
};

TEST_F(Field_Test, Thickness_Is_Clamped_With_A_Flash_And_A_Beep) {
  struct Case {
    const char* typed;
    const char* shown;
    bool flashed;
  };
  // "abc" reads as 0 and is therefore raised to 1 with a flash. "007" lies within 1 to 10, so it
  // is rewritten as "7" without one.
  const Case cases[] = {{"15", "10", true}, {"0", "1", true},     {"5", "5", false},
                        {"abc", "1", true}, {"1e30", "10", true}, {"007", "7", false}};
  for (const auto& c : cases) {
    platform.tones.clear();
    // The red stays until the timer ticks; without this reset "5" would still look flashed from
    // the "0" before it.
    form->Text_Thickness_Graphics->Set_Back_Color(Rgb(255, 255, 255));
    Type_And_Leave(form->Text_Thickness_Graphics, QString::fromUtf8(c.typed));
    EXPECT_EQ(form->Text_Thickness_Graphics->text(), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(Is_Red(form->Text_Thickness_Graphics), c.flashed) << c.typed;
    ASSERT_EQ(platform.tones.size(), c.flashed ? 1u : 0u) << c.typed;
    if (c.flashed) {
      EXPECT_EQ(platform.tones[0].frequency_hz, 300);
      EXPECT_EQ(platform.tones[0].duration_ms, 500);
      EXPECT_TRUE(form->Timer_Color->isActive());
    }
  }
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Field_Test, Period_Limits_And_Fractions_Under_Russian_Settings) {
  Type_And_Leave(form->Text_Period, "");
  EXPECT_EQ(form->Text_Period->text(), "1");
  EXPECT_TRUE(Is_Red(form->Text_Period));
  form->Text_Period->Set_Back_Color(Rgb(255, 255, 255));
  Type_And_Leave(form->Text_Period, "500ms");
  EXPECT_EQ(form->Text_Period->text(), "500");
  EXPECT_FALSE(Is_Red(form->Text_Period));
  Type_And_Leave(form->Text_Period, "2.5");
  EXPECT_EQ(form->Text_Period->text(), "2,5");
  // The field now shows "2,5", written with the Russian decimal comma, but reading stops at a
  // comma. Leaving the field a second time therefore turns 2,5 into 2.
  Type_And_Leave(form->Text_Period, form->Text_Period->text());
  EXPECT_EQ(form->Text_Period->text(), "2");
}

TEST_F(Field_Test, Fractions_Survive_Under_English_Settings) {
  Locale_Scope english(QLocale::English);
  Type_And_Leave(form->Text_Period, "2.5");
  EXPECT_EQ(form->Text_Period->text(), "2.5");
  // Here the fraction is written with a point, which the reader accepts, so repeated leaving keeps
  // 2.5.
  Type_And_Leave(form->Text_Period, form->Text_Period->text());
  EXPECT_EQ(form->Text_Period->text(), "2.5");
}

TEST_F(Field_Test, View_Value_Follows_The_Loaded_File) {
  QByteArray file;
  // The thousand samples set the upper limit: 2000 typed below comes back as 1000.
  for (int i = 0; i < 1000; ++i) file += QByteArray::number(i) + ";0;0\r\n";
  Load(Write_File("thousand.csv", file));
  Type_And_Leave(form->Text_View_Value, "0");
  EXPECT_EQ(form->Text_View_Value->text(), "1");
  EXPECT_TRUE(Is_Red(form->Text_View_Value));
  Type_And_Leave(form->Text_View_Value, "2000");
  EXPECT_EQ(form->Text_View_Value->text(), "1000");
}

TEST_F(Field_Test, Enter_Applies_Only_A_Value_Within_Its_Limits) {
  Load(Write_File("run.csv", "0;0;0\r\n10;10;10\r\n"));
  // The cleared picture is the reference: it stays identical until something draws the trajectory
  // again.
  form->Picture_2d[0]->Cls();
  const QImage blank = form->Picture_2d[0]->Picture();
  Type_And_Enter(form->Text_Thickness_Graphics, "15");
  EXPECT_EQ(form->Text_Thickness_Graphics->text(), "10");
  EXPECT_TRUE(Is_Red(form->Text_Thickness_Graphics));
  EXPECT_EQ(form->Picture_2d[0]->Picture(), blank) << "a corrected value must not redraw";
  // The first Enter only corrected 15 to 10. Now 10 is within the limits, so this one applies it.
  QTest::keyClick(form->Text_Thickness_Graphics, Qt::Key_Return);
  EXPECT_NE(form->Picture_2d[0]->Picture(), blank) << "the second Enter redraws";
}

TEST_F(Field_Test, A_Redraw_Corrects_Silently) {
  Load(Write_File("run.csv", "0;0;0\r\n10;10;10\r\n"));
  platform.tones.clear();
  form->Text_Thickness_Graphics->setText("99");
  // The redraw clamps 99 to 10 through the same limits, but without the colour or the tone that
  // leaving the field would bring.
  form->Refresh_2D(7);
  EXPECT_EQ(form->Text_Thickness_Graphics->text(), "10");
  EXPECT_FALSE(Is_Red(form->Text_Thickness_Graphics));
  EXPECT_TRUE(platform.tones.empty());
}

TEST_F(Field_Test, The_Colour_Tick_Whitens_Every_Field_Read_Only_Ones_Included) {
  EXPECT_NE(form->Text_Count_Max->Back_Color(), Rgb(255, 255, 255));
  Type_And_Leave(form->Text_Thickness_Graphics, "0");
  ASSERT_TRUE(form->Timer_Color->isActive());
  // The handler is called directly, so the test does not wait for the interval; it also stops the
  // timer.
  form->Timer_Color_Timer();
  EXPECT_FALSE(form->Timer_Color->isActive());
  for (Numeric_Field* field : {form->Text_Thickness_Graphics, form->Text_Count_Max, form->Text_X,
                               form->Text_Y, form->Text_Z})
    EXPECT_EQ(field->Back_Color(), Rgb(255, 255, 255)) << field->objectName().toStdString();
}

TEST_F(Field_Test, Segment_Bounds_Follow_The_Shift_And_The_Duration) {
  QByteArray file;
  // The loop writes 61 samples, which span 60 intervals; at one second each, the end bound 100 is
  // cut to 60.
  for (int i = 0; i <= 60; ++i) file += QByteArray::number(i) + ";0;0\r\n";
  Load(Write_File("minute.csv", file));  // 60 s at 1000 ms
  Type_And_Leave(form->Text_Color_Values_End, "100");
  EXPECT_EQ(form->Text_Color_Values_End->text(), "60");
  // The shift is the lowest start allowed, so a start of 2 becomes 5.
  form->Text_Deviation_Time->setText("5");
  Type_And_Leave(form->Text_Color_Values_Begin, "2");
  EXPECT_EQ(form->Text_Color_Values_Begin->text(), "5");
  // The end must lie beyond the start: with 5 there, 3 is raised to 6.
  Type_And_Leave(form->Text_Color_Values_End, "3");
  EXPECT_EQ(form->Text_Color_Values_End->text(), "6");
}

TEST_F(Field_Test, A_Shift_That_Is_Not_A_Number_Is_Reported_Not_Crashed_On) {
  form->Text_Deviation_Time->setText("abc");
  // The failed conversion of the shift abandons the whole check, so "7x" is not even shortened to
  // 7.
  Type_And_Leave(form->Text_Color_Values_Begin, "7x");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.startsWith(QStringLiteral("Ошибка функции Numeric №13")));
  EXPECT_EQ(form->Text_Color_Values_Begin->text(), "7x") << "the field stays as it was";
}

TEST_F(Field_Test, Focus_Selects_The_Whole_Text) {
  Test_State(Session()).Help_Shown = true;
  form->show();
  form->Frame_Settings->setEnabled(true);
  form->Text_Period->setText("1000");
  form->Text_Period->setFocus();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(form->Text_Period->selectedText(), "1000");
}
