// The windows on real desktops: a client area that scrolls on a small screen and not on a large
// one, title bars with the close button only, keyboard shortcuts for the commands, the wheel over
// the full-screen and 3D pictures, the arrows that pan, and the read-out under the pointer.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "dialogs/Help_form.h"
#include "frame/Playback_Bar.h"
#include "frame/Playback_Driver.h"
#include "frame/Speed_Box.h"
#include "fullview/Full_Form.h"
#include "fullview/Full_View_Pointer.h"
#include "output/Picture_Files.h"
#include "desktop/Client_Area.h"
#include "desktop/Physical_Keys.h"
#include "desktop/Maximised.h"
#include "platform/Regional_Numbers.h"
#include "desktop/Twips.h"
#include "support/Main_Form_Fixture.h"
#include "view3d/Form_3D.h"
#include "support/Session_Test_Access.h"

namespace {

// ---- The switch on plain sizes ----

TEST(Client_Area_Switch, Scrolls_Only_When_The_Controls_Do_Not_Fit) {
  struct Case {
    QSize contents, available;
    bool scrolls;
  };
  const Case cases[] = {
      {{1273, 849}, {1366, 749}, true},    // the main window on a laptop: the buttons are below
      {{1273, 849}, {1536, 845}, true},    // 1920 x 1080 at 125 %: four pixels short
      {{1273, 849}, {1600, 1181}, false},  // large enough: nothing changes
      {{1273, 849}, {1273, 849}, false},   // exactly enough
      {{1265, 1001}, {1264, 1200}, true},  // one column short is short
      {{136, 729}, {1366, 749}, false},    // the 3D window's controls beside its picture
      {{136, 729}, {1280, 701}, true},
      {{1273, 849}, {0, 0}, false},  // no screen known: the window stays as designed
      {{0, 0}, {800, 600}, false},   // nothing to show
  };
  for (const Case& c : cases)
    EXPECT_EQ(Needs_Scroll_Area(c.contents, c.available), c.scrolls)
        << c.contents.width() << "x" << c.contents.height() << " in " << c.available.width() << "x"
        << c.available.height();
}

// ---- The read-out and the wheel step on plain values ----

TEST(Full_View_Pointer, Wheel_Steps_To_A_Finer_Scale_Forward_Within_The_List) {
  struct Case {
    int current, count, notches, position;
  };
  const Case cases[] = {
      {5, 31, 1, 4},    {5, 31, -1, 6}, {5, 31, 3, 2},   {0, 31, 1, 0},
      {30, 31, -1, 30}, {1, 31, 4, 0},  {-1, 31, 1, -1}, {0, 0, 1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Full_View::Wheel_Position(c.current, c.count, c.notches), c.position)
        << c.current << " " << c.notches;
}

TEST(Full_View_Pointer, Values_Under_The_Pointer_Run_The_Drawing_Backwards) {
  Full_View::Pointer_Frame f;
  f.origin_left = 600;
  f.origin_top = 450;
  f.picture_height = 900;
  f.scale_across = 3;  // 10 m per division
  f.scale_up = 6;      // 5 m per division
  struct Case {
    double x, y;
    int32_t offset_x, offset_y;
    double across, up;
  };
  const Case cases[] = {
      {600, 450, 0, 0, 0, 0},    {630, 390, 0, 0, 10, 10}, {570, 480, 0, 0, -10, -5},
      {600, 450, 30, 0, 10, 0},   // panned one division: the origin's column shows 10
      {600, 450, 0, -60, 0, 10},  // moved down two divisions: the row shows what stood above
  };
  for (const Case& c : cases) {
    f.offset_x = c.offset_x;
    f.offset_y = c.offset_y;
    const Full_View::Pointer_Values v = Full_View::Values_At(c.x, c.y, f);
    ASSERT_TRUE(v.valid);
    EXPECT_DOUBLE_EQ(v.across, c.across) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(v.up, c.up) << c.x << "," << c.y;
  }
  // A time axis counts seconds from the whole seconds of the shift: 3 px per step of 500 ms.
  f.offset_x = f.offset_y = 0;
  f.time_axis = true;
  f.period_ms = 500;
  f.shift_seconds = 4;
  const Full_View::Pointer_Values t = Full_View::Values_At(630, 450, f);
  EXPECT_DOUBLE_EQ(t.across, 10 * 0.5 + 4);
  // No scale yet: nothing to read.
  f.scale_up = 0;
  EXPECT_FALSE(Full_View::Values_At(630, 450, f).valid);
}

TEST(Full_View_Pointer, Readout_Shows_One_Pixel_With_The_Axes_Names_And_Units) {
  struct Decimals {
    double units_per_pixel;
    int decimals;
  };
  const Decimals decimals[] = {{1.0 / 3, 1}, {1.0 / 30, 2}, {1, 0}, {33.3, 0},
                               {1e-9, 6},    {0, 0},        {-1, 0}};
  for (const Decimals& d : decimals)
    EXPECT_EQ(Full_View::Readout_Decimals(d.units_per_pixel), d.decimals) << d.units_per_pixel;

  struct Case {
    int k;
    double across, up;
    int across_decimals, up_decimals;
    const char* russian;
    const char* english;
  };
  const Case cases[] = {
      {0, 12.5, -3.25, 1, 2, "X: 12,5 м\nY: -3,25 м", "X: 12.5 м\nY: -3.25 м"},
      {2, 1234567, 0.04, 0, 1, "Y: 1234567 м\nZ: 0,0 м", "Y: 1234567 м\nZ: 0.0 м"},
      {1, -0.04, -0.4, 1, 0, "X: 0,0 м\nZ: 0 м", "X: 0.0 м\nZ: 0 м"},  // never "-0"
      {5, 40, 7, 0, 0, "T: 40 с\nZ: 7 м", "T: 40 с\nZ: 7 м"},
  };
  for (const bool russian : {true, false}) {
    const QLocale before;
    QLocale::setDefault(russian ? QLocale(QLocale::Russian, QLocale::Russia)
                                : QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Case& c : cases) {
      Full_View::Pointer_Values v;
      v.valid = true;
      v.across = c.across;
      v.up = c.up;
      v.across_decimals = c.across_decimals;
      v.up_decimals = c.up_decimals;
      EXPECT_EQ(Full_View::Readout_Text(c.k, v),
                QString::fromUtf8(russian ? c.russian : c.english));
    }
    QLocale::setDefault(before);
  }
  EXPECT_TRUE(Full_View::Readout_Text(0, Full_View::Pointer_Values{}).isEmpty());

  // A trajectory in East, North, Up metres names its axes so on every plot.
  const char* const east_north_up[6] = {"E: 1 м\nN: 2 м", "E: 1 м\nU: 2 м", "N: 1 м\nU: 2 м",
                                        "T: 1 с\nE: 2 м", "T: 1 с\nN: 2 м", "T: 1 с\nU: 2 м"};
  Full_View::Pointer_Values v;
  v.valid = true;
  v.across = 1;
  v.up = 2;
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(Full_View::Readout_Text(k, v, true), QString::fromUtf8(east_north_up[k])) << k;
  EXPECT_EQ(Full_View::Readout_Text(0, v, false), QStringLiteral("X: 1 м\nY: 2 м"));
}

// ---- The windows ----

class Desktop_Window_Test : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Start();
    Test_State(Session()).Help_Shown = true;  // no help window over the main one
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* full = qobject_cast<Full_Form*>(w)) full->close();
    if (form && form->Help_Window()) form->Help_Window()->close();
    if (form) form->Close_Form_3D();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Available_Geometry_Override = nullptr;
    Main_Form_Fixture::TearDown();
  }

  static void Screen(QSize size) {
    Available_Geometry_Override = [size](const QWidget*) { return QRect(QPoint(0, 0), size); };
  }
  void Load_Helix() {
    Load(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"));
    ASSERT_GT(Test_State(Session()).Last_Index, 0);
  }
  // The main window as the program shows it.
  void Show_Main() {
    Show_Maximised(form.get());
    QApplication::processEvents();
  }
  static Full_Form* Full() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* full = qobject_cast<Full_Form*>(w); full && !full->Unloaded()) return full;
    return nullptr;
  }
  Full_Form& Open_Full(int k) {
    form->Command_full[k]->click();
    QApplication::processEvents();
    Full_Form* full = Full();
    EXPECT_NE(full, nullptr);
    return *full;
  }
  Form_3D& Open_3D() {
    form->Command_3d->click();
    QApplication::processEvents();
    EXPECT_NE(The_Form_3D(), nullptr);
    return *The_Form_3D();
  }
  static void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window);
  }
  // Every listed control can be brought into the scroll area's view (a text field only needs its
  // caret there).
  static void Expect_Reachable(QScrollArea* scroll, const std::vector<QWidget*>& controls) {
    for (QWidget* control : controls) {
      scroll->ensureWidgetVisible(control, 0, 0);
      const QRect seen(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
      EXPECT_TRUE(scroll->viewport()->rect().contains(seen))
          << control->objectName().toStdString() << " at " << seen.x() << "," << seen.y();
    }
  }
  static bool Has_Drawing(const Canvas& canvas) {
    const QImage& image = canvas.Picture();
    const QRgb background = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != background) return true;
    return false;
  }
  static void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    bool sideways = false) {
    const QPointF at(200, 200);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(),
                      sideways ? QPoint(delta, 0) : QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  }
};

