// The time shift against the period: the first sample drawn and the refusals.
#include <QTest>
#include <gtest/gtest.h>

#include "compute/Time_Shift.h"
#include "frame/Plot_Drawing.h"
#include "dialogs/CommonDialog.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {
QByteArray Samples(int count) {
  QByteArray file;
  for (int i = 0; i < count; ++i) file += QByteArray::number(i % 7) + ";1;2\r\n";
  return file;
}
}  // namespace

class Time_Shift_Test : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Start();
  }
};

TEST_F(Time_Shift_Test, Shift_Becomes_Samples_Rounded_Half_To_Even) {
  Load(Write_File("long.csv", Samples(100)));
  const struct {
    const char* shift;
    const char* period;
    int expected;
  } cases[] = {
      {"3", "400", 8}, {"1", "400", 2}, {"0", "1000", 0}, {"5", "1000", 5}, {"2", "300", 7}};
  for (const auto& c : cases) {
    form->Text_Deviation_Time->setText(c.shift);
    form->Text_Period->setText(c.period);
    EXPECT_TRUE(Deviation_Points_Calculation(*form));
    EXPECT_EQ(Test_State(Session()).Deviation_Points, c.expected)
        << c.shift << " s at " << c.period << " ms";
  }
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Time_Shift_Test, Worked_Example_Of_The_Limits_Message) {
  const QString path = Write_File("k.csv", Samples(1001));
  Load(path);
  Load(path);  // the same file again: a refusal shows the limits
  platform.messages.clear();
  form->Text_Deviation_Time->setText("1500");
  EXPECT_FALSE(Deviation_Points_Calculation(*form));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            Shift_Refused_Head() +
                QStringLiteral("\r\nМаксимальное значение Временного сдвига при данном Периоде "
                               "измерений (1000): 1000.\r\nМинимальное значение Периода измерений "
                               "при данном Временном сдвиге (1500): 1500."));
  // Set back to 0 for the next computation, as a first refusal does.
  EXPECT_EQ(form->Text_Deviation_Time->text(), "0");
  EXPECT_EQ(Test_State(Session()).Deviation_Points, 1500);
}

TEST_F(Time_Shift_Test, A_New_File_Shorter_Than_The_Shift_Resets_It_Once) {
  Load(Write_File("a.csv", Samples(100)));
  form->Text_Deviation_Time->setText("50");
  form->Text_Deviation_Time->Set_Tag("50");
  platform.messages.clear();
  Load(Write_File("b.csv", Samples(20)));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, Shift_Reset_Message());
  EXPECT_TRUE(platform.messages[0].text.endsWith(QStringLiteral("Временной сдвиг приравнен 0.")));
  EXPECT_EQ(form->Text_Deviation_Time->text(), "0");
  EXPECT_EQ(Test_State(Session()).Deviation_Points, 0);
  // A later refusal for the same file shows the limits instead.
  platform.messages.clear();
  form->Text_Deviation_Time->setText("50");
  Deviation_Points_Calculation(*form);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("Максимальное значение")));
}

TEST_F(Time_Shift_Test, One_Sample_Files_And_Empty_Fields_Are_Never_Refused) {
  Load(Write_File("one.csv", "1;2;3\r\n"));
  platform.messages.clear();
  form->Text_Deviation_Time->setText("100");
  EXPECT_TRUE(Deviation_Points_Calculation(*form));
  form->Text_Deviation_Time->setText("");
  Test_State(Session()).Deviation_Points = 42;
  EXPECT_TRUE(Deviation_Points_Calculation(*form));
  EXPECT_EQ(Test_State(Session()).Deviation_Points, 42);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Time_Shift_Test, A_Zero_Period_Or_A_Huge_Shift_Is_Reported_Not_Divided_By) {
  Load(Write_File("a.csv", Samples(10)));
  platform.messages.clear();
  Test_State(Session()).Deviation_Points = 3;
  const char* const periods[] = {"0", "1000"};
  const char* const shifts[] = {"1", "1e30"};
  for (int i = 0; i < 2; ++i) {
    form->Text_Period->setText(periods[i]);
    form->Text_Deviation_Time->setText(shifts[i]);
    EXPECT_TRUE(Deviation_Points_Calculation(*form));
    EXPECT_EQ(Test_State(Session()).Deviation_Points, 3);
  }
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Deviation_Points_Calculation №11")));
  EXPECT_TRUE(platform.messages[1].text.startsWith(
      QStringLiteral("Ошибка функции Deviation_Points_Calculation №6")));
}

