// Flight 1 hidden on the main window: a Ctrl+click takes the time of the shown flight's sample,
// the X, Y and Z fields show that flight, and the analysis table has no column for flight 1.
// With flight 1 shown each stays as it was.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/Analysis_Form.h"
#include "analysis/Analysis_Plot.h"
#include "platform/Colors.h"
#include "app/Flight_List_Form.h"
#include "compute/Sample_Picking.h"
#include "desktop/Client_Area.h"
#include "desktop/Maximised.h"
#include "fullview/Full_Form.h"
#include "platform/Regional_Numbers.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"
#include "view3d/Form_3D.h"

namespace {
// A widening spiral rising at a steady rate: no two samples meet on any plot.
QByteArray Spiral(int count, double size, double turn) {
  QByteArray file;
  for (int i = 0; i < count; ++i) {
    const double a = i * turn;
    file += QByteArray::number(size * std::cos(a) * (1 + i * 0.02)) + ";" +
            QByteArray::number(size * std::sin(a) * (1 + i * 0.02)) + ";" +
            QByteArray::number(size * i * 0.1) + "\r\n";
  }
  if (QLocale().decimalPoint() == QLatin1Char(',')) file.replace('.', ',');
  return file;
}

class Hidden_Flight_1 : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Start();
    Test_State(Session()).Help_Shown = true;
    Show_Maximised(form.get());
    QApplication::processEvents();
  }
  void TearDown() override {
    if (form) form->Close_Analysis_Form();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Main_Form_Fixture::TearDown();
  }
  void Click(QWidget* control, QPoint at, Qt::KeyboardModifiers keys = {}) {
    QWidget* window = control->window();
    if (auto* main = qobject_cast<Main_Form*>(window); main && main->Client()->Scroll_Area())
      main->Client()->Scroll_Area()->ensureWidgetVisible(control);
    QApplication::processEvents();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, keys, control->mapTo(window, at));
    QApplication::processEvents();
  }
  void Ctrl_Click(int k, const Pick_Point& p) {
    Click(form->Picture_2d[size_t(k)], QPoint(int(std::lround(p.x)), int(std::lround(p.y))),
          Qt::ControlModifier);
  }
  // Flight 1 hidden or shown by its box in the flight list, as a user does.
  void Tick_Flight_1() {
    Click(form->Command_Flight_List, {2, 2});
    Flight_List_Form* list = form->Flight_List_Window();
    ASSERT_NE(list, nullptr);
    QApplication::setActiveWindow(list);
    auto* shown = list->findChild<QCheckBox*>(QStringLiteral("Check_Flight_Shown_1"));
    ASSERT_NE(shown, nullptr);
    Click(shown, shown->rect().center());
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
  }
  QString Fields() const {
    return form->Text_X->text() + '|' + form->Text_Y->text() + '|' + form->Text_Z->text();
  }
  QString Fields_Of(const Series& x, const Series& y, const Series& z, size_t j) const {
    const Trajectory_Session& s = Session();
    return s.Read_Out_Head(0) + Real_To_Text(x[j]) + '|' + s.Read_Out_Head(1) + Real_To_Text(y[j]) +
           '|' + s.Read_Out_Head(2) + Real_To_Text(z[j]);
  }
};

// Flight 2 on its own period: its sample j stands at j * period / 1000 s, the trajectory's sample
// at that time is the cursor's.
struct Pick_Case {
  double period_ms;
  int k;       // a plot of two positions
  size_t j;    // flight 2's sample clicked
  int cursor;  // the cursor's sample expected
};

