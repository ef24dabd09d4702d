// The full-screen and 3D windows in a session file, through the window system's clicks and keys: a
// panned full-screen plot and a turned 3D view saved, the windows rebuilt, the session opened: the
// same controls and pictures byte for byte, whether the windows open with the session or later;
// absurd values in the file are kept within what the controls hold and no window goes off screen.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/Analysis_Form.h"
#include "app/Flight_List_Form.h"
#include "desktop/Window_Places.h"
#include "frame/Numeric_Field.h"
#include "frame/Playback_Bar.h"
#include "frame/Speed_Box.h"
#include "fullview/Full_Form.h"
#include "platform/Regional_Numbers.h"
#include "plot2d/Full_View_Math.h"
#include "session/Trajectory_Session.h"
#include "session/View_3D_Values.h"
#include "support/Large_Screen_Fixture.h"
#include "view3d/Form_3D.h"
#include "support/Session_Test_Access.h"

namespace {

// Smooth curves instead of short repeating numbers: sample 0 is 0, 150 and 0, and the third column
// grows as 0.05 times i squared. The texts are joined first and turned into bytes once for each
// line.
QByteArray Track(int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i)
    bytes += (Real_To_Text(200 * std::sin(i * 0.02) + 0.3 * i) + ";" +
              Real_To_Text(150 * std::cos(i * 0.015)) + ";" + Real_To_Text(0.05 * i * i) + "\n")
                 .toUtf8();
  return bytes;
}

