// The shared cursor in the analysis window, as a user meets it: the line on each time plot and the
// values at it follow picking in the main window, its steps and playback; a Ctrl+click on a plot
// moves the cursor everywhere; nothing is shown without an analysis, nor after the window closed.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "analysis/Analysis_Cursor_Rows.h"
#include "analysis/Analysis_Form.h"
#include "analysis/Analysis_Plot.h"
#include "compute/Sample_Picking.h"
#include "desktop/Client_Area.h"
#include "frame/Playback_Driver.h"
#include "frame/Plot_Form.h"
#include "output/Sample_File.h"
#include "plot2d/Plot_Pixel_Map.h"
#include "platform/Regional_Numbers.h"
#include "reader/Trajectory_Reader.h"
#include "support/Locale_Scope.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {

constexpr int Samples = 41;

// X grows as the cube of the time and Y evenly, so speed and acceleration grow along the flight;
// the reference lies above it by more at each sample. Coordinates carry two decimals.
QByteArray Track(bool reference) {
  QByteArray text;
  for (int i = 0; i < Samples; ++i) {
    const double x = 0.01 * i * i * i, y = 2.0 * i, z = 10 + (reference ? 0.05 * i * i : 0.0);
    text += (Real_To_Text(x) + ';' + Real_To_Text(y) + ';' + Real_To_Text(z) + '\n').toUtf8();
  }
  return text;
}

// Where a plot's picture shows its area, found from its axes' pixels alone: the value axis is the
// column holding most of the axes' colour, the time axis (value 0) the row holding most of it,
// its right end the last pixel of it or of a grid line on it.
struct Found_Area {
  int left = -1, right = -1, top = -1, bottom = -1;
};

Found_Area Find_Area(const QImage& image) {
  const QRgb axis = qRgb(100, 100, 50);
  const auto is_axis = [&](int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFF) == (axis & 0xFFFFFF);
  };
  Found_Area a;
  int most = 0;
  for (int x = 0; x < image.width(); ++x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) n += is_axis(x, y);
    if (n > most) most = n, a.left = x;
  }
  most = 0;
  for (int y = 0; y < image.height(); ++y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x) n += is_axis(x, y);
    if (n > most) most = n, a.bottom = y;
  }
  // A grid line may stand on its right end.
  const QRgb grid = qRgb(64, 64, 50);
  for (int x = 0; x < image.width(); ++x)
    if (is_axis(x, a.bottom) || (image.pixel(x, a.bottom) & 0xFFFFFF) == (grid & 0xFFFFFF))
      a.right = x;
  for (int y = image.height() - 1; y >= 0; --y)
    if (is_axis(a.left, y)) a.top = y;
  return a;
}

// What the screen shows of a plot beyond its picture: the columns that differ, how many pixels
// differ and whether every one of them is the cursor's red.
struct Shown_Line {
  std::set<int> columns;
  int pixels = 0, top = -1, bottom = -1;
  bool all_red = true;
};

Shown_Line Line_On_Screen(Analysis_Plot& plot) {
  const QImage shown = plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage picture = plot.Picture().convertToFormat(QImage::Format_RGB32);
  Shown_Line line;
  EXPECT_EQ(shown.size(), picture.size());
  for (int y = 0; y < std::min(shown.height(), picture.height()); ++y)
    for (int x = 0; x < std::min(shown.width(), picture.width()); ++x) {
      if (shown.pixel(x, y) == picture.pixel(x, y)) continue;
      line.columns.insert(x);
      ++line.pixels;
      if (line.top < 0) line.top = y;
      line.bottom = y;
      if ((shown.pixel(x, y) & 0xFFFFFF) != 0xFF0000) line.all_red = false;
    }
  return line;
}

