// The analysis window as a user works it: opened by a real click on "Анализ", its table, Ctrl+C,
// "Сохранить" and its question, following "Обновить", F5, Escape, a cancel; and the session's
// analysis and file waited for on a helper thread.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/Analysis_Form.h"
#include "analysis/Analysis_Plot.h"
#include "analysis/Analysis_Plot.h"
#include "analysis/Analysis_Cursor_Rows.h"
#include "analysis/Analysis_Table.h"
#include "analysis/Interval_Tables.h"
#include "output/Picture_Files.h"
#include "output/Sample_File.h"
#include "desktop/Client_Area.h"
#include "desktop/Maximised.h"
#include "desktop/Qt_Platform.h"
#include "platform/Regional_Numbers.h"
#include "reader/Trajectory_Reader.h"
#include "support/Locale_Scope.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {

// Served both to the open dialog by Load_Reference and to the reader by Expected, so the window
// and the comparison use the same reference. The macro has to be a string literal, since it is
// joined to the rest of the path at compile time.
const QString Reference_File = QStringLiteral(TRAJELO_RESOURCES "/Standards/helix_reference.csv");

// A file that cannot be opened reads as empty bytes and raises no failure here; it shows up in the
// caller's comparison.
QByteArray Read_All(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this one, not the test that called it. The
// file is closed, and so flushed, when it goes out of scope.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Each test gets a maximised main form and its own copy of the helix trajectory. Click, Key and
// Open drive the windows through their native handles. Table_Cells flattens what a table shows and
// Cells_Of what it should show, in the same cell order, so the two lists compare directly;
// Expected supplies the figures by a route that bypasses the window and the session.
class Analysis_Window_Test : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Start();
    Test_State(Session()).Help_Shown = true;  // no help window over the main one
    // Saving writes the analysis beside the trajectory, so the tests work on a copy in their own
    // folder and leave the examples as they are.
    trajectory = folder.filePath(QStringLiteral("run1.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"), trajectory));
    Show_Maximised(form.get());
    // Lets the show and layout events run, so the controls have their final places before the
    // first click is aimed at them.
    QApplication::processEvents();
  }
  void TearDown() override {
    // A test that stopped early may have no form. The window is closed before the base fixture
    // takes down what it depends on.
    if (form) form->Close_Analysis_Form();
    // processEvents does not carry out deleteLater, so the deferred deletions are sent explicitly
    // here and wherever a test needs a closed window to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Main_Form_Fixture::TearDown();
  }

  // As the window system delivers a click: to the top-level window, in its coordinates, once
  // the control is scrolled into sight on a small screen.
  static void Click(QWidget* control) {
    QWidget* window = control->window();
    // Only controls of the main form can lie in its scroll area; a button of the analysis window
    // skips this step, as does a main form with no scroll area.
    if (auto* main = qobject_cast<Main_Form*>(window); main && main->Client()->Scroll_Area())
      main->Client()->Scroll_Area()->ensureWidgetVisible(control);
    // Scrolling moves the control, so its position is worked out only after the pending events
    // have run.
    QApplication::processEvents();
    // Sent to the window and not to the widget, so Qt finds the target by position: a control that
    // is disabled, covered or out of sight does not react as it would to a direct call.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
    QApplication::processEvents();
  }
  static void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // Qt matches shortcuts against the active window, so the window meant to get the key is made
    // active first.
    QApplication::setActiveWindow(window);
    QTest::keyClick(window->windowHandle(), key, modifiers);
    QApplication::processEvents();
  }
  // The reference holds until the window is closed; tests that close it call Open again for a new
  // one.
  Analysis_Form& Open() {
    Click(form->Command_Analysis);
    Analysis_Form* window = form->Analysis_Window();
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // The same analysis made here from the files themselves.
  Flight_Analysis Expected(double period_ms, int64_t first, bool reference) {
    // Kept in a field because the save test passes the same series to Write_Sample_File after this
    // returns.
    own = Read_Trajectory(trajectory);
    if (reference) own_reference = Read_Trajectory(Reference_File);
    Flight_Input input;
    input.Trajectory = {own.X, own.Y, own.Z};
    if (reference)
      input.Reference = Flight_Track{own_reference.X, own_reference.Y, own_reference.Z};
    // A sample index, not a time: a shift of 100 s at 500 ms is given as 200.
    input.First = first;
    input.Period_Ms = period_ms;
    return Analyse_Flight(input);
  }
  void Load_Reference() {
    // The answer is queued before the box is ticked, because ticking it is what asks for the file.
    platform.open_answers.push_back(Reference_File);
    Set_Value(form->Check_Standard_Graph, 1);
    ASSERT_TRUE(Test_State(form->Session()).Reference_Loaded);
  }
  // Goes row by row, left to right. Every cell must hold an item, even one with empty text, since
  // item() gives null for a cell never set.
  static QStringList Table_Cells(const QTableWidget& table) {
    QStringList cells;
    for (int r = 0; r < table.rowCount(); ++r)
      for (int c = 0; c < table.columnCount(); ++c) cells << table.item(r, c)->text();
    return cells;
  }
  // The four fields follow the column order of the figures table; a changed column order has to be
  // repeated here.
  static QStringList Cells_Of(const std::vector<Analysis_Table_Row>& rows) {
    QStringList cells;
    for (const Analysis_Table_Row& row : rows)
      cells << row.Caption << row.Shown_Value << row.Unit << row.Shown_Time;
    return cells;
  }

  QString trajectory;
  Read_Result own, own_reference;
};

