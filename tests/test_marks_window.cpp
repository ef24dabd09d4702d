// Markers A and B and the events in the windows, through the window system's keys and clicks: the
// keys in each window, Shift+Ctrl+click and drag, the read-out, Ctrl+C, the events' commands, and
// the pictures left as they were (the marks are on the screen only).
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "analysis/Analysis_Form.h"
#include "analysis/Analysis_Plot.h"
#include "analysis/Interval_Tables.h"
#include "app/Marks_Panel.h"
#include "compute/Interval_Figures.h"
#include "desktop/Maximised.h"
#include "frame/Mark_Keys.h"
#include "fullview/Full_Form.h"
#include "desktop/Mark_Drawing.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Plot_Pixel_Map.h"
#include "platform/Colors.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"
#include "session/View_3D_Values.h"
#include "support/Large_Screen_Fixture.h"
#include "view3d/Form_3D.h"
#include "support/Session_Test_Access.h"

namespace {
constexpr int Samples = 60;

QByteArray Trajectory() {
  QByteArray bytes;
  for (int i = 0; i < Samples; ++i)
    bytes += QByteArray::number(i * 3) + ";" + QByteArray::number((i % 7) * 10) + ";" +
             QByteArray::number(i * i % 50) + "\n";
  return bytes;
}

// Answers the next input dialog with text (or cancels it) as a user would type, once it shows.
void Answer_Next_Input(const QString& text, bool accept = true, int tries = 200) {
  QTimer::singleShot(5, [text, accept, tries] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QInputDialog*>(w); dialog && dialog->isVisible()) {
        if (!accept) {
          dialog->reject();
          return;
        }
        QLineEdit* line = dialog->findChild<QLineEdit*>();
        // Typed: Cyrillic letters have no key of QTest's own.
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        return;
      }
    if (tries > 0)
      Answer_Next_Input(text, accept, tries - 1);
    else
      ADD_FAILURE() << "no input dialog";
  });
}
}  // namespace

class Marks_Window : public Large_Screen_Fixture {
protected:
  void SetUp() override {
    Large_Screen_Fixture::SetUp();
    Start();
    Test_State(Session()).Help_Shown = true;
    Load(Write_File(QStringLiteral("marks.csv"), Trajectory()));
    ASSERT_EQ(Test_State(Session()).Count_Max, Samples);
    Show_Large(form.get());
    Activate(form.get());
    panel = form->Marks_Controls;
    ASSERT_NE(panel, nullptr);
  }
  static void Click(QWidget* widget, QPointF at, Qt::KeyboardModifiers modifiers) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, modifiers,
                      widget->mapTo(window, at.toPoint()));
    QApplication::processEvents();
  }
  static void Press_Button(QPushButton* button) {
    Click(button, QRectF(button->rect()).center(), Qt::NoModifier);
  }
  static void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
    QApplication::processEvents();
  }
  // Where a time plot k puts sample (1-based) across.
  double Time_X(int k, int sample) const {
    const Trajectory_Session& s = Session();
    const size_t i = size_t(sample - 1);
    return s
        .Overview_Position(
            k, {Test_State(s).Data_X[i], Test_State(s).Data_Y[i], Test_State(s).Data_Z[i]},
            int64_t(i), form->Picture_2d[size_t(k)]->Scale_Height())
        .x;
  }
  Full_Form& Open_Full(int k) {
    Press_Button(form->Command_full[k]);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* full = qobject_cast<Full_Form*>(w); full && !full->Unloaded()) {
        Show_Large(full);
        return *full;
      }
    ADD_FAILURE() << "no full-screen window";
    std::abort();
  }
  Form_3D& Open_3D() {
    Press_Button(form->Command_3d);
    if (!The_Form_3D()) std::abort();
    Show_Large(The_Form_3D());
    return *The_Form_3D();
  }
  Marks_Panel* panel = nullptr;
};

TEST_F(Marks_Window, Brackets_Set_A_And_B_At_The_Cursor_In_Every_Window_And_The_Read_Out_Follows) {
  Session().Move_Cursor(11);
  Key(form.get(), Qt::Key_BracketLeft);
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 11);
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 0);
  EXPECT_TRUE(panel->Label_Interval->text().startsWith(QStringLiteral("A: 11")));
  Session().Move_Cursor(41);
  Key(form.get(), Qt::Key_BracketRight);
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 41);
  // Period 1000 ms as the frame starts: 30 s between them.
  const QString read_out = panel->Label_Interval->text();
  EXPECT_TRUE(read_out.contains(QStringLiteral("Δt: 30")) ||
              read_out.contains(QStringLiteral("Δt: 30")))
      << read_out.toStdString();
  EXPECT_TRUE(read_out.contains(QStringLiteral("ΔX: 90"))) << read_out.toStdString();

  // The same keys in the full-screen and 3D windows.
  Full_Form& full = Open_Full(3);
  Activate(&full);
  Session().Move_Cursor(5);
  Key(&full, Qt::Key_BracketLeft);
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 5);
  Form_3D& view = Open_3D();
  Activate(&view);
  Session().Move_Cursor(50);
  Key(&view, Qt::Key_BracketRight);
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 50);
  EXPECT_TRUE(panel->Label_Interval->text().startsWith(QStringLiteral("A: 5 ")))
      << panel->Label_Interval->text().toStdString();

  // "Сбросить A, B" clears both; the cursor never moved with them.
  Activate(form.get());
  Press_Button(panel->Command_Clear_Marks);
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 0);
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 0);
  EXPECT_EQ(Session().Cursor_Sample(), 50);
  // The panel's buttons set them as the keys do.
  Press_Button(panel->Command_Mark_B);
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 50);
}