class Analysis_Cursor_Test : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Available_Geometry_Override = [](const QWidget*) { return QRect(0, 0, 1600, 1200); };
    Start();
    Test_State(Session()).Help_Shown = true;
    form->show();
    form->resize(1600, 1200);
    QApplication::processEvents();
  }
  void TearDown() override {
    if (form) form->Close_Analysis_Form();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Available_Geometry_Override = nullptr;
    Main_Form_Fixture::TearDown();
  }

  // The trajectory (and its reference) written in the regional format of the moment and loaded,
  // with the period and the time shift applied by "Обновить".
  void Load_Flight(bool reference, const QString& period, const QString& shift) {
    trajectory = Write_File(QStringLiteral("flight.csv"), Track(false));
    Load(trajectory);
    ASSERT_EQ(Test_State(Session()).Count_Max, Samples);
    if (reference) {
      platform.open_answers.push_back(Write_File(QStringLiteral("reference.csv"), Track(true)));
      Set_Value(form->Check_Standard_Graph, 1);
      ASSERT_TRUE(Test_State(Session()).Reference_Loaded);
    }
    form->Text_Period->setText(period);
    form->Text_Deviation_Time->setText(shift);
    Click(form->Command_Refresh);
  }
  Analysis_Form& Open() {
    Click(form->Command_Analysis);
    Analysis_Form* window = form->Analysis_Window();
    if (!window) {
      ADD_FAILURE() << "no analysis window";
      std::abort();
    }
    window->show();
    window->resize(1200, 820);
    QApplication::processEvents();
    return *window;
  }
  // As the window system delivers a click: to the top-level window, in its coordinates.
  static void Click(QWidget* control, QPoint at, Qt::KeyboardModifiers modifiers = {},
                    Qt::MouseButton button = Qt::LeftButton) {
    QWidget* window = control->window();
    QApplication::setActiveWindow(window);
    QTest::mouseClick(window->windowHandle(), button, modifiers, control->mapTo(window, at));
    QApplication::processEvents();
  }
  static void Click(QWidget* control) { Click(control, control->rect().center()); }

  // The analysis of the files made here, and its line for sample index i as the file holds it.
  Flight_Analysis Expected(double period_ms, int64_t first, bool reference) {
    own = Read_Trajectory(trajectory);
    Flight_Input input;
    input.Trajectory = {own.X, own.Y, own.Z};
    if (reference) {
      own_reference = Read_Trajectory(folder.filePath(QStringLiteral("reference.csv")));
      input.Reference = Flight_Track{own_reference.X, own_reference.Y, own_reference.Z};
    }
    input.First = first;
    input.Period_Ms = period_ms;
    return Analyse_Flight(input);
  }
  QStringList File_Line(const Flight_Analysis& analysis, int64_t index) const {
    std::string line;
    Append_Sample_Lines(analysis, {own.X, own.Y, own.Z}, index - analysis.First,
                        index - analysis.First + 1, Regional_Decimal_Separator(), line);
    return QString::fromStdString(line).trimmed().split(QLatin1Char(';'));
  }
  // The cursor rows' values with every digit: a cell's tip where it shows fewer.
  static QStringList Whole_Values(const QTableWidget& table) {
    QStringList values;
    for (int r = 0; r < table.rowCount(); ++r) {
      const QTableWidgetItem* item = table.item(r, 1);
      values << (item->toolTip().isEmpty() ? item->text() : item->toolTip());
    }
    return values;
  }
  // Each shown plot's line stands in the column of the sample's time, over the whole area, red;
  // the pictures never hold it.
  void Expect_Line_At(Analysis_Form& window, const Flight_Analysis& expected, int64_t index) {
    const double t0 = double(expected.First) * expected.Samples.Step_S;
    const double t1 = double(expected.Last) * expected.Samples.Step_S;
    const double t = double(index) * expected.Samples.Step_S;
    for (Analysis_Plot* plot : window.Plots) {
      if (!plot->isVisible()) continue;
      SCOPED_TRACE(plot->objectName().toStdString());
      const Found_Area a = Find_Area(plot->Picture());
      ASSERT_GT(a.right, a.left + 100);
      ASSERT_GT(a.bottom, a.top + 50);
      const int column = a.left + int(std::lround((t - t0) / (t1 - t0) * (a.right - a.left)));
      const Shown_Line line = Line_On_Screen(*plot);
      EXPECT_EQ(line.columns, std::set<int>{column}) << "time " << t;
      EXPECT_TRUE(line.all_red);
      // Where it covers what was red already it does not differ: the curve never is.
      EXPECT_EQ(line.top, a.top);
      EXPECT_EQ(line.bottom, a.bottom);
    }
  }
  // The table's values are the file's for that sample, shown with the digits the data carry.
  void Expect_Values_At(Analysis_Form& window, const Flight_Analysis& expected, int64_t index,
                        bool reference) {
    const QStringList file = File_Line(expected, index);
    ASSERT_EQ(file.size(), 8);
    QStringList wanted = {QString::number(index + 1)};
    wanted += file.mid(0, reference ? 8 : 6);
    EXPECT_EQ(Whole_Values(*window.Table_Cursor), wanted);
    // Shown rounded, never further than half the last digit shown (two decimals for
    // positions, three for a speed over 0,1 s, four for an acceleration).
    const double tolerance[] = {0, 0.05, 0.005, 0.005, 0.005, 0.0005, 0.00005, 0.005, 0.005};
    for (int r = 1; r < window.Table_Cursor->rowCount(); ++r) {
      const QString shown = window.Table_Cursor->item(r, 1)->text();
      if (wanted[r].isEmpty()) {
        EXPECT_TRUE(shown.isEmpty()) << r;
        continue;
      }
      EXPECT_NEAR(Text_To_Real(shown), Text_To_Real(wanted[r]), tolerance[r] * (1 + 1e-9))
          << "row " << r << ": " << shown.toStdString();
    }
  }

  QString trajectory;
  Read_Result own, own_reference;
};