TEST_F(Analysis_Window_Test, The_Command_Waits_For_A_Whole_Trajectory) {
  EXPECT_FALSE(form->Command_Analysis->isEnabled());
  EXPECT_EQ(form->Command_Analysis->text(), QStringLiteral("Анализ"));
  // Right of "Справка", in the row of the commands, with the commands' height.
  EXPECT_EQ(form->Command_Analysis->geometry(), QRect(816, 824, 65, 25));
  // A load that yields no whole trajectory must leave the command disabled; only the good file
  // after it enables the command.
  Load(QStringLiteral(TRAJELO_EXAMPLES "/damaged_line_17.csv"));
  EXPECT_FALSE(form->Command_Analysis->isEnabled());
  Load(trajectory);
  EXPECT_TRUE(form->Command_Analysis->isEnabled());
}

TEST_F(Analysis_Window_Test, A_Click_Opens_The_Plots_And_The_Table_Of_The_Loaded_Trajectory) {
  Load(trajectory);
  Analysis_Form& window = Open();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Анализ траектории - ") + trajectory);
  // Without a reference: speed and acceleration only, and no reference rows.
  EXPECT_TRUE(window.Plots[0]->isVisible());
  EXPECT_TRUE(window.Plots[1]->isVisible());
  EXPECT_FALSE(window.Plots[2]->isVisible());
  EXPECT_FALSE(window.Plots[3]->isVisible());
  // One value for each sample; 3000 samples a second apart span 2999 s, the duration checked
  // below.
  EXPECT_EQ(window.Plots[0]->Description().Values.size(), 3000u);
  const Flight_Analysis expected = Expected(1000, 0, false);
  EXPECT_EQ(Table_Cells(*window.Table_Figures),
            Cells_Of(Analysis_Table_Rows(expected.Figures, false, Shown_Precision{6, 1})));
  // Asserted, not just expected, because the lines below dereference items of fixed rows.
  ASSERT_EQ(window.Table_Figures->rowCount(), 12);
  EXPECT_EQ(window.Table_Figures->item(0, 0)->text(), QStringLiteral("Длительность"));
  EXPECT_EQ(window.Table_Figures->item(0, 1)->text(), QStringLiteral("2999"));
  EXPECT_EQ(window.Table_Figures->item(0, 2)->text(), QStringLiteral("с"));
  // The digits the coordinates carry (six decimals, samples a second apart); all of them in the
  // cell's tip and in a copy.
  EXPECT_EQ(window.Table_Figures->item(9, 1)->text(), QStringLiteral("0,703055"));
  EXPECT_EQ(window.Table_Figures->item(9, 1)->toolTip(), QStringLiteral("0,703055042237984"));
  EXPECT_EQ(window.Table_Figures->item(9, 3)->text(), QStringLiteral("2686"));
  // The plots are drawn: black, with the white curve.
  const QImage& speed = window.Plots[0]->Picture();
  // pixel() returns an opaque alpha byte too; the mask drops it so that black compares equal to 0.
  EXPECT_EQ(speed.pixel(speed.width() / 2, speed.height() / 3 + 1) & 0xFFFFFF, 0u);
  // A curve across the whole plot lights at least one pixel in each column, so the count must
  // exceed the width. Reading the bits as one run of QRgb relies on a 32-bit format, whose rows
  // have no padding.
  EXPECT_GT(
      std::count(reinterpret_cast<const QRgb*>(speed.constBits()),
                 reinterpret_cast<const QRgb*>(speed.constBits()) + speed.width() * speed.height(),
                 qRgb(255, 255, 255)),
      speed.width());
}

