// The scale lists and the automatic choice of scales and axis origins, on the main window.
#include <gtest/gtest.h>

#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

// Loads small generated tracks into the main window and compares what the scale lists show with
// the limits, axis origins and factors the session keeps. Lists count from 1 and plots from 0:
// plot k has its horizontal list at 2k + 1 and its vertical one at 2k + 2, so lists 7 and 8 go
// with Width_Index[3] and Height_Index[3]. A coordinate list's factor is 30 divided by its entry;
// a time list's factor also depends on the period.
class Scales_Test : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Start();
  }
  // n samples whose X runs from x_low to x_high, Y and Z fixed.
  QString Write_Range(const QString& name, int n, double x_low, double x_high, double y = 1,
                      double z = 1) {
    QByteArray file;
    for (int i = 0; i < n; ++i) {
      // Needs n of at least 2, since a single sample would divide zero by zero. With n = 3 from 0
      // to 1e9 the middle sample is 5e8.
      const double x = x_low + (x_high - x_low) * i / (n - 1);
      // Only X gets a decimal comma; Y and Z keep a point, so callers pass them whole numbers.
      file += QByteArray::number(x).replace('.', ',') + ";" + QByteArray::number(y) + ";" +
              QByteArray::number(z) + "\r\n";
    }
    return Write_File(name, file);
  }
};

TEST_F(Scales_Test, Worked_Example_Of_A_Coordinate_And_A_Time_Axis) {
  Load(Write_Range("x.csv", 1001, -20, 60));  // 1001 samples: Time_Max 1000 at 1000 ms
  ASSERT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Min_X, -20);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Max_X, 60);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Width_Units[0], 6);
  // The 6 units needed go up to the entry "8", which gives the factor 30 / 8 = 3.75.
  EXPECT_EQ(form->Combo_Scale[1]->currentText(), "8");
  EXPECT_EQ(Test_State(Session()).Limits.Width_Index[0], 4);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Scale_Factor[1], 3.75);
  EXPECT_EQ(Test_State(Session()).Origin_Left[0], 100);

  EXPECT_EQ(Test_State(Session()).Origin_Left[3], 8);
  EXPECT_NEAR(Test_State(Session()).Limits.Width_Units[3], 76.5, 0.05);
  // In the same way 76.5 goes up to "80", and 30 / 80 = 0.375.
  EXPECT_EQ(form->Combo_Scale[7]->currentText(), "80");
  EXPECT_EQ(Test_State(Session()).Limits.Width_Index[3], 14);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Scale_Factor[7], 0.375);
  // Y is 1 throughout: range (0, 1), the axis 2 % in from the bottom.
  EXPECT_EQ(Test_State(Session()).Origin_Top[0], 6);
  // The largest X alone: with Y and Z of 1 counted in, the distance would be about 60.02.
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Max_Radius, 60);
}

TEST_F(Scales_Test, All_Positive_X_Puts_The_Vertical_Axis_Eight_Pixels_In) {
  Load(Write_Range("p.csv", 10, 3, 7));
  // The range is stretched to take in zero, so the lower limit is 0 and not the smallest sample,
  // 3.
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Min_X, 0);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Max_X, 7);
  EXPECT_EQ(Test_State(Session()).Origin_Left[0], 8);
  EXPECT_EQ(Test_State(Session()).Origin_Left[1], 8);
}

TEST_F(Scales_Test, A_One_Sample_File_Takes_The_First_Entry_Everywhere) {
  Load(Write_File("one.csv", "12,5;-3;0,75\r\n"));
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(form->Combo_Scale[i]->currentIndex(), 0) << i;
  // One sample sets no range: the limit stays 0 although X is 12,5, while the text still shows the
  // sample.
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Max_X, 0);
  EXPECT_EQ(form->Text_X->text(), QStringLiteral("X: 12,5"));
}

TEST_F(Scales_Test, A_Range_Too_Large_For_Every_Entry_Takes_The_Last_One) {
  Load(Write_Range("huge.csv", 3, 0, 1e9));
  // The last entry is taken even though it is far too small for 1e9, and the choice still counts
  // as made.
  EXPECT_EQ(form->Combo_Scale[1]->currentIndex(), 30);
  EXPECT_EQ(form->Combo_Scale[1]->currentText(), "1000000");
  EXPECT_TRUE(Test_State(Session()).Scales_Chosen);
}

