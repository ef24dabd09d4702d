// The main window's start-up, shut-down, loading and refresh, driven through its handlers.
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "dialogs/CommonDialog.h"
#include "dialogs/Help_form.h"
#include "platform/File_System.h"
#include "platform/Platform.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {
const QString Title = QStringLiteral("Trajelo v.1.2 FINAL, 2013 г.");

// Tells when the window it watches has become the active one.
struct Activation_Seen : QObject {
  // Latched: nothing here sets it back to false, so a second wait needs a new object.
  bool seen = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) seen = true;
    // False lets the event go on to the window; true would swallow it, and with an application of
    // this filter to a live window its own activation handling would be lost.
    return false;
  }
};
}  // namespace

using Main_Form_Start = Main_Form_Fixture;

// The title is the program's from the start: the messages that reading Settings.ini and the help
// file raise, before the window has shown anything, carry it too.
class Main_Form_Start_Without_Help : public Main_Form_Fixture {
protected:
  // Set in the constructor, which gtest runs before SetUp, so the flag is in place before any of
  // the fixture's set-up starts.
  Main_Form_Start_Without_Help() { with_help_file = false; }
};

TEST_F(Main_Form_Start_Without_Help, Start_Up_Messages_Carry_The_Program_Title) {
  // As at the program's own start: nothing has named the program yet.
  Set_Program_Title(QStringLiteral("Trajelo"));
  // "yes" is not a number, which gives the type mismatch (№13) expected below; the period is the
  // designed 1000 and raises nothing.
  Write_File(QStringLiteral("Settings.ini"),
             "[Graph_Settings]\r\nCheck_Full_Axes=yes\r\nText_Period=1000\r\n");
  Start();
  const QStringList texts = platform.Message_Texts();
  // An assertion that stops the test, since the next lines index both messages. Their order is
  // that of the start-up: the settings are read before the help file.
  ASSERT_EQ(platform.messages.size(), 2u) << texts.join("\n").toStdString();
  EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Ошибка функции Settings №13")))
      << texts[0].toStdString();
  EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Ошибка функции Form_Load №53")))
      << texts[1].toStdString();
  for (const auto& message : platform.messages) EXPECT_EQ(message.title, Title);
  // Start() has replaced the short "Trajelo" set above, so a box raised without a title of its own
  // picks up the full one.
  EXPECT_EQ(Program_Title(), Title);
  // And every later message box, whichever window raises it.
  platform.messages.clear();
  Msg_Box(QStringLiteral("x"));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].title, Title);
}

