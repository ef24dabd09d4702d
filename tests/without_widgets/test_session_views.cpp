// The session as the windows see it, without a widget: the overview drawn and saved on a window's
// pictures, the frame and lists a window takes and shows, and the full-screen view's start, pan
// and end.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "output/Picture_Files.h"
#include "platform/Console_Platform.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "plot2d/Full_View_Math.h"
#include "session/Full_Target.h"
#include "session/Full_View_Values.h"
#include "session/Main_View_Values.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
// Each test gets a fresh temporary folder, a console platform whose text lands in a string, and
// two sessions loaded without a widget. A test writes a small trajectory file, drives a session
// through its public calls, then reads the session's inner state through Test_State to check the
// result. Changes are watched by subscribing a lambda that records each notice or the state it
// sees at that moment. The second session is a reference: it draws on its own pictures what the
// first one draws on pictures lent to it.
class Session_Views : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // The platform is set before Form_Load, so whatever the sessions say while loading already
    // goes to this test's string.
    Set_Platform(&platform);
    for (Trajectory_Session* s : {&session, &other})
      s->Form_Load(folder.filePath(QStringLiteral("absent.ini")));
  }
  // The global pointer is cleared before the fixture's members go, since it points at one of them.
  void TearDown() override { Set_Platform(nullptr); }
  // Writes count rows of three fields, with the row number first. The second field is zero or
  // negative because % keeps the sign of the left side: row 7 gives -98 % 97 = -1, so its line is
  // "7;-1;7". The file closes when the function returns, so a caller can open the path at once.
  QString Write(const QString& name, int count) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      for (int i = 0; i < count; ++i)
        file.write(QByteArray::number(i) + ";" + QByteArray::number(-2 * i * i % 97) + ";" +
                   QByteArray::number(i % 13) + "\r\n");
    return path;
  }
  // Returns all the text said since the test began or since said was last cleared. The text is not
  // used up by reading it.
  QString Said() {
    errors.flush();
    return said;
  }
  // A window's six canvases and its print picture, as plain pictures made as the session's are.
  void Show_On_Window_Pictures() {
    shown.clear();
    // Blank, as the session's own are before a load.
    for (size_t k = 0; k < 6; ++k) shown.push_back(Test_State(session).Pictures[k]);
    Overview_Target target;
    // The addresses are taken only after all six pictures are in the vector, because a push_back
    // may move the earlier ones and leave the pointers dangling.
    for (size_t k = 0; k < 6; ++k) target.pictures[k] = &shown[k];
    // Counts the calls instead of placing a marker, so a test can tell how often the overview was
    // drawn on the window.
    target.place_marker = [this](int, float, float) { ++markers_placed; };
    session.Show_Overview_On(target, &Test_State(session).Print_Picture);
  }
  QTemporaryDir folder;
  QString said;
  // The order of these members matters: the stream writes into said and the platform is built on
  // the stream, so each must be declared after what it uses.
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session, other;
  std::vector<Raster> shown;
  int markers_placed = 0;
};

TEST_F(Session_Views, A_Shown_Overview_Is_Drawn_And_Saved_On_The_Windows_Pictures_Alone) {
  const QString path = Write(QStringLiteral("run.csv"), 300);
  // The same trajectory drawn and saved on the session's own pictures ...
  ASSERT_TRUE(other.Open_Trajectory(path));
  other.Command_Save_Pictures_Click();
  std::vector<QByteArray> own_files;
  for (const QString& name : Picture_Names(path, false)) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    own_files.push_back(file.readAll());
    file.close();
    // Both sessions save under the same names. With the first set removed, files found later can
    // only come from the second save.
    ASSERT_TRUE(QFile::remove(name));
  }
  // ... and on a window's: the window's pictures get it, the session's own stay blank.
  Show_On_Window_Pictures();
  // A copy taken before the load, against which all six of the session's own pictures are compared
  // afterwards.
  const QImage blank = Test_State(session).Pictures[0].Picture();
  ASSERT_TRUE(session.Open_Trajectory(path));
  EXPECT_TRUE(session.Overview_Drawn());
  // One marker for each of the six pictures; a second drawing would make it 12.
  EXPECT_EQ(markers_placed, 6);  // the load draws once
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(shown[k].Picture(), Test_State(other).Pictures[k].Picture()) << k;
    EXPECT_EQ(Test_State(session).Pictures[k].Picture(), blank) << k;
  }
  session.Command_Save_Pictures_Click();
  const QStringList names = Picture_Names(path, false);
  for (int k = 0; k < 6; ++k) {
    QFile file(names[k]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << names[k].toStdString();
    EXPECT_EQ(file.readAll(), own_files[static_cast<size_t>(k)]) << k;
  }

  // Shown no more: the redraw is the session's own again.
  session.Stop_Showing_Overview();
  // Counting starts again, so any marker placed by the redraw below would show that the window's
  // target is still in use.
  markers_placed = 0;
  session.Refresh_2D(7);
  EXPECT_EQ(markers_placed, 0);
  EXPECT_EQ(Test_State(session).Pictures[0].Picture(), Test_State(other).Pictures[0].Picture());
}