TEST_F(Desktop_Window_Test, Main_Window_Scrolls_On_A_Laptop_Screen_And_Not_On_A_Large_One) {
  Screen({1600, 1200});
  Show_Main();
  EXPECT_EQ(form->Client()->Scroll_Area(), nullptr);
  EXPECT_EQ(form->Command_Load->mapTo(form.get(), QPoint(0, 0)), QPoint(Twips(120), Twips(12360)))
      << "the controls sit at their designed places in the window itself";

  form.reset();
  Screen({1366, 768});
  Start();
  Test_State(Session()).Help_Shown = true;
  Show_Main();
  QScrollArea* scroll = form->Client()->Scroll_Area();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(form->Command_Load->pos(), QPoint(Twips(120), Twips(12360)));
  Expect_Reachable(
      scroll, {form->Command_Load, form->Command_3d, form->Command_Save_Pictures,
               form->Command_Save_Full_Pictures, form->Command_Print_Pictures, form->Command_Help,
               form->Text_Count_Max, form->Command_Refresh, form->Picture_2d[0]});
  // The wheel over free space in the window scrolls it.
  scroll->verticalScrollBar()->setValue(0);
  Wheel(scroll->viewport(), -120);
  EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
}

TEST_F(Desktop_Window_Test, Playback_Controls_Are_Reached_By_The_Scroll_Bars_On_A_Laptop_Screen) {
  Load_Helix();
  Screen({1600, 1200});
  Show_Main();
  form->resize(1600, 1200);  // the headless screen is smaller than the one it stands for
  QApplication::processEvents();
  EXPECT_EQ(form->Client()->Scroll_Area(), nullptr);
  EXPECT_TRUE(form->rect().contains(QRect(form->Playback_Controls->mapTo(form.get(), QPoint(0, 0)),
                                          form->Playback_Controls->size())))
      << "beside the plots, whole, without scrolling";

  form.reset();
  Screen({1366, 768});
  Start();
  Test_State(Session()).Help_Shown = true;
  Load_Helix();
  Show_Main();
  QScrollArea* scroll = form->Client()->Scroll_Area();
  ASSERT_NE(scroll, nullptr);
  Playback_Bar* bar = form->Playback_Controls;
  // Every designed control stays where it was.
  EXPECT_EQ(form->Command_Load->pos(), QPoint(Twips(120), Twips(12360)));
  EXPECT_EQ(bar->pos(), QPoint(Twips(19230), Twips(120)));
  // The bars reach the controls: scrolled to the right, all of them are in view.
  scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
  scroll->verticalScrollBar()->setValue(0);
  QApplication::processEvents();
  const QRect seen(bar->mapTo(scroll->viewport(), QPoint(0, 0)), bar->size());
  EXPECT_TRUE(scroll->viewport()->rect().contains(seen)) << seen.x() << "," << seen.y();
  Expect_Reachable(scroll, {bar, bar->Command_Play, bar->Spin_Speed, bar->Text_Time});
  // A click where the play button now shows plays.
  scroll->ensureWidgetVisible(bar->Command_Play);
  QApplication::processEvents();
  QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    bar->Command_Play->mapTo(form.get(), bar->Command_Play->rect().center()));
  EXPECT_TRUE(form->Playback->Playing());
  form->Playback->Play(false);
}