// Through real events only: the window's tables show the session's values, the figures of the
// session's own analysis and the sample its cursor stands on.
TEST_F(Analysis_Window_Test, Its_Tables_Show_The_Session_s_Analysis_And_Cursor) {
  Load(trajectory);
  Analysis_Form& window = Open();
  // Asks for the same period and the same lack of a reference as the open window uses, so both
  // sets of figures must agree.
  const std::optional<Flight_Analysis> session_analysis =
      Session().Analyse_Trajectory(1000, false, trajectory);
  ASSERT_TRUE(session_analysis.has_value());
  EXPECT_EQ(Table_Cells(*window.Table_Figures),
            Cells_Of(Analysis_Table_Rows(session_analysis->Figures, false, Shown_Precision{6, 1})));
  // Reads the cursor at each call, so the expected cells move along with the key presses below.
  const auto cursor_cells = [&] {
    return Cells_Of(Analysis_Cursor_Rows(
        *session_analysis,
        {Test_State(Session()).Data_X, Test_State(Session()).Data_Y, Test_State(Session()).Data_Z},
        Session().Cursor_Sample() - 1, false, Shown_Precision{6, 1}));
  };
  const auto shown_cursor = [&] {
    QStringList cells;
    for (int r = 0; r < window.Table_Cursor->rowCount(); ++r)
      for (int c = 0; c < 3; ++c) cells << window.Table_Cursor->item(r, c)->text();
    return cells;
  };
  // Drops cells 3, 7, 11 and so on, the time of each row of four, to match the three columns
  // shown.
  const auto three = [](const QStringList& four_columns) {
    QStringList cells;  // the cursor's table has no time column
    for (int i = 0; i < four_columns.size(); ++i)
      if (i % 4 != 3) cells << four_columns[i];
    return cells;
  };
  for (int step = 0; step < 3; ++step) {
    // The key goes to the main form, and no refresh follows: the analysis window has to follow the
    // cursor by itself. The cursor starts at sample 1, so the first press gives 2, which is index
    // 1 in the series.
    Key(form.get(), Qt::Key_F8);
    ASSERT_EQ(Session().Cursor_Sample(), step + 2);
    EXPECT_EQ(shown_cursor(), three(cursor_cells())) << step;
  }
}