TEST_F(Marks_Window, Shift_Ctrl_Click_Sets_And_Moves_The_Markers_And_A_Drag_Updates_The_Read_Out) {
  Session().Move_Cursor(30);
  const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
  Canvas* plot = form->Picture_2d[3];
  Click(plot, QPointF(Time_X(3, 10), 100), both);
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 10);
  Click(plot, QPointF(Time_X(3, 40), 100), both);
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 40);
  Click(plot, QPointF(Time_X(3, 35), 100), both);  // nearer B
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 35);
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 10);
  EXPECT_EQ(Session().Cursor_Sample(), 30);  // the cursor stays
  // A plain Ctrl+click still moves the cursor and no marker.
  Click(plot, QPointF(Time_X(3, 20), 100), Qt::ControlModifier);
  EXPECT_EQ(Session().Cursor_Sample(), 20);
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 10);

  // A drag: pressed on A, moved along, the read-out following each move.
  QWindow* window = form->windowHandle();
  const auto at = [&](int sample) {
    return plot->mapTo(form.get(), QPoint(int(std::lround(Time_X(3, sample))), 100));
  };
  QTest::mousePress(window, Qt::LeftButton, both, at(10));
  QApplication::processEvents();
  std::vector<QString> read_outs;
  for (int sample : {12, 15, 18}) {
    QTest::mouseMove(window, at(sample));
    QApplication::processEvents();
    EXPECT_EQ(Session().Mark_Sample(Mark::A), sample);
    read_outs.push_back(panel->Label_Interval->text());
  }
  QTest::mouseRelease(window, Qt::LeftButton, both, at(18));
  QApplication::processEvents();
  EXPECT_TRUE(read_outs[0].startsWith(QStringLiteral("A: 12 "))) << read_outs[0].toStdString();
  EXPECT_NE(read_outs[0], read_outs[2]);
  // Released, a move moves nothing.
  QTest::mouseMove(window, at(25));
  QApplication::processEvents();
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 18);

  // In the full-screen and 3D windows too.
  Full_Form& full = Open_Full(0);
  Activate(&full);
  const Pick_Point f = Session().Full_Window_Map().At(Test_State(Session()).Data_X[20],
                                                      Test_State(Session()).Data_Y[20]);
  Click(full.Picture_2d_Full, QPointF(f.x, f.y), both);
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 21);
  Form_3D& view = Open_3D();
  Activate(&view);
  const Pick_Point v = *view.Drawn_Position(33);
  Click(view.Picture_3D, QPointF(v.x, v.y), both);
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 34);
  EXPECT_EQ(Session().Cursor_Sample(), 20);
  // Both windows show the markers over their pictures, and only there.
  for (Canvas* canvas : {static_cast<Canvas*>(full.Picture_2d_Full), view.Picture_3D}) {
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = canvas->Picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), picture.size());
    int a = 0, b = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        a += shown.pixelColor(x, y) == Mark_A_Colour();
        b += shown.pixelColor(x, y) == Mark_B_Colour();
        EXPECT_NE(picture.pixelColor(x, y), Mark_A_Colour());
      }
    EXPECT_GT(a, 10);
    EXPECT_GT(b, 10);
  }
}

TEST_F(Marks_Window, A_Shift_Ctrl_Drag_Moves_A_Marker_In_The_Full_Screen_Window_Not_The_Plot) {
  Session().Move_Cursor(30);
  Full_Form& full = Open_Full(3);
  Activate(&full);
  Canvas* plot = full.Picture_2d_Full;
  QWindow* window = full.windowHandle();
  const auto at = [&](int sample) {
    const std::optional<Pick_Point> p = Session().Full_Window_Position(sample);
    EXPECT_TRUE(p.has_value()) << sample;
    return plot->mapTo(&full,
                       p ? QPoint(int(std::lround(p->x)), int(std::lround(p->y))) : QPoint());
  };
  const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
  const int32_t offset_x = Test_State(Session()).Offset_X,
                offset_y = Test_State(Session()).Offset_Y;
  const auto drag = [&](Qt::KeyboardModifiers modifiers, int from, std::vector<int> through,
                        int to) {
    QTest::mousePress(window, Qt::LeftButton, modifiers, at(from));
    QApplication::processEvents();
    for (int sample : through) {
      QTest::mouseMove(window, at(sample));
      QApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, modifiers, at(to));
    QApplication::processEvents();
  };
  // A is set by the press and follows each move; B (unset) is set by the next press.
  const struct {
    int from;
    std::vector<int> through;
    int to, a, b;
    Mark moved;
  } steps[] = {{10, {12, 15, 18}, 20, 20, 0, Mark::A},
               {40, {44}, 45, 20, 45, Mark::B},
               {44, {38, 33}, 33, 20, 33, Mark::B},  // B is nearer the press: B follows
               {22, {8}, 5, 5, 33, Mark::A}};        // and then A
  for (const auto& step : steps) {
    SCOPED_TRACE(step.from);
    QTest::mousePress(window, Qt::LeftButton, both, at(step.from));
    QApplication::processEvents();
    for (int sample : step.through) {
      QTest::mouseMove(window, at(sample));
      QApplication::processEvents();
      EXPECT_EQ(Session().Mark_Sample(step.moved), sample);
      // Drawn where it is now: its colour down that column of the screen.
      const QImage shown = plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const int x = plot->mapFrom(&full, at(sample)).x();
      int marked = 0;
      for (int y = 0; y < shown.height(); ++y)
        marked +=
            shown.pixelColor(x, y) == (step.moved == Mark::A ? Mark_A_Colour() : Mark_B_Colour());
      EXPECT_GT(marked, shown.height() / 2);
    }
    QTest::mouseRelease(window, Qt::LeftButton, both, at(step.to));
    QApplication::processEvents();
    EXPECT_EQ(Session().Mark_Sample(Mark::A), step.a);
    EXPECT_EQ(Session().Mark_Sample(Mark::B), step.b);
    // The plot did not pan, and the cursor stayed.
    EXPECT_EQ(Test_State(Session()).Offset_X, offset_x);
    EXPECT_EQ(Test_State(Session()).Offset_Y, offset_y);
    EXPECT_EQ(Session().Cursor_Sample(), 30);
  }
  // Released, a move moves nothing; a plain drag still pans the plot and moves no marker.
  QTest::mouseMove(window, at(50));
  QApplication::processEvents();
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 5);
  drag(Qt::NoModifier, 30, {35}, 40);
  EXPECT_NE(Test_State(Session()).Offset_X, offset_x);
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 5);
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 33);
  // A Shift+Ctrl+click still sets the nearer marker without a drag.
  QTest::mouseClick(window, Qt::LeftButton, both, at(30));
  QApplication::processEvents();
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 30);
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 5);
}