TEST_F(Desktop_Window_Test, Full_Screen_Window_Scrolls_On_A_Laptop_Screen_And_Not_On_A_Large_One) {
  Load_Helix();
  Screen({1600, 1200});
  EXPECT_EQ(Open_Full(0).Client()->Scroll_Area(), nullptr);
  Full()->close();

  Screen({1366, 768});
  Full_Form& full = Open_Full(0);
  QScrollArea* scroll = full.Client()->Scroll_Area();
  ASSERT_NE(scroll, nullptr);
  Expect_Reachable(scroll, {full.Command_Find, full.Command_Save_Picture,
                            full.Command_Print_Picture, full.Command_Refresh, full.Combo_Scale[1],
                            full.Combo_Scale[2], full.Label_Color_Values});
  // The read-out beside the picture never widens what scrolls.
  EXPECT_LT(full.Client()->Holder()->minimumWidth(), full.Label_Cursor->geometry().right());
}

TEST_F(Desktop_Window_Test, Window_3D_Scrolls_Only_Where_Its_Controls_Do_Not_Fit) {
  Load_Helix();
  struct Case {
    QSize screen;
    bool scrolls;
  };
  // Its picture fills what the screen leaves; only the column of controls can be too tall.
  for (const Case c :
       {Case{{1600, 1200}, false}, Case{{1366, 768}, false}, Case{{1280, 720}, true}}) {
    SCOPED_TRACE(c.screen.height());
    Screen(c.screen);
    Form_3D& w = Open_3D();
    EXPECT_EQ(w.Picture_3D->width(), c.screen.width() - Twips(1920));
    QScrollArea* scroll = w.Client()->Scroll_Area();
    EXPECT_EQ(scroll != nullptr, c.scrolls);
    if (scroll)
      Expect_Reachable(scroll, {w.Check_Aproximation_Delete, w.Command_Save_Picture,
                                w.Command_Print_Picture, w.Option_GV});
    form->Close_Form_3D();
  }
}