TEST_F(Main_Form_Start, Designed_State_After_Start_Up) {
  Main_Form& f = Start();
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  EXPECT_EQ(f.windowTitle(), Title);
  EXPECT_TRUE(Test_State(Session()).Scales_Chosen);
  EXPECT_EQ(Test_State(Session()).Division_Pixels, 30);
  EXPECT_EQ(Test_State(Session()).Margin_Percent, 2);
  EXPECT_EQ(Test_State(Session()).Aproximation_Base, 20000);
  // The lists are numbered from 1 to 12. Lists 7, 9 and 11 start at "1", the other nine at "10".
  for (int i = 1; i <= 12; ++i) {
    const bool time_list = i == 7 || i == 9 || i == 11;
    EXPECT_EQ(f.Combo_Scale[i]->count(), 31) << i;
    EXPECT_EQ(f.Combo_Scale[i]->currentText(),
              time_list ? QStringLiteral("1") : QStringLiteral("10"))
        << i;
    // The factor agrees with the 30 division pixels divided by the value in the list: 30 / 10 = 3
    // and 30 / 1 = 30.
    EXPECT_DOUBLE_EQ(Test_State(Session()).Scale_Factor[i], time_list ? 30.0 : 3.0) << i;
    EXPECT_FALSE(f.Combo_Scale[i]->isEnabled());
  }
  // Items are written with a decimal comma, whatever the machine's locale, and the 31 entries end
  // at index 30.
  EXPECT_EQ(f.Combo_Scale[7]->itemText(0), QStringLiteral("0,1"));
  EXPECT_EQ(f.Combo_Scale[8]->itemText(30), QStringLiteral("1000000"));
  EXPECT_TRUE(f.Command_Load->isEnabled());
  EXPECT_TRUE(f.Command_Help->isEnabled());
  // The casts give the braced list one element type; a range-for cannot deduce one from pointers
  // to different widget classes.
  for (QWidget* w : {static_cast<QWidget*>(f.Command_3d), static_cast<QWidget*>(f.Frame_Settings),
                     static_cast<QWidget*>(f.Command_Save_Pictures),
                     static_cast<QWidget*>(f.Command_Save_Full_Pictures),
                     static_cast<QWidget*>(f.Command_Print_Pictures)})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  for (int k = 0; k < 6; ++k) {
    EXPECT_FALSE(f.Command_full[k]->isEnabled());
    // isVisibleTo asks whether the shape would show if the window did. Plain isVisible is false
    // for any child of a hidden window and would prove nothing here.
    EXPECT_FALSE(f.Shape[k]->isVisibleTo(&f));
    EXPECT_EQ(f.Picture_2d[k]->Scale_Width(), 400);
    EXPECT_EQ(f.Picture_2d[k]->Scale_Height(), 300);
  }
  EXPECT_TRUE(f.Check_Fine_Axes->isChecked());
  EXPECT_FALSE(f.Check_Full_Axes->isChecked());
  EXPECT_EQ(f.Text_Period->text(), "1000");
  // The tag starts equal to the text. A refresh later stores the period it used there, so the two
  // differ just while an edit waits to be applied.
  EXPECT_EQ(f.Text_Period->Tag(), "1000");
  EXPECT_EQ(f.Text_Color_Values_End->text(), "10");
  EXPECT_EQ(Dialogs().Open.Filter(),
            QStringLiteral("Текстовые файлы .CSV (Comma-Separated Values)|*.csv"));
  EXPECT_EQ(Dialogs().Standard.Filter(), Dialogs().Open.Filter());
  EXPECT_EQ(Test_State(Session()).Settings_File, folder.filePath("Settings.ini"));
}

TEST_F(Main_Form_Start, Help_Text_Is_Indented_And_Joined_With_Crlf) {
  Start();
  const QStringList lines = Test_State(Session()).Help_Text.split(QStringLiteral("\r\n"));
  // Guards the loop below: were the lines joined with another break, split would return the whole
  // text as one item, and that item alone would pass the indent check.
  ASSERT_GT(lines.size(), 5);
  for (const QString& line : lines)
    EXPECT_TRUE(line.startsWith(QStringLiteral("     "))) << line.toStdString();
  // The break stands between lines, not after the last one.
  EXPECT_FALSE(Test_State(Session()).Help_Text.endsWith(QStringLiteral("\r\n")));
}

TEST_F(Main_Form_Start, Help_Opens_Once_At_The_First_Activation_With_The_Main_Window_Disabled) {
  Main_Form& f = Start();
  // The handler is called directly, so the test needs no real focus change. The folder holds no
  // Settings.ini, which is what makes this count as a first start.
  f.Form_Activate();
  ASSERT_NE(f.Help_Window(), nullptr);
  EXPECT_TRUE(f.Help_Window()->isVisible());
  EXPECT_FALSE(f.isEnabled());
  // The help must stay usable while its owner is disabled, otherwise neither window could be used
  // or closed by the user.
  EXPECT_TRUE(f.Help_Window()->isEnabled());
  EXPECT_EQ(f.Help_Window()->windowTitle(), Title + QStringLiteral(" - Справка"));
  EXPECT_TRUE(f.Help_Window()->Textbox_Help->toPlainText().startsWith(QStringLiteral("     ")));
  EXPECT_TRUE(f.Help_Window()->Textbox_Help->isReadOnly());

  f.Help_Window()->close();
  EXPECT_TRUE(f.isEnabled());
  // Closing the help makes the main window active again, so without the once-only rule the help
  // would come straight back each time it was closed. The help object outlives its closing, which
  // lets the next line ask for its visibility.
  f.Form_Activate();
  EXPECT_FALSE(f.Help_Window()->isVisible());
}