TEST_F(Scales_Test, Auto_Scale_Button_Returns_To_The_Automatic_Choice) {
  Load(Write_Range("x.csv", 100, -20, 60));
  const int chosen = form->Combo_Scale[1]->currentIndex();
  form->Combo_Scale[1]->setCurrentIndex(chosen + 3);
  form->Combo_Scale[8]->setCurrentIndex(0);
  form->Command_Auto_Scale_Click();
  EXPECT_EQ(form->Combo_Scale[1]->currentIndex(), chosen);
  EXPECT_EQ(form->Combo_Scale[8]->currentIndex(),
            static_cast<int>(Test_State(Session()).Limits.Height_Index[3]));
  EXPECT_DOUBLE_EQ(Test_State(Session()).Scale_Factor[1],
                   30.0 / form->Combo_Scale[1]->currentText().toDouble());
}

// The automatic choice sets every list with its signals blocked, each taking its scale: the
// plots are drawn once, by the refresh that ends it, however many lists it moved.
TEST_F(Scales_Test, The_Automatic_Choice_Draws_Once_However_Many_Lists_It_Sets) {
  Load(Write_Range("x.csv", 100, -20, 60, 5, 7));
  // Moves the lists off their automatic entries before the counting starts, so these changes are
  // not counted.
  for (int i = 1; i <= 12; ++i) form->Combo_Scale[i]->setCurrentIndex(0);
  int drawn = 0;
  const int id = Session().Subscribe_Changes([&](Changes what) {
    if (Has(what, Change::Pictures)) ++drawn;
  });
  bool was_started = false;
  form->Auto_Scale(was_started);
  Session().Unsubscribe_Changes(id);
  EXPECT_EQ(drawn, 1);
  EXPECT_TRUE(Test_State(Session()).Scales_Chosen);
  // Shows that a list really moved; otherwise a single drawing would prove little.
  EXPECT_NE(form->Combo_Scale[1]->currentIndex(), 0);
  for (int i = 1; i <= 12; ++i)
    if (!Is_Time_List(i)) {
      EXPECT_DOUBLE_EQ(Test_State(Session()).Scale_Factor[i],
                       30.0 / Text_To_Real(form->Combo_Scale[i]->currentText()))
          << i;
    }
  EXPECT_TRUE(platform.Message_Texts().isEmpty())
      << platform.Message_Texts().join("\n").toStdString();
}

TEST_F(Scales_Test, A_Scale_List_Redraws_Only_Its_Own_Plot) {
  Load(Write_Range("x.csv", 100, -20, 60, 5, 7));
  std::array<QImage, 6> before;
  for (int k = 0; k < 6; ++k) before[k] = form->Picture_2d[k]->Picture();
  // The list must start elsewhere than entry 2, as setting the current index again signals no
  // change.
  ASSERT_EQ(form->Combo_Scale[6]->currentIndex(), 0);
  form->Combo_Scale[6]->setCurrentIndex(2);  // the vertical list of "Z от Y": "4"
  for (int k = 0; k < 6; ++k) {
    if (k == 2)
      EXPECT_NE(form->Picture_2d[k]->Picture(), before[k]);
    else
      EXPECT_EQ(form->Picture_2d[k]->Picture(), before[k]) << k;
  }
  // 30 / 4 = 7.5.
  EXPECT_DOUBLE_EQ(Test_State(Session()).Scale_Factor[6], 7.5);
}

TEST_F(Scales_Test, Time_Lists_Follow_The_Period) {
  Load(Write_Range("x.csv", 100, -20, 60));
  form->Combo_Scale[9]->setCurrentIndex(5);  // "1" second per division
  EXPECT_DOUBLE_EQ(Test_State(Session()).Scale_Factor[9], 30.0);
  form->Text_Period->setText("500");
  // The list's index has not changed, so the handler is called directly to take the new period:
  // half of 1000 ms halves the factor from 30 to 15.
  form->Combo_Scale_Click(9);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Scale_Factor[9], 15.0);
}