// The picture's bytes as drawn, with its format and size.
QByteArray Bytes_Of(const QImage& image) {
  // Format and size go in front so that pictures with equal bytes but another shape, such as 2x3
  // and 3x2, still differ. The QByteArray copies the pixels, so the result outlives the image and
  // its window.
  return QByteArray::number(int(image.format())) + ' ' + QByteArray::number(image.width()) + 'x' +
         QByteArray::number(image.height()) + ' ' +
         QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// What the two windows show of their views.
struct Shown_Views {
  QString scale_1, scale_2;
  int bar_x = 0, bar_y = 0;
  QByteArray full_picture;
  bool isometry = false;
  QString g, v, xyz, scale, left, top;
  QByteArray view_picture;

  bool operator==(const Shown_Views&) const = default;
};

struct Views_Case {
  // Also becomes the end of the test's name, so it must be unique and made of letters, digits and
  // underscores only.
  const char* name;
  int plot;        // the overview plot the full-screen window shows
  bool isometry;   // the 3D view in isometry about Y, or in spherical angles
  bool open_late;  // the windows opened by the user after the session
};

class Session_Window_Views : public Large_Screen_Fixture,
                             public ::testing::WithParamInterface<Views_Case> {
protected:
  // The work folder is made before the first window opens; a failed assertion here skips the test
  // body.
  void SetUp() override {
    Large_Screen_Fixture::SetUp();
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("work")));
    Open_Window();
  }
  void Open_Window() {
    // Has to come before form.reset(), because the 3D window is closed through the form.
    Close_Others();
    form.reset();
    Start();
    Test_State(Session()).Help_Shown = true;
    Show_Large(form.get());
    Activate(form.get());
  }
  // Closes the full-screen and 3D windows only; the analysis window is left to the tests that open
  // it.
  void Close_Others() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* full = qobject_cast<Full_Form*>(w)) full->close();
    if (form) form->Close_Form_3D();
    // processEvents leaves deferred deletions waiting, so they are sent by hand. Otherwise a
    // window closed with deleteLater would still exist when the next one is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QString Work(const QString& name) const {
    return folder.filePath(QStringLiteral("work/") + name);
  }
  // Goes through the top window's native handle, so Qt picks the widget at the centre point; the
  // window must be shown and the widget not covered.
  static void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier,
                      widget->mapTo(window, widget->rect().center()));
    QApplication::processEvents();
  }
  static void Key(QWidget* window, Qt::Key key) {
    QTest::keyClick(window->windowHandle(), key);
    QApplication::processEvents();
  }
  // A field's text typed over, Enter ending it.
  static void Type(Numeric_Field* field, const QString& text) {
    // The click gives the field the focus and Ctrl+A selects the old text, so the first typed
    // character replaces it. Characters go through toLatin1, which fits the digits used here; one
    // outside Latin-1 would become a zero.
    Click(field);
    QWindow* window = field->window()->windowHandle();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) QTest::keyClick(window, c.toLatin1());
    QTest::keyClick(window, Qt::Key_Return);
    QApplication::processEvents();
  }
  // Both points are in the widget's own coordinates and are mapped to the window for the native
  // events. One move lies between press and release, and the release is at the same point as that
  // move.
  static void Drag(QWidget* widget, QPoint from, QPoint to) {
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, widget->mapTo(window, from));
    QTest::mouseMove(handle, widget->mapTo(window, to));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, widget->mapTo(window, to));
    QApplication::processEvents();
  }
  // Returns a reference, so ASSERT macros, which need a void function, cannot be used; a missing
  // window stops the whole test program instead. The reference is dead once the window is closed.
  Full_Form& Open_Full(int k) {
    Click(form->Command_full[size_t(k)]);
    Full_Form* full = The_Full_Form();
    if (!full) std::abort();
    return *full;
  }
  // As with Open_Full, a window that does not appear ends the program, and the reference lasts
  // only until Close_Others.
  Form_3D& Open_3D() {
    Click(form->Command_3d);
    if (!The_Form_3D()) std::abort();
    return *The_Form_3D();
  }
  // Reads what the user would see, the controls' texts and the drawn pictures, instead of the
  // session's values. Everything is copied, so the result can be compared after both windows are
  // gone.
  static Shown_Views Shown(const Full_Form& full, const Form_3D& view) {
    Shown_Views s;
    s.scale_1 = full.Combo_Scale[1]->currentText();
    s.scale_2 = full.Combo_Scale[2]->currentText();
    s.bar_x = full.Scroll_X->value();
    s.bar_y = full.Scroll_Y->value();
    s.full_picture = Bytes_Of(full.Picture_2d_Full->Picture());
    s.isometry = view.Option_IZO->isChecked();
    s.g = view.Text_G_GV->text();
    s.v = view.Text_V_GV->text();
    s.xyz = view.Text_XYZ->text();
    s.scale = view.Text_Scale->text();
    s.left = view.Text_Deviation_Left->text();
    s.top = view.Text_Deviation_Top->text();
    s.view_picture = Bytes_Of(view.Picture_3D->Picture());
    return s;
  }
  // Set on the present form only, so each new window needs its answer given again.
  void Answer_Save(const QString& path) {
    form->Choose_Session_Save_Path = [path] { return std::optional<QString>(path); };
  }
  void Answer_Open(const QString& path) {
    form->Choose_Session_Open_Path = [path] { return std::optional<QString>(path); };
  }
};