// The main window stays disabled under the help: were the help a free window, one click on the
// main window would have the window manager raise that over it, and the user would face a dead
// window with the help out of reach. So the help is kept above the main window, at the first
// start and from F1 alike.
TEST_F(Main_Form_Start, Help_Is_Kept_Above_The_Main_Window) {
  Main_Form& f = Start();
  f.show();
  // The native windows behind windowHandle() exist once a window is shown; the checks and key
  // presses below go through them.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  f.Form_Activate();
  ASSERT_NE(f.Help_Window(), nullptr);
  ASSERT_NE(f.windowHandle(), nullptr);
  ASSERT_NE(f.Help_Window()->windowHandle(), nullptr);
  // The transient parent is what tells the window manager to keep the help above the main window.
  EXPECT_EQ(f.Help_Window()->windowHandle()->transientParent(), f.windowHandle());

  // The main window brought forward (a click on it), the keys go on to the help.
  Activation_Seen main_activated;
  // Installed before the request, because activation arrives later through the event loop and must
  // not be missed.
  f.installEventFilter(&main_activated);
  f.windowHandle()->requestActivate();
  // The main window's activation has to be seen first. The help may already be the active window,
  // and the next check would then pass before the request had any effect.
  ASSERT_TRUE(QTest::qWaitFor([&] { return main_activated.seen; }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == f.Help_Window(); }));
  f.removeEventFilter(&main_activated);
  // Closed, the help hands the keys back to the main window.
  QTest::keyClick(f.Help_Window()->windowHandle(), Qt::Key_Escape);
  ASSERT_TRUE(f.isEnabled());
  // F1 is sent after the main window has become active again, as a user's key press would be.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  QTest::keyClick(f.windowHandle(), Qt::Key_F1);
  ASSERT_TRUE(f.Help_Window()->isVisible());
  EXPECT_FALSE(f.isEnabled());
  // The help opened by F1 must be tied to the main window as well, not just the one opened at the
  // first activation.
  EXPECT_EQ(f.Help_Window()->windowHandle()->transientParent(), f.windowHandle());
  QTest::keyClick(f.Help_Window()->windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(f.Help_Window()->isVisible());
  EXPECT_TRUE(f.isEnabled());
}

TEST_F(Main_Form_Start, No_Help_At_Activation_Once_Settings_Exist) {
  // Written before Start(), as the start-up looks for the file. It holds no graph settings: being
  // there is enough to keep the help closed.
  Write_File("Settings.ini", "[Program_Settings]\nInitDir=\n");
  Main_Form& f = Start();
  f.Form_Activate();
  // Both outcomes are accepted, a help window never made or one made but hidden; the null test
  // comes first to protect the call.
  EXPECT_TRUE(f.Help_Window() == nullptr || !f.Help_Window()->isVisible());
  EXPECT_TRUE(f.isEnabled());
}

class Main_Form_Without_Help : public Main_Form_Fixture {
protected:
  void SetUp() override {
    // Must precede the base SetUp, so that the base already finds the choice made.
    with_help_file = false;
    Main_Form_Fixture::SetUp();
  }
};

TEST_F(Main_Form_Without_Help, A_Missing_Help_File_Is_Reported_And_Start_Up_Goes_On) {
  Main_Form& f = Start();
  ASSERT_EQ(platform.messages.size(), 1u);
  // The comparison stops at "строка ", leaving out the number that follows, so the test does not
  // depend on where in the code the error arose.
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Form_Load №53, 'File not found', строка ")));
  EXPECT_TRUE(Test_State(Session()).Help_Text.isEmpty());
  EXPECT_EQ(f.windowTitle(), Title);
  // A filled list shows that start-up carried on to its normal end state after the error.
  EXPECT_EQ(f.Combo_Scale[1]->currentText(), "10");
}

using Main_Form_Load = Main_Form_Fixture;