TEST_F(Session_Views, A_List_Picked_Takes_Its_Scale_And_Draws_Even_Where_It_Stood) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), 50)));
  std::vector<Changes> told;
  session.Subscribe_Changes([&](Changes what) { told.push_back(what); });
  const int stood = Test_State(session).Scale_Position[3];
  // The cases below count on from this position, so it must be a real entry. From -1, "the same
  // entry again" would mean no entry at all.
  ASSERT_GE(stood, 0);
  // One pick and what it must lead to. The lists are told only when the position changes, and the
  // pictures only when a redraw is asked for and there is an entry to scale by. The cases share
  // one session, so each starts where the one before it left the list.
  struct Case {
    const char* what;
    int position;
    bool redraw;
    int expected_position;
    bool lists_told, drawn;
  };
  const Case cases[] = {
      {"the same entry again", stood, true, stood, false, true},
      {"another entry", stood + 1, true, stood + 1, true, true},
      {"another entry, set by the window", stood + 2, false, stood + 2, true, false},
      {"no entry", 99, true, -1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the notices of the previous case, so the two flags below speak for this pick alone.
    told.clear();
    session.Scale_Picked(3, c.position, c.redraw);
    EXPECT_EQ(Test_State(session).Scale_Position[3], c.expected_position);
    bool lists = false, pictures = false;
    for (Changes what : told) {
      lists = lists || Has(what, Change::Lists);
      pictures = pictures || Has(what, Change::Pictures);
    }
    EXPECT_EQ(lists, c.lists_told);
    EXPECT_EQ(pictures, c.drawn);
    // The last case leaves the position at -1, which must not be used as an index into the
    // entries.
    if (c.expected_position >= 0) {
      EXPECT_DOUBLE_EQ(
          Test_State(session).Scale_Factor[3],
          session.Scale_Factor_For(3, Test_State(session).Scale_Entries[3][c.expected_position],
                                   Test_State(session).Main_Frame.Period));
    }
  }
  // A list with no entry has no scale: said under the list's handler, nothing drawn.
  EXPECT_TRUE(Said().contains(QStringLiteral("Combo_Scale_Click"))) << Said().toStdString();
}