// A Shift+Ctrl drag in the 3D window and on the analysis window's plots: the press sets or moves
// a marker, which follows each move (the read-out and the interval's table with it) and stays
// where the release is; the 3D picture does not move with it, and the cursor stays.
TEST_F(Marks_Window, A_Shift_Ctrl_Drag_Moves_A_Marker_In_The_3D_And_Analysis_Windows) {
  Session().Move_Cursor(30);
  const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
  // A is set by the first press and follows; B by the next; then the nearer one moves.
  const struct {
    int from;
    std::vector<int> through;
    int to, a, b;
    Mark moved;
  } steps[] = {{10, {12, 15, 18}, 20, 20, 0, Mark::A},
               {40, {44}, 45, 20, 45, Mark::B},
               {44, {38, 33}, 33, 20, 33, Mark::B},
               {22, {8}, 5, 5, 33, Mark::A}};
  const auto read_out_has = [&](Mark which, int sample) {
    const QString text = panel->Label_Interval->text();
    return text.contains(QStringLiteral("%1: %2").arg(which == Mark::A ? "A" : "B").arg(sample));
  };
  const auto drag_through = [&](QWindow* window, const std::function<QPoint(int)>& at,
                                const std::function<void(int, Mark)>& after_move) {
    for (const auto& step : steps) {
      SCOPED_TRACE(step.from);
      QTest::mousePress(window, Qt::LeftButton, both, at(step.from));
      QApplication::processEvents();
      for (int sample : step.through) {
        QTest::mouseMove(window, at(sample));
        QApplication::processEvents();
        EXPECT_EQ(Session().Mark_Sample(step.moved), sample);
        EXPECT_TRUE(read_out_has(step.moved, sample))
            << panel->Label_Interval->text().toStdString();
        after_move(sample, step.moved);
      }
      QTest::mouseRelease(window, Qt::LeftButton, both, at(step.to));
      QApplication::processEvents();
      EXPECT_EQ(Session().Mark_Sample(Mark::A), step.a);
      EXPECT_EQ(Session().Mark_Sample(Mark::B), step.b);
      EXPECT_EQ(Session().Cursor_Sample(), 30);
    }
    // Released, a move moves nothing.
    QTest::mouseMove(window, at(50));
    QApplication::processEvents();
    EXPECT_EQ(Session().Mark_Sample(Mark::A), 5);
    EXPECT_EQ(Session().Mark_Sample(Mark::B), 33);
  };

  // The 3D window: each sample used is the one its window picks there.
  Form_3D& view = Open_3D();
  Activate(&view);
  const auto in_3d = [&](int sample) {
    const std::optional<Pick_Point> p = view.Drawn_Position(sample - 1);
    EXPECT_TRUE(p.has_value()) << sample;
    if (!p) return QPoint();
    EXPECT_EQ(Session().View_3D_Sample_At(p->x, p->y), sample - 1) << sample;
    return view.Picture_3D->mapTo(&view, QPoint(int(std::lround(p->x)), int(std::lround(p->y))));
  };
  const int32_t left = Session().View_3D().Shift_Left, top = Session().View_3D().Shift_Top;
  drag_through(view.windowHandle(), in_3d, [&](int, Mark) {
    // The picture stays where it was while the marker is dragged.
    EXPECT_EQ(Session().View_3D().Shift_Left, left);
    EXPECT_EQ(Session().View_3D().Shift_Top, top);
  });
  EXPECT_EQ(Session().View_3D().Shift_Left, left);
  EXPECT_EQ(Session().View_3D().Shift_Top, top);
  // A plain drag still moves the picture, and no marker.
  QTest::mousePress(view.windowHandle(), Qt::LeftButton, Qt::NoModifier, in_3d(30));
  QTest::mouseMove(view.windowHandle(), in_3d(30) + QPoint(40, 25));
  QTest::mouseRelease(view.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      in_3d(30) + QPoint(40, 25));
  QApplication::processEvents();
  EXPECT_NE(Session().View_3D().Shift_Left, left);
  EXPECT_EQ(Session().Mark_Sample(Mark::A), 5);
  EXPECT_EQ(Session().Mark_Sample(Mark::B), 33);
  view.close();
  QApplication::processEvents();

  // The analysis window's speed plot, from the markers unset again.
  Session().Clear_Marks();
  Activate(form.get());
  Press_Button(form->Command_Analysis);
  Analysis_Form* analysis = form->Analysis_Window();
  ASSERT_NE(analysis, nullptr);
  Show_Large(analysis);
  Activate(analysis);
  QApplication::processEvents();
  Analysis_Plot& plot = *analysis->Plots[0];
  const auto on_plot = [&](int sample) {
    const Time_Plot_Axes& axes = plot.Axes();
    const int x = axes.Column(axes.T0 + double(sample - 1) * 1.0);  // 1000 ms a sample
    return plot.mapTo(analysis, QPoint(x, (axes.Top + axes.Bottom()) / 2));
  };
  QTableWidget* table = analysis->Intervals->Table_Interval;
  const auto samples_shown = [&] {
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 0)->text() == QStringLiteral("Отсчетов")) return table->item(r, 1)->text();
    return QString();
  };
  drag_through(analysis->windowHandle(), on_plot, [&](int, Mark) {
    const int a = Session().Mark_Sample(Mark::A), b = Session().Mark_Sample(Mark::B);
    EXPECT_EQ(samples_shown(), a && b ? QString::number(std::abs(a - b) + 1) : QString());
  });
}