TEST_F(Main_Form_Load, A_Good_File_Enables_The_Window_And_Names_It_In_The_Title) {
  Main_Form& f = Start();
  // Three samples with decimal commas. Indexes start at 0, so Count_Max is 3 while Last_Index and,
  // with the default settings, Time_Max are 2.
  const QString path = Write_File("run1.csv", "0;0;0\r\n1,5;-2;0,25\r\n3;-4,5;0,5\r\n");
  Load(path);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  ASSERT_EQ(platform.open_requests.size(), 1u);
  EXPECT_EQ(platform.open_requests[0].title, QStringLiteral("Открыть файл .CSV"));
  EXPECT_EQ(f.windowTitle(), Title + QStringLiteral(" - ") + path);
  EXPECT_EQ(f.Text_Count_Max->text(), "3");
  EXPECT_EQ(Test_State(Session()).Last_Index, 2);
  EXPECT_EQ(Test_State(Session()).Count_Max, 3);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Time_Max, 2);
  // The folder of the loaded file becomes the one where the next choice starts.
  EXPECT_EQ(Dialogs().Open.InitDir(), QDir::cleanPath(folder.path()));
  EXPECT_TRUE(f.Frame_Settings->isEnabled());
  EXPECT_TRUE(f.Command_3d->isEnabled());
  EXPECT_TRUE(f.Command_Save_Pictures->isEnabled());
  EXPECT_TRUE(f.Command_Print_Pictures->isEnabled());
  // One pass over six plots covers all twelve lists: k + 1 gives 1 to 6 and k + 7 gives 7 to 12.
  for (int k = 0; k < 6; ++k) {
    EXPECT_TRUE(f.Command_full[k]->isEnabled());
    EXPECT_TRUE(f.Combo_Scale[k + 1]->isEnabled());
    EXPECT_TRUE(f.Combo_Scale[k + 7]->isEnabled());
  }
  EXPECT_TRUE(Test_State(Session()).Scales_Chosen);
}

TEST_F(Main_Form_Load, A_Damaged_File_Names_Its_Line_And_Enables_Nothing) {
  Main_Form& f = Start();
  // The second line has two fields instead of three. Lines are counted from 1, hence "строке 2" in
  // the message.
  const QString path = Write_File("bad.csv", "1;2;3\r\n4;5\r\n");
  Load(path);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(
      platform.messages[0].text,
      QStringLiteral("Файл \"") + path +
          QStringLiteral("\" поврежден в строке 2: неверно указанные данные или данные "
                         "отсутствуют. Для анализа файла желательно использовать Notepad++."));
  EXPECT_EQ(platform.messages[0].title, Title);
  // The good first line is not kept either: a damaged file leaves no partial trajectory behind.
  EXPECT_EQ(Test_State(Session()).Last_Index, 0);
  EXPECT_EQ(Test_State(Session()).Count_Max, 0);
  EXPECT_FALSE(f.Frame_Settings->isEnabled());
  EXPECT_EQ(f.windowTitle(), Title);
}

// A cancel changes nothing (tests/test_loading.cpp runs every command after one).
TEST_F(Main_Form_Load, A_Cancelled_Dialog_Keeps_The_Loaded_Trajectory) {
  Main_Form& f = Start();
  const QString path = Write_File("run1.csv", "1;2;3\r\n4;5;6\r\n");
  Load(path);
  // An empty optional is the scripted answer for a cancelled dialog.
  platform.open_answers.push_back(std::nullopt);
  f.Command_Load_Click();
  // Data_X takes the first field of each line, so 1;2;3 and 4;5;6 give {1, 4}.
  EXPECT_EQ(Test_State(Session()).Data_X, (Series{1, 4}));
  EXPECT_EQ(Test_State(Session()).Last_Index, 1);
  EXPECT_EQ(Dialogs().Open.FileName(), path);
  EXPECT_EQ(f.windowTitle(), Title + QStringLiteral(" - ") + path);
  EXPECT_TRUE(f.Frame_Settings->isEnabled());
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Main_Form_Load, An_Empty_File_Stops_With_The_Error_Message) {
  Main_Form& f = Start();
  // An empty file is not reported as damaged: it ends in the subscript error of the load command,
  // and the settings frame stays disabled.
  Load(Write_File("empty.csv", ""));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Command_Load_Click №9, 'Subscript out of range', строка ")));
  EXPECT_FALSE(f.Frame_Settings->isEnabled());
}