TEST_F(Session_Views, The_Frame_Taken_Keeps_The_Accepted_Texts_Until_A_Refresh_Accepts_Them) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), 50)));
  // A hand-picked list survives a refresh of an unchanged frame ...
  session.Scale_Picked(1, 20, false);
  Frame_Values shown = Test_State(session).Main_Frame;
  // The tags hold the texts last accepted. They are spoilt here to show that taking a frame leaves
  // the session's own tags as they were.
  shown.Deviation_Time_Tag = shown.Period_Tag = QStringLiteral("what the window's tags say");
  session.Take_Main_Frame(shown);
  EXPECT_EQ(Test_State(session).Main_Frame.Period_Tag, QStringLiteral("1000"));
  session.Command_Refresh_Click();
  EXPECT_EQ(Test_State(session).Scale_Position[1], 20);

  // ... a changed period is accepted, told, and everything scaled anew.
  std::vector<QString> tags_told;
  session.Subscribe_Changes([&](Changes what) {
    if (Has(what, Change::Fields)) tags_told.push_back(Test_State(session).Main_Frame.Period_Tag);
  });
  // This copy still carries the spoilt tags, so the "500" expected in Period_Tag below can only
  // have been put there by the refresh.
  shown.Period = QStringLiteral("500");
  session.Take_Main_Frame(shown);
  session.Command_Refresh_Click();
  EXPECT_EQ(Test_State(session).Main_Frame.Period_Tag, QStringLiteral("500"));
  ASSERT_FALSE(tags_told.empty());
  // The first notice about the fields must already see the new tag, so the text is accepted before
  // anyone is told.
  EXPECT_EQ(tags_told.front(), QStringLiteral("500"));
  EXPECT_EQ(Test_State(session).Scale_Position[1], Test_State(session).Limits.Width_Index[0]);
  // Guards the check above: if the automatic choice happened to be 20, a list left untouched would
  // pass as well.
  EXPECT_NE(Test_State(session).Scale_Position[1], 20);
  EXPECT_TRUE(Said().isEmpty()) << Said().toStdString();
}

TEST_F(Session_Views, A_Reset_Shift_Is_Told_Before_Its_Message_Once_For_Each_File) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("a.csv"), 100)));
  Frame_Values shown = Test_State(session).Main_Frame;
  shown.Deviation_Time = QStringLiteral("50");
  session.Take_Main_Frame(shown);
  session.Accept_Shift();
  // The text starts as "never told" so that the check for silence fails if no notice with a zero
  // shift ever comes.
  QString shift_when_told, said_when_told = QStringLiteral("never told");
  session.Subscribe_Changes([&](Changes what) {
    // Once a zero shift has been recorded, later notices are ignored. What remains is the text
    // said at the first such notice, before the message could be added.
    if (!Has(what, Change::Fields) || shift_when_told == QStringLiteral("0")) return;
    shift_when_told = Test_State(session).Main_Frame.Deviation_Time;
    said_when_told = Said();
  });
  // The shift of 50 was accepted with 100 rows loaded; the new file has only 20, and loading it
  // puts the shift back to 0.
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("b.csv"), 20)));
  EXPECT_EQ(shift_when_told, QStringLiteral("0"));
  EXPECT_TRUE(said_when_told.isEmpty()) << said_when_told.toStdString();
  EXPECT_TRUE(Said().contains(QStringLiteral("Временной сдвиг приравнен 0.")));
  // The same file refused again gets the limits instead; the shift goes back to 0 either way.
  said.clear();
  shown = Test_State(session).Main_Frame;
  shown.Deviation_Time = QStringLiteral("50");
  session.Take_Main_Frame(shown);
  EXPECT_FALSE(session.Calculate_Deviation_Points());
  EXPECT_EQ(Test_State(session).Main_Frame.Deviation_Time, QStringLiteral("0"));
  EXPECT_TRUE(Said().contains(QStringLiteral("Максимальное значение"))) << Said().toStdString();
}

TEST_F(Session_Views, The_Designed_Scales_Are_Chosen_And_Told) {
  std::vector<Changes> told;
  session.Subscribe_Changes([&](Changes what) { told.push_back(what); });
  // Moves list 4 away from entry 5, so the choice below has something to change. The notice of
  // this pick is then cleared away.
  session.Scale_Picked(4, 9, false);
  told.clear();
  session.Choose_Designed_Scales();
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(Test_State(session).Scale_Position[static_cast<size_t>(i)], 5) << i;
  EXPECT_TRUE(Test_State(session).Scales_Chosen);
  ASSERT_FALSE(told.empty());
  // Several notices are allowed, but each must name the lists.
  for (Changes what : told) EXPECT_TRUE(Has(what, Change::Lists));
}