// A recording in East, North, Up metres: every table of the window names E, N, U where a plain
// file's names X, Y, Z, and nothing else in the captions changes.
TEST_F(Analysis_Window_Test, Its_Tables_Name_The_Axes_As_The_Recording_Has_Them) {
  QFile helix(trajectory);
  ASSERT_TRUE(helix.open(QIODevice::ReadOnly));
  // The samples are read once, and each case puts its own header before them, so only the axis
  // names can differ between the cases.
  const QByteArray samples = helix.readAll();
  helix.close();
  const auto captions = [](const QTableWidget& table) {
    QStringList cells;
    for (int r = 0; r < table.rowCount(); ++r) cells << table.item(r, 0)->text();
    return cells.join(QLatin1Char('|'));
  };
  struct Case {
    const char* header;
    bool east_north_up;
  };
  QString plain_figures, plain_cursor, plain_interval;
  // The order matters: the first case, with no header, supplies the captions the others are
  // compared with. The last returns to X, Y, Z after E, N, U, so names left over from the case
  // before would be noticed.
  for (const Case c : {Case{"", false}, Case{"e;n;u\n", true}, Case{"x;y;z\n", false}}) {
    SCOPED_TRACE(c.header);
    Load(Write_File(QStringLiteral("axes.csv"), QByteArray(c.header) + samples));
    Analysis_Form& window = Open();
    // Both marks are set, and the events run, before the interval table is read.
    Session().Set_Mark(Mark::A, 2);
    Session().Set_Mark(Mark::B, 30);
    QApplication::processEvents();
    const QString figures = captions(*window.Table_Figures);
    const QString cursor = captions(*window.Table_Cursor);
    const QString interval = captions(*window.Intervals->Table_Interval);
    // Without this, empty captions would compare equal to empty captions in each case and the test
    // would prove nothing.
    ASSERT_FALSE(interval.isEmpty());
    if (plain_figures.isEmpty()) {
      plain_figures = figures, plain_cursor = cursor, plain_interval = interval;
      EXPECT_TRUE(figures.contains(QStringLiteral("Наименьший X")));
      EXPECT_TRUE(cursor.contains(QStringLiteral("|Z|")));
      EXPECT_TRUE(interval.contains(QStringLiteral("ΔY")));
    }
    // Swaps only the Latin capitals X, Y and Z; the rest of the captions is Cyrillic, so any other
    // difference still fails the comparison.
    const auto shown = [&](QString text) {
      if (!c.east_north_up) return text;
      return text.replace(QLatin1Char('X'), QLatin1Char('E'))
          .replace(QLatin1Char('Y'), QLatin1Char('N'))
          .replace(QLatin1Char('Z'), QLatin1Char('U'));
    };
    EXPECT_EQ(figures, shown(plain_figures));
    EXPECT_EQ(cursor, shown(plain_cursor));
    EXPECT_EQ(interval, shown(plain_interval));
    EXPECT_EQ(interval.contains(QStringLiteral("ΔE")), c.east_north_up);
    // Ctrl+C copies the names shown.
    QGuiApplication::clipboard()->clear();
    Key(&window, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    // The tab ends the caption's cell, so the whole caption must match and not just its beginning.
    // The clipboard was cleared above, so text from the previous case cannot satisfy the check.
    EXPECT_EQ(copied.contains(QStringLiteral("Наименьший E\t")), c.east_north_up);
    EXPECT_EQ(copied.contains(QStringLiteral("Наименьший X\t")), !c.east_north_up);
    // Closed and deleted here so that the next case starts with a new window.
    form->Close_Analysis_Form();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(Analysis_Window_Test, Signed_Deviations_Say_So_And_One_Sample_Says_Why_Its_Plots_Are_Empty) {
  Load(trajectory);
  Load_Reference();
  Analysis_Form& window = Open();
  // With a reference the table has its full set of rows; the assertion also makes rows 15 to 17
  // below exist.
  ASSERT_EQ(window.Table_Figures->rowCount(), Figure_Count);
  for (int r = 15; r <= 17; ++r)
    EXPECT_TRUE(window.Table_Figures->item(r, 0)->text().contains(QStringLiteral("со знаком")))
        << window.Table_Figures->item(r, 0)->text().toStdString();
  // Speed and acceleration in the units their captions give, on a labelled time axis.
  EXPECT_EQ(window.Plots[0]->Description().Caption, QStringLiteral("Скорость v, м/с"));
  // After the deferred deletion the reference to this window must not be used, so the second half
  // opens its own.
  window.close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // One sample: no speed and no acceleration, and the plots say so, in white in their middle.
  Set_Value(form->Check_Standard_Graph, 0);
  Load(QStringLiteral(TRAJELO_EXAMPLES "/one_sample.csv"));
  ASSERT_EQ(Test_State(Session()).Count_Max, 1);
  Analysis_Form& single = Open();
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const Analysis_Plot& plot = *single.Plots[size_t(k)];
    EXPECT_TRUE(plot.Description().Values.empty());
    EXPECT_TRUE(plot.Description().Empty_Note.startsWith(QStringLiteral("Нет значений")));
    const QImage& image = plot.Picture();
    int white = 0;
    // Counts bright pixels in the middle third of the height. The threshold of 160 also takes in
    // the softer edges of smoothed letters, and more than 20 such pixels mean that a text was
    // drawn.
    for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y)
      for (int x = 5; x < image.width() - 5; ++x) white += qGray(image.pixel(x, y)) > 160;
    EXPECT_GT(white, 20);
  }
  // Its one position shows as written.
  EXPECT_EQ(single.Table_Figures->item(3, 1)->text(), Real_To_Text(12.5));
}

TEST_F(Analysis_Window_Test, Ctrl_C_Copies_The_Table_Tab_Separated_In_The_Regional_Format) {
  Load(trajectory);
  Analysis_Form& window = Open();
  QGuiApplication::clipboard()->clear();
  Key(&window, Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  QStringList lines = copied.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 13);
  EXPECT_EQ(lines[0], QStringLiteral("Величина\tЗначение\tЕдиница\tВремя, с"));
  EXPECT_EQ(lines[10], QStringLiteral("Наибольшая скорость\t0,703055042237984\tм/с\t2686"));
  // The average belongs to no single moment: its time is empty, but the tab before it stays, so
  // each line has four columns.
  EXPECT_EQ(lines[11], QStringLiteral("Средняя скорость\t0,419377688412022\tм/с\t"));

  const Locale_Scope english(QLocale::English);
  // The window is refreshed after the locale changes and before the copy; the decimal comma then
  // becomes a point, with digits and tabs unchanged.
  Key(&window, Qt::Key_F5);
  Key(&window, Qt::Key_C, Qt::ControlModifier);
  lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 13);
  EXPECT_EQ(lines[10], QStringLiteral("Наибольшая скорость\t0.703055042237984\tм/с\t2686"));
}