TEST_F(Desktop_Window_Test, Title_Bars_Ask_For_The_Close_Button_Only) {
  Load_Helix();
  std::vector<QWidget*> windows = {form.get(), &Open_Full(0), &Open_3D()};
  form->Command_Help->click();
  windows.push_back(form->Help_Window());
  for (QWidget* w : windows) {
    const Qt::WindowFlags flags = w->windowFlags();
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  }
}

// ---- Shortcuts ----

TEST_F(Desktop_Window_Test, Main_Window_Shortcuts_Do_What_Their_Buttons_Do) {
  Show_Main();
  Activate(form.get());
  // Nothing loaded: saving, printing and refreshing are disabled, and so are their keys.
  form->Picture_2d[0]->Cls();
  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
  QTest::keyClick(form.get(), Qt::Key_F5);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(platform.printer_requests.empty());
  EXPECT_FALSE(Has_Drawing(*form->Picture_2d[0]));

  // Ctrl+O: "Загрузить файл" asks for a file.
  platform.open_answers.push_back(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"));
  QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(platform.open_requests.size(), 1u);
  ASSERT_GT(Test_State(Session()).Last_Index, 0);

  // F5: "Обновить" draws the plots again.
  form->Picture_2d[0]->Cls();
  QTest::keyClick(form.get(), Qt::Key_F5);
  EXPECT_TRUE(Has_Drawing(*form->Picture_2d[0]));

  // Ctrl+S: "Сохранить графики" saves beside the file (into a copy of it, here) and says so.
  const QString copy = folder.filePath(QStringLiteral("helix.csv"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"), copy));
  Load(copy);
  platform.messages.clear();
  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(platform.Message_Texts(), QStringList{Pictures_Saved_Message});
  EXPECT_EQ(
      QDir(folder.path()).entryList({QStringLiteral("*.bmp"), QStringLiteral("*.BMP")}).size(), 6);

  // Ctrl+P: "Печать графиков" opens the printer chooser (cancelled here).
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(platform.printer_requests.size(), 1u);

  // F1: "Справка" opens the help over the disabled main window; there Ctrl+P prints the help.
  QTest::keyClick(form.get(), Qt::Key_F1);
  Help_form* help = form->Help_Window();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_FALSE(form->isEnabled());
  Activate(help);
  QTest::keyClick(help, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(platform.printer_requests.size(), 2u);
  // The main window's keys wait while the help is open.
  QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(platform.open_requests.size(), 2u) << "only the two loads above";
}

TEST(Physical_Keys, The_Latin_Letter_At_A_Keys_Place) {
  struct Case {
    quint32 scan, virtual_key;
    int key;
  } cases[] = {
      {39, 0x6d9, Qt::Key_S},  // "ы" under S, as the X server numbers it
      {32, 0x6dd, Qt::Key_O}, {33, 0x6da, Qt::Key_P}, {54, 0x6d3, Qt::Key_C},
      {38, 0x6c6, Qt::Key_A}, {24, 0x6ca, Qt::Key_Q}, {58, 0x6d8, Qt::Key_M},
      {10, 0, Qt::Key_1},     {19, 0, Qt::Key_0},     {0x1f, 'S', Qt::Key_S},  // Windows' keys
      {34, 0x6c8, 0},         {65, 0x20, 0},          {0, 0, 0},  // a bracket's place, Space
  };
  for (const Case& c : cases) EXPECT_EQ(Latin_Key_At(c.scan, c.virtual_key), c.key) << c.scan;
}

// A key as the window system delivers it with the Russian layout alone: the Cyrillic letter, the
// physical key's scan code and the layout's key symbol.
void Russian_Key(QWindow* window, int letter, quint32 scan, quint32 symbol,
                 Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
  const QString text(QChar(char16_t(letter + 0x20)));
  QKeyEvent press(QEvent::KeyPress, letter, modifiers, scan, symbol,
                  modifiers & Qt::ControlModifier ? 0x4 : 0, text);
  QKeyEvent release(QEvent::KeyRelease, letter, modifiers, scan, symbol,
                    modifiers & Qt::ControlModifier ? 0x4 : 0, text);
  QApplication::sendEvent(window, &press);
  QApplication::sendEvent(window, &release);
}

constexpr int Cyrillic_SHCHA = 0x429, Cyrillic_YERU = 0x42b, Cyrillic_ZE = 0x417,
              Cyrillic_EF = 0x424, Cyrillic_PE = 0x41f;

TEST_F(Desktop_Window_Test, Shortcuts_Work_With_The_Russian_Layout_Alone) {
  Show_Main();
  Activate(form.get());
  QWindow* window = form->windowHandle();
  // Ctrl and the key marked O: "Загрузить файл".
  platform.open_answers.push_back(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"));
  Russian_Key(window, Cyrillic_SHCHA, 32, 0x6dd);
  ASSERT_EQ(platform.open_requests.size(), 1u);
  ASSERT_GT(Test_State(Session()).Last_Index, 0);

  const QString copy = folder.filePath(QStringLiteral("helix.csv"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"), copy));
  Load(copy);
  platform.messages.clear();
  Russian_Key(window, Cyrillic_YERU, 39, 0x6d9);  // Ctrl+S
  EXPECT_EQ(platform.Message_Texts(), QStringList{Pictures_Saved_Message});
  Russian_Key(window, Cyrillic_ZE, 33, 0x6da);  // Ctrl+P
  EXPECT_EQ(platform.printer_requests.size(), 1u);

  // In a field Ctrl+A marks the whole text, as it does in the Latin layout.
  form->Text_Period->setFocus();
  form->Text_Period->setCursorPosition(0);
  Russian_Key(window, Cyrillic_EF, 38, 0x6c6);
  EXPECT_EQ(form->Text_Period->selectedText(), form->Text_Period->text());

  // A single key: a plain letter runs its window's key, but a field still takes it as text.
  int runs = 0;
  auto* key_g = new QShortcut(QKeySequence(Qt::Key_G), form.get());
  QObject::connect(key_g, &QShortcut::activated, [&] { ++runs; });
  form->Picture_2d[0]->setFocus();
  Russian_Key(window, Cyrillic_PE, 42, 0x6d0, Qt::NoModifier);
  EXPECT_EQ(runs, 1);
  form->Text_Color_Values_Begin->setFocus();
  form->Text_Color_Values_Begin->clear();
  Russian_Key(window, Cyrillic_PE, 42, 0x6d0, Qt::NoModifier);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(form->Text_Color_Values_Begin->text(), QStringLiteral("п"));
  delete key_g;

  // The full-screen window's keys too.
  Full_Form& full = Open_Full(3);
  Activate(&full);
  platform.messages.clear();
  Russian_Key(full.windowHandle(), Cyrillic_YERU, 39, 0x6d9);
  EXPECT_EQ(platform.Message_Texts(), QStringList{Pictures_Saved_Message});
}

TEST_F(Desktop_Window_Test, The_Help_And_The_Package_Describe_Every_Command_And_Format) {
  Show_Main();
  Activate(form.get());
  QTest::keyClick(form->windowHandle(), Qt::Key_F1);
  ASSERT_NE(form->Help_Window(), nullptr);
  const QString help = form->Help_Window()->Textbox_Help->toPlainText();
  // The commands by the captions the window shows.
  for (const QString& caption : {form->Command_Analysis->text(), form->Check_Follow_File->text(),
                                 form->Command_Recent_Files->text(),
                                 form->Label_Picture_Format->text(), Playback_Caption.left(10)})
    EXPECT_TRUE(help.contains(caption)) << caption.toStdString();
  for (const char* word : {"PNG", "SVG", "PDF", "t;X;Y;Z;v;a;d;e", "--follow", "знаком"})
    EXPECT_TRUE(help.contains(QString::fromUtf8(word))) << "missing: " << word;
  EXPECT_FALSE(help.contains(QStringLiteral("файлы BMP")));
  form->Help_Window()->close();

  const auto read = [](const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
  };
  const QString metainfo =
      read(QStringLiteral(TRAJELO_PACKAGING "/io.github.trajelo.Trajelo.metainfo.xml"));
  const QString cmake = read(QStringLiteral(TRAJELO_PACKAGING "/../CMakeLists.txt"));
  const QString package = cmake.mid(cmake.indexOf(QStringLiteral("CPACK_PACKAGE_DESCRIPTION\n")));
  for (const QString& text : {metainfo, package.left(package.indexOf(QLatin1Char(')')))}) {
    EXPECT_FALSE(text.contains(QStringLiteral("as BMP pictures")));
    for (const char* word : {"PNG", "SVG", "PDF", "analysis", "followed", "recent"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
  }
  EXPECT_TRUE(metainfo.contains(QStringLiteral("анализа")));
}

TEST_F(Desktop_Window_Test, A_Shortcut_Takes_The_Focus_From_A_Field_As_A_Click_Does) {
  Load_Helix();
  Show_Main();
  Activate(form.get());
  // A thickness above its limit of 10 typed into the field, then "Обновить".
  const auto outcome = [&](const std::function<void()>& press) {
    platform.tones.clear();
    platform.messages.clear();
    form->Text_Thickness_Graphics->setFocus();
    form->Text_Thickness_Graphics->setText(QStringLiteral("20"));
    press();
    return std::tuple{form->Text_Thickness_Graphics->text(), platform.tones.size(),
                      platform.Message_Texts(),
                      QApplication::focusWidget() == form->Command_Refresh};
  };
  const auto by_click = outcome([&] { QTest::mouseClick(form->Command_Refresh, Qt::LeftButton); });
  const auto by_key = outcome([&] { QTest::keyClick(form->Text_Thickness_Graphics, Qt::Key_F5); });
  EXPECT_EQ(by_key, by_click);
  // Leaving the field corrected it with the signal, before the redraw read it.
  EXPECT_EQ(std::get<0>(by_key), QStringLiteral("10"));
  EXPECT_EQ(std::get<1>(by_key), 1u);
  EXPECT_TRUE(std::get<3>(by_key));
}

TEST_F(Desktop_Window_Test, Full_Screen_And_3D_Shortcuts_Do_What_Their_Buttons_Do) {
  const QString copy = folder.filePath(QStringLiteral("helix.csv"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"), copy));
  Load(copy);
  ASSERT_GT(Test_State(Session()).Last_Index, 0);

  struct View {
    const char* name;
    std::function<QWidget*()> open;
    std::function<Canvas*()> picture;
    std::function<QWidget*()> field;  // a text field inside the window
  };
  const View views[] = {
      {"full-screen", [&]() -> QWidget* { return &Open_Full(3); },
       [&] { return Full()->Picture_2d_Full; }, [&]() -> QWidget* { return Full()->Text_Period; }},
      {"3D", [&]() -> QWidget* { return &Open_3D(); }, [&] { return The_Form_3D()->Picture_3D; },
       [&]() -> QWidget* { return The_Form_3D()->Text_Scale; }},
  };
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    QWidget* window = view.open();
    Activate(window);
    platform.messages.clear();
    platform.previews.clear();

    view.picture()->Cls();
    QTest::keyClick(window, Qt::Key_F5);
    EXPECT_TRUE(Has_Drawing(*view.picture())) << "F5 is the window's \"Обновить\"";

    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(platform.Message_Texts(), QStringList{Pictures_Saved_Message})
        << "Ctrl+S: \"Сохранить\"";

    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(platform.previews.size(), 1u) << "Ctrl+P: \"Печать (с препросмотром)\"";

    // Escape closes the window, also from inside one of its fields.
    view.field()->setFocus();
    QTest::keyClick(view.field(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(
      QDir(folder.path()).entryList({QStringLiteral("*FULL*"), QStringLiteral("*3D*")}).size(), 2);
}

// ---- The wheel, the arrows and the read-out ----

// What a scale step leaves behind in the full-screen window.
struct Full_State {
  int horizontal, vertical;
  double scale_1, scale_2;
  int x_maximum, x_value, y_maximum, y_value;
  QImage picture;
  bool operator==(const Full_State&) const = default;
};

Full_State State_Of(const Full_Form& full) {
  return {full.Combo_Scale[1]->currentIndex(),
          full.Combo_Scale[2]->currentIndex(),
          full.Full_Scale_Factor[1],
          full.Full_Scale_Factor[2],
          full.Scroll_X->maximum(),
          full.Scroll_X->value(),
          full.Scroll_Y->maximum(),
          full.Scroll_Y->value(),
          full.Picture_2d_Full->Picture().copy()};
}

TEST_F(Desktop_Window_Test, Full_Screen_Wheel_Steps_A_Scale_List_As_Choosing_The_Entry_Does) {
  Load_Helix();
  struct Case {
    const char* what;
    int delta;
    Qt::KeyboardModifiers modifiers;
    bool sideways;
    int list;  // 1 horizontal, 2 vertical
    int step;  // entries moved: forward is finer
  };
  const Case cases[] = {
      {"forward", 120, Qt::NoModifier, false, 2, -1},
      {"back", -120, Qt::NoModifier, false, 2, 1},
      {"two notches", 240, Qt::NoModifier, false, 2, -2},
      {"Shift: horizontal", 120, Qt::ShiftModifier, false, 1, -1},
      {"a sideways wheel: horizontal", -120, Qt::NoModifier, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Full_Form* full = &Open_Full(1);
    const int start = full->Combo_Scale[c.list]->currentIndex();
    ASSERT_GE(start + c.step, 0);
    Wheel(full->Picture_2d_Full, c.delta, c.modifiers, c.sideways);
    const Full_State wheeled = State_Of(*full);
    EXPECT_EQ(c.list == 1 ? wheeled.horizontal : wheeled.vertical, start + c.step);
    full->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The same window opened afresh, the entry chosen in the list.
    full = &Open_Full(1);
    full->Combo_Scale[c.list]->setCurrentIndex(start + c.step);
    EXPECT_TRUE(wheeled == State_Of(*full));
    full->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A fine wheel's half notches make one step together; the ends of the list hold.
  Full_Form& full = Open_Full(1);
  const int start = full.Combo_Scale[2]->currentIndex();
  Wheel(full.Picture_2d_Full, 60);
  EXPECT_EQ(full.Combo_Scale[2]->currentIndex(), start);
  Wheel(full.Picture_2d_Full, 60);
  EXPECT_EQ(full.Combo_Scale[2]->currentIndex(), start - 1);
  full.Combo_Scale[2]->setCurrentIndex(0);
  Wheel(full.Picture_2d_Full, 120);
  EXPECT_EQ(full.Combo_Scale[2]->currentIndex(), 0);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

TEST_F(Desktop_Window_Test, Full_Screen_Arrows_Pan_One_Division_Unless_A_Field_Has_The_Focus) {
  Load_Helix();
  Full_Form& full = Open_Full(0);
  Activate(&full);
  full.Picture_2d_Full->setFocus();
  struct Case {
    Qt::Key key;
    int dx, dy;  // change of the bars' values
  };
  const Case cases[] = {
      {Qt::Key_Right, 1, 0}, {Qt::Key_Left, -1, 0}, {Qt::Key_Down, 0, 1}, {Qt::Key_Up, 0, -1}};
  for (const Case& c : cases) {
    const int x = full.Scroll_X->value(), y = full.Scroll_Y->value();
    const int32_t offset_x = Test_State(Session()).Offset_X,
                  offset_y = Test_State(Session()).Offset_Y;
    QTest::keyClick(full.Picture_2d_Full, c.key);
    EXPECT_EQ(full.Scroll_X->value(), x + c.dx) << c.key;
    EXPECT_EQ(full.Scroll_Y->value(), y + c.dy) << c.key;
    EXPECT_EQ(Test_State(Session()).Offset_X, offset_x + 30 * c.dx) << c.key;
    EXPECT_EQ(Test_State(Session()).Offset_Y, offset_y + 30 * c.dy) << c.key;
  }
  // From a button too; in a text field the arrows are the field's.
  full.Command_Find->setFocus();
  const int x = full.Scroll_X->value();
  QTest::keyClick(full.Command_Find, Qt::Key_Right);
  EXPECT_EQ(full.Scroll_X->value(), x + 1);
  full.Text_View_Value->setFocus();
  const int y = full.Scroll_Y->value();
  QTest::keyClick(full.Text_View_Value, Qt::Key_Up);
  QTest::keyClick(full.Text_View_Value, Qt::Key_Left);
  EXPECT_EQ(full.Scroll_Y->value(), y);
  EXPECT_EQ(full.Scroll_X->value(), x + 1);
  // The picture is drawn once the keys are done.
  QApplication::processEvents();
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

TEST_F(Desktop_Window_Test, Full_Screen_Window_Opens_With_The_Picture_Taking_The_Arrows) {
  Screen({1366, 768});
  Load_Helix();
  Show_Main();
  QPushButton* open = form->Command_full[3];
  QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                    open->mapTo(form.get(), open->rect().center()));
  QApplication::processEvents();
  Full_Form* full = Full();
  ASSERT_NE(full, nullptr);
  Activate(full);
  EXPECT_EQ(QApplication::focusWidget(), full->Picture_2d_Full);
  const int x = full->Scroll_X->value();
  const int list = full->Combo_Scale[1]->currentIndex();
  QTest::keyClick(full->windowHandle(), Qt::Key_Right);
  EXPECT_EQ(full->Scroll_X->value(), x + 1);
  EXPECT_EQ(full->Combo_Scale[1]->currentIndex(), list);
  QApplication::processEvents();
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

TEST_F(Desktop_Window_Test,
       Full_Screen_Readout_Gives_A_Timed_Recordings_Own_Time_Under_The_Pointer) {
  // Its clock starts at 1234.5 s, its samples unevenly apart: within the recording and beyond.
  Load(Write_File("timed.csv",
                  "time;x;y;z\n1234.50;0.5;0.5;0.5\n1234.61;-20.5;-10.5;-1.5\n"
                  "1235.05;50.5;10.5;2.5\n1237.80;10.5;5.5;1.5\n1238.00;3.5;2.5;1.5\n"));
  ASSERT_FALSE(Session().Flight_Times().empty());
  struct Case {
    int divisions_right;  // of 2 s, 30 pixels each
    double time;
  };
  const Case cases[] = {{1, 1236.5}, {2, 1238.5}, {5, 1244.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.divisions_right);
    Full_Form& full = Open_Full(3);
    full.Combo_Scale[1]->setCurrentIndex(full.Combo_Scale[1]->findText("2"));
    full.Combo_Scale[2]->setCurrentIndex(full.Combo_Scale[2]->findText("5"));
    QApplication::processEvents();
    const int column = Test_State(Session()).Origin_Left[6] - Test_State(Session()).Offset_X;
    const int row = full.Picture_2d_Full->height() - Test_State(Session()).Origin_Top[6] -
                    Test_State(Session()).Offset_Y;
    const QPoint at(column + 30 * c.divisions_right, row - 60);
    QWidget* window = full.window();
    QTest::mouseMove(window->windowHandle(), full.Picture_2d_Full->mapTo(window, at));
    QApplication::processEvents();
    QLocale format;
    format.setNumberOptions(QLocale::OmitGroupSeparator);
    EXPECT_EQ(full.Label_Cursor->text(), QStringLiteral("T: ") + format.toString(c.time, 'f', 2) +
                                             QStringLiteral(" с\nX: ") +
                                             format.toString(10.0, 'f', 1) + QStringLiteral(" м"));
    full.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

TEST_F(Desktop_Window_Test, Full_Screen_Readout_Shows_The_Values_Under_The_Pointer_In_Free_Space) {
  Load(Write_File("range.csv", "0;0;0\r\n-20;-10;-1\r\n50;10;2\r\n10;5;1\r\n"));
  for (const int k : {0, 3}) {
    SCOPED_TRACE(k);
    Full_Form& full = Open_Full(k);
    // 10 m (or 2 s) across and 5 m up per 30-pixel division.
    full.Combo_Scale[1]->setCurrentIndex(full.Combo_Scale[1]->findText(k == 0 ? "10" : "2"));
    full.Combo_Scale[2]->setCurrentIndex(full.Combo_Scale[2]->findText("5"));
    full.Text_Deviation_Time->setText(QStringLiteral("4"));
    const int column = Test_State(Session()).Origin_Left[6] - Test_State(Session()).Offset_X;
    const int row = full.Picture_2d_Full->height() - Test_State(Session()).Origin_Top[6] -
                    Test_State(Session()).Offset_Y;
    const QPointF at(column + 30, row - 60);
    QMouseEvent move(QEvent::MouseMove, at, full.Picture_2d_Full->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(full.Picture_2d_Full, &move);
    EXPECT_EQ(full.Label_Cursor->text(), k == 0 ? QStringLiteral("X: 10,0 м\nY: 10,0 м")
                                                : QStringLiteral("T: 6,00 с\nX: 10,0 м"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(full.Picture_2d_Full, &leave);
    EXPECT_TRUE(full.Label_Cursor->text().isEmpty());

    // Beside the picture, over none of the window's controls.
    const QRect place = full.Label_Cursor->geometry();
    for (QObject* child : full.Client()->Holder()->children()) {
      auto* control = qobject_cast<QWidget*>(child);
      if (!control || control == full.Label_Cursor) continue;
      EXPECT_FALSE(place.intersects(control->geometry())) << control->objectName().toStdString();
    }
    full.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(Desktop_Window_Test, Window_3D_Wheel_Steps_The_Scale_As_Its_Buttons_Do) {
  Load_Helix();
  Form_3D& w = Open_3D();
  const auto scale_after = [&](const std::function<void()>& action) {
    w.Text_Scale->setText(QStringLiteral("100"));
    action();
    return w.Text_Scale->text();
  };
  struct Case {
    int delta;
    const char* scale;
  };
  const Case cases[] = {{120, "150"}, {-120, "50"}, {240, "225"}, {-240, "25"}};
  for (const Case& c : cases)
    EXPECT_EQ(scale_after([&] { Wheel(w.Picture_3D, c.delta); }), QString::fromLatin1(c.scale))
        << c.delta;
  // Forward is "+", back is "-".
  EXPECT_EQ(scale_after([&] { Wheel(w.Picture_3D, 120); }),
            scale_after([&] { w.Command_Scale_Plus->click(); }));
  EXPECT_EQ(scale_after([&] { Wheel(w.Picture_3D, -120); }),
            scale_after([&] { w.Command_Scale_Minus->click(); }));
  // A fine wheel's half notches make one click together.
  EXPECT_EQ(scale_after([&] { Wheel(w.Picture_3D, 60); }), QStringLiteral("100"));
  Wheel(w.Picture_3D, 60);
  EXPECT_EQ(w.Text_Scale->text(), QStringLiteral("150"));
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

}  // namespace
