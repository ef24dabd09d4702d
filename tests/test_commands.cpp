// The main window's check boxes and commands: the exclusive pairs, the reference trajectory, the
// web label, the markers and clicks on the plots.
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include "desktop/Client_Area.h"
#include "dialogs/CommonDialog.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

// Drives the main form through its widgets and handlers and reads the outcome from the session's
// state, the widgets and what the scripted platform recorded. The form is started before each test
// body; a test then loads a trajectory built by Samples, and some hand a second file to the
// reference box. Dialog answers are queued before the action that asks for them. The platform's
// records add up over a whole test, so the expected counts include the request made by each Load.
class Commands_Test : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Start();
  }
  // Row i holds i, -i and a constant 1, the first two times scale, so Samples(25, 2.0) ends in
  // 48;-48;1. The negation is done on the integer, which keeps the first row at 0 instead of -0.
  QByteArray Samples(int count, double scale = 1.0) {
    QByteArray file;
    for (int i = 0; i < count; ++i)
      file += QByteArray::number(i * scale) + ";" + QByteArray::number(-i * scale) + ";1\r\n";
    return file;
  }
  // The answer is queued first because setting the box asks for the file at once. The box must be
  // clear beforehand: setting a set box signals nothing in Qt, and the answer would wait for some
  // later dialog. A nullopt stands for a cancelled dialog.
  void Choose_Reference(const std::optional<QString>& answer) {
    platform.open_answers.push_back(answer);
    form->Check_Standard_Graph->setChecked(true);
  }
};

TEST_F(Commands_Test, Paired_Boxes_Exclude_Each_Other) {
  struct Pair {
    QCheckBox* a;
    QCheckBox* b;
  };
  // Each pair is listed in both orders, so the exclusion is checked from either side.
  const Pair pairs[] = {{form->Check_Full_Axes, form->Check_Fine_Axes},
                        {form->Check_Fine_Axes, form->Check_Full_Axes},
                        {form->Check_Aproximation_Average, form->Check_Aproximation_Delete},
                        {form->Check_Aproximation_Delete, form->Check_Aproximation_Average}};
  for (const auto& p : pairs) {
    // The partner is set first; otherwise finding it clear later would prove nothing.
    p.b->setChecked(true);
    p.a->setChecked(true);
    EXPECT_FALSE(p.b->isChecked()) << p.a->objectName().toStdString();
    p.a->setChecked(false);
    EXPECT_FALSE(p.a->isChecked());
    EXPECT_FALSE(p.b->isChecked()) << "clearing one sets nothing";
  }
}

TEST_F(Commands_Test, Reference_Longer_Than_The_Trajectory_Lengthens_The_Time_Axes) {
  Load(Write_File("run.csv", Samples(10)));
  // 25 rows give the last index 24, and the scale of 2 takes X to 48, past the trajectory's 9 on
  // both counts.
  const QString reference = Write_File("ref.csv", Samples(25, 2.0));
  Choose_Reference(reference);
  // One request came from Load and one from the box, so the reference dialog is at index 1.
  ASSERT_EQ(platform.open_requests.size(), 2u);
  EXPECT_EQ(platform.open_requests[1].initial_folder, folder.path() + QStringLiteral("/Standards"));
  EXPECT_EQ(platform.open_requests[1].title, QStringLiteral("Открыть файл .CSV"));
  EXPECT_TRUE(Test_State(Session()).Reference_Loaded);
  EXPECT_EQ(Test_State(Session()).Standard_Last_Index, 24);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Time_Max, 24);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Max_X, 48);  // the ranges widen to the reference

  // Clearing the box takes the time axis back from 24 to 9 and the X range from 48 to 9, which are
  // the trajectory's own ends.
  form->Check_Standard_Graph->setChecked(false);
  EXPECT_TRUE(Test_State(Session()).Standard_X.empty());
  EXPECT_EQ(Test_State(Session()).Standard_Last_Index, 0);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Time_Max, 9);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Max_X, 9);
  EXPECT_FALSE(Test_State(Session()).Reference_Loaded);
}