TEST_F(Session_Views, The_Full_View_Starts_Unpanned_Pans_By_Whole_Divisions_And_Ends_Unpanned) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), 80)));
  // Pans away from zero first; otherwise the zero offsets expected after the start would prove
  // nothing.
  session.Pan_Full_X(90);
  session.Pan_Full_Y(-30);
  session.Start_Full_View(2, Full_Width, Full_Height, Overview_Width, Overview_Height);
  EXPECT_EQ(Test_State(session).Offset_X, 0);
  EXPECT_EQ(Test_State(session).Offset_Y, 0);
  // Index 6 holds the full view's origin, scaled up from the origin of the chosen picture, here 2,
  // by the ratio of the two sizes.
  EXPECT_EQ(
      Test_State(session).Origin_Left[6],
      Full_View::Scaled_Origin(Full_Width, Test_State(session).Origin_Left[2], Overview_Width));
  EXPECT_EQ(
      Test_State(session).Origin_Top[6],
      Full_View::Scaled_Origin(Full_Height, Test_State(session).Origin_Top[2], Overview_Height));
  session.Full_View_Shown();
  EXPECT_TRUE(Test_State(session).Full_Form_Open);

  // A drag of two and a half divisions right and one up moves by whole divisions.
  const int d = Test_State(session).Division_Pixels;
  session.Full_Mouse_Down(100, 200);
  const auto [dx, dy] = session.Full_Drag_To(100 + 2.5 * d, 200 - d);
  EXPECT_EQ(dx, Full_View::Drag_Divisions(100 + 2.5 * d, 100, d));
  // Downward counts as positive, so one division up gives -1.
  EXPECT_EQ(dy, -1);
  // After a drag these fields hold the divisions moved, no longer the pixel where the button was
  // pressed.
  EXPECT_EQ(Test_State(session).Mouse_Down_X, dx);
  EXPECT_EQ(Test_State(session).Mouse_Down_Y, dy);

  const Full_View::Fitting_Limits limits = session.Take_Full_Limits(4);
  // The limits returned are also stored in the session, so the two must agree.
  EXPECT_EQ(Test_State(session).Limits.Full_Max_1, limits.max_1);
  EXPECT_EQ(Test_State(session).Limits.Full_Min_2, limits.min_2);
  EXPECT_DOUBLE_EQ(limits.max_1, Test_State(session).Time_Max);

  // Gives the closing a pan to undo.
  session.Pan_Full_X(60);
  session.Full_View_Closed();
  EXPECT_EQ(Test_State(session).Offset_X, 0);
  EXPECT_FALSE(Test_State(session).Full_Form_Open);
}
TEST_F(Session_Views, A_Followed_File_That_Grew_Is_Told_As_Counts_Once_Counted) {
  const QString path = Write(QStringLiteral("run.csv"), 30);
  ASSERT_TRUE(session.Open_Trajectory(path));
  session.Note_Loaded(path);
  ASSERT_TRUE(session.Start_Following(path));
  std::vector<int32_t> counts_told;
  session.Subscribe_Changes([&](Changes what) {
    if (Has(what, Change::Counts)) counts_told.push_back(Test_State(session).Count_Max);
  });
  // Nothing has been added since the load, so the first read finds no growth and tells no one.
  EXPECT_EQ(session.Follow_Read().Kind, Trajectory_Session::Follow_Step::Step_Kind::Nothing);
  EXPECT_TRUE(counts_told.empty());
  {
    // The inner braces close the file, which puts the added rows on disk before the next read.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("30;1;1\r\n31;2;1\r\n");
  }
  EXPECT_EQ(session.Follow_Read().Kind, Trajectory_Session::Follow_Step::Step_Kind::Grew);
  // Exactly one notice, and the count is already updated when it comes: 30 rows and 2 added make
  // 32.
  EXPECT_EQ(counts_told, std::vector<int32_t>{32});
}

