// Flights in the windows as a user adds and shows them: Ctrl+Shift+O and the chooser, two files
// dropped at once, the list's check box, colour and clock, and what the overview draws meanwhile.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "analysis/Analysis_Form.h"
#include "analysis/Analysis_Plot.h"
#include "app/Dropped_Files.h"
#include "app/Flight_List_Form.h"
#include "compute/Sample_Picking.h"
#include "desktop/Client_Area.h"
#include "desktop/Maximised.h"
#include "platform/Flight_Palette.h"
#include "plot2d/Plot_Pixel_Map.h"
#include "platform/Regional_Numbers.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {
// Builds a text file of X;Y;Z rows. Only X has the factor that grows by 1% a sample, Y swings
// within size, and Z climbs by a tenth of size a sample: for size 10 and 60 samples, X stays
// within 15.9, Y within 10 and Z ends at 59. Flights of different sizes therefore take different
// room on the plots.
QByteArray Spiral(int count, double size) {
  QByteArray file;
  for (int i = 0; i < count; ++i) {
    const double a = i * 0.2;
    file += QByteArray::number(size * std::cos(a) * (1 + i * 0.01)) + ";" +
            QByteArray::number(size * std::sin(a)) + ";" + QByteArray::number(size * i * 0.1) +
            "\r\n";
  }
  // QByteArray::number writes a decimal point whatever the locale, so the text is converted
  // afterwards to the default locale's comma. The fields are parted by semicolons, so the new
  // commas can't be taken for separators.
  if (QLocale().decimalPoint() == QLatin1Char(',')) file.replace('.', ',');
  return file;
}

// Counts exact matches only, so a pixel blended with its neighbours is not counted.
int Count_Color(const QImage& image, int32_t color) {
  // The program's colours keep red in the lowest byte and QRgb keeps it in the third, so the
  // channels are taken apart and packed again. The mask in the loop leaves alpha out, and an image
  // with or without alpha gives the same count.
  const QRgb wanted = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) ++count;
  return count;
}

class Flight_Windows : public Main_Form_Fixture {
protected:
  // The session's state is reachable only after Start. The events are run at the end so that the
  // window has its maximised layout before a test maps a control's place or counts pixels.
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Start();
    Test_State(Session()).Help_Shown = true;
    Show_Maximised(form.get());
    QApplication::processEvents();
  }
  // Widgets given to deleteLater would otherwise outlive the test, as no event loop is running to
  // delete them. They go before the base class takes its own things down; form may be null here if
  // the start failed.
  void TearDown() override {
    if (form) form->Close_Analysis_Form();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Main_Form_Fixture::TearDown();
  }
  // Sends the press to the window at the control's centre, so Qt finds the widget under it as it
  // would for a user: a hidden or covered control doesn't get the click. The list is rebuilt by
  // some clicks, so a pointer to one of its row controls is to be looked up again afterwards.
  static void Click(QWidget* control) {
    QWidget* window = control->window();
    // Main window controls may lie outside the visible part of its scroll area, where a click
    // would miss them. Other windows are clicked without scrolling.
    if (auto* main = qobject_cast<Main_Form*>(window); main && main->Client()->Scroll_Area())
      main->Client()->Scroll_Area()->ensureWidgetVisible(control);
    // The scrolling has to take effect before mapTo works out the position below.
    QApplication::processEvents();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
    QApplication::processEvents();
  }
  // The answer is queued before the key is pressed, because the chooser takes it while the key is
  // being handled. An answer of std::nullopt stands for a cancelled choice.
  void Add_By_Key(const QString& path) {
    platform.open_answers.push_back(path);
    // A window's shortcut works only while that window is active, and an earlier step may have
    // left another one active.
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form->windowHandle(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
  }
  // Sends the form an enter and then a drop, the order in which Qt delivers a real drag. Both are
  // sent synchronously, so data may live on the stack.
  void Drop(const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    QApplication::processEvents();
  }
  // The sum over all the overview's canvases: 0 means that the colour is on none of them, while a
  // count above a limit says nothing of any single plot.
  int Shown_Of(int32_t color) const {
    int count = 0;
    for (Canvas* picture : form->Picture_2d) count += Count_Color(picture->Picture(), color);
    return count;
  }
};