TEST_P(Session_Window_Views, A_Panned_Plot_And_A_Turned_View_Come_Back_Byte_For_Byte) {
  const Views_Case& c = GetParam();
  Load(Write_File(QStringLiteral("work/run.csv"), Track(900)));
  ASSERT_EQ(Test_State(Session()).Count_Max, 900);

  // The full-screen plot: a finer list entry across, a drag and arrow keys pan it.
  Full_Form& full = Open_Full(c.plot);
  // The focus decides where the keys go: Down must reach the scale list here, and the arrows below
  // must reach the picture.
  full.Combo_Scale[1]->setFocus();
  Key(&full, Qt::Key_Down);
  full.Picture_2d_Full->setFocus();
  // Pulls the plot 200 pixels left and 140 up, so both bars are asked to move.
  Drag(full.Picture_2d_Full, QPoint(600, 400), QPoint(400, 260));
  Key(&full, Qt::Key_Right);
  Key(&full, Qt::Key_Right);
  Key(&full, Qt::Key_Up);
  // Compared with the middle of the bar, so that a plot left centred cannot pass for one that came
  // back panned.
  ASSERT_NE(full.Scroll_X->value(), full.Scroll_X->maximum() / 2) << "the plot is panned";

  // The 3D view turned, scaled and shifted by its controls.
  Form_3D& view = Open_3D();
  // One field serves the axes in turn: 40 is typed with Y chosen and 75 with Z chosen. Shown reads
  // the field once, with Z chosen, so the angle about Y is checked only through the picture.
  if (c.isometry) {
    Click(view.Option_IZO);
    Click(view.Option_Y);
    Type(view.Text_XYZ, QStringLiteral("40"));
    Click(view.Option_Z);
    Type(view.Text_XYZ, QStringLiteral("75"));
  } else {
    Type(view.Text_G_GV, QStringLiteral("120"));
    Type(view.Text_V_GV, QStringLiteral("20"));
  }
  // One step each of scale, left and top, so none of the three texts is compared at the value it
  // had before the clicks.
  Click(view.Command_Scale_Plus);
  Click(view.Command_Deviation_Left_Plus);
  Click(view.Command_Deviation_Top_Minus);
  ASSERT_EQ(view.Option_IZO->isChecked(), c.isometry);
  // Taken while both windows live; full and view are dangling references after Open_Window.
  const Shown_Views before = Shown(full, view);
  // Shows that the scale click counted; an unchanged scale would also make the last check of this
  // test meaningless.
  ASSERT_NE(before.scale, QStringLiteral("100"));

  const QString session = Work(QStringLiteral("day.session"));
  Answer_Save(session);
  Click(form->Command_Save_Session);
  ASSERT_TRUE(QFile::exists(session)) << platform.messages.size();
  // The late cases use the same saved file with both windows marked as closed, so the views are in
  // the file but no window comes up with the session.
  if (c.open_late) {
    QFile file(session);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // Closed before it is opened again for writing, because QFile refuses to open a file that is
    // already open.
    file.close();
    // The replace below changes every match, so there must be exactly two: one for each window.
    ASSERT_EQ(bytes.count("Shown=1\n"), 2) << bytes.constData();
    bytes.replace("Shown=1\n", "Shown=0\n");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The QFile is local to this block, and its destructor writes out and closes the file before
    // the session is read.
    file.write(bytes);
  }

  // The program closed and started again; the session opened.
  Open_Window();
  // Counted after the restart, so only a message caused by opening the session makes a difference.
  const size_t messages = platform.messages.size();
  Answer_Open(session);
  Click(form->Command_Open_Session);
  EXPECT_EQ(platform.messages.size(), messages);
  // Nothing may have opened by itself. The user's own clicks then open the windows, with the same
  // plot as before, and these must take up the saved views.
  if (c.open_late) {
    EXPECT_EQ(The_Full_Form(), nullptr);
    EXPECT_EQ(The_Form_3D(), nullptr);
    Open_Full(c.plot);
    Open_3D();
  }
  QApplication::processEvents();
  ASSERT_NE(The_Full_Form(), nullptr);
  ASSERT_NE(The_Form_3D(), nullptr);
  // Compared member by member so that a failure names the control that differs.
  const Shown_Views after = Shown(*The_Full_Form(), *The_Form_3D());
  EXPECT_EQ(after.scale_1, before.scale_1);
  EXPECT_EQ(after.scale_2, before.scale_2);
  EXPECT_EQ(after.bar_x, before.bar_x);
  EXPECT_EQ(after.bar_y, before.bar_y);
  EXPECT_EQ(after.isometry, before.isometry);
  EXPECT_EQ(after.g, before.g);
  EXPECT_EQ(after.v, before.v);
  EXPECT_EQ(after.xyz, before.xyz);
  EXPECT_EQ(after.scale, before.scale);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  // EXPECT_TRUE on the comparison keeps a failure from printing the pictures' bytes.
  EXPECT_TRUE(after.full_picture == before.full_picture) << "the full-screen picture";
  EXPECT_TRUE(after.view_picture == before.view_picture) << "the 3D picture";

  // Taken once: the window opened again afresh starts as it always did.
  Close_Others();
  // The first opening used up the saved view, so this second one must not show the saved scale.
  Form_3D& again = Open_3D();
  EXPECT_EQ(again.Text_Scale->text() == before.scale, false);
}