TEST_F(Analysis_Cursor_Test, Line_And_Values_Follow_Picking_Steps_And_Playback_In_Both_Formats) {
  for (const QLocale::Language language : {QLocale::Russian, QLocale::English}) {
    SCOPED_TRACE(language == QLocale::Russian ? "Russian" : "English");
    const Locale_Scope scope(language);
    Load_Flight(true, QStringLiteral("100"), QStringLiteral("0"));
    Analysis_Form& window = Open();
    for (Analysis_Plot* plot : window.Plots) EXPECT_TRUE(plot->isVisible());
    const Flight_Analysis expected = Expected(100, 0, true);
    const QStringList captions = {"Отсчет",
                                  "Время t",
                                  "X",
                                  "Y",
                                  "Z",
                                  "Скорость v",
                                  "Ускорение a",
                                  "Отклонение от эталона d",
                                  "Отклонение от пути эталона e"};
    ASSERT_EQ(window.Table_Cursor->rowCount(), captions.size());
    for (int r = 0; r < captions.size(); ++r)
      EXPECT_EQ(window.Table_Cursor->item(r, 0)->text(), captions[r]);
    EXPECT_EQ(window.Table_Cursor->item(6, 2)->text(), QStringLiteral("м/с²"));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    std::vector<QImage> pictures;
    for (Analysis_Plot* plot : window.Plots) pictures.push_back(plot->Picture());

    // Where the load left the cursor.
    const int64_t start = Test_State(Session()).View_Index;
    Expect_Line_At(window, expected, start);
    Expect_Values_At(window, expected, start, true);

    // A Ctrl+click on the main window's first projection at sample 30.
    const Pick_Point p = Session().Overview_Position(
        0, {Test_State(Session()).Data_X[29], Test_State(Session()).Data_Y[29], 0}, 29,
        form->Picture_2d[0]->Scale_Height());
    Click(form->Picture_2d[0], QPoint(int(std::lround(p.x)), int(std::lround(p.y))),
          Qt::ControlModifier);
    ASSERT_EQ(form->Text_View_Value->text(), QStringLiteral("30"));
    Expect_Line_At(window, expected, 29);
    Expect_Values_At(window, expected, 29, true);

    // A step forward from the main window.
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form->windowHandle(), Qt::Key_F8);
    ASSERT_EQ(form->Text_View_Value->text(), QStringLiteral("31"));
    Expect_Line_At(window, expected, 30);
    Expect_Values_At(window, expected, 30, true);

    // Playback: two and a half periods on.
    form->Playback->Play(true);
    form->Playback->Frame(250);
    ASSERT_EQ(form->Text_View_Value->text(), QStringLiteral("33"));
    Expect_Line_At(window, expected, 32);
    Expect_Values_At(window, expected, 32, true);
    // On to the end, where playback stops: the line at the right end of the time axis.
    form->Playback->Frame(1e6);
    EXPECT_FALSE(form->Playback->Playing());
    Expect_Line_At(window, expected, Samples - 1);
    Expect_Values_At(window, expected, Samples - 1, true);

    // On the screen only: the pictures and the copy are as before any move.
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(window.Plots[k]->Picture(), pictures[k]) << k;
    QGuiApplication::clipboard()->clear();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), copied);

    // The reference put away: its rows go at the next refresh.
    Set_Value(form->Check_Standard_Graph, 0);
    Click(form->Command_Refresh);
    EXPECT_EQ(window.Table_Cursor->rowCount(), 7);
    Expect_Values_At(window, Expected(100, 0, false), Samples - 1, false);
    form->Close_Analysis_Form();
  }
}