TEST_F(Commands_Test, Shorter_Reference_Keeps_The_Time_Axes) {
  Load(Write_File("run.csv", Samples(10)));
  Choose_Reference(Write_File("ref.csv", Samples(4)));
  // Four rows end at index 3, short of the trajectory's 9, so the longer of the two still sets the
  // time axis.
  EXPECT_EQ(Test_State(Session()).Standard_Last_Index, 3);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Time_Max, 9);
}

TEST_F(Commands_Test, Cancelled_Reference_Leaves_The_Box_Clear) {
  Load(Write_File("run.csv", Samples(10)));
  Choose_Reference(std::nullopt);
  EXPECT_FALSE(form->Check_Standard_Graph->isChecked());
  EXPECT_FALSE(Test_State(Session()).Reference_Loaded);
  EXPECT_TRUE(Test_State(Session()).Standard_X.empty());
  // A cancelled dialog is no error: the box clears itself and nothing is reported.
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Commands_Test, Damaged_Reference_Keeps_The_Box_Set_And_A_Retry_Reads_Afresh) {
  Load(Write_File("run.csv", Samples(10)));
  // Two good rows come before the bad one, so the message names row 3 and two samples have already
  // been stored.
  Choose_Reference(Write_File("bad.csv", "1;2;3\r\n4;5;6\r\nx\r\n"));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("поврежден в строке 3:")));
  EXPECT_TRUE(form->Check_Standard_Graph->isChecked());
  EXPECT_FALSE(Test_State(Session()).Reference_Loaded);
  EXPECT_EQ(Test_State(Session()).Standard_Last_Index, 0);

  form->Check_Standard_Graph->setChecked(false);  // nothing was loaded: nothing to drop
  // The two rows read before the failure are still there, since clearing the box drops only a
  // reference that was loaded.
  EXPECT_EQ(Test_State(Session()).Standard_X.size(), 2u);
  Choose_Reference(Write_File("good.csv", Samples(5)));
  // Five and not seven: the retry does not append to the two rows left behind.
  EXPECT_EQ(Test_State(Session()).Standard_X.size(), 5u);
  EXPECT_EQ(Test_State(Session()).Standard_Last_Index, 4);
}

// The reference box clicked as the window system delivers a click: the box shows what the
// session holds after each click (a damaged file keeps the box set and nothing announced).
TEST_F(Commands_Test, Clicks_On_The_Reference_Box_Show_What_The_Session_Holds) {
  Test_State(Session()).Help_Shown = true;  // no help window over the main one
  Load(Write_File("run.csv", Samples(10)));
  form->show();
  QApplication::processEvents();
  // Scrolls the box into view and lets the events settle before its position is mapped, then sends
  // the click to the native window so that Qt itself finds the widget under the point.
  const auto click = [&] {
    QWidget* box = form->Check_Standard_Graph;
    QWidget* window = box->window();
    if (form->Client()->Scroll_Area()) form->Client()->Scroll_Area()->ensureWidgetVisible(box);
    QApplication::processEvents();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      box->mapTo(window, QPoint(8, box->height() / 2)));
    QApplication::processEvents();
  };

  // Six good rows put the damaged one at row 7.
  platform.open_answers.push_back(Write_File("bad.csv", Samples(6) + "x\r\n"));
  click();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("поврежден в строке 7:")));
  EXPECT_TRUE(form->Check_Standard_Graph->isChecked());
  EXPECT_FALSE(Test_State(Session()).Reference_Loaded);
  EXPECT_EQ(Test_State(Session()).Standard_X.size(), 6u);
  // The six stored samples do not count as a reference, so the time axis keeps the trajectory's
  // end.
  EXPECT_DOUBLE_EQ(Test_State(Session()).Time_Max, 9);

  click();  // nothing was loaded: the box clears, nothing is dropped or asked
  EXPECT_FALSE(form->Check_Standard_Graph->isChecked());
  // Load and the first click made these two requests; the clearing click added none.
  EXPECT_EQ(platform.open_requests.size(), 2u);
  EXPECT_EQ(Test_State(Session()).Standard_X.size(), 6u);

  platform.open_answers.push_back(Write_File("ref.csv", Samples(20, 2.0)));
  click();
  EXPECT_TRUE(form->Check_Standard_Graph->isChecked());
  EXPECT_TRUE(Test_State(Session()).Reference_Loaded);
  // 20 rows end at index 19, and 19 * 2 gives the X limit of 38.
  EXPECT_DOUBLE_EQ(Test_State(Session()).Time_Max, 19);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Limits.Max_X, 38);

  click();
  EXPECT_FALSE(form->Check_Standard_Graph->isChecked());
  EXPECT_FALSE(Test_State(Session()).Reference_Loaded);
  EXPECT_TRUE(Test_State(Session()).Standard_X.empty());
  EXPECT_DOUBLE_EQ(Test_State(Session()).Time_Max, 9);
  EXPECT_EQ(platform.messages.size(), 1u);
}