TEST_F(Session_Views, The_Full_Scale_Step_Sets_The_Factors_Then_The_Bars_And_Pans_With_Them) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), 80)));
  session.Choose_Full_Picture(3);  // X against time: the period counts across
  Full_View_Values view;
  const QStringList entries = Scale_List_Entries(false);
  view.entries[1] = Scale_List_Entries(true);
  view.entries[2] = entries;
  const int ten = static_cast<int>(entries.indexOf(QStringLiteral("10")));
  // indexOf gives -1 when the text is missing, and that would silently turn the chosen entry into
  // no entry.
  ASSERT_GE(ten, 0);
  // The second number is the bar's maximum and the third its value, so this bar stands at three
  // quarters of its range.
  view.scroll_x = {0, 20, 15};
  view.scroll_y = {0, 20, 5};
  session.Pan_Full_X(7);
  session.Pan_Full_Y(7);

  // One list chosen: its factor only; the bars and the pan wait for the other.
  view.position[2] = ten;
  session.Full_Scale_Step(view, QStringLiteral("500"), 2);
  // The factor is pixels per unit: with 10 units to a division, a division of 50 pixels would give
  // 5.
  EXPECT_DOUBLE_EQ(view.scale[2], Test_State(session).Division_Pixels / 10.0);
  EXPECT_EQ(view.scroll_y.maximum, 20);
  EXPECT_EQ(Test_State(session).Offset_Y, 7);

  // Both: the bars run over the plot's limits, their values kept in proportion, the pan follows.
  view.position[1] = 3;
  session.Full_Scale_Step(view, QStringLiteral("500"), 1);
  const double seconds = Text_To_Real(view.entries[1][3]);
  // The time factor is pixels per period, with the period in milliseconds. For example, with 50
  // pixels and 10 seconds to a division, a period of 500 gives 500 * 5 / 1000 = 2.5 pixels.
  EXPECT_DOUBLE_EQ(view.scale[1], 500 * (Test_State(session).Division_Pixels / seconds) / 1000.0);
  const Full_View::Fitting_Limits limits =
      Full_View::Limits_For_Plot(3, Test_State(session).Limits, Test_State(session).Time_Max);
  // The bar's maximum is twice the number of steps, so 12 steps would give a bar running to 24.
  const int y_maximum = 2 * Full_View::Step_Count(limits.min_2, limits.max_2, 10);
  const int x_maximum = 2 * Full_View::Time_Step_Count(Test_State(session).Time_Max, 500, seconds);
  EXPECT_EQ(view.scroll_y.maximum, y_maximum);
  EXPECT_EQ(view.scroll_x.maximum, x_maximum);
  // The arguments are the old value, the old maximum and the new maximum. The value must be worked
  // out from the old range, 15 of 20, not from the range just set.
  EXPECT_EQ(view.scroll_x.value, Full_View::Kept_Value(15, 20, x_maximum));
  EXPECT_EQ(view.scroll_y.value, Full_View::Kept_Value(5, 20, y_maximum));
  const int d = Test_State(session).Division_Pixels;
  EXPECT_EQ(Test_State(session).Offset_X,
            Full_View::Offset_For_Value(view.scroll_x.value, x_maximum, d));
  EXPECT_EQ(Test_State(session).Offset_Y,
            Full_View::Offset_For_Value(view.scroll_y.value, y_maximum, d));
  EXPECT_EQ(Test_State(session).Limits.Full_Max_1, limits.max_1);

  // A list with nothing chosen has no scale: it raises and leaves the factor.
  const double kept = view.scale[2];
  view.position[2] = -1;
  EXPECT_THROW(session.Full_Scale_Step(view, QStringLiteral("500"), 2), Run_Error);
  EXPECT_DOUBLE_EQ(view.scale[2], kept);
}