TEST_F(Analysis_Window_Test, Save_Writes_The_File_Beside_The_Trajectory_And_Asks_Before_Replacing) {
  Load(trajectory);
  Analysis_Form& window = Open();
  const QString path = trajectory + QStringLiteral(" - анализ.csv");
  EXPECT_EQ(window.Sample_File(), path);
  // Clears earlier messages, so the exact list below also proves that a first save asks no
  // question.
  platform.messages.clear();
  Key(&window, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(platform.Message_Texts(),
            QStringList{QStringLiteral("Файл анализа сохранен: ") + path});
  const QByteArray saved = Read_All(path);
  const Flight_Analysis expected = Expected(1000, 0, false);
  QTemporaryDir other;
  const QString mine = other.filePath(QStringLiteral("mine.csv"));
  // The same samples are written by a direct call with a decimal comma, and the two files are
  // compared byte for byte.
  ASSERT_TRUE(Write_Sample_File(expected, {own.X, own.Y, own.Z}, mine, ','));
  EXPECT_EQ(saved, Read_All(mine));
  EXPECT_TRUE(saved.startsWith("t;X;Y;Z;v;a;d;e\r\n0;45;0;0;0,181067468110647;"));
  // The header and 3000 samples, each line ended by CR LF.
  EXPECT_EQ(saved.count("\r\n"), 3001);

  // An existing file: asked first; No leaves it, Yes replaces it.
  Write(path, "old");
  const QString question =
      QStringLiteral("Файл ") + path + QStringLiteral(" существует, заменить?");
  platform.messages.clear();
  // The answer must be ready before the click, which runs the whole save, question included.
  platform.answers = {Message_Answer::No};
  Click(window.Command_Save);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, question);
  EXPECT_EQ(platform.messages[0].buttons, Message_Buttons::Yes_No);
  EXPECT_EQ(platform.messages[0].title, Replace_Question_Title);
  EXPECT_EQ(Read_All(path), QByteArray("old"));

  platform.messages.clear();
  platform.answers = {Message_Answer::Yes};
  Click(window.Command_Save);
  // The order counts: the question comes first and the confirmation only after the file is
  // replaced.
  EXPECT_EQ(platform.Message_Texts(),
            (QStringList{question, QStringLiteral("Файл анализа сохранен: ") + path}));
  EXPECT_EQ(Read_All(path), saved);
}