// Goes from an empty session to one further flight, then follows that flight's marker as the
// cursor moves and the main period changes.
TEST_F(Flight_Windows, Ctrl_Shift_O_Adds_A_Flight_Drawn_In_Its_Colour) {
  // With nothing loaded, the first file chosen is the trajectory.
  Add_By_Key(Write_File(QStringLiteral("one.csv"), Spiral(60, 10)));
  ASSERT_EQ(Test_State(Session()).Count_Max, 60)
      << platform.Message_Texts().join("\n").toStdString();
  // Flights() holds the further flights without the trajectory, so its entry 0 is the one the user
  // sees as flight 2, drawn in Flight_Palette[1].
  EXPECT_TRUE(Session().Flights().Empty());
  EXPECT_EQ(Shown_Of(Flight_Palette[1]), 0);

  // Set before the second file is added, since a new flight takes its period from this field at
  // that moment. When the field goes to 1000 further down, the flight keeps its 500.
  form->Text_Period->setText(QStringLiteral("500"));
  Add_By_Key(Write_File(QStringLiteral("two.csv"), Spiral(60, 25)));
  ASSERT_EQ(Session().Flights().Size(), 1u) << platform.Message_Texts().join("\n").toStdString();
  EXPECT_EQ(Session().Flights().Entries[0].Period_Ms, 500) << "the main field's period";
  EXPECT_GT(Shown_Of(Flight_Palette[1]), 100);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();

  // Its marker stands at its own sample for the cursor's time: at 500 ms against 1000 ms the
  // cursor's sample 11 (10 s) is its sample 20, and a step forward (F8) is two of its samples.
  ASSERT_EQ(form->Flight_Markers().size(), 1u);
  // The first index is the flight and the second the plot. The pointer is kept through the cursor
  // moves below, which shift this same marker.
  Marker_Shape* marker = form->Flight_Markers()[0][0];
  // Works out where sample j of the flight lies on the first plot and checks that the marker's top
  // left corner is 4 pixels left of and above it. j counts from 0, unlike the cursor's sample,
  // which counts from 1.
  const auto expect_at = [&](size_t j) {
    const Flight_Series& samples = *Session().Flights().Samples[0];
    const Pick_Point p = Session().Overview_Position(0, {samples.X[j], samples.Y[j], samples.Z[j]},
                                                     0, form->Picture_2d[0]->Scale_Height());
    EXPECT_TRUE(marker->isVisibleTo(form->Picture_2d[0]));
    EXPECT_FLOAT_EQ(marker->Left(), float(p.x - 4)) << j;
    EXPECT_FLOAT_EQ(marker->Top(), float(p.y - 4)) << j;
    EXPECT_EQ(marker->Fill_Color(), Flight_Palette[1]);
  };
  form->Text_Period->setText(QStringLiteral("1000"));
  // Cursor sample 11 is 10 intervals of 1000 ms from the start; 10000 / 500 gives the flight's
  // index 20.
  Session().Move_Cursor(11);
  QApplication::processEvents();
  expect_at(20);
  QApplication::setActiveWindow(form.get());
  QTest::keyClick(form->windowHandle(), Qt::Key_F8);
  QApplication::processEvents();
  ASSERT_EQ(Session().Cursor_Sample(), 12);
  // One step on, (12 - 1) * 1000 / 500 = 22.
  expect_at(22);

  // A cancelled choice adds nothing.
  platform.open_answers.push_back(std::nullopt);
  QTest::keyClick(form->windowHandle(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Session().Flights().Size(), 1u);
}

// Takes the flights through the list: hide, show, shift and remove, each checked in the session,
// and most of them on the canvases or in the rebuilt list too.
TEST_F(Flight_Windows, Two_Files_Dropped_Become_Flights_And_The_List_Shows_And_Hides_Them) {
  Load(Write_File(QStringLiteral("one.csv"), Spiral(60, 10)));
  Drop({Write_File(QStringLiteral("two.csv"), Spiral(60, 20)),
        Write_File(QStringLiteral("three.csv"), Spiral(40, 30))});
  ASSERT_EQ(Session().Flights().Size(), 2u) << platform.Message_Texts().join("\n").toStdString();
  EXPECT_EQ(Test_State(Session()).Count_Max, 60) << "the trajectory stays";
  // The colours follow the order of the drop: the first file gets the palette's entry 1, the
  // second its entry 2. Entry 0 is the trajectory's.
  const int cyan = Shown_Of(Flight_Palette[1]), magenta = Shown_Of(Flight_Palette[2]);
  EXPECT_GT(cyan, 100);
  EXPECT_GT(magenta, 100);

  Click(form->Command_Flight_List);
  Flight_List_Form* list = form->Flight_List_Window();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  QApplication::setActiveWindow(list);
  // The number in a control's name is the one the user sees, with the trajectory as 1, so entry k
  // of the session's flights has the controls ending in k + 2.
  auto* shown = list->findChild<QCheckBox*>(QStringLiteral("Check_Flight_Shown_3"));
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->isChecked());
  // The click makes the list build its rows anew, so shown is not used again until it has been
  // looked up afresh.
  Click(shown);
  EXPECT_FALSE(Session().Flights().Entries[1].Shown);
  EXPECT_EQ(Shown_Of(Flight_Palette[2]), 0) << "flight 3 hidden";
  EXPECT_GT(Shown_Of(Flight_Palette[1]), 100) << "flight 2 still there";

  // Shown again from the rebuilt list.
  shown = list->findChild<QCheckBox*>(QStringLiteral("Check_Flight_Shown_3"));
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->isChecked());
  Click(shown);
  EXPECT_TRUE(Session().Flights().Entries[1].Shown);
  EXPECT_GT(Shown_Of(Flight_Palette[2]), 100);

  // Its shift typed in the list: flight 2 starts 20 samples later.
  auto* shift = list->findChild<QLineEdit*>(QStringLiteral("Text_Flight_Shift_2"));
  ASSERT_NE(shift, nullptr);
  shift->setText(QStringLiteral("20"));
  // A key sent to the window goes to the widget that has the focus, and setText alone doesn't
  // count as finished editing: it is Return in this field that hands the shift over.
  shift->setFocus();
  QTest::keyClick(list->windowHandle(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Session().Flights().Entries[0].Shift_S, 20);
  // At one sample a second, 20 s is 20 samples.
  EXPECT_EQ(Session().Flights().First_Sample(0), 20);

  // Removed: flight 3 takes its place, as flight 2.
  Click(list->findChild<QPushButton*>(QStringLiteral("Command_Remove_Flight_2")));
  // The old rows wait for their deferred deletion. Until it is carried out, findChild could still
  // come upon the former Check_Flight_Shown_3 and the last check on the names would fail.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Session().Flights().Size(), 1u);
  // The flight left is now number 2 but keeps the colour it was given as number 3; colours don't
  // move up with the numbers.
  EXPECT_EQ(Shown_Of(Flight_Palette[1]), 0);
  EXPECT_NE(list->findChild<QCheckBox*>(QStringLiteral("Check_Flight_Shown_2")), nullptr);
  EXPECT_EQ(list->findChild<QCheckBox*>(QStringLiteral("Check_Flight_Shown_3")), nullptr);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

// One folder among the paths turns the whole drop down, the readable file with it, and a single
// message is given.
TEST_F(Flight_Windows, A_Drop_With_A_Folder_Adds_Nothing_And_Says_Why) {
  Load(Write_File(QStringLiteral("one.csv"), Spiral(60, 10)));
  Drop({Write_File(QStringLiteral("two.csv"), Spiral(60, 20)), folder.path()});
  EXPECT_TRUE(Session().Flights().Empty());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, Drop_Folder_Message);
}
// Three flights (the trajectory, a copy on its clock, another) in the analysis window's table, a
// column each; "Выровнять по времени" clicked in the list puts a late copy at equal time.
TEST_F(Flight_Windows, The_Analysis_Shows_A_Column_A_Flight_And_The_List_Aligns_Them) {
  // One motion with turns of several sizes: the trajectory recorded from 12 s on, a copy of it,
  // and the flight "late.csv" from its start, whose events come 12 s later in its recording.
  const auto record = [](double from_s) {
    QByteArray file;
    for (int i = 0; i < 1500; ++i) {
      // The samples are a second apart, so row i of record(12) has the same t as row i + 12 of
      // record(0), and the same text.
      const double t = i + from_s;
      // The sines differ in period, and X also drifts by 4 a second. A shift by a whole turn of
      // one sine therefore doesn't bring the two records together, which leaves 12 s as the match
      // to be found.
      const double p[3] = {3000 * std::sin(0.004 * t) + 800 * std::sin(0.021 * t + 1) +
                               150 * std::sin(0.07 * t + 2) + 4 * t,
                           2500 * std::cos(0.003 * t) + 600 * std::sin(0.017 * t + 0.5),
                           1000 + 500 * std::sin(0.002 * t) + 100 * std::sin(0.013 * t + 1)};
      file += QByteArray::number(p[0], 'f', 3) + ';' + QByteArray::number(p[1], 'f', 3) + ';' +
              QByteArray::number(p[2], 'f', 3) + "\r\n";
    }
    if (QLocale().decimalPoint() == QLatin1Char(',')) file.replace('.', ',');
    return file;
  };
  const QByteArray one = record(12), late = record(0);
  Load(Write_File(QStringLiteral("one.csv"), one));
  Drop({Write_File(QStringLiteral("copy.csv"), one), Write_File(QStringLiteral("late.csv"), late)});
  ASSERT_EQ(Session().Flights().Size(), 2u);

  Click(form->Command_Analysis);
  Analysis_Form* analysis = form->Analysis_Window();
  ASSERT_NE(analysis, nullptr);
  ASSERT_TRUE(analysis->Table_Flights->isVisibleTo(analysis));
  // The figures' names take column 0; the trajectory, the copy and the late flight follow in
  // columns 1 to 3.
  ASSERT_EQ(analysis->Table_Flights->columnCount(), 4);
  EXPECT_EQ(analysis->Table_Flights->horizontalHeaderItem(2)->text(), QStringLiteral("copy.csv"));
  ASSERT_GT(analysis->Table_Flights->rowCount(), 3);
  for (int r = 0; r < analysis->Table_Flights->rowCount(); ++r)
    EXPECT_EQ(analysis->Table_Flights->item(r, 1)->text(),
              analysis->Table_Flights->item(r, 2)->text())
        << "the copy on the trajectory's clock, row " << r;
  // Two rows are joined so that a difference in either of them is enough.
  EXPECT_NE(
      analysis->Table_Flights->item(0, 1)->text() + analysis->Table_Flights->item(1, 1)->text(),
      analysis->Table_Flights->item(0, 3)->text() + analysis->Table_Flights->item(1, 3)->text());
  // The further flights' speeds over the trajectory's, in their colours.
  EXPECT_GT(Count_Color(analysis->Plots[0]->Picture(), Flight_Palette[1]), 20);
  EXPECT_GT(Count_Color(analysis->Plots[0]->Picture(), Flight_Palette[2]), 20);
  form->Close_Analysis_Form();

  Click(form->Command_Flight_List);
  Flight_List_Form* list = form->Flight_List_Window();
  ASSERT_NE(list, nullptr);
  QApplication::setActiveWindow(list);
  // Compared with flight 1, as no reference is loaded.
  Click(list->Command_Align_Flights);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  // The copy has the trajectory's own samples, so its shift is estimated as about 0. Both shifts
  // are results of an estimate, hence the tolerance of half a sample.
  EXPECT_NEAR(Session().Flights().Entries[0].Shift_S, 0, 0.5);
  EXPECT_NEAR(Session().Flights().Entries[1].Shift_S, 12, 0.5);
  // The shift may be a fraction of a second off 12, but the first sample is a whole index.
  EXPECT_EQ(Session().Flights().First_Sample(1), 12);
  auto* shift = list->findChild<QLineEdit*>(QStringLiteral("Text_Flight_Shift_3"));
  ASSERT_NE(shift, nullptr);
  // Compared with the stored shift put into text, not with "12", because the estimate needn't be a
  // whole number.
  EXPECT_EQ(shift->text(), Real_To_Text(Session().Flights().Entries[1].Shift_S));
}