TEST_F(Main_Form_Load, The_Example_Files_Load_And_The_Damaged_One_Names_Line_17) {
  Main_Form& f = Start();
  Load(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"));
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  EXPECT_EQ(f.Text_Count_Max->text(), "3000");
  Load(QStringLiteral(TRAJELO_EXAMPLES "/damaged_line_17.csv"));
  // The first load raised nothing, so the single message belongs to the damaged file.
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("поврежден в строке 17:")));
}

TEST_F(Main_Form_Load, Refresh_Rescales_Only_After_The_Period_Or_Shift_Changed) {
  Main_Form& f = Start();
  Load(Write_File("run1.csv", "0;0;0\r\n50;10;1\r\n"));
  // A hand-picked list survives a plain refresh ...
  f.Combo_Scale[1]->setCurrentIndex(20);
  f.Command_Refresh_Click();
  EXPECT_EQ(f.Combo_Scale[1]->currentIndex(), 20);
  // ... and a changed period makes the refresh scale everything anew.
  f.Text_Period->setText("500");
  f.Command_Refresh_Click();
  EXPECT_EQ(f.Text_Period->Tag(), "500");
  // Width_Index counts plots from 0 and the lists count from 1, so entry 0 belongs to list 1.
  EXPECT_EQ(f.Combo_Scale[1]->currentIndex(),
            static_cast<int>(Test_State(Session()).Limits.Width_Index[0]));
  EXPECT_NE(f.Combo_Scale[1]->currentIndex(), 20);
}

TEST_F(Main_Form_Load, Settings_Survive_A_Restart) {
  Main_Form& f = Start();
  Load(Write_File("run1.csv", "0;0;0\r\n1;1;1\r\n"));
  f.Text_Period->setText("250");
  f.Check_Full_Axes->setChecked(true);
  // The settings are written here, which the file check below confirms before a second window
  // relies on them.
  f.Form_Unload();
  ASSERT_TRUE(File_System::File_Exists(Test_State(Session()).Settings_File));
  // The first window is destroyed here, so f must not be used from this point on; the new window
  // has its own reference.
  form.reset();

  Main_Form& again = Start();
  EXPECT_EQ(again.Text_Period->text(), "250");
  EXPECT_EQ(again.Text_Period->Tag(), "250");
  EXPECT_TRUE(again.Check_Full_Axes->isChecked());
  // Fine axes are checked by design. Finding them cleared shows that choosing full axes excludes
  // them, and that this holds after the restart.
  EXPECT_FALSE(again.Check_Fine_Axes->isChecked());
  EXPECT_EQ(Dialogs().Open.InitDir(), QDir::cleanPath(folder.path()));
}

// Faults met on every plot, every list or every redraw of one user action: the start-up, a load,
// "Обновить" or Enter in a field each show every message once, and the next action shows it again.
class Main_Form_Floods : public Main_Form_Fixture {
protected:
  // Each value still fits a double, whose limit is about 1.8e308, so the file reads without error
  // and the overflow comes later, when the plots are scaled and drawn. The signs alternate from
  // line to line, which makes each axis span about 2e300.
  static QByteArray Huge_Values() {
    QByteArray bytes;
    for (int i = 0; i < 200; ++i)
      bytes += i % 2 ? "1e300;-1e300;1e300\r\n" : "-1e300;1e300;-9,9e299\r\n";
    return bytes;
  }
};