TEST_F(Analysis_Window_Test, It_Follows_The_Period_Shift_And_Reference_When_Refresh_Runs) {
  Load(trajectory);
  Analysis_Form& window = Open();
  form->Text_Period->setText(QStringLiteral("500"));
  form->Text_Deviation_Time->setText(QStringLiteral("100"));
  // Typed, not yet applied: the window still shows what it showed.
  EXPECT_EQ(window.Analysis()->First, 0);
  Click(form->Command_Refresh);
  // 100 s at 500 ms a sample is 100 / 0.5 = 200 samples.
  ASSERT_EQ(Test_State(Session()).Deviation_Points, 200);
  ASSERT_TRUE(window.Analysis());
  EXPECT_EQ(window.Analysis()->First, 200);
  EXPECT_EQ(window.Analysis()->Samples.Step_S, 0.5);
  // Samples 200 to 2999 make 2799 steps of half a second, 1399.5 s.
  EXPECT_EQ(window.Table_Figures->item(0, 1)->text(), Real_To_Text((2999 - 200) * 0.5));

  Load_Reference();
  Click(form->Command_Refresh);
  EXPECT_TRUE(window.Plots[2]->isVisible());
  EXPECT_TRUE(window.Plots[3]->isVisible());
  const Flight_Analysis expected = Expected(500, 200, true);
  // The second precision value is the sample step in seconds, so it is now 0.5 and no longer 1.
  EXPECT_EQ(Table_Cells(*window.Table_Figures),
            Cells_Of(Analysis_Table_Rows(expected.Figures, true, Shown_Precision{6, 0.5})));
  EXPECT_EQ(window.Table_Figures->rowCount(), Figure_Count);

  // The reference put away: gone from the window at the next refresh.
  Set_Value(form->Check_Standard_Graph, 0);
  Click(form->Command_Refresh);
  EXPECT_FALSE(window.Plots[2]->isVisible());
  EXPECT_EQ(window.Table_Figures->rowCount(), 12);
}

TEST_F(Analysis_Window_Test, Escape_Closes_It_And_A_New_Load_Closes_It) {
  Load(trajectory);
  Analysis_Form* window = &Open();
  Key(window, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form->Analysis_Window(), nullptr);

  // The old pointer dangles once the closed window is deleted, so it is taken anew.
  window = &Open();
  ASSERT_TRUE(window->isVisible());
  Load(trajectory);
  EXPECT_EQ(form->Analysis_Window(), nullptr) << "it would show the trajectory before";
}