// Each plot from 0 to 5 appears once. Isometry and spherical angles are each met both with the
// session and opened later, so all four combinations are covered.
const Views_Case Views_Cases[] = {
    {"projection_spherical_with_the_session", 1, false, false},
    {"time_plot_isometry_with_the_session", 4, true, false},
    {"projection_isometry_opened_later", 2, true, true},
    {"time_plot_spherical_opened_later", 3, false, true},
    {"projection_x_y_isometry_with_the_session", 0, true, false},
    {"time_plot_z_spherical_opened_later", 5, false, true},
};
// Names each case by its text, so a failure is reported by that name and not by a number.
INSTANTIATE_TEST_SUITE_P(Cases, Session_Window_Views, ::testing::ValuesIn(Views_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lends the helpers to plain TEST_F tests. These have no parameter, so GetParam must not be called
// in them.
class Session_Window_Values : public Session_Window_Views {};

TEST_F(Session_Window_Values, Playback_Skipping_And_The_Windows_Places_Come_Back) {
  Load(Write_File(QStringLiteral("work/run.csv"), Track(300)));
  ASSERT_EQ(Test_State(Session()).Count_Max, 300);
  Click(form->Check_Skip_Bad_Lines);
  ASSERT_TRUE(form->Check_Skip_Bad_Lines->isChecked());
  Speed_Box* speed = form->Playback_Controls->Spin_Speed;
  // The click gives the box the focus, two Up keys step the speed and Return ends the entry. The
  // result is read from the state, not assumed, and must differ from 1.0 to prove anything.
  Click(speed);
  QTest::keyClick(form->windowHandle(), Qt::Key_Up);
  QTest::keyClick(form->windowHandle(), Qt::Key_Up);
  QTest::keyClick(form->windowHandle(), Qt::Key_Return);
  QApplication::processEvents();
  const double chosen = Test_State(Session()).Playback.Speed;
  ASSERT_NE(chosen, 1.0);
  // Somewhere other than where a new window starts.
  form->resize(1500, 1150);
  // The place ends at 40 + 1500 = 1540 across and 30 + 1150 = 1180 down, inside 1600 by 1200.
  form->move(40, 30);
  QApplication::processEvents();
  const QRect saved_place(form->pos(), form->size());
  const QString session = Work(QStringLiteral("places.session"));
  Answer_Save(session);
  Click(form->Command_Save_Session);
  ASSERT_TRUE(QFile::exists(session));

  Open_Window();
  // A new window starts unticked, so the tick found later can only have come from the session.
  ASSERT_FALSE(form->Check_Skip_Bad_Lines->isChecked());
  Answer_Open(session);
  Click(form->Command_Open_Session);
  EXPECT_TRUE(form->Check_Skip_Bad_Lines->isChecked());
  EXPECT_TRUE(Session().Skipping_Bad_Lines());
  // Compared exactly: the speed has to survive being written as text and read back without losing
  // a digit.
  EXPECT_EQ(Test_State(Session()).Playback.Speed, chosen);
  EXPECT_EQ(form->Playback_Controls->Spin_Speed->value(), chosen);
  // Where it was: its frame's corner and its inside's size.
  EXPECT_EQ(form->pos(), saved_place.topLeft());
  EXPECT_EQ(form->size(), saved_place.size());
  EXPECT_EQ(The_Full_Form(), nullptr) << "closed when saved, closed when opened";
  EXPECT_EQ(The_Form_3D(), nullptr);
}

// Values no control could hold: each window comes up within its controls' limits and on the
// screen, and the file opens without a message.
TEST_F(Session_Window_Values, Absurd_Views_And_Places_Are_Kept_Within_The_Controls_And_The_Screen) {
  Load(Write_File(QStringLiteral("work/run.csv"), Track(300)));
  // Both windows are open when saving so that the file gets their sections; set below fails on a
  // section that is not there.
  Open_Full(1);
  Open_3D();
  const QString session = Work(QStringLiteral("absurd.session"));
  Answer_Save(session);
  Click(form->Command_Save_Session);
  QFile file(session);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  file.close();
  // Puts a line directly under a section's heading; the 3 stands for two brackets and the line
  // break, so for Main_Window the line goes 11 + 3 = 14 bytes past the heading's start. A saved
  // line with the same key stays further down, so the checks rely on the first one counting. The
  // assertion leaves only the lambda, not the test.
  const auto set = [&bytes](const QByteArray& section, const QByteArray& line) {
    const qsizetype at = bytes.indexOf("[" + section + "]\n");
    ASSERT_GE(at, 0) << section.constData();
    bytes.insert(at + section.size() + 3, line + "\n");
  };
  set("Main_Window", "Window_Place=-900000 900000 999999 999999 0");
  set("Full_Window", "Scroll_X=2000000000");
  set("Full_Window", "Scroll_Y=-2000000000");
  set("Full_Window", "Window_Place=50000 50000 10 10 1");
  set("Window_3D", "Text_G_GV=1e300");
  set("Window_3D", "Text_V_GV=-7000");
  set("Window_3D", "Text_Scale=-5");
  set("Window_3D", "Text_Deviation_Left=1e200");
  set("Window_3D", "Angle_X=1e300");
  // Found by its key and not by its section: the absurd value takes the key's place, and the saved
  // one is kept under a key of another name.
  bytes.replace("Offset_X=", "Offset_X=2000000000\nOld_Offset_X=");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
  // This QFile lives until the test ends, so it must be closed here for the session to read the
  // full text.
  file.close();

  Open_Window();
  const size_t messages = platform.messages.size();
  Answer_Open(session);
  Click(form->Command_Open_Session);
  EXPECT_EQ(platform.messages.size(), messages)
      << (platform.messages.empty() ? "" : platform.messages.back().text.toStdString());
  const QRect screen(0, 0, 1600, 1200);
  // Only the corner and the size are checked, so the window may still reach past the right or
  // bottom edge.
  EXPECT_TRUE(screen.contains(form->pos())) << form->x() << " " << form->y();
  EXPECT_LE(form->width(), screen.width());
  EXPECT_LE(form->height(), screen.height());
  Full_Form* full = The_Full_Form();
  ASSERT_NE(full, nullptr);
  // Overlapping the screen is enough here, against a saved corner at 50000, 50000.
  EXPECT_TRUE(screen.intersects(full->geometry()));
  // The two absurd values go opposite ways, so both ends of the limits are tried: 2000000000 stops
  // at the maximum and -2000000000 at the minimum.
  EXPECT_EQ(full->Scroll_X->value(), full->Scroll_X->maximum());
  EXPECT_EQ(full->Scroll_Y->value(), full->Scroll_Y->minimum());
  // A pan the bars do not give is the bars' own.
  const int d = Test_State(Session()).Division_Pixels;
  EXPECT_EQ(Test_State(Session()).Offset_X,
            Full_View::Offset_For_Value(full->Scroll_X->value(), full->Scroll_X->maximum(), d));
  EXPECT_EQ(Test_State(Session()).Offset_Y,
            Full_View::Offset_For_Value(full->Scroll_Y->value(), full->Scroll_Y->maximum(), d));
  Form_3D* view = The_Form_3D();
  ASSERT_NE(view, nullptr);
  // 1e300 and -7000 were written for these two; either must end within 0 to 360.
  for (Numeric_Field* angle : {view->Text_G_GV, view->Text_V_GV}) {
    const double degrees = Text_To_Real(angle->text());
    EXPECT_GE(degrees, 0);
    EXPECT_LE(degrees, 360);
  }
  // Written as -5, which must come up as 1 or more.
  EXPECT_GE(Text_To_Real(view->Text_Scale->text()), 1);
  // The last two are read from the session and not from a field: the shift written as 1e200 must
  // be bounded, and the angle written as 1e300 must remain a finite number.
  EXPECT_LE(std::abs(Session().View_3D().Shift_Across), 1e9);
  EXPECT_TRUE(std::isfinite(Session().View_3D().Axis_Angles[0]));
}

// The analysis and flight list windows: open or shut as saved, each where it was; a shut one
// leaves no section, so the file is as it was before either window was kept.
TEST_F(Session_Window_Values, The_Analysis_And_Flight_List_Windows_Come_Back_Open_And_In_Place) {
  struct Case {
    bool analysis, list;
  };
  // All four combinations, so neither window's section can depend on the other's being there.
  const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case c : cases) {
    // Marks a failure with its round: "10" is the analysis window open and the list shut.
    SCOPED_TRACE(std::to_string(c.analysis) + std::to_string(c.list));
    // Each round starts with a new form, so that windows and answers from the round before do not
    // count.
    Open_Window();
    Load(Write_File(QStringLiteral("work/run.csv"), Track(300)));
    ASSERT_EQ(Test_State(Session()).Count_Max, 300);
    // Filled only for a window that is opened, and read later under the same condition.
    QRect analysis_place, list_place;
    if (c.analysis) {
      Click(form->Command_Analysis);
      Analysis_Form* analysis = form->Analysis_Window();
      ASSERT_NE(analysis, nullptr);
      analysis->resize(1100, 700);
      analysis->move(120, 90);
      QApplication::processEvents();
      analysis_place = QRect(analysis->pos(), analysis->size());
    }
    if (c.list) {
      Click(form->Command_Flight_List);
      Flight_List_Form* list = form->Flight_List_Window();
      ASSERT_NE(list, nullptr);
      ASSERT_TRUE(list->isVisible());
      // Another size and corner than the analysis window's, so places exchanged between the two
      // would be noticed.
      list->resize(640, 330);
      list->move(700, 610);
      QApplication::processEvents();
      list_place = QRect(list->pos(), list->size());
    }
    const QString session = Work(QStringLiteral("windows.session"));
    Answer_Save(session);
    // The windows opened above may have become the active one, so the main window is brought back
    // before its button is clicked.
    Activate(form.get());
    Click(form->Command_Save_Session);
    QFile file(session);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    EXPECT_EQ(bytes.contains("[Analysis_Window]\n"), c.analysis);
    EXPECT_EQ(bytes.contains("[Flight_List_Window]\n"), c.list);

    Open_Window();
    const size_t messages = platform.messages.size();
    Answer_Open(session);
    Click(form->Command_Open_Session);
    EXPECT_EQ(platform.messages.size(), messages);
    Analysis_Form* analysis = form->Analysis_Window();
    // A window never made and one made but hidden both count as shut. The assertion also guards
    // the pointer used below.
    ASSERT_EQ(analysis != nullptr && analysis->isVisible(), c.analysis);
    if (c.analysis) {
      EXPECT_EQ(analysis->pos(), analysis_place.topLeft());
      EXPECT_EQ(analysis->size(), analysis_place.size());
      // Being visible is not enough: the reopened window must also hold an analysis of the loaded
      // track.
      EXPECT_TRUE(analysis->Analysis().has_value());
    }
    Flight_List_Form* list = form->Flight_List_Window();
    ASSERT_EQ(list != nullptr && list->isVisible(), c.list);
    if (c.list) {
      EXPECT_EQ(list->pos(), list_place.topLeft());
      EXPECT_EQ(list->size(), list_place.size());
    }
    // Closed by hand because Close_Others does not look for it, and the next round begins with
    // Open_Window.
    if (form->Analysis_Window()) form->Analysis_Window()->close();
  }
}

// Places no screen has are fitted to it; a file from before these windows were kept (no such
// sections) opens with both shut and no message.
TEST_F(Session_Window_Values,
       Absurd_Analysis_And_List_Places_Fit_The_Screen_And_Old_Files_Open_Shut) {
  Load(Write_File(QStringLiteral("work/run.csv"), Track(300)));
  Click(form->Command_Analysis);
  Click(form->Command_Flight_List);
  ASSERT_NE(form->Analysis_Window(), nullptr);
  const QString session = Work(QStringLiteral("absurd_windows.session"));
  Answer_Save(session);
  Activate(form.get());
  Click(form->Command_Save_Session);
  QFile file(session);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Never changed afterwards: each variant starts from this text, so one absurd place does not
  // carry over into the next.
  const QByteArray saved = file.readAll();
  file.close();
  // Unlike set in the test above, this exchanges the saved value itself: from the key found after
  // the section's heading up to the line's end, leaving the line break. If any of the three is not
  // found the result is empty, which open reports.
  const auto replace_place = [&saved](const QByteArray& section, const QByteArray& place) {
    QByteArray bytes = saved;
    const qsizetype at = bytes.indexOf("[" + section + "]\n");
    const qsizetype key = bytes.indexOf("Window_Place=", at);
    const qsizetype end = bytes.indexOf('\n', key);
    if (at < 0 || key < 0 || end < 0) return QByteArray();
    bytes.replace(key, end - key, "Window_Place=" + place);
    return bytes;
  };
  // Runs one variant from start to end: writes it over the session file, replaces the main window
  // and opens the session, expecting no message. The file is closed before the session reads it.
  const auto open = [&](const QByteArray& bytes) {
    EXPECT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    // Done while the old form still exists, since Open_Window does not close this window itself.
    if (form->Analysis_Window()) form->Analysis_Window()->close();
    Open_Window();
    const size_t messages = platform.messages.size();
    Answer_Open(session);
    Click(form->Command_Open_Session);
    EXPECT_EQ(platform.messages.size(), messages)
        << (platform.messages.empty() ? "" : platform.messages.back().text.toStdString());
  };
  const QRect screen(0, 0, 1600, 1200);
  // The null check ends only this lambda, so the test goes on to the other window. Corner and size
  // are checked apart.
  const auto on_screen = [&](QWidget* window) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(screen.contains(window->pos())) << window->x() << " " << window->y();
    EXPECT_LE(window->width(), screen.width());
    EXPECT_LE(window->height(), screen.height());
  };
  // Both windows are checked after each variant, so a bad place for one must not keep the other
  // from opening.
  open(replace_place("Analysis_Window", "-900000 900000 999999 999999 0"));
  on_screen(form->Analysis_Window());
  on_screen(form->Flight_List_Window());
  open(replace_place("Flight_List_Window", "50000 -50000 3 3 1"));
  on_screen(form->Analysis_Window());
  on_screen(form->Flight_List_Window());

  // Without both sections: as such a file opened before.
  QByteArray old = saved;
  for (const QByteArray& section :
       {QByteArray("Analysis_Window"), QByteArray("Flight_List_Window")}) {
    // Cuts from the heading through the line break before the next heading: with at = 100 and next
    // = 160, the 61 bytes from 100 to 160 go and the next heading begins its line. Another section
    // has to follow, since next is found by its bracket.
    const qsizetype at = old.indexOf("[" + section + "]\n");
    ASSERT_GE(at, 0);
    const qsizetype next = old.indexOf("\n[", at + 1);
    old.remove(at, next - at + 1);
  }
  open(old);
  // The analysis window must not exist at all, while the list may exist as long as it is hidden.
  EXPECT_EQ(form->Analysis_Window(), nullptr);
  EXPECT_FALSE(form->Flight_List_Window() && form->Flight_List_Window()->isVisible());
}