// The motion of the alignment test above, recorded from from_s on.
QByteArray Turning_Record(double from_s) {
  QByteArray file;
  for (int i = 0; i < 1500; ++i) {
    const double t = i + from_s;
    const double p[3] = {3000 * std::sin(0.004 * t) + 800 * std::sin(0.021 * t + 1) +
                             150 * std::sin(0.07 * t + 2) + 4 * t,
                         2500 * std::cos(0.003 * t) + 600 * std::sin(0.017 * t + 0.5),
                         1000 + 500 * std::sin(0.002 * t) + 100 * std::sin(0.013 * t + 1)};
    file += QByteArray::number(p[0], 'f', 3) + ';' + QByteArray::number(p[1], 'f', 3) + ';' +
            QByteArray::number(p[2], 'f', 3) + "\r\n";
  }
  if (QLocale().decimalPoint() == QLatin1Char(',')) file.replace('.', ',');
  return file;
}

// Chooses flight 2 as the one compared with, then follows the choice through the figures, the
// alignment and the removal of that very flight.
TEST_F(Flight_Windows, Any_Flight_Chosen_In_The_List_Is_What_The_Others_Are_Compared_With) {
  // The trajectory and flight 3 from the motion's start; flight 2 from 12 s on, so that flight
  // 3's events come 12 s later than flight 2's.
  Load(Write_File(QStringLiteral("one.csv"), Turning_Record(0)));
  Drop({Write_File(QStringLiteral("early.csv"), Turning_Record(12)),
        Write_File(QStringLiteral("again.csv"), Turning_Record(0))});
  ASSERT_EQ(Session().Flights().Size(), 2u);
  Click(form->Command_Flight_List);
  Flight_List_Form* list = form->Flight_List_Window();
  ASSERT_NE(list, nullptr);
  QApplication::setActiveWindow(list);
  ASSERT_EQ(list->Combo_Compare->count(), 4) << "the reference, then flights 1 to 3";
  // "полетом 2" chosen in the open list by the keys.
  Click(list->Combo_Compare);
  // The open list is a window of its own, so the keys go to its handle and not to the form's. Null
  // here means that the click didn't open it.
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  // From the reference at the top, two steps down pass flight 1 and reach flight 2.
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
    QTest::keyClick(popup->windowHandle(), key);
    QApplication::processEvents();
  }
  // The flag stays set for a further flight too; Compared_Flight then tells which one, 0 being the
  // trajectory and k the entry k - 1.
  EXPECT_TRUE(Session().Flights().Compare_To_Trajectory);
  EXPECT_EQ(Session().Flights().Compared_Flight, 1u) << "the first further flight";
  // The analyses start with the trajectory at 0, so the first further flight is at 1.
  EXPECT_EQ(Session().Compared_Analysis_Index(), std::optional<size_t>(1));
  EXPECT_EQ(list->Combo_Compare->currentText(), QStringLiteral("полетом 2"));

  // Flight 2 has no deviation of its own; the trajectory and its copy are as far from it.
  const std::optional<std::vector<Flight_Analysis>> all =
      Session().Analyse_All_Flights(1000, false, Session().Compared_Analysis_Index());
  ASSERT_TRUE(all && all->size() == 3u);
  EXPECT_FALSE((*all)[1].Figures[Figure::Max_Deviation].Value);
  ASSERT_TRUE((*all)[0].Figures[Figure::Max_Deviation].Value);
  // The same motion taken 12 s apart lies well away from itself at equal times; a deviation near 0
  // would mean that the flight was measured against its own copy.
  EXPECT_GT(*(*all)[0].Figures[Figure::Max_Deviation].Value, 1.0);
  // Exact equality holds because both files have the same bytes and the same clock. The check
  // above has made sure that it isn't two empty values being compared.
  EXPECT_EQ((*all)[2].Figures[Figure::Max_Deviation].Value,
            (*all)[0].Figures[Figure::Max_Deviation].Value);

  // Aligned against flight 2: flight 3 is 12 s late, flight 2 keeps its shift.
  Click(list->Command_Align_Flights);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  // Compared exactly, unlike the next one: the flight aligned against isn't estimated, so its
  // shift isn't touched.
  EXPECT_EQ(Session().Flights().Entries[0].Shift_S, 0);
  EXPECT_NEAR(Session().Flights().Entries[1].Shift_S, 12, 0.5);

  // Flight 2 removed: the trajectory is compared with again, and the list offers one flight less.
  Click(list->findChild<QPushButton*>(QStringLiteral("Command_Remove_Flight_2")));
  // The index must not stay at 1, for after the removal that would name the former flight 3, which
  // has moved into the place.
  EXPECT_EQ(Session().Flights().Compared_Flight, 0u);
  EXPECT_EQ(Session().Compared_Analysis_Index(), std::optional<size_t>(0));
  EXPECT_EQ(list->Combo_Compare->count(), 3);
  EXPECT_EQ(list->Combo_Compare->currentText(), QStringLiteral("полетом 1"));
}
// Flight 1's colour chosen in the list by the keys: the trajectory is drawn in it on every plot;
// white again, the plots are exactly as before.
TEST_F(Flight_Windows, The_Trajectory_s_Colour_Is_Chosen_In_The_List) {
  Load(Write_File(QStringLiteral("one.csv"), Spiral(60, 10)));
  // copy() detaches the pixels, so the images kept here don't change when the canvases are drawn
  // again.
  const auto canvases = [&] {
    std::vector<QImage> images;
    for (Canvas* picture : form->Picture_2d) images.push_back(picture->Picture().copy());
    return images;
  };
  const std::vector<QImage> white = canvases();
  const int32_t orange = Flight_Palette[3];
  // Nothing else on the plots has this colour, so the pixels counted later are the trajectory's.
  ASSERT_EQ(Shown_Of(orange), 0);
  Click(form->Command_Flight_List);
  Flight_List_Form* list = form->Flight_List_Window();
  ASSERT_NE(list, nullptr);
  QApplication::setActiveWindow(list);
  // Finds the combo box anew on every call, as the choice before has rebuilt the list. A failed
  // ASSERT in here leaves the lambda only; the test itself goes on.
  const auto choose = [&](Qt::Key key, int times) {
    auto* color = list->findChild<QComboBox*>(QStringLiteral("Combo_Flight_Color_1"));
    ASSERT_NE(color, nullptr);
    Click(color);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < times; ++i) QTest::keyClick(popup->windowHandle(), key);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
    QApplication::processEvents();
  };
  choose(Qt::Key_Down, 3);  // white, cyan, magenta, orange
  EXPECT_EQ(Session().Trajectory_Color(), orange);
  EXPECT_GT(Shown_Of(orange), 100);
  auto* color = list->findChild<QComboBox*>(QStringLiteral("Combo_Flight_Color_1"));
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->currentData().toInt(), orange) << "the rebuilt list shows it";

  // Three steps up from orange lead back to white, the first colour.
  choose(Qt::Key_Up, 3);
  EXPECT_EQ(Session().Trajectory_Color(), Test_State(Session()).Color_Graph);
  // Equal pixel for pixel, so no trace of the orange is left on any canvas.
  EXPECT_TRUE(canvases() == white);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