TEST_F(Analysis_Window_Test, A_Cancelled_Analysis_Leaves_What_Was_Shown) {
  Load(trajectory);
  Load_Reference();
  // Cancelled before the first: no window.
  platform.cancel_waits = true;
  // Drops the waits recorded while loading, leaving only the analysis in the list.
  platform.wait_texts.clear();
  // Clicked directly, since Open expects a window and here there must be none.
  Click(form->Command_Analysis);
  EXPECT_EQ(platform.wait_texts,
            QStringList{QStringLiteral("Анализ траектории \"") + trajectory + '"'});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form->Analysis_Window(), nullptr);

  platform.cancel_waits = false;
  Analysis_Form& window = Open();
  // The cells are copied before the cancelled refresh, as the window itself is the only other
  // record of them.
  const QStringList shown = Table_Cells(*window.Table_Figures);
  platform.cancel_waits = true;
  form->Text_Period->setText(QStringLiteral("250"));
  Key(&window, Qt::Key_F5);
  EXPECT_EQ(Table_Cells(*window.Table_Figures), shown);
  // Had the cancelled refresh taken the typed 250 ms, the step would be 0.25.
  EXPECT_EQ(window.Analysis()->Samples.Step_S, 1.0);
  EXPECT_TRUE(window.isVisible());
}

// The analysis and the file as long work on the program's own platform: run on a helper thread,
// they give what the direct calls give.
TEST(Analysis_Session_Parallel, Waited_Analysis_And_File_Match_The_Direct_Ones) {
  Qt_Platform platform;
  // The platform is a local object registered by address, so it has to be unregistered before the
  // test ends.
  Set_Platform(&platform);
  Trajectory_Session session;
  // Lines enough for several blocks of the file, written on several threads.
  const int n = 40000;
  for (int i = 0; i < n; ++i) {
    Test_State(session).Data_X.push_back(std::cos(i * 1e-3) * 40);
    Test_State(session).Data_Y.push_back(std::sin(i * 1e-3) * 40);
    Test_State(session).Data_Z.push_back(i * 0.01);
  }
  // The reference has half as many samples, 20000 to 40000, and slightly different radii and
  // climb, so the two paths do not coincide.
  for (int i = 0; i < n / 2; ++i) {
    Test_State(session).Standard_X.push_back(std::cos(i * 1e-3) * 41);
    Test_State(session).Standard_Y.push_back(std::sin(i * 1e-3) * 39);
    Test_State(session).Standard_Z.push_back(i * 0.011);
  }
  // The series are filled directly and not by a load, so the last indices are set by hand: 39999
  // and 19999.
  Test_State(session).Last_Index = n - 1;
  Test_State(session).Standard_Last_Index = n / 2 - 1;
  Test_State(session).Deviation_Points = 17;
  const std::optional<Flight_Analysis> waited = session.Analyse_Trajectory(20, true, "x");
  ASSERT_TRUE(waited);
  Flight_Input input = session.Analysis_Input(20, true);
  // One thread gives the plain sequential result to compare the waited one with.
  input.Threads = 1;
  const Flight_Analysis direct = Analyse_Flight(input);
  for (int f = 0; f < Figure_Count; ++f) {
    // Compared exactly, with no tolerance: dividing the work among threads must not change a
    // single bit. A NaN would fail even on both sides, so each figure must have a value.
    EXPECT_EQ(waited->Figures.Rows[size_t(f)].Value, direct.Figures.Rows[size_t(f)].Value) << f;
    EXPECT_EQ(waited->Figures.Rows[size_t(f)].Sample, direct.Figures.Rows[size_t(f)].Sample) << f;
  }

  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("samples.csv"));
  ASSERT_TRUE(session.Save_Analysis_Samples(*waited, path));
  std::string lines = "t;X;Y;Z;v;a;d;e\r\n";
  // The expected file is built in one call over all the samples, so a block lost, repeated or out
  // of order in the saved file shows as a difference.
  Append_Sample_Lines(
      direct, {Test_State(session).Data_X, Test_State(session).Data_Y, Test_State(session).Data_Z},
      0, direct.Count(), Regional_Decimal_Separator(), lines);
  EXPECT_EQ(Read_All(path), QByteArray::fromStdString(lines));
  Set_Platform(nullptr);
}

}  // namespace