// The computation itself, on values: no window, no state.
TEST(Time_Shift_Values, First_Sample_And_Refusal_From_The_Fields_And_The_Lengths) {
  Scripted_Platform_Scope scope;
  const struct {
    const char* period;
    const char* shift;
    int32_t last, standard_last;
    bool new_file;
    std::optional<int32_t> points;
    bool reset;
    bool limits_message;
  } cases[] = {
      {"400", "3", 100, 0, true, 8, false, false},  // 7.5 rounds half to even
      {"300", "2", 100, 0, true, 7, false, false},
      {"1000", "50", 20, 0, true, 50, true, false},         // past the end of a new file: reset
      {"1000", "50", 20, 0, false, 50, true, true},         // the same file again: the limits
      {"1000", "50", 20, 60, true, 50, false, false},       // the longer reference still has it
      {"1000", "70", 20, 60, true, 70, true, false},        // past the reference's end too
      {"1000", "100", 0, 0, true, 100, false, false},       // nothing loaded: never refused
      {"", "5", 100, 0, true, std::nullopt, false, false},  // an empty field changes nothing
      {"1000", "", 100, 0, true, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    const Time_Shift_Outcome outcome = Deviation_Points_Calculation(
        Time_Shift_Input{c.period, c.shift, c.last, c.standard_last, c.new_file});
    const auto where = ::testing::Message() << c.shift << " s at " << c.period << " ms, " << c.last
                                            << "/" << c.standard_last;
    EXPECT_EQ(outcome.Deviation_Points, c.points) << where;
    EXPECT_EQ(outcome.Reset, c.reset) << where;
    if (c.limits_message) {
      EXPECT_EQ(outcome.Message, Shift_Limits_Message(c.period, c.shift, c.last)) << where;
    } else if (c.reset) {
      EXPECT_EQ(outcome.Message, Shift_Reset_Message()) << where;
    } else {
      EXPECT_TRUE(outcome.Message.isEmpty()) << where;
    }
  }
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST(Time_Shift_Values, Errors_Keep_Their_Procedure_And_Number) {
  Scripted_Platform_Scope scope;
  const struct {
    const char* period;
    const char* shift;
    int32_t last, standard_last;
    const char* error;
    bool points_kept;
  } cases[] = {
      {"0", "1", 10, 0, "Ошибка функции Deviation_Points_Calculation №11", false},
      {"1000", "1e30", 10, 0, "Ошибка функции Deviation_Points_Calculation №6", false},
      // Refused past the reference's end with no trajectory: the limits cannot be worked out.
      {"1000", "70", 0, 60, "Ошибка функции Deviation_Points_Calculation №11", true},
  };
  for (const auto& c : cases) {
    scope.platform.messages.clear();
    const Time_Shift_Outcome outcome = Deviation_Points_Calculation(
        Time_Shift_Input{c.period, c.shift, c.last, c.standard_last, false});
    ASSERT_EQ(scope.platform.messages.size(), 1u) << c.error;
    EXPECT_TRUE(scope.platform.messages[0].text.startsWith(QString::fromUtf8(c.error)))
        << scope.platform.messages[0].text.toStdString();
    EXPECT_EQ(outcome.Deviation_Points.has_value(), c.points_kept) << c.error;
    EXPECT_FALSE(outcome.Reset);
    EXPECT_TRUE(outcome.Message.isEmpty());
  }
}

// A shift refused again for the same file is refused as the first time: one message, the field
// back to 0, the plots from the first sample and the shown sample within the samples. (A shift
// kept past the end left "Показать отсчет" past the last sample, and the redraw failed.)
TEST_F(Time_Shift_Test, A_Refused_Shift_Entered_Again_Is_Set_Back_To_0_Like_The_First) {
  Load(Write_File("k.csv", Samples(1001)));
  ASSERT_TRUE(platform.messages.empty());
  const QString limits = Shift_Limits_Message(QStringLiteral("1000"), QStringLiteral("1500"), 1000);
  const QString expected[] = {Shift_Reset_Message(), limits, limits};
  for (const QString& message : expected) {
    platform.messages.clear();
    form->Text_Deviation_Time->setFocus();
    form->Text_Deviation_Time->setText(QStringLiteral("1500"));
    QTest::keyClick(form->Text_Deviation_Time, Qt::Key_Return);
    ASSERT_EQ(platform.Message_Texts(), QStringList{message})
        << platform.Message_Texts().join("\n").toStdString();
    EXPECT_EQ(form->Text_Deviation_Time->text(), "0");
    EXPECT_EQ(form->Text_Deviation_Time->Tag(), "0");
    EXPECT_EQ(Test_State(Session()).Deviation_Points, 0);
    EXPECT_EQ(form->Text_View_Value->text(), "1");
    EXPECT_EQ(Test_State(Session()).View_Index, 0);
    EXPECT_EQ(form->Text_X->text(), QStringLiteral("X: 0"));
    // Drawn from the first sample: the ranges are those of the whole trajectory.
    EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Max_X, 6);
  }
  // A shift within the samples is still taken.
  platform.messages.clear();
  form->Text_Deviation_Time->setText(QStringLiteral("500"));
  QTest::keyClick(form->Text_Deviation_Time, Qt::Key_Return);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  EXPECT_EQ(Test_State(Session()).Deviation_Points, 500);
  EXPECT_EQ(form->Text_View_Value->text(), "501");
}
