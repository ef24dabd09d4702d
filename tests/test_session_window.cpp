// "Сохранить сеанс" and "Открыть сеанс" through the window system's clicks and keys: the work
// saved, the window closed, the files moved together, a new window opening the session shows it all
// as it was, without a chooser; a damaged session leaves the window as it was.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "compute/Colour_Quantity.h"
#include "desktop/Maximised.h"
#include "frame/Numeric_Field.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"
#include "settings/Session_File.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {
// Each line holds i * step, (i % 7) * 10 and i * i % 50 between semicolons; with step 3, i = 8
// gives "24;10;14". One line makes one sample, so count is what Count_Max must show after loading.
QByteArray Track(int count, int step) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i)
    bytes += QByteArray::number(i * step) + ";" + QByteArray::number((i % 7) * 10) + ";" +
             QByteArray::number(i * i % 50) + "\n";
  return bytes;
}
}  // namespace

class Session_Window : public Main_Form_Fixture {
protected:
  // The base comes first because it provides the folder used here. If the mkpath assertion fails,
  // Google Test skips the test body but still runs TearDown, which is why TearDown checks form for
  // null.
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    // Every widget is told of the same 1600 by 1200 screen, set before the first window opens.
    Available_Geometry_Override = [](const QWidget*) { return QRect(0, 0, 1600, 1200); };
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("work")));
    Open_Window();
  }
  void TearDown() override {
    if (form) form->Close_Form_3D();
    Available_Geometry_Override = nullptr;
    Main_Form_Fixture::TearDown();
  }
  // Serves as the first start and as a restart: the old form is destroyed before Start makes the
  // next, so pointers to its widgets are dead after the call. Events are processed so that the
  // show and resize have arrived before a test clicks anything.
  void Open_Window() {
    form.reset();
    Start();
    Test_State(Session()).Help_Shown = true;
    form->show();
    form->resize(1600, 1200);
    QApplication::processEvents();
    QApplication::setActiveWindow(form.get());
  }
  QString Work(const QString& name) const {
    return folder.filePath(QStringLiteral("work/") + name);
  }
  // The click goes to the top window's native handle at the widget's centre, and Qt finds the
  // widget under that point itself. The window must therefore be shown already, and the widget
  // visible and uncovered.
  static void Click(QWidget* widget) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(window, widget->rect().center()));
    QApplication::processEvents();
  }
  // No widget is named: the key goes to whatever holds the focus in that window.
  static void Key(QWidget* window, Qt::Key key) {
    QTest::keyClick(window->windowHandle(), key);
    QApplication::processEvents();
  }
  // Replaces the chooser on the present form only, so the answer has to be given again after
  // Open_Window. The path is captured by value and outlives the caller's string.
  void Answer_Save(const QString& path) {
    form->Choose_Session_Save_Path = [path] { return std::optional<QString>(path); };
  }
  void Answer_Open(const QString& path) {
    form->Choose_Session_Open_Path = [path] { return std::optional<QString>(path); };
  }
};