// Flight 1's box in the list, clicked: its path and its markers leave the overview, the plots
// take the scales of the flight still shown; clicked again, every canvas is as it was.
TEST_F(Flight_Windows, Flight_1_Is_Hidden_And_Shown_From_The_List) {
  Load(Write_File(QStringLiteral("one.csv"), Spiral(60, 30)));
  const int32_t orange = Flight_Palette[3], cyan = Flight_Palette[1];
  // A colour of its own lets the trajectory's pixels be counted apart from the rest of the
  // drawing.
  ASSERT_TRUE(Session().Color_Trajectory(orange));
  ASSERT_TRUE(Session().Add_Flight(Write_File(QStringLiteral("two.csv"), Spiral(60, 5))));
  form->Check_Shape_Visible->setChecked(true);  // the current sample's markers blink
  // The timer's handler is called directly, so the blinking moves on by one tick without waiting
  // for the clock.
  form->Timer_Shape_Timer();
  for (Marker_Shape* marker : form->Shape) ASSERT_TRUE(marker->isVisibleTo(form.get()));
  const auto canvases = [&] {
    std::vector<QImage> images;
    for (Canvas* picture : form->Picture_2d) images.push_back(picture->Picture().copy());
    return images;
  };
  const std::vector<QImage> before = canvases();
  const int cyan_before = Shown_Of(cyan);
  ASSERT_GT(Shown_Of(orange), 100);
  Click(form->Command_Flight_List);
  Flight_List_Form* list = form->Flight_List_Window();
  ASSERT_NE(list, nullptr);
  QApplication::setActiveWindow(list);
  auto* shown = list->findChild<QCheckBox*>(QStringLiteral("Check_Flight_Shown_1"));
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->isEnabled());
  ASSERT_TRUE(shown->isChecked());
  Click(shown);
  EXPECT_FALSE(Session().Trajectory_Shown());
  EXPECT_EQ(Shown_Of(orange), 0) << "none of its segments";
  // Flight 2 is six times smaller, 5 against 30. While both are shown the larger one sets the
  // scales; alone, the small one is stretched and covers far more pixels.
  EXPECT_GT(Shown_Of(cyan), 2 * cyan_before) << "the small flight, at its own finer scales";
  for (Marker_Shape* marker : form->Shape) EXPECT_FALSE(marker->isVisibleTo(form.get()));
  // A tick of the blinking leaves them hidden.
  form->Timer_Shape_Timer();
  for (Marker_Shape* marker : form->Shape) EXPECT_FALSE(marker->isVisibleTo(form.get()));

  shown = list->findChild<QCheckBox*>(QStringLiteral("Check_Flight_Shown_1"));
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->isChecked()) << "the rebuilt list shows it hidden";
  Click(shown);
  EXPECT_TRUE(Session().Trajectory_Shown());
  EXPECT_TRUE(canvases() == before);
  // The markers come back by way of the blinking, so a tick is given before they are looked at.
  form->Timer_Shape_Timer();
  for (Marker_Shape* marker : form->Shape)
    EXPECT_TRUE(marker->isVisibleTo(form.get())) << "blinking again";
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