TEST_F(Marks_Window, The_Marks_Are_On_The_Screen_Only_And_Ctrl_C_Copies_The_Figures) {
  std::vector<QImage> before;
  for (Canvas* c : form->Picture_2d) before.push_back(c->Picture());
  const QImage shown_before = form->Picture_2d[3]->grab().toImage();
  Session().Set_Mark(Mark::A, 5);
  Session().Set_Mark(Mark::B, 45);
  QApplication::processEvents();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(form->Picture_2d[k]->Picture(), before[k]) << k;
  // What the screen shows has them: the line of A on the time plot in A's colour.
  const QImage shown = form->Picture_2d[3]->grab().toImage();
  EXPECT_NE(shown, shown_before);
  const int column = int(std::lround(Time_X(3, 5)));
  int in_colour = 0;
  for (int y = 40; y < shown.height(); ++y)
    if (shown.pixelColor(column, y) == Mark_A_Colour()) ++in_colour;
  EXPECT_GT(in_colour, shown.height() / 2);

  QGuiApplication::clipboard()->clear();
  Key(form.get(), Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_EQ(copied, panel->Interval_Text());
  EXPECT_TRUE(copied.contains(QStringLiteral("Path_Length\t"))) << copied.toStdString();
  // Samples 5 to 45: 41 samples.
  EXPECT_TRUE(copied.contains(QStringLiteral("Samples\t41"))) << copied.toStdString();

  // An event is drawn into the pictures (so saved and printed too); once gone, the pictures are
  // as before, byte for byte.
  Session().Add_Event(20, QStringLiteral("поворот"));
  QApplication::processEvents();
  for (int k = 0; k < 6; ++k) EXPECT_NE(form->Picture_2d[k]->Picture(), before[k]) << k;
  Session().Delete_Event(0);
  QApplication::processEvents();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(form->Picture_2d[k]->Picture(), before[k]) << k;
}

TEST_F(Marks_Window, Events_Are_Added_Jumped_To_Renamed_Deleted_Loaded_And_Saved) {
  Session().Move_Cursor(11);  // 10 s at 1000 ms
  Answer_Next_Input(QStringLiteral("пуск"));
  Key(form.get(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(Session().Events().size(), 1u);
  EXPECT_EQ(Session().Events()[0], (Flight_Event{10, QStringLiteral("пуск")}));
  Session().Move_Cursor(31);
  Answer_Next_Input(QStringLiteral("поворот"));
  Press_Button(panel->Command_Add_Event);
  Session().Move_Cursor(41);
  Answer_Next_Input(QStringLiteral("отменено"), false);
  Key(form.get(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(Session().Events().size(), 2u);
  ASSERT_EQ(panel->Combo_Events->count(), 2);

  // The next and previous event, from the cursor.
  Session().Move_Cursor(1);
  Key(form.get(), Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_EQ(Session().Cursor_Sample(), 11);
  Key(form.get(), Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_EQ(Session().Cursor_Sample(), 31);
  Key(form.get(), Qt::Key_F8, Qt::ShiftModifier);  // none after: stays
  EXPECT_EQ(Session().Cursor_Sample(), 31);
  Key(form.get(), Qt::Key_F7, Qt::ShiftModifier);
  EXPECT_EQ(Session().Cursor_Sample(), 11);

  // Renamed and deleted through the list's choice.
  panel->Combo_Events->setCurrentIndex(1);
  Answer_Next_Input(QStringLiteral("второй поворот"));
  Press_Button(panel->Command_Rename_Event);
  EXPECT_EQ(Session().Events()[1].Label, QStringLiteral("второй поворот"));
  const QString path = folder.filePath(QStringLiteral("events.txt"));
  panel->Choose_Save_Path = [&] { return std::optional<QString>(path); };
  Press_Button(panel->Command_Save_Events);
  panel->Combo_Events->setCurrentIndex(0);
  Press_Button(panel->Command_Delete_Event);
  ASSERT_EQ(Session().Events().size(), 1u);
  EXPECT_EQ(Session().Events()[0].Label, QStringLiteral("второй поворот"));

  // Loaded back: both, as saved.
  platform.open_answers.push_back(path);
  Press_Button(panel->Command_Load_Events);
  ASSERT_EQ(Session().Events().size(), 2u);
  EXPECT_EQ(Session().Events()[0], (Flight_Event{10, QStringLiteral("пуск")}));
  EXPECT_EQ(Session().Events()[1], (Flight_Event{30, QStringLiteral("второй поворот")}));
  // A damaged file: one message, the events kept.
  platform.open_answers.push_back(Write_File(QStringLiteral("bad.txt"), "1;a\nzz;b\n"));
  const size_t said = platform.messages.size();
  Press_Button(panel->Command_Load_Events);
  ASSERT_EQ(platform.messages.size(), said + 1);
  EXPECT_TRUE(platform.messages.back().text.contains(QStringLiteral("строка 2")))
      << platform.messages.back().text.toStdString();
  EXPECT_EQ(Session().Events().size(), 2u);
}

TEST_F(Marks_Window, Events_Named_On_The_Command_Line_Are_Loaded_And_Drawn_Or_Said) {
  std::vector<QImage> before;
  for (Canvas* c : form->Picture_2d) before.push_back(c->Picture());
  const QString comma = QString(QChar(Regional_Decimal_Separator()));
  form->Open_Events_From_Command_Line(
      Write_File(QStringLiteral("start.txt"), ("5" + comma + "5;пуск\n40;конец\n").toUtf8()));
  ASSERT_EQ(Session().Events().size(), 2u);
  EXPECT_EQ(Session().Events()[0], (Flight_Event{5.5, QStringLiteral("пуск")}));
  QApplication::processEvents();
  for (int k = 3; k < 6; ++k) EXPECT_NE(form->Picture_2d[k]->Picture(), before[size_t(k)]) << k;
  // A file that is not there: one message, what is loaded stays.
  const size_t said = platform.messages.size();
  form->Open_Events_From_Command_Line(folder.filePath(QStringLiteral("absent.txt")));
  EXPECT_EQ(platform.messages.size(), said + 1);
  EXPECT_EQ(Session().Events().size(), 2u);
}

TEST_F(Marks_Window, The_Analysis_Window_Shows_The_Stretch_And_The_Segments_And_Follows_A_Drag) {
  Press_Button(form->Command_Analysis);
  Analysis_Form* analysis = form->Analysis_Window();
  ASSERT_NE(analysis, nullptr);
  Interval_Tables& tables = *analysis->Intervals;
  EXPECT_EQ(tables.Table_Interval->rowCount(), 0);  // no markers yet
  const auto cell = [](QTableWidget* table, const QString& caption, int column) {
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 0)->text() == caption) return table->item(r, column)->text();
    return QString();
  };
  // The whole flight as the stretch: the figures the flight's own table shows.
  Session().Set_Mark(Mark::A, 1);
  Session().Set_Mark(Mark::B, Samples);
  QApplication::processEvents();
  const std::optional<Interval_Figures> whole = Session().Marked_Figures(1000, false);
  ASSERT_TRUE(whole);
  std::vector<QString> shown;
  for (const Interval_Row& row : Interval_Rows(*whole)) shown.push_back(row.Value);
  ASSERT_EQ(size_t(tables.Table_Interval->rowCount()), shown.size());
  for (size_t r = 0; r < shown.size(); ++r)
    EXPECT_EQ(tables.Table_Interval->item(int(r), 1)->text(), shown[r]) << r;
  const double path = Text_To_Real(cell(tables.Table_Interval, QStringLiteral("Длина пути"), 1));
  // The flight's table shows the coordinates' digits; its tip has them all.
  double flight_path = 0;
  for (int r = 0; r < analysis->Table_Figures->rowCount(); ++r)
    if (analysis->Table_Figures->item(r, 0)->text() == QStringLiteral("Длина пути")) {
      const QTableWidgetItem* item = analysis->Table_Figures->item(r, 1);
      flight_path = Text_To_Real(item->toolTip().isEmpty() ? item->text() : item->toolTip());
    }
  EXPECT_NEAR(path, flight_path, 1e-8 * flight_path);
  EXPECT_EQ(cell(tables.Table_Interval, QStringLiteral("Отсчетов"), 1), QString::number(Samples));

  // A drag of A on the main window: the table follows each move.
  Activate(form.get());
  const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
  Canvas* plot = form->Picture_2d[4];
  const auto at = [&](int sample) {
    return plot->mapTo(form.get(), QPoint(int(std::lround(Time_X(4, sample))), 100));
  };
  QWindow* window = form->windowHandle();
  QTest::mousePress(window, Qt::LeftButton, both, at(1));
  QApplication::processEvents();
  for (int sample : {5, 9}) {
    QTest::mouseMove(window, at(sample));
    QApplication::processEvents();
    EXPECT_EQ(cell(tables.Table_Interval, QStringLiteral("Отсчетов"), 1),
              QString::number(Samples - sample + 1));
  }
  QTest::mouseRelease(window, Qt::LeftButton, both, at(9));

  // Three events: two segments, each with the figures of its stretch.
  Session().Add_Event(10, QStringLiteral("пуск"));
  Session().Add_Event(40, QStringLiteral("конец"));
  Session().Add_Event(25, QStringLiteral("поворот"));
  QApplication::processEvents();
  ASSERT_EQ(tables.Table_Segments->rowCount(), 2);
  EXPECT_EQ(tables.Table_Segments->item(0, 0)->text(), QStringLiteral("пуск - поворот"));
  EXPECT_EQ(tables.Table_Segments->item(1, 0)->text(), QStringLiteral("поворот - конец"));
  Session().Set_Mark(Mark::A, 26);
  Session().Set_Mark(Mark::B, 41);
  const std::optional<Interval_Figures> second = Session().Marked_Figures(1000, false);
  ASSERT_TRUE(second);
  EXPECT_EQ(tables.Table_Segments->item(1, 4)->text(),
            cell(tables.Table_Interval, QStringLiteral("Длина пути"), 1));
  EXPECT_TRUE(tables.Tables_Text().contains(QStringLiteral("поворот - конец\t25\t40\t15\t")))
      << tables.Tables_Text().toStdString();
}

// With a further flight on its own clock (500 ms, from 2 s: its sample 4 stands at the
// trajectory's first) the read-out, Ctrl+C and the analysis window give each flight's figures of
// its own samples at the markers' times, and follow a drag.
TEST_F(Marks_Window, With_Several_Flights_Each_Flights_Figures_Are_Shown_Copied_And_Follow_A_Drag) {
  // A straight line at 10 m/s: 5 m a sample.
  QByteArray line;
  for (int i = 0; i < 40; ++i) line += QByteArray::number(i * 5) + ";0;0\n";
  ASSERT_TRUE(Session().Add_Flight(Write_File(QStringLiteral("line.csv"), line), 2, 500));
  QApplication::processEvents();
  // The trajectory's samples a to b (0-based), worked out here.
  const auto trajectory_path = [](int a, int b) {
    long double path = 0;
    for (int i = a; i < b; ++i) {
      const long double dx = 3, dy = ((i + 1) % 7 - i % 7) * 10.0L,
                        dz = ((i + 1) * (i + 1) % 50) - (i * i % 50);
      path += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return double(path);
  };
  const auto regional = [](double value, int digits) {
    QString text = QString::number(value, 'f', digits);
    if (Regional_Decimal_Separator() != '.') text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
  };
  // A at 10 s, B at 20 s: the flight's samples 24 (10 s after its sample 4) to its last, 39.
  Session().Set_Mark(Mark::A, 11);
  Session().Set_Mark(Mark::B, 21);
  QApplication::processEvents();
  const QString read_out = panel->Label_Interval->text();
  EXPECT_TRUE(read_out.startsWith(QStringLiteral("A: 11 "))) << read_out.toStdString();
  EXPECT_TRUE(read_out.contains(QStringLiteral("Путь: ") + regional(trajectory_path(10, 20), 3)))
      << read_out.toStdString();
  EXPECT_TRUE(read_out.contains(QStringLiteral("2 (line.csv): Δt ") + regional(7.5, 3) +
                                QStringLiteral(" с, путь ") + regional(75, 3)))
      << read_out.toStdString();

  QGuiApplication::clipboard()->clear();
  Key(form.get(), Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(
      copied.startsWith(QStringLiteral("Flight_1\tFile\tmarks.csv\t\nFlight_1\tDuration\t10\ts\n")))
      << copied.toStdString();
  for (const char* want : {"\nFlight_1\tSamples\t11\t\n", "\nFlight_2\tFile\tline.csv\t\n",
                           "\nFlight_2\tDuration\t7.5\ts\n", "\nFlight_2\tPath_Length\t75\tm\n",
                           "\nFlight_2\tDelta_X\t75\tm\n", "\nFlight_2\tSamples\t16\t\n"})
    EXPECT_TRUE(copied.contains(QString::fromUtf8(want))) << want << copied.toStdString();

  // The analysis window: caption, unit, then each flight's value and time.
  Press_Button(form->Command_Analysis);
  Analysis_Form* analysis = form->Analysis_Window();
  ASSERT_NE(analysis, nullptr);
  Interval_Tables& tables = *analysis->Intervals;
  QTableWidget* table = tables.Table_Interval;
  ASSERT_EQ(table->columnCount(), 6);
  EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("marks.csv"));
  EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("line.csv"));
  const auto cell = [](QTableWidget* t, const QString& caption, int column) {
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, 0)->text() == caption) return t->item(r, column)->text();
    return QString();
  };
  EXPECT_EQ(cell(table, QStringLiteral("Длина пути"), 4), QStringLiteral("75"));
  EXPECT_EQ(cell(table, QStringLiteral("Отсчетов"), 2), QStringLiteral("11"));
  EXPECT_EQ(cell(table, QStringLiteral("Отсчетов"), 4), QStringLiteral("16"));
  EXPECT_NEAR(Text_To_Real(cell(table, QStringLiteral("Длина пути"), 2)), trajectory_path(10, 20),
              1e-8 * trajectory_path(10, 20));
  // The time of the flight's largest X: its last sample, 39 * 0.5 s on its own clock.
  EXPECT_EQ(cell(table, QStringLiteral("X макс."), 5), regional(19.5, 1));

  // A dragged on the main window's plot: every flight's figures follow each move.
  Activate(form.get());
  const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
  Canvas* plot = form->Picture_2d[4];
  const auto at = [&](int sample) {
    return plot->mapTo(form.get(), QPoint(int(std::lround(Time_X(4, sample))), 100));
  };
  QWindow* window = form->windowHandle();
  QTest::mousePress(window, Qt::LeftButton, both, at(11));
  QApplication::processEvents();
  // A at 14 s: the flight's samples 32 to 39; at 18 s: 40 on, past its end, none.
  const struct {
    int sample;
    const char* trajectory_count;
    const char* flight_count;
    const char* flight_path;
  } moves[] = {{13, "9", "12", "55"}, {15, "7", "8", "35"}, {19, "3", "0", ""}};
  for (const auto& m : moves) {
    QTest::mouseMove(window, at(m.sample));
    QApplication::processEvents();
    ASSERT_EQ(Session().Mark_Sample(Mark::A), m.sample);
    EXPECT_EQ(cell(table, QStringLiteral("Отсчетов"), 2), QString::fromLatin1(m.trajectory_count));
    EXPECT_EQ(cell(table, QStringLiteral("Отсчетов"), 4), QString::fromLatin1(m.flight_count));
    EXPECT_EQ(cell(table, QStringLiteral("Длина пути"), 4), QString::fromLatin1(m.flight_path));
  }
  QTest::mouseRelease(window, Qt::LeftButton, both, at(19));
  QApplication::processEvents();
  EXPECT_TRUE(panel->Label_Interval->text().contains(QStringLiteral("2 (line.csv): нет отсчетов")))
      << panel->Label_Interval->text().toStdString();

  // Two events: one segment, a row a flight.
  Session().Add_Event(10, QStringLiteral("пуск"));
  Session().Add_Event(16, QStringLiteral("конец"));
  QApplication::processEvents();
  QTableWidget* segments = tables.Table_Segments;
  ASSERT_EQ(segments->rowCount(), 2);
  EXPECT_EQ(segments->horizontalHeaderItem(1)->text(), QStringLiteral("Полет"));
  EXPECT_EQ(segments->item(0, 1)->text(), QStringLiteral("marks.csv"));
  EXPECT_EQ(segments->item(1, 1)->text(), QStringLiteral("line.csv"));
  EXPECT_EQ(segments->item(1, 0)->text(), QStringLiteral("пуск - конец"));
  // 10 to 16 s: the flight's samples 24 to 36, 60 m.
  EXPECT_EQ(segments->item(1, 5)->text(), QStringLiteral("60"));
  EXPECT_NEAR(Text_To_Real(segments->item(0, 5)->text()), trajectory_path(10, 16),
              1e-8 * trajectory_path(10, 16));

  // The flight hidden: the tables are the trajectory's alone again, as they always were.
  ASSERT_TRUE(Session().Show_Flight(0, false));
  QApplication::processEvents();
  EXPECT_EQ(table->columnCount(), 4);
  EXPECT_EQ(segments->columnCount(), 7);
  EXPECT_EQ(segments->rowCount(), 1);
  EXPECT_FALSE(panel->Label_Interval->text().contains(QStringLiteral("line.csv")));
}

TEST_F(Marks_Window, Events_Are_Drawn_Into_The_Full_Screen_And_3D_Pictures_Too) {
  Full_Form& full = Open_Full(0);
  Form_3D& view = Open_3D();
  const QImage full_before = full.Picture_2d_Full->Picture();
  const QImage view_before = view.Picture_3D->Picture();
  Session().Add_Event(30, QStringLiteral("поворот"));
  QApplication::processEvents();
  EXPECT_NE(full.Picture_2d_Full->Picture(), full_before);
  EXPECT_NE(view.Picture_3D->Picture(), view_before);
  // The cross at the event's sample, where the 3D window puts that sample.
  const Pick_Point p = *view.Drawn_Position(30);
  EXPECT_EQ(view.Picture_3D->Picture().pixelColor(int(std::lround(p.x)), int(std::lround(p.y))),
            QColor(200, 110, 0));
  Session().Delete_Event(0);
  QApplication::processEvents();
  EXPECT_EQ(full.Picture_2d_Full->Picture(), full_before);
  EXPECT_EQ(view.Picture_3D->Picture(), view_before);
}

// Markers set by keys on the main window show as lines on the analysis window's plots, and,
// dashed, where an overlaid flight's curve has that moment; the pictures themselves keep none.
TEST_F(Marks_Window, Markers_Set_By_Keys_Show_On_The_Analysis_Plots_And_Never_In_Their_Pictures) {
  struct Case {
    bool flight;  // a further flight, shifted by 2 s, overlaid
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.flight);
    Session().Clear_Marks();
    if (c.flight) {
      QByteArray line;
      for (int i = 0; i < 40; ++i) line += QByteArray::number(i * 5) + ";0;0\n";
      ASSERT_TRUE(Session().Add_Flight(Write_File(QStringLiteral("line.csv"), line), 2, 500));
    }
    Activate(form.get());
    Press_Button(form->Command_Analysis);
    Analysis_Form* analysis = form->Analysis_Window();
    ASSERT_NE(analysis, nullptr);
    Show_Large(analysis);
    QApplication::processEvents();
    std::vector<QImage> before;
    for (Analysis_Plot* plot : analysis->Plots) before.push_back(plot->Picture());

    Activate(form.get());
    Session().Move_Cursor(11);
    Key(form.get(), Qt::Key_BracketLeft);
    Session().Move_Cursor(41);
    Key(form.get(), Qt::Key_BracketRight);
    Session().Move_Cursor(30);  // the cursor's own line elsewhere
    QApplication::processEvents();
    ASSERT_EQ(Session().Mark_Sample(Mark::A), 11);
    ASSERT_EQ(Session().Mark_Sample(Mark::B), 41);

    for (size_t k = 0; k < 2; ++k) {
      Analysis_Plot& plot = *analysis->Plots[k];
      EXPECT_EQ(plot.Picture(), before[k]) << k;
      const QImage shown = plot.grab().toImage();
      const Time_Plot_Axes& axes = plot.Axes();
      const auto in_colour = [&](double t, const QColor& colour) {
        const int x = axes.Column(t);
        int count = 0;
        for (int y = axes.Top; y <= axes.Bottom(); ++y)
          if (shown.pixelColor(x, y) == colour) ++count;
        return count;
      };
      // 1000 ms a sample: A at 10 s, B at 40 s on the trajectory's clock.
      EXPECT_GT(in_colour(10, Mark_A_Colour()), axes.Height / 2) << k;
      EXPECT_GT(in_colour(40, Mark_B_Colour()), axes.Height / 2) << k;
      // The flight's first drawn sample (its 4th, at 2 s) stands at the trajectory's first: its
      // moment of A is at 12 s on the axis; B's, 42 s, is beyond its last sample (19.5 s).
      const int dashed = in_colour(12, Mark_A_Colour());
      if (c.flight) {
        EXPECT_GT(dashed, axes.Height / 4) << k;
        EXPECT_LT(dashed, axes.Height) << k;
      } else {
        EXPECT_EQ(dashed, 0) << k;
      }
      EXPECT_EQ(in_colour(42, Mark_B_Colour()), 0) << k;
    }

    // Cleared by the main window's button: the lines go, the pictures never changed.
    Activate(form.get());
    Press_Button(panel->Command_Clear_Marks);
    QApplication::processEvents();
    Analysis_Plot& plot = *analysis->Plots[0];
    const QImage shown = plot.grab().toImage();
    const int x = plot.Axes().Column(10);
    for (int y = plot.Axes().Top; y <= plot.Axes().Bottom(); ++y)
      ASSERT_NE(shown.pixelColor(x, y), Mark_A_Colour()) << y;
    // The two plots shown without a reference.
    for (size_t k = 0; k < 2; ++k) EXPECT_EQ(analysis->Plots[k]->Picture(), before[k]) << k;
    if (c.flight) {
      // As wide as a 1366 x 768 screen lets it be: the A-B table's captions are whole, the
      // flights' columns reached by its bar.
      Activate(form.get());
      Session().Move_Cursor(11);
      Key(form.get(), Qt::Key_BracketLeft);
      Session().Move_Cursor(41);
      Key(form.get(), Qt::Key_BracketRight);
      analysis->resize(1340, 700);
      QApplication::processEvents();
      QTableWidget* table = analysis->Intervals->Table_Interval;
      ASSERT_GT(table->rowCount(), 10);
      for (int r = 0; r < table->rowCount(); ++r)
        EXPECT_GE(table->columnWidth(0),
                  table->fontMetrics().horizontalAdvance(table->item(r, 0)->text()))
            << table->item(r, 0)->text().toStdString();
    }
    analysis->close();
    QApplication::processEvents();
  }
}

// A further flight with a time column is drawn on the analysis plots along its own times, broken
// at its gap, and its dashed A stands at the same time after its first drawn sample as the
// trajectory's A after the trajectory's.
TEST_F(Marks_Window, A_Timed_Flights_Curve_And_Dashed_Markers_Lie_At_Its_Own_Times) {
  // Samples 0 .. 9 at 100.25 .. 104.75 s, a gap, samples 10 .. 29 at 110.25 .. 119.75 s.
  QByteArray text = "t;x;y;z\n";
  for (int k = 0; k < 30; ++k)
    text += QByteArray::number((k < 10 ? 100.25 : 105.25) + 0.5 * k) + ';' +
            QByteArray::number(5 * k + 0.1 * k * k) + ";0;0\n";
  ASSERT_TRUE(Session().Add_Flight(Write_File(QStringLiteral("timed.csv"), text), 0, 500));
  ASSERT_EQ(Session().Flights().Samples.front()->Track.Gaps.size(), 1u);
  const QColor flight = To_QColor(Session().Flights().Entries.front().Color);
  ASSERT_NE(flight, Mark_A_Colour());
  Activate(form.get());
  Press_Button(form->Command_Analysis);
  Analysis_Form* analysis = form->Analysis_Window();
  ASSERT_NE(analysis, nullptr);
  Show_Large(analysis);
  Activate(form.get());
  Session().Move_Cursor(11);
  Key(form.get(), Qt::Key_BracketLeft);  // at 10 s, 10 s after the trajectory's first sample
  Session().Move_Cursor(41);
  Key(form.get(), Qt::Key_BracketRight);  // at 40 s: beyond the flight's last time
  Session().Move_Cursor(30);
  QApplication::processEvents();
  ASSERT_EQ(Session().Mark_Sample(Mark::A), 11);
  for (size_t k = 0; k < 2; ++k) {
    Analysis_Plot& plot = *analysis->Plots[k];
    const QImage shown = plot.grab().toImage();
    const Time_Plot_Axes& axes = plot.Axes();
    EXPECT_DOUBLE_EQ(axes.T1, 119.75) << "the axis reaches the flight's last time";
    const auto rows_in = [&](int x, const QColor& colour) {
      int count = 0;
      for (int y = axes.Top; y <= axes.Bottom(); ++y) count += shown.pixelColor(x, y) == colour;
      return count;
    };
    const auto columns_in = [&](double from, double to, const QColor& colour) {
      int count = 0;
      for (int x = axes.Column(from); x <= axes.Column(to); ++x) count += rows_in(x, colour) > 0;
      return count;
    };
    // The flight's samples at their times, on both sides of the gap; none across it, nor where
    // its step of 0.5 s would have put them.
    for (const double t : {101.25, 103.75, 111.75, 115.25, 118.75})
      EXPECT_GT(rows_in(axes.Column(t), flight), 0) << k << " at " << t;
    EXPECT_EQ(columns_in(104.75 + 0.2, 110.25 - 0.2, flight), 0) << k;
    EXPECT_EQ(columns_in(0, 99, flight), 0) << k;
    // A dashed A at 100.25 + 10 s; B's moment (140.25 s) is beyond the flight.
    const int dashed = rows_in(axes.Column(110.25), Mark_A_Colour());
    EXPECT_GT(dashed, axes.Height / 4) << k;
    EXPECT_LT(dashed, axes.Height) << k;
    EXPECT_EQ(columns_in(100.25, 119.75, Mark_B_Colour()), 0) << k;
  }
  analysis->close();
  QApplication::processEvents();
}