TEST_F(Session_Window, The_Work_Saved_Moved_And_Opened_In_A_New_Window_Is_As_It_Was) {
  Load(Write_File(QStringLiteral("work/run.csv"), Track(80, 3)));
  ASSERT_EQ(Test_State(Session()).Count_Max, 80);
  // The three tracks have 80, 60 and 70 samples, so one taken for another would show in the
  // counts.
  ASSERT_TRUE(
      Session().Add_Flight(Write_File(QStringLiteral("work/two.csv"), Track(60, 4)), 0, 1000));
  ASSERT_TRUE(Session().Open_Reference(Write_File(QStringLiteral("work/ref.csv"), Track(70, 2))));
  Session().Tell_Changes(Change::Fields);
  ASSERT_TRUE(form->Check_Standard_Graph->isChecked());
  // The state is read after the click, so the comparison at the end works whichever way the box
  // started.
  Click(form->Check_Shape_Visible);
  const bool shape = form->Check_Shape_Visible->isChecked();
  // The bracket keys put the marks at the cursor: "[" sets A at 20, "]" sets B at 50. The cursor
  // then stays at 50, which is checked again after the session is opened.
  Session().Move_Cursor(20);
  Key(form.get(), Qt::Key_BracketLeft);
  Session().Move_Cursor(50);
  Key(form.get(), Qt::Key_BracketRight);
  ASSERT_EQ(Session().Mark_Sample(Mark::A), 20);
  ASSERT_EQ(Session().Mark_Sample(Mark::B), 50);
  Session().Add_Event(3, QStringLiteral("Разворот"));
  ASSERT_TRUE(Session().Use_Colour_By_Named(QStringLiteral("speed")));
  ASSERT_TRUE(Session().Use_Format_Named(QStringLiteral("png")));
  const int scale_1 = form->Combo_Scale[1]->currentIndex();
  const QString title = form->windowTitle();

  Answer_Save(Work(QStringLiteral("day.session")));
  Click(form->Command_Save_Session);
  ASSERT_TRUE(QFile::exists(Work(QStringLiteral("day.session")))) << platform.messages.size();
  // Held by value, since the form is destroyed before the comparison.
  const Session_Values saved = Session().Session_Values_Now();

  // The program closed, the folder moved with its files.
  Open_Window();
  // The old absolute paths now lead nowhere, so the tracks can be found only beside day.session in
  // its new folder.
  ASSERT_TRUE(QDir(folder.path()).rename(QStringLiteral("work"), QStringLiteral("moved")));
  const QString moved = folder.filePath(QStringLiteral("moved/"));
  const size_t choosers = platform.open_requests.size();
  const size_t messages = platform.messages.size();
  Answer_Open(moved + QStringLiteral("day.session"));
  Click(form->Command_Open_Session);

  EXPECT_EQ(platform.open_requests.size(), choosers) << "no chooser opens";
  EXPECT_EQ(platform.messages.size(), messages);
  EXPECT_EQ(Test_State(Session()).File_Name, moved + QStringLiteral("run.csv"));
  // The old title with the folder's path exchanged is the expected one; any other difference
  // fails.
  EXPECT_EQ(form->windowTitle(), QString(title).replace(folder.filePath("work/"), moved));
  EXPECT_EQ(Test_State(Session()).Count_Max, 80);
  ASSERT_EQ(Session().Flights().Size(), 1u);
  EXPECT_EQ(Session().Flights().Entries[0].Path, moved + QStringLiteral("two.csv"));
  EXPECT_TRUE(Test_State(Session()).Reference_Loaded);
  EXPECT_TRUE(form->Check_Standard_Graph->isChecked());
  EXPECT_EQ(form->Check_Shape_Visible->isChecked(), shape);
  EXPECT_EQ(form->Combo_Scale[1]->currentIndex(), scale_1);
  EXPECT_EQ(form->Combo_Picture_Format->currentText(), QStringLiteral("PNG"));
  EXPECT_EQ(form->Combo_Colour_By->currentIndex(), static_cast<int>(Colour_Quantity::Speed));
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 20);
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 50);
  EXPECT_EQ(form->Text_View_Value->text(), QStringLiteral("50"));
  ASSERT_EQ(Session().Events().size(), 1u);
  EXPECT_EQ(Session().Events()[0].Label, QStringLiteral("Разворот"));
  EXPECT_EQ(Session().Session_Values_Now().Main_Window, saved.Main_Window);
  EXPECT_EQ(Session().Session_Values_Now().Scales, saved.Scales);
}

TEST_F(Session_Window, A_Damaged_Session_Is_Said_Once_And_The_Window_Stays_As_It_Was) {
  Load(Write_File(QStringLiteral("shown.csv"), Track(40, 5)));
  ASSERT_EQ(Test_State(Session()).Count_Max, 40);
  const QString title = form->windowTitle();
  const size_t messages = platform.messages.size();
  // The text announces one flight and ends without it.
  Answer_Open(
      Write_File(QStringLiteral("bad.session"), "[Trajelo_Session]\nFormat=1\nFlights=1\n"));
  Click(form->Command_Open_Session);
  ASSERT_EQ(platform.messages.size(), messages + 1);
  EXPECT_TRUE(platform.messages.back().text.contains(QStringLiteral("bad.session")))
      << platform.messages.back().text.toStdString();
  // Title, count and file name together show that nothing of the session took hold before the
  // damage was found.
  EXPECT_EQ(form->windowTitle(), title);
  EXPECT_EQ(Test_State(Session()).Count_Max, 40);
  EXPECT_EQ(Test_State(Session()).File_Name, folder.filePath(QStringLiteral("shown.csv")));
}