// Space, F7 and F8 play and step in the analysis window as in the plot windows: as it opens, and
// after a click on any of its plots; on a button Space presses it as ever.
TEST_F(Analysis_Cursor_Test, Space_F7_And_F8_Play_And_Step_In_The_Analysis_Window_Too) {
  Load_Flight(false, QStringLiteral("100"), QStringLiteral("0"));
  Analysis_Form& window = Open();
  const Flight_Analysis expected = Expected(100, 0, false);
  Playback_Driver& driver = *form->Playback;
  QApplication::setActiveWindow(&window);
  QWindow* keys = window.windowHandle();
  for (Analysis_Plot* clicked : {static_cast<Analysis_Plot*>(nullptr), window.Plots[1]}) {
    SCOPED_TRACE(clicked ? "after a click on a plot" : "as it opens");
    if (clicked) Click(clicked, QPoint(5, 5));
    Session().Move_Cursor(20);
    QTest::keyClick(keys, Qt::Key_F8);
    EXPECT_EQ(form->Text_View_Value->text(), QStringLiteral("21"));
    Expect_Line_At(window, expected, 20);
    Expect_Values_At(window, expected, 20, false);
    QTest::keyClick(keys, Qt::Key_F7);
    QTest::keyClick(keys, Qt::Key_F7);
    EXPECT_EQ(form->Text_View_Value->text(), QStringLiteral("19"));
    Expect_Line_At(window, expected, 18);
    QTest::keyClick(keys, Qt::Key_Space);
    EXPECT_TRUE(driver.Playing());
    QTest::keyClick(keys, Qt::Key_Space);
    EXPECT_FALSE(driver.Playing());
  }
  window.Command_Copy->setFocus();
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(keys, Qt::Key_Space);
  EXPECT_FALSE(driver.Playing());
  EXPECT_FALSE(QGuiApplication::clipboard()->text().isEmpty());
  EXPECT_EQ(form->Text_View_Value->text(), QStringLiteral("19"));
}

TEST_F(Analysis_Cursor_Test, Ctrl_Click_On_A_Plot_Moves_Every_Window_To_The_Sample_At_That_Time) {
  // Shifted by 1 s: the samples taken begin at index 10.
  Load_Flight(true, QStringLiteral("100"), QStringLiteral("1"));
  ASSERT_EQ(Test_State(Session()).Deviation_Points, 10);
  Analysis_Form& window = Open();
  const Flight_Analysis expected = Expected(100, 10, true);
  ASSERT_EQ(window.Analysis()->First, 10);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    Analysis_Plot& plot = *window.Plots[size_t(k)];
    const Found_Area a = Find_Area(plot.Picture());
    const double per_sample = double(a.right - a.left) / (Samples - 1 - 10);
    for (const int64_t index : {20, 11, 40, 10}) {
      const int x = a.left + int(std::lround(double(index - 10) * per_sample));
      // Anywhere up the plot: only the time counts.
      Click(&plot, QPoint(x, (a.top + a.bottom) / 2 + k * 7), Qt::ControlModifier);
      EXPECT_EQ(form->Text_View_Value->text(), QString::number(index + 1)) << "x " << x;
      Expect_Line_At(window, expected, index);
      Expect_Values_At(window, expected, index, true);
    }
    // Beyond either end of the axis: the first or the last sample taken.
    Click(&plot, QPoint(2, a.top + 3), Qt::ControlModifier);
    EXPECT_EQ(form->Text_View_Value->text(), QStringLiteral("11"));
    Click(&plot, QPoint(plot.width() - 3, a.bottom), Qt::ControlModifier);
    EXPECT_EQ(form->Text_View_Value->text(), QString::number(Samples));
    // Half-way between two samples: the earlier, as on the main window's time plots.
    const int between = a.left + int(std::lround(10.5 * per_sample));
    const double steps = double(between - a.left) / per_sample;
    Click(&plot, QPoint(between, a.bottom - 4), Qt::ControlModifier);
    EXPECT_EQ(form->Text_View_Value->text(), QString::number(Pick_By_Time(steps, 10, 40) + 1));

    // A plain click, or Ctrl with the right button, picks nothing.
    Click(&plot, QPoint(a.left + 3, a.top + 10));
    Click(&plot, QPoint(a.left + 3, a.top + 10), Qt::ControlModifier, Qt::RightButton);
    EXPECT_EQ(form->Text_View_Value->text(), QString::number(Pick_By_Time(steps, 10, 40) + 1));
  }
  // The main window's markers went with it.
  const size_t at = static_cast<size_t>(Test_State(Session()).View_Index);
  const Pick_Point marker = Session().Overview_Position(
      0, {Test_State(Session()).Data_X[at], Test_State(Session()).Data_Y[at], 0}, at,
      form->Picture_2d[0]->Scale_Height());
  EXPECT_FLOAT_EQ(form->Shape[0]->Left(), float(marker.x - 4));
  EXPECT_FLOAT_EQ(form->Shape[0]->Top(), float(marker.y - 4));
}