TEST_F(Commands_Test, Loading_A_New_Trajectory_Drops_The_Reference_Without_A_Dialog) {
  Load(Write_File("run.csv", Samples(10)));
  Choose_Reference(Write_File("ref.csv", Samples(30)));
  ASSERT_TRUE(form->Check_Standard_Graph->isChecked());
  Load(Write_File("run2.csv", Samples(12)));
  EXPECT_FALSE(form->Check_Standard_Graph->isChecked());
  // Two loads and one reference: clearing the box from within a load asks for no file.
  EXPECT_EQ(platform.open_requests.size(), 3u);
  EXPECT_TRUE(Test_State(Session()).Standard_X.empty());
  EXPECT_DOUBLE_EQ(Test_State(Session()).Time_Max, 11);
}

TEST_F(Commands_Test, The_Label_Opens_The_Programs_Page) {
  form->Label_URL_Click();
  ASSERT_EQ(platform.opened_urls.size(), 1);
  EXPECT_EQ(platform.opened_urls[0], Maker_Site + QStringLiteral("/programs.html#trajelo"));
  EXPECT_EQ(form->Label_URL->text(), QStringLiteral("Обновления: ") + Maker_Site);
  // With the platform refusing the address, the handler reports the error itself; the single
  // message also shows that the first, accepted call reported none.
  platform.open_url_result = false;
  form->Label_URL_Click();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(
      platform.messages[0].text.startsWith(QStringLiteral("Ошибка функции Label_URL_Click №")));
}

TEST_F(Commands_Test, Markers_Blink_Whether_Shown_Or_Not) {
  Load(Write_File("run.csv", Samples(10)));
  form->Timer_Shape_Timer();
  for (int k = 0; k < 6; ++k) {
    // isVisibleTo asks whether the marker would show if the form did, so the check does not depend
    // on the form being on screen.
    EXPECT_FALSE(form->Shape[k]->isVisibleTo(form.get()));
    EXPECT_EQ(form->Shape[k]->Fill_Color(), Rgb(255, 0, 0));
  }
  form->Check_Shape_Visible->setChecked(true);
  // The second tick swaps red for green, so the colour also changed on the tick made while the
  // markers were hidden.
  form->Timer_Shape_Timer();
  for (int k = 0; k < 6; ++k) {
    EXPECT_TRUE(form->Shape[k]->isVisibleTo(form.get()));
    EXPECT_EQ(form->Shape[k]->Fill_Color(), Rgb(0, 255, 0));
  }
  EXPECT_EQ(form->Timer_Shape->interval(), 200);
}

TEST_F(Commands_Test, A_Click_On_A_Plot_Focuses_One_Of_Its_Scale_Lists) {
  Test_State(Session()).Help_Shown = true;  // no help window over the main one
  form->show();
  // QApplication::focusWidget gives a widget only while its window is active.
  QApplication::setActiveWindow(form.get());
  form->Picture_2d_MouseDown(2, 1);
  EXPECT_FALSE(form->Combo_Scale[5]->hasFocus()) << "nothing before a file is loaded";
  Load(Write_File("run.csv", Samples(10)));
  // The second argument picks the list: on plot 2, the value 2 leads to 2 * 2 + 2 = 6 and the
  // value 1 to 2 * 2 + 1 = 5.
  form->Picture_2d_MouseDown(2, 2);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), form->Combo_Scale[6]);
  form->Picture_2d_MouseDown(2, 1);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), form->Combo_Scale[5]);
}