TEST_F(Hidden_Flight_1, A_Click_Takes_The_Shown_Flight_s_Time_And_The_Fields_Show_It) {
  const Pick_Case cases[] = {
      {1000, 0, 10, 11}, {1000, 1, 35, 36}, {1000, 2, 59, 60},
      {500, 0, 20, 11},  {500, 2, 44, 23},  {2000, 1, 25, 51},
  };
  for (const Pick_Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "period " << c.period_ms << " plot " << c.k << " sample " << c.j);
    while (Session().Flights().Size() > 0) ASSERT_TRUE(Session().Remove_Flight(0));
    Load(Write_File(QStringLiteral("one.csv"), Spiral(80, 30, 0.2)));
    ASSERT_TRUE(Session().Add_Flight(Write_File(QStringLiteral("two.csv"), Spiral(60, 8, 0.3)), 0,
                                     c.period_ms))
        << platform.Message_Texts().join("\n").toStdString();
    ASSERT_FALSE(Trajectory_Session::Overview_Time_Plot(c.k));
    const Series &x = Test_State(Session()).Data_X, &y = Test_State(Session()).Data_Y,
                 &z = Test_State(Session()).Data_Z;
    const Flight_Series& two = *Session().Flights().Samples[0];

    // Shown: the click is flight 1's, its nearest sample, and the fields show it.
    const size_t mine = size_t(c.cursor - 1);
    Ctrl_Click(c.k, Session().Overview_Position(c.k, {x[mine], y[mine], z[mine]}, int64_t(mine),
                                                form->Picture_2d[size_t(c.k)]->Scale_Height()));
    EXPECT_EQ(Session().Cursor_Sample(), c.cursor);
    EXPECT_EQ(Fields(), Fields_Of(x, y, z, mine));

    Session().Move_Cursor(1);
    Tick_Flight_1();
    ASSERT_FALSE(Session().Trajectory_Shown());
    EXPECT_EQ(Fields(), Fields_Of(two.X, two.Y, two.Z, 0)) << "at once, flight 2's first sample";
    Ctrl_Click(c.k,
               Session().Flight_Overview_Position(0, c.k, int32_t(c.j), c.period_ms,
                                                  form->Picture_2d[size_t(c.k)]->Scale_Height()));
    EXPECT_EQ(Session().Cursor_Sample(), c.cursor);
    EXPECT_EQ(Fields(), Fields_Of(two.X, two.Y, two.Z, c.j));

    // Shown again: the fields are flight 1's once more.
    Tick_Flight_1();
    ASSERT_TRUE(Session().Trajectory_Shown());
    EXPECT_EQ(Fields(), Fields_Of(x, y, z, size_t(Session().Cursor_Sample() - 1)));
  }
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