struct Place_Case {
  const char* name;
  // Starts with the corner, the width and the height, followed by a flag; the expected rectangle
  // has no counterpart for the flag.
  Window_Place place;
  QRect fitted;
};

// Two screens side by side, the right one lower and smaller.
TEST(Window_Places, A_Place_Comes_Back_On_A_Screen_And_No_Larger_Than_It) {
  // The second screen covers 1600 to 2965 across and 200 to 967 down, so its corner is not level
  // with the first one's.
  const std::vector<QRect> screens = {QRect(0, 0, 1600, 1200), QRect(1600, 200, 1366, 768)};
  // The screen with the larger share wins: 1500 to 2400 has 100 pixels on the first and 800 on the
  // second, so x becomes 1600. A place on no screen is moved to the first one's nearest edge: 1200
  // - 480 = 720 down, or 1600 - 800 = 800 across. A size beyond the screen is cut to it.
  const Place_Case cases[] = {
      {"on the first screen", {100, 50, 800, 600, false}, QRect(100, 50, 800, 600)},
      {"on the second screen", {1700, 300, 900, 500, false}, QRect(1700, 300, 900, 500)},
      {"mostly on the second", {1500, 300, 900, 500, true}, QRect(1600, 300, 900, 500)},
      {"larger than the second", {1650, 250, 3000, 3000, false}, QRect(1600, 200, 1366, 768)},
      {"off every screen", {-90000, 90000, 640, 480, false}, QRect(0, 720, 640, 480)},
      {"a screen unplugged", {4000, 300, 800, 600, true}, QRect(800, 300, 800, 600)},
      {"as large as a place can be",
       {-1000000, -1000000, 1000000, 1000000, false},
       QRect(0, 0, 1600, 1200)},
  };
  for (const Place_Case& c : cases) {
    const QRect fitted = Fitted_Place(c.place, screens);
    EXPECT_EQ(fitted, c.fitted) << c.name << ": " << fitted.x() << " " << fitted.y() << " "
                                << fitted.width() << " " << fitted.height();
    // The rectangle must lie whole in one screen; lying across two does not count.
    EXPECT_TRUE(std::any_of(screens.begin(), screens.end(), [&](const QRect& s) {
      return s.contains(fitted);
    })) << c.name;
  }
  // With the window system's frame (8 across, 30 down): the whole frame on the screen, the inside
  // smaller by it where the place is as large as the screen.
  const struct {
    Window_Place place;
    QRect fitted;
  } framed[] = {
      {{100, 50, 800, 600, false}, QRect(100, 50, 800, 600)},
      {{1650, 250, 3000, 3000, false}, QRect(1600, 200, 1358, 738)},
      {{20, 20, 1560, 1190, false}, QRect(20, 0, 1560, 1170)},
      {{-90000, 90000, 640, 480, false}, QRect(0, 690, 640, 480)},
  };
  // The frame is taken off the room: 1366 - 8 = 1358 and 768 - 30 = 738 on the second screen. In
  // the third case 20 + 1560 + 8 = 1588 fits, so x stays, but 1190 is cut to 1200 - 30 = 1170 and
  // y goes to 0. In the last, y is 1200 - 30 - 480 = 690.
  for (const auto& c : framed) {
    const QRect fitted = Fitted_Place(c.place, screens, QSize(8, 30));
    EXPECT_EQ(fitted, c.fitted) << fitted.x() << " " << fitted.y() << " " << fitted.width() << " "
                                << fitted.height();
    // The fitted size is the inside only, so the frame is added back before asking whether a
    // screen holds it.
    const QRect whole(fitted.topLeft(), fitted.size() + QSize(8, 30));
    EXPECT_TRUE(std::any_of(screens.begin(), screens.end(),
                            [&](const QRect& s) { return s.contains(whole); }));
  }
  // Without screens (none told yet) the place is taken as it is.
  EXPECT_EQ(Fitted_Place({5, 6, 7, 8, false}, {}), QRect(5, 6, 7, 8));
}

}  // namespace