TEST_F(Session_Views, The_Full_Lists_Start_One_Entry_Finer_Than_The_Main_Windows) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), 80)));
  session.Choose_Full_Picture(1);  // Z against X: lists 3 and 4
  // No redraw is asked for; only the positions of the two lists matter to the full view's start.
  session.Scale_Picked(3, 7, false);
  session.Scale_Picked(4, 0, false);
  Full_View_Values view;
  session.Start_Full_Lists(view, Test_State(session).Main_Frame.Period);
  EXPECT_EQ(view.entries[1], Test_State(session).Scale_Entries[3]);
  EXPECT_EQ(view.entries[2], Test_State(session).Scale_Entries[4]);
  EXPECT_EQ(view.position[1], Full_View::Finer_Position(7));
  EXPECT_EQ(view.position[2], Full_View::Finer_Position(0));
  // Both lists chosen: their factors taken and the bars set over the plot's limits.
  for (size_t e = 1; e <= 2; ++e)
    EXPECT_DOUBLE_EQ(view.scale[e], Test_State(session).Division_Pixels /
                                        Text_To_Real(view.entries[e][view.position[e]]));
  // Plot 1 has X across, as the check on Max_X below shows, so no time limit is needed and 0 is
  // passed.
  const Full_View::Fitting_Limits limits =
      Full_View::Limits_For_Plot(1, Test_State(session).Limits, 0);
  EXPECT_EQ(Test_State(session).Limits.Full_Max_1, Test_State(session).Limits.Max_X);
  EXPECT_EQ(view.scroll_y.maximum,
            2 * Full_View::Step_Count(limits.min_2, limits.max_2,
                                      Text_To_Real(view.entries[2][view.position[2]])));
  EXPECT_TRUE(Said().isEmpty()) << Said().toStdString();
}

TEST_F(Session_Views, A_Drag_And_A_Fit_Move_The_Bars_In_Whole_Divisions_And_Pan_With_Them) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), 80)));
  session.Choose_Full_Picture(0);
  const int d = Test_State(session).Division_Pixels;
  // The drag in pixels and the bar values it must leave. A bar loses the divisions dragged and is
  // held between 0 and 20: from 10, a drag of -40 divisions would give 50 and ends at 20, while
  // one of 20 divisions would give -10 and ends at 0.
  struct Case {
    double dx, dy;
    int x_value, y_value;
  };
  const Case cases[] = {
      {0.4 * d, 0, 10, 10},          // less than half a division: nothing
      {1.5 * d, 0, 8, 10},           // 1.5 rounds to 2, the bar back by them
      {0, 2.0 * d, 10, 8},           // two divisions down
      {-40.0 * d, 20.0 * d, 20, 0},  // beyond the bars' ranges: held at their ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    Full_View_Values view;
    view.scroll_x = {0, 20, 10};
    view.scroll_y = {0, 20, 10};
    // The session is shared by the cases, so the pan is put back to zero each time; the bars start
    // anew with the fresh view.
    session.Pan_Full_X(0);
    session.Pan_Full_Y(0);
    session.Full_Mouse_Down(600, 300);
    session.Full_Drag(view, 600 + c.dx, 300 + c.dy);
    EXPECT_EQ(view.scroll_x.value, c.x_value);
    EXPECT_EQ(view.scroll_y.value, c.y_value);
    EXPECT_EQ(Test_State(session).Offset_X, Full_View::Offset_For_Value(c.x_value, 20, d));
    EXPECT_EQ(Test_State(session).Offset_Y, Full_View::Offset_For_Value(c.y_value, 20, d));
    EXPECT_TRUE(Test_State(session).Scales_Chosen);
  }

  // A fit on a sample beyond the plot's limits is held at them; the bars follow.
  session.Take_Full_Limits(0);
  Full_View_Values view;
  // Entries 1 and 2 are the factors of the two lists. With a factor of 1 a unit is one pixel, so
  // the limit can be passed below directly as an offset in pixels.
  view.scale = {0, 1, 1};
  view.scroll_x = {0, 400, 200};
  view.scroll_y = {0, 400, 200};
  session.Full_Fit(view, std::make_pair(1e6, -1e6));
  const int32_t right = static_cast<int32_t>(Test_State(session).Limits.Full_Max_1);
  EXPECT_EQ(view.scroll_x.value, Full_View::Value_For_Offset(right, 400, d));
  // The offset is worked out back from the bar's value, not from the sample, so the pan always
  // agrees with where the bar stands.
  EXPECT_EQ(Test_State(session).Offset_X, Full_View::Offset_For_Value(view.scroll_x.value, 400, d));
  EXPECT_EQ(Test_State(session).Offset_Y, Full_View::Offset_For_Value(view.scroll_y.value, 400, d));
}

}  // namespace