// Every flight hidden: a click moves nothing and the fields keep their heads alone.
TEST_F(Hidden_Flight_1, With_Nothing_Shown_A_Click_Moves_Nothing) {
  Load(Write_File(QStringLiteral("one.csv"), Spiral(80, 30, 0.2)));
  ASSERT_TRUE(Session().Add_Flight(Write_File(QStringLiteral("two.csv"), Spiral(60, 8, 0.3))));
  ASSERT_TRUE(Session().Show_Flight(0, false));
  Session().Move_Cursor(7);
  Tick_Flight_1();
  ASSERT_FALSE(Session().Trajectory_Shown());
  const Trajectory_Session& s = Session();
  EXPECT_EQ(Fields(), s.Read_Out_Head(0) + '|' + s.Read_Out_Head(1) + '|' + s.Read_Out_Head(2));
  const Series &x = Test_State(s).Data_X, &y = Test_State(s).Data_Y, &z = Test_State(s).Data_Z;
  Ctrl_Click(
      0, s.Overview_Position(0, {x[40], y[40], z[40]}, 40, form->Picture_2d[0]->Scale_Height()));
  EXPECT_EQ(s.Cursor_Sample(), 7) << "the hidden flight 1 took the click";
  // Shift+Ctrl+click sets no marker on the hidden flight.
  Click(
      form->Picture_2d[0],
      [&] {
        const Pick_Point p =
            s.Overview_Position(0, {x[40], y[40], z[40]}, 40, form->Picture_2d[0]->Scale_Height());
        return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
      }(),
      Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(s.Mark_Sample(Mark::A), 0);
  EXPECT_EQ(s.Mark_Sample(Mark::B), 0);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

// The full-screen window's position plot: with flight 1 hidden a Ctrl+click takes the time of the
// shown flight's nearest sample, as the main window's plots do; with nothing shown it moves
// nothing.
TEST_F(Hidden_Flight_1, The_Full_Screen_Plot_Takes_The_Shown_Flight_s_Time) {
  Available_Geometry_Override = [](const QWidget*) { return QRect(0, 0, 1600, 1200); };
  const struct Restore {
    ~Restore() { Available_Geometry_Override = nullptr; }
  } restore;
  const Pick_Case cases[] = {{1000, 0, 10, 11}, {500, 1, 44, 23}, {2000, 2, 25, 51}};
  for (const Pick_Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "period " << c.period_ms << " plot " << c.k << " sample " << c.j);
    while (Session().Flights().Size() > 0) ASSERT_TRUE(Session().Remove_Flight(0));
    Load(Write_File(QStringLiteral("one.csv"), Spiral(80, 30, 0.2)));
    ASSERT_TRUE(Session().Add_Flight(Write_File(QStringLiteral("two.csv"), Spiral(60, 8, 0.3)), 0,
                                     c.period_ms))
        << platform.Message_Texts().join("\n").toStdString();
    const Series* const one[3] = {&Test_State(Session()).Data_X, &Test_State(Session()).Data_Y,
                                  &Test_State(Session()).Data_Z};
    const Flight_Series& flight = *Session().Flights().Samples[0];
    const Series* const two[3] = {&flight.X, &flight.Y, &flight.Z};
    const int across = c.k == 2 ? 1 : 0, up = c.k == 0 ? 1 : 2;
    Click(form->Command_full[size_t(c.k)], {2, 2});
    Full_Form* full = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<Full_Form*>(w); f && !f->Unloaded() && f->isVisible()) full = f;
    ASSERT_NE(full, nullptr);
    // Large enough that the whole plot lies inside the window, where a click lands.
    full->resize(1600, 1200);
    QApplication::processEvents();
    const auto click_at = [&](const Series* const data[3], size_t j, Qt::KeyboardModifiers keys) {
      QApplication::setActiveWindow(full);
      const Pick_Point p = Session().Full_Window_Map().At((*data[across])[j], (*data[up])[j]);
      Click(full->Picture_2d_Full, QPoint(int(std::lround(p.x)), int(std::lround(p.y))), keys);
    };

    // Shown: flight 1's own nearest sample.
    click_at(one, size_t(c.cursor - 1), Qt::ControlModifier);
    EXPECT_EQ(Session().Cursor_Sample(), c.cursor);
    Session().Move_Cursor(1);
    Tick_Flight_1();
    ASSERT_FALSE(Session().Trajectory_Shown());
    click_at(two, c.j, Qt::ControlModifier);
    EXPECT_EQ(Session().Cursor_Sample(), c.cursor) << "flight 2's sample's time";
    // Shift+Ctrl sets no marker on the hidden flight.
    click_at(two, 3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Session().Mark_Sample(Mark::A), 0);
    EXPECT_EQ(Session().Mark_Sample(Mark::B), 0);
    // Nothing shown: the click moves nothing.
    ASSERT_TRUE(Session().Show_Flight(0, false));
    QApplication::processEvents();
    click_at(two, 3, Qt::ControlModifier);
    EXPECT_EQ(Session().Cursor_Sample(), c.cursor);
    ASSERT_TRUE(Session().Show_Flight(0, true));
    Tick_Flight_1();
    ASSERT_TRUE(Session().Trajectory_Shown());
    full->close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

// The 3D window likewise: the time of the shown flight's nearest drawn sample.
TEST_F(Hidden_Flight_1, The_3D_View_Takes_The_Shown_Flight_s_Time) {
  const Pick_Case cases[] = {{1000, 0, 10, 11}, {500, 0, 44, 23}, {2000, 0, 25, 51}};
  for (const Pick_Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "period " << c.period_ms << " sample " << c.j);
    while (Session().Flights().Size() > 0) ASSERT_TRUE(Session().Remove_Flight(0));
    Load(Write_File(QStringLiteral("one.csv"), Spiral(80, 30, 0.2)));
    ASSERT_TRUE(Session().Add_Flight(Write_File(QStringLiteral("two.csv"), Spiral(60, 8, 0.3)), 0,
                                     c.period_ms))
        << platform.Message_Texts().join("\n").toStdString();
    Click(form->Command_3d, {2, 2});
    Form_3D* view = The_Form_3D();
    ASSERT_NE(view, nullptr);
    Show_Maximised(view);
    QApplication::processEvents();
    const auto click_at = [&](std::optional<Pick_Point> p, Qt::KeyboardModifiers keys) {
      ASSERT_TRUE(p.has_value());
      QApplication::setActiveWindow(view);
      Click(view->Picture_3D, QPoint(int(std::lround(p->x)), int(std::lround(p->y))), keys);
    };

    // Shown: flight 1's own nearest sample, and no table of the further flight is kept.
    click_at(view->Drawn_Position(c.cursor - 1), Qt::ControlModifier);
    EXPECT_EQ(Session().Cursor_Sample(), c.cursor);
    EXPECT_FALSE(Session().View_3D_Flight_Position(0, int64_t(c.j)));
    Session().Move_Cursor(1);
    Tick_Flight_1();
    ASSERT_FALSE(Session().Trajectory_Shown());
    click_at(Session().View_3D_Flight_Position(0, int64_t(c.j)), Qt::ControlModifier);
    EXPECT_EQ(Session().Cursor_Sample(), c.cursor) << "flight 2's sample's time";
    click_at(Session().View_3D_Flight_Position(0, 3), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Session().Mark_Sample(Mark::A), 0);
    EXPECT_EQ(Session().Mark_Sample(Mark::B), 0);
    // Nothing shown: the click moves nothing.
    const std::optional<Pick_Point> three = Session().View_3D_Flight_Position(0, 3);
    ASSERT_TRUE(Session().Show_Flight(0, false));
    QApplication::processEvents();
    click_at(three, Qt::ControlModifier);
    EXPECT_EQ(Session().Cursor_Sample(), c.cursor);
    ASSERT_TRUE(Session().Show_Flight(0, true));
    Tick_Flight_1();
    ASSERT_TRUE(Session().Trajectory_Shown());
    view->close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

// The analysis: flight 1 hidden leaves its column out, the others' figures unchanged.
TEST_F(Hidden_Flight_1, The_Analysis_Has_No_Column_For_A_Hidden_Flight_1) {
  Load(Write_File(QStringLiteral("one.csv"), Spiral(300, 30, 0.05)));
  ASSERT_TRUE(Session().Add_Flight(Write_File(QStringLiteral("two.csv"), Spiral(300, 20, 0.04))));
  ASSERT_TRUE(Session().Add_Flight(Write_File(QStringLiteral("three.csv"), Spiral(200, 10, 0.07))));
  // The analysis as its window computes it when asked for.
  const auto analyse = [&] {
    Click(form->Command_Analysis, {2, 2});
    Analysis_Form* analysis = form->Analysis_Window();
    return analysis ? analysis->Table_Flights : nullptr;
  };
  QTableWidget* table = analyse();
  ASSERT_NE(table, nullptr);
  const auto column = [&](int c) {
    QStringList texts{table->horizontalHeaderItem(c)->text()};
    for (int r = 0; r < table->rowCount(); ++r) texts << table->item(r, c)->text();
    return texts;
  };
  ASSERT_EQ(table->columnCount(), 4);
  ASSERT_GT(table->rowCount(), 3);
  const QStringList one = column(1), two = column(2), three = column(3);
  EXPECT_EQ(one.front(), QStringLiteral("one.csv"));

  Tick_Flight_1();
  ASSERT_FALSE(Session().Trajectory_Shown());
  table = analyse();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->isVisibleTo(table->window()));
  ASSERT_EQ(table->columnCount(), 3);
  EXPECT_EQ(column(1), two);
  EXPECT_EQ(column(2), three);

  // One further flight left beside the hidden flight 1: its column alone.
  ASSERT_TRUE(Session().Show_Flight(1, false));
  table = analyse();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->columnCount(), 2);
  EXPECT_EQ(column(1), two);

  ASSERT_TRUE(Session().Show_Flight(1, true));
  Tick_Flight_1();
  ASSERT_TRUE(Session().Trajectory_Shown());
  table = analyse();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->columnCount(), 4);
  EXPECT_EQ(column(1), one);
  EXPECT_EQ(column(2), two);
  EXPECT_EQ(column(3), three);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}
}  // namespace