// A colour another flight has, chosen in the list: the two swap, on the canvases and in the list.
TEST_F(Flight_Windows, A_Colour_Taken_Is_Swapped_With_Its_Flight) {
  Load(Write_File(QStringLiteral("one.csv"), Spiral(60, 10)));
  Drop({Write_File(QStringLiteral("two.csv"), Spiral(60, 20)),
        Write_File(QStringLiteral("three.csv"), Spiral(40, 30))});
  ASSERT_EQ(Session().Flights().Size(), 2u) << platform.Message_Texts().join("\n").toStdString();
  const int32_t cyan = Flight_Palette[1], magenta = Flight_Palette[2];
  // The swap is told by these two colours changing places, so the start is pinned down first.
  ASSERT_EQ(Session().Flights().Entries[0].Color, cyan);
  ASSERT_EQ(Session().Flights().Entries[1].Color, magenta);
  Click(form->Command_Flight_List);
  Flight_List_Form* list = form->Flight_List_Window();
  ASSERT_NE(list, nullptr);
  QApplication::setActiveWindow(list);
  auto* color = list->findChild<QComboBox*>(QStringLiteral("Combo_Flight_Color_2"));
  ASSERT_NE(color, nullptr);
  Click(color);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(popup->windowHandle(), Qt::Key_Down);  // cyan, then magenta
  QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Session().Flights().Entries[0].Color, magenta);
  EXPECT_EQ(Session().Flights().Entries[1].Color, cyan) << "flight 3 takes flight 2's colour";
  EXPECT_GT(Shown_Of(cyan), 100);
  EXPECT_GT(Shown_Of(magenta), 100);
  // Looks the box up by name, as the rows were rebuilt after the choice. A missing one gives -1,
  // which is no palette colour, and the comparison fails without a null pointer being followed.
  const auto shown_color = [&](const char* name) {
    auto* list_color = list->findChild<QComboBox*>(QString::fromLatin1(name));
    return list_color ? list_color->currentData().toInt() : -1;
  };
  EXPECT_EQ(shown_color("Combo_Flight_Color_2"), magenta);
  EXPECT_EQ(shown_color("Combo_Flight_Color_3"), cyan);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