TEST_F(Analysis_Cursor_Test, Nothing_Shows_Before_An_Analysis_Outside_Its_Samples_Or_Once_Closed) {
  Load_Flight(false, QStringLiteral("100"), Real_To_Text(1.0));
  // A window that has analysed nothing yet draws no line and lists no value.
  {
    Analysis_Links links;
    links.Session = &Session();
    links.Choice = [] { return Analysis_Choice{}; };
    Analysis_Form bare(std::move(links));
    bare.show();
    QApplication::processEvents();
    Session().Move_Cursor(20);
    for (Analysis_Plot* plot : bare.Plots) EXPECT_TRUE(Line_On_Screen(*plot).columns.empty());
    EXPECT_EQ(bare.Table_Cursor->rowCount(), 0);
    Click(bare.Plots[0], QPoint(200, 60), Qt::ControlModifier);
    EXPECT_EQ(form->Text_View_Value->text(), QStringLiteral("20"));
  }
  // Gone, it is told nothing more.
  EXPECT_EQ(Session().Move_Cursor(21), 21);

  Analysis_Form& window = Open();
  ASSERT_EQ(window.Analysis()->First, 10);
  Expect_Line_At(window, Expected(100, 10, false), 20);
  // A shift applied without "Обновить" lets the cursor stand before the samples analysed: the
  // window shows the sample but no line and no value.
  form->Text_Deviation_Time->setText(QStringLiteral("0"));
  form->Text_Deviation_Time->setFocus();
  QApplication::setActiveWindow(form.get());
  QTest::keyClick(form->windowHandle(), Qt::Key_Return);
  ASSERT_EQ(Test_State(Session()).Deviation_Points, 0);
  ASSERT_EQ(window.Analysis()->First, 10);
  Session().Move_Cursor(4);
  for (Analysis_Plot* plot : window.Plots)
    if (plot->isVisible()) {
      EXPECT_TRUE(Line_On_Screen(*plot).columns.empty());
    }
  EXPECT_EQ(Whole_Values(*window.Table_Cursor), (QStringList{"4", "", "", "", "", "", ""}));

  // Closed and not yet deleted (closing deletes it at the next turn of the event loop): it no
  // longer follows.
  Session().Move_Cursor(30);
  const QString shown = window.Table_Cursor->item(0, 1)->text();
  ASSERT_EQ(shown, QStringLiteral("30"));
  QPointer<Analysis_Form> closed = &window;
  window.close();
  Session().Move_Cursor(31);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->Table_Cursor->item(0, 1)->text(), shown);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(closed);
  EXPECT_EQ(Session().Move_Cursor(32), 32);
}

TEST_F(Analysis_Cursor_Test, One_Sample_Has_No_Line_On_Its_Empty_Plots_And_Its_Position_Listed) {
  Load(Write_File(QStringLiteral("one.csv"), (Real_To_Text(12.5) + ";-3;7\n").toUtf8()));
  ASSERT_EQ(Test_State(Session()).Count_Max, 1);
  Analysis_Form& window = Open();
  Session().Move_Cursor(1);
  for (Analysis_Plot* plot : window.Plots)
    if (plot->isVisible()) {
      EXPECT_TRUE(Line_On_Screen(*plot).columns.empty());
    }
  // The main window's period is 1000 ms by default.
  EXPECT_EQ(Whole_Values(*window.Table_Cursor),
            (QStringList{"1", "0", Real_To_Text(12.5), "-3", "7", "", ""}));
  // A Ctrl+click on an empty plot picks nothing and fails nothing.
  platform.messages.clear();
  Click(window.Plots[0], QPoint(200, 60), Qt::ControlModifier);
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