// The analysis plots: flight 1 hidden draws no white curve of its own, only the shown flight's;
// shown again, the picture is the one it was.
TEST_F(Hidden_Flight_1, The_Analysis_Plots_Leave_A_Hidden_Flight_1_s_Curve_Out) {
  Load(Write_File(QStringLiteral("one.csv"), Spiral(300, 30, 0.05)));
  ASSERT_TRUE(Session().Add_Flight(Write_File(QStringLiteral("two.csv"), Spiral(200, 20, 0.04))));
  const QColor white = To_QColor(Rgb(255, 255, 255));
  const QColor two = To_QColor(Session().Flights().Entries[0].Color);
  ASSERT_NE(two, white);
  // Each of the two plots shown without a reference: its picture, and the pixels of each colour
  // inside the area (the frame and the axes left aside).
  struct Plot_Pixels {
    QImage picture;
    int white = 0, two = 0;
  };
  const auto analyse = [&] {
    Click(form->Command_Analysis, {2, 2});
    Analysis_Form* analysis = form->Analysis_Window();
    std::vector<Plot_Pixels> plots;
    if (!analysis) return plots;
    QApplication::processEvents();
    for (size_t k = 0; k < 2; ++k) {
      const Analysis_Plot& plot = *analysis->Plots[k];
      Plot_Pixels p{plot.Picture()};
      const Time_Plot_Axes& a = plot.Axes();
      for (int y = a.Top + 1; y < a.Bottom(); ++y)
        for (int x = a.Left + 1; x < a.Right(); ++x) {
          const QColor c = p.picture.pixelColor(x, y);
          p.white += c == white;
          p.two += c == two;
        }
      plots.push_back(p);
    }
    return plots;
  };
  const std::vector<Plot_Pixels> shown = analyse();
  ASSERT_EQ(shown.size(), 2u);
  Tick_Flight_1();
  ASSERT_FALSE(Session().Trajectory_Shown());
  const std::vector<Plot_Pixels> hidden = analyse();
  ASSERT_EQ(hidden.size(), 2u);
  // The cursor's line still stands over the shown flight's curve.
  Session().Move_Cursor(40);
  QApplication::processEvents();
  for (size_t k = 0; k < 2; ++k)
    EXPECT_TRUE(form->Analysis_Window()->Plots[k]->Cursor_Column().has_value()) << "plot " << k;
  Tick_Flight_1();
  ASSERT_TRUE(Session().Trajectory_Shown());
  const std::vector<Plot_Pixels> again = analyse();
  ASSERT_EQ(again.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(testing::Message() << "plot " << k);
    EXPECT_GT(shown[k].white, 20) << "flight 1's curve";
    EXPECT_GT(shown[k].two, 20) << "flight 2's curve";
    EXPECT_EQ(hidden[k].white, 0) << "a hidden flight 1 drew its curve";
    EXPECT_GT(hidden[k].two, 20) << "flight 2's curve";
    EXPECT_EQ(again[k].picture, shown[k].picture);
  }
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}