TEST_F(Main_Form_Floods, Each_Message_Shows_Once_Per_User_Action) {
  const QString overflow = QStringLiteral(" №6, 'Overflow', строка ");
  const QString mismatch = QStringLiteral(" №13, 'Type mismatch', строка ");
  // Builds the start of a message up to "строка ", to be matched with startsWith, so the line
  // number after it stays free.
  const auto error = [](const char* name, const QString& rest) {
    return QStringLiteral("Ошибка функции ") + QString::fromLatin1(name) + rest;
  };
  const auto refresh = [](Main_Form& f) { f.Command_Refresh->click(); };
  const auto enter_huge_period = [](Main_Form& f) {
    // A valid double, so the field itself accepts it; it is the arithmetic done with it that
    // overflows.
    f.Text_Period->setText(QStringLiteral("1e308"));
    QTest::keyClick(f.Text_Period, Qt::Key_Return);
  };
  struct Step {
    std::function<void(Main_Form&)> act;
    QStringList expected;  // the start of each message, in order
  };
  struct Case {
    const char* what;
    // The text to find in the example settings and its replacement. An empty replacement deletes
    // the key, with its line break, so no blank line is left.
    std::optional<std::pair<QByteArray, QByteArray>> settings_edit;  // none: no Settings.ini
    QByteArray data;
    QStringList at_start_up;
    QStringList at_load;
    Step then;
  };
  // One message from each of three functions, in the order they are raised, although the fault is
  // met on several plots.
  const QStringList period_faults{error("Deviation_Points_Calculation", overflow),
                                  error("Prepare_Picture", overflow),
                                  error("Refresh_2D_All", overflow)};
  const QByteArray plain = "0;0;0\r\n1;2;3\r\n2;4;6\r\n";
  const Case cases[] = {
      // Values no scaling can use are not taken from the file: one message at start-up, and the
      // designed value works from then on.
      {"period 1e308 in Settings.ini",
       std::pair{QByteArray("Text_Period=1000"), QByteArray("Text_Period=1e308")},
       plain,
       {error("Settings", overflow)},
       {},
       {refresh, {}}},
      {"shift 1e308 in Settings.ini",
       std::pair{QByteArray("Text_Deviation_Time=0"), QByteArray("Text_Deviation_Time=1e308")},
       plain,
       {error("Settings", overflow)},
       {},
       {refresh, {}}},
      // A missing key keeps the designed period: nothing to report at all.
      {"Settings.ini without the period",
       std::pair{QByteArray("Text_Period=1000\n"), QByteArray()},
       plain,
       {},
       {},
       {refresh, {}}},
      {"values near 1e300",
       std::nullopt,
       Huge_Values(),
       {},
       {error("Prepare_Picture", overflow), error("Refresh_2D_All", overflow)},
       {refresh, {error("Prepare_Picture", overflow), error("Refresh_2D_All", overflow)}}},
      {"a period of 1e308 typed", std::nullopt, plain, {}, {}, {enter_huge_period, period_faults}},
  };
  const QByteArray example = [] {
    QFile file(QStringLiteral(TRAJELO_TEST_DATA "/settings/example.ini"));
    // A file that cannot be opened gives an empty array, which the assertion below turns into a
    // plain failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  ASSERT_FALSE(example.isEmpty());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.reset();
    Main_Form::Program_Folder_Override = folder.path();
    // Removes what the previous case wrote; a case without settings_edit must run with no
    // Settings.ini at all.
    QFile::remove(folder.filePath(QStringLiteral("Settings.ini")));
    if (c.settings_edit) {
      QByteArray settings = example;
      // Replacing a text that is not there does nothing and says nothing, so the case would run on
      // unchanged settings and test the wrong thing.
      ASSERT_TRUE(settings.contains(c.settings_edit->first));
      settings.replace(c.settings_edit->first, c.settings_edit->second);
      Write_File(QStringLiteral("Settings.ini"), settings);
    }
    const QString data = Write_File(QStringLiteral("run.csv"), c.data);
    // Takes the messages shown since the last step and clears them, so each step answers for its
    // own. An ASSERT in here leaves just this lambda: after a wrong count the test still goes on
    // to the next step.
    const auto expect_messages = [&](const char* step, const QStringList& expected) {
      const QStringList shown = platform.Message_Texts();
      platform.messages.clear();
      ASSERT_EQ(shown.size(), expected.size()) << step << ":\n" << shown.join("\n").toStdString();
      for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].startsWith(expected[i])) << step << ": " << shown[i].toStdString();
    };
    platform.messages.clear();
    Main_Form& f = Start();
    expect_messages("start-up", c.at_start_up);
    Load(data);
    expect_messages("load", c.at_load);
    // The same fault may be reported again here, since this is a new user action: the 1e300 case
    // expects its two load messages a second time.
    c.then.act(f);
    expect_messages("next action", c.then.expected);
  }
}