// The pointer moved over a plot: with one flight no read-out comes up, as before; with two shown
// the read-out under the pointer names the flight whose sample lies there.
TEST_F(Flight_Windows, The_Read_Out_Under_The_Pointer_Names_The_Flight) {
  Load(Write_File(QStringLiteral("one.csv"), Spiral(60, 10)));
  Canvas* plot = form->Picture_2d[0];
  // The plot has to be in view before the pointer's position is mapped, or the move would land
  // outside it.
  form->Client()->Scroll_Area()->ensureWidgetVisible(plot);
  QApplication::processEvents();
  const auto move_to = [&](const Pick_Point& p) {
    const QPoint at = plot->mapTo(form.get(), QPoint(int(std::lround(p.x)), int(std::lround(p.y))));
    QTest::mouseMove(form->windowHandle(), at);
    QApplication::processEvents();
  };
  const int height = plot->Scale_Height();
  // Asks the session for the position at each call. Adding a flight can change the plot's scales,
  // so a point worked out earlier may no longer lie on the path.
  const auto trajectory_at = [&](size_t j) {
    const Trajectory_Session& s = Session();
    return s.Overview_Position(
        0, {Test_State(s).Data_X[j], Test_State(s).Data_Y[j], Test_State(s).Data_Z[j]}, int64_t(j),
        height);
  };
  move_to(trajectory_at(40));
  EXPECT_TRUE(QToolTip::text().isEmpty()) << "one flight: the read-out as it always was";

  Add_By_Key(Write_File(QStringLiteral("two.csv"), Spiral(60, 30)));
  ASSERT_EQ(Session().Flights().Size(), 1u) << platform.Message_Texts().join("\n").toStdString();
  // Sample 59 is the flight's last. Its X is about 34 and its Z 177, while the trajectory stays
  // within 15.9 and 59, so no sample of flight 1 is near enough to be named instead.
  move_to(Session().Flight_Overview_Position(0, 0, 59, 1000, height));
  EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Полет 2 (two.csv)\nX: ")))
      << QToolTip::text().toStdString();
  move_to(trajectory_at(40));
  EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Полет 1 (one.csv)\nX: ")))
      << QToolTip::text().toStdString();
  // The tooltip belongs to the whole application and would otherwise still be up when the next
  // test starts.
  QToolTip::hideText();
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}
}  // namespace
