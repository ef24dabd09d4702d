// Colour by a quantity and the trail, wired: the session's choice and Settings.ini, the pictures
// it saves, the main window's controls through real events, the trail on the screen only, and the
// picture runs' --colour-by.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include "compute/Colour_Quantity.h"
#include "compute/Flight_Analysis.h"
#include "desktop/Canvas.h"
#include "desktop/Maximised.h"
#include "frame/Cursor_Keys.h"
#include "frame/Numeric_Field.h"
#include "fullview/Full_Form.h"
#include "output/Picture_Files.h"
#include "platform/Parallel.h"
#include "platform/Regional_Numbers.h"
#include "plot2d/Colour_Map.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Plot_Pixel_Map.h"
#include "plot2d/Segment_Colouring.h"
#include "session/Trajectory_Session.h"
#include "support/Locale_Scope.h"
#include "support/Large_Screen_Fixture.h"
#include "support/Program_Run.h"
#include "support/Scripted_Platform.h"
#include "view3d/Form_3D.h"
#include "support/Session_Test_Access.h"

namespace {

// Along a straight line, ever faster: each segment long enough to look at its middle, and each
// with a speed of its own.
const QByteArray Faster = "0;0;0\n20;10;0\n60;30;0\n120;60;0\n200;100;0\n300;150;0\n";
// The same after 13 samples at rest: the marked range of the first ten seconds (at the designed
// period of 1 s) lies on them, in red, and the segments after it take the map.
const QByteArray Rest = QByteArray("0;0;0\n").repeated(12);
const QByteArray Rest_Then_Faster = Rest + Faster;
constexpr int Rested = 12;

QByteArray Read_Bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void Write_Bytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

// ---- The session: the choice and the trail in Settings.ini, in both regional formats.

TEST(Colouring_Settings, Chosen_Values_Come_Back_And_A_Bad_Word_Says_So_Once) {
  for (const QLocale::Language language : {QLocale::Russian, QLocale::English}) {
    const Locale_Scope locale(language);
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("Settings.ini"));
    Write_Bytes(ini, "[Picture_Settings]\nFormat=png\n");
    {
      Scripted_Platform_Scope scope;
      Trajectory_Session session;
      session.Form_Load(ini);
      EXPECT_EQ(Test_State(session).Colour_By, Colour_Quantity::None);
      EXPECT_EQ(Test_State(session).Trail_Seconds, 0);
      session.Choose_Colour_By(Colour_Quantity::Path_Deviation);
      session.Choose_Trail_Seconds(2.5);
      EXPECT_TRUE(scope.platform.messages.empty());
    }
    const QByteArray written = Read_Bytes(ini);
    EXPECT_TRUE(written.contains("Colour_By=path-deviation")) << written.toStdString();
    EXPECT_TRUE(written.contains("Format=png"));  // the other lines kept
    {
      Scripted_Platform_Scope scope;
      Trajectory_Session session;
      session.Form_Load(ini);
      EXPECT_EQ(Test_State(session).Colour_By, Colour_Quantity::Path_Deviation);
      EXPECT_DOUBLE_EQ(Test_State(session).Trail_Seconds, 2.5);
      EXPECT_EQ(Test_State(session).Save_Format, Picture_Format::Png);
      EXPECT_TRUE(scope.platform.messages.empty());
      // Off again: 0, and a length that is no length counts as off.
      session.Choose_Trail_Seconds(-3);
      EXPECT_EQ(Test_State(session).Trail_Seconds, 0);
    }

    const struct {
      const char* lines;
      Colour_Quantity quantity;
      double trail;
      int messages;
    } cases[] = {
        {"[Graph_Settings]\nColour_By=speed\nTrail_Seconds=10\n", Colour_Quantity::Speed, 10, 0},
        {"[Graph_Settings]\nColour_By=Speed\n", Colour_Quantity::None, 0, 1},
        {"[Graph_Settings]\nColour_By=velocity\nTrail_Seconds=-1\n", Colour_Quantity::None, 0, 1},
        {"[Graph_Settings]\nTrail_Seconds=abc\n", Colour_Quantity::None, 0, 0},
        {"[Graph_Settings]\nColour_By=\nTrail_Seconds=nan\n", Colour_Quantity::None, 0, 0},
    };
    for (const auto& c : cases) {
      Write_Bytes(ini, c.lines);
      Scripted_Platform_Scope scope;
      Trajectory_Session session;
      session.Form_Load(ini);
      EXPECT_EQ(Test_State(session).Colour_By, c.quantity) << c.lines;
      EXPECT_EQ(Test_State(session).Trail_Seconds, c.trail) << c.lines;
      EXPECT_EQ(static_cast<int>(scope.platform.messages.size()), c.messages) << c.lines;
    }
  }
}

// ---- The pictures a session saves: each segment's middle takes the map's colour at the mean of
// the speeds at its ends; with "нет", the files of a plain save.

class Colouring_Saves : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    trajectory = folder.filePath(QStringLiteral("faster.csv"));
    Write_Bytes(trajectory, Rest_Then_Faster);
  }
  // The six overview pictures of a save in format, coloured by the quantity the word names (as a
  // picture run takes it: after the settings), read back.
  std::vector<QImage> Save(Trajectory_Session& session, const QString& format,
                           const QString& colour_by = {}) {
    session.Form_Load(folder.filePath(QStringLiteral("none.ini")));
    session.Use_Format_Named(format);
    if (!colour_by.isEmpty()) {
      EXPECT_TRUE(session.Use_Colour_By_Named(colour_by));
    }
    EXPECT_TRUE(session.Open_Trajectory(trajectory));
    session.Command_Save_Pictures_Click();
    std::vector<QImage> images;
    for (const QString& name : Picture_Names(trajectory, false, Test_State(session).Save_Format)) {
      images.push_back(QImage(name).convertToFormat(QImage::Format_RGB32));
      bytes.push_back(Read_Bytes(name));
      QFile::remove(name);
    }
    return images;
  }
  QTemporaryDir folder;
  QString trajectory;
  std::vector<QByteArray> bytes;
  Scripted_Platform_Scope scope;
};

TEST_F(Colouring_Saves, Each_Segment_Takes_The_Map_At_Its_Speed_And_None_Saves_As_Before) {
  for (const QString& format : {QStringLiteral("bmp"), QStringLiteral("png")}) {
    bytes.clear();
    Trajectory_Session plain;
    const std::vector<QImage> before = Save(plain, format);
    Trajectory_Session none;
    Save(none, format, QStringLiteral("none"));
    ASSERT_EQ(bytes.size(), 12u);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(bytes[k], bytes[k + 6]) << format.toStdString() << k;

    Trajectory_Session session;
    const std::vector<QImage> coloured = Save(session, format, QStringLiteral("speed"));
    ASSERT_EQ(coloured.size(), 6u);

    // The speeds as the analysis gives them, and the map spread over their range.
    Flight_Input input =
        session.Analysis_Input(Text_To_Real(Test_State(session).Main_Frame.Period), false);
    input.Threads = 1;
    const Flight_Analysis analysis = Analyse_Flight(input);
    const Sample_Array& speed = analysis.Samples.Speed;
    ASSERT_EQ(speed.size(), static_cast<size_t>(Rested + 6));
    double low = speed[0], high = speed[0];
    for (size_t i = 0; i < speed.size(); ++i)
      low = std::min(low, speed[i]), high = std::max(high, speed[i]);
    ASSERT_GT(high, low);

    // "Y от X": each segment's middle, where the plot puts it.
    const int k = 0;
    const QImage& picture = coloured[k];
    int checked = 0;
    for (int a = Rested; a + 1 < Rested + 6; ++a) {
      const double x = (Test_State(session).Data_X[a] + Test_State(session).Data_X[a + 1]) / 2;
      const double y = (Test_State(session).Data_Y[a] + Test_State(session).Data_Y[a + 1]) / 2;
      const int px = static_cast<int>(std::lround(x * Test_State(session).Scale_Factor[1] +
                                                  Test_State(session).Origin_Left[k]));
      const int py =
          static_cast<int>(std::lround(picture.height() - y * Test_State(session).Scale_Factor[2] -
                                       Test_State(session).Origin_Top[k]));
      const double mean = (speed[static_cast<size_t>(a)] + speed[static_cast<size_t>(a) + 1]) / 2;
      const int entry = Colour_Map::Entry_For((mean - low) / (high - low));
      // The saved files hold the picture's colours inverted, the map's with them.
      const auto saved = [](int32_t bgr) {
        const QRgb rgb = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
        return (~rgb & 0xFFFFFFu) | 0xFF000000u;
      };
      // The line's pixel near its exact middle: within one of it.
      bool found = false, other_entry = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          if (!picture.rect().contains(px + dx, py + dy)) continue;
          const QRgb seen = picture.pixel(px + dx, py + dy) | 0xFF000000u;
          if (seen == saved(Colour_Map::Colours()[static_cast<size_t>(entry)])) found = true;
          for (int e : {entry - 40, entry + 40})
            if (e >= 0 && e < Colour_Map::Size &&
                seen == saved(Colour_Map::Colours()[static_cast<size_t>(e)]))
              other_entry = true;
        }
      EXPECT_TRUE(found) << format.toStdString() << " segment " << a << " entry " << entry << " at "
                         << px << "," << py;
      EXPECT_FALSE(other_entry);
      checked += found;
    }
    EXPECT_EQ(checked, 5);
    // The colour bar: its top row the map's high end, its bottom row the low end.
    const auto count_of = [&](int32_t colour) {
      const QRgb want = ([](int32_t bgr) {
        return (~qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF) & 0xFFFFFFu) | 0xFF000000u;
      })(colour);
      int n = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = picture.width() * 3 / 4; x < picture.width(); ++x)
          n += (picture.pixel(x, y) | 0xFF000000u) == want;
      return n;
    };
    EXPECT_GE(count_of(Colour_Map::Colours()[Colour_Map::Size - 1]), 5);
    EXPECT_GE(count_of(Colour_Map::Colours()[0]), 5);
    // Nothing of it on the plain picture.
    EXPECT_NE(before[k], picture);
  }
}

TEST_F(Colouring_Saves, A_Deviation_Without_A_Reference_Says_So_Once_And_Draws_One_Colour) {
  Trajectory_Session plain;
  const std::vector<QImage> before = Save(plain, QStringLiteral("png"));
  scope.platform.messages.clear();
  Trajectory_Session session;
  const std::vector<QImage> after =
      Save(session, QStringLiteral("png"), QStringLiteral("deviation"));
  int said = 0;
  for (const QString& text : scope.platform.Message_Texts())
    said += text.contains(QStringLiteral("нужен эталонный график"));
  EXPECT_EQ(said, 1) << scope.platform.Message_Texts().join('\n').toStdString();
  EXPECT_EQ(session.Colouring_Now(), nullptr);
  ASSERT_EQ(after.size(), before.size());
  for (size_t k = 0; k < after.size(); ++k) EXPECT_EQ(after[k], before[k]) << k;
  // With the reference loaded it colours.
  ASSERT_TRUE(session.Open_Reference(trajectory));
  EXPECT_NE(session.Colouring_Now(), nullptr);
  EXPECT_FALSE(session.Use_Colour_By_Named(QStringLiteral("Deviation")));
}

// ---- The trail's samples as the session gives them.

TEST(Colouring_Trail, The_Session_Gives_The_Samples_Within_The_Seconds_Before_The_Cursor) {
  Scripted_Platform_Scope scope;
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("t.csv"));
  Write_Bytes(path, Faster);
  Trajectory_Session session;
  session.Form_Load(folder.filePath(QStringLiteral("none.ini")));
  ASSERT_TRUE(session.Open_Trajectory(path));
  EXPECT_EQ(session.Trail_Now(1000).Count(), 0);  // off by default
  Test_State(session).Trail_Seconds = 2;
  session.Move_Cursor(5);  // sample index 4
  const Trail_Span span = session.Trail_Now(1000);
  EXPECT_EQ(span.First, 2);
  EXPECT_EQ(span.Last, 4);
  EXPECT_EQ(session.Trail_Now(500).First, 0);
  session.Move_Cursor(1);
  EXPECT_EQ(session.Trail_Now(1000).First, 0);
  EXPECT_EQ(session.Trail_Now(1000).Last, 0);
}

// ---- The main window: the controls through real events, the trail on the screen only.

namespace {
class Colouring_Window : public Large_Screen_Fixture {
protected:
  void SetUp() override {
    Large_Screen_Fixture::SetUp();
    settings = Write_File(QStringLiteral("Settings.ini"), "[Program_Settings]\n");
    Start();
    Test_State(Session()).Help_Shown = true;
    trajectory = Write_File(QStringLiteral("faster.csv"), Faster);
    Load(trajectory);
    ASSERT_EQ(Test_State(Session()).Count_Max, 6);
    Show_Large(form.get());
    QApplication::setActiveWindow(form.get());
  }
  static void Click(QWidget* widget) {
    QWidget* window = widget->window();
    const QPoint point = widget->mapTo(window, widget->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
  }
  std::array<QImage, 6> Overviews() const {
    std::array<QImage, 6> pictures;
    for (int k = 0; k < 6; ++k) pictures[k] = form->Picture_2d[k]->Picture().copy();
    return pictures;
  }
  // What the canvas shows on the screen.
  static QImage Shown(Canvas* canvas) {
    return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QString settings, trajectory;
};

bool Has_Colour(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) return true;
  return false;
}

QRgb Map_Rgb(int entry) {
  const int32_t bgr = Colour_Map::Colours()[static_cast<size_t>(entry)];
  return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
}  // namespace

TEST_F(Colouring_Window, The_List_Chosen_By_Keys_Colours_Every_Plot_And_Back_To_None_As_Before) {
  ASSERT_EQ(form->Combo_Colour_By->count(), 5);
  EXPECT_EQ(form->Combo_Colour_By->itemText(3), QStringLiteral("отклонение при равном времени"));
  const std::array<QImage, 6> plain = Overviews();
  form->Combo_Colour_By->setFocus();
  QTest::keyClick(form->windowHandle(), Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_EQ(Test_State(Session()).Colour_By, Colour_Quantity::Speed);
  ASSERT_NE(Session().Colouring_Now(), nullptr);
  EXPECT_TRUE(Read_Bytes(settings).contains("Colour_By=speed"));
  const std::array<QImage, 6> coloured = Overviews();
  for (int k = 0; k < 6; ++k) {
    EXPECT_NE(coloured[k], plain[k]) << k;
    // The bar's two ends, on the screen.
    EXPECT_TRUE(Has_Colour(coloured[k], Map_Rgb(0))) << k;
    EXPECT_TRUE(Has_Colour(coloured[k], Map_Rgb(Colour_Map::Size - 1))) << k;
  }
  // Two more down: the deviation at equal time, which needs a reference; one message.
  platform.messages.clear();
  QTest::keyClick(form->windowHandle(), Qt::Key_Down);
  QTest::keyClick(form->windowHandle(), Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_EQ(Test_State(Session()).Colour_By, Colour_Quantity::Deviation);
  EXPECT_EQ(Session().Colouring_Now(), nullptr);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("эталонный график")));
  // Back up to "нет": the pictures of before, pixel for pixel.
  for (int i = 0; i < 3; ++i) QTest::keyClick(form->windowHandle(), Qt::Key_Up);
  QApplication::processEvents();
  ASSERT_EQ(Test_State(Session()).Colour_By, Colour_Quantity::None);
  EXPECT_TRUE(Read_Bytes(settings).contains("Colour_By=none"));
  const std::array<QImage, 6> again = Overviews();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(again[k], plain[k]) << k;
}

TEST_F(Colouring_Window, The_Trail_Follows_The_Cursor_On_The_Screen_And_Never_Into_A_Save) {
  // A save without the trail, to compare with.
  QTest::keyClick(form->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  const QStringList names = Picture_Names(trajectory, false);
  std::vector<QByteArray> saved_plain;
  for (const QString& name : names) saved_plain.push_back(Read_Bytes(name));
  ASSERT_FALSE(saved_plain.front().isEmpty());

  // "След, с": typed, then Enter.
  Click(form->Text_Trail_Seconds);
  form->Text_Trail_Seconds->selectAll();
  QTest::keyClick(form->windowHandle(), Qt::Key_2);
  QTest::keyClick(form->windowHandle(), Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_DOUBLE_EQ(Test_State(Session()).Trail_Seconds, 2);
  EXPECT_TRUE(Read_Bytes(settings).contains("Trail_Seconds=2"));

  // Three steps on: the cursor on sample 4 (index 3), the trail over samples 1 to 3 at 1 s.
  form->Text_Trail_Seconds->setText(QStringLiteral("2"));
  for (int i = 0; i < 3; ++i) QTest::keyClick(form->windowHandle(), Qt::Key(Cursor_Keys::Step_Key));
  QApplication::processEvents();
  ASSERT_EQ(Test_State(Session()).View_Index, 3);
  const Trail_Span span =
      Session().Trail_Now(Trajectory_Session::Playback_Period_Ms(form->Text_Period->text()));
  ASSERT_GT(span.Count(), 1);
  const QRgb white = qRgb(255, 255, 255);
  for (int k = 0; k < 6; ++k) {
    Canvas* canvas = form->Picture_2d[k];
    const QImage shown = Shown(canvas);
    ASSERT_EQ(shown.size(), canvas->Picture().size());
    // In the middle of the trail's last segment, white on the screen, never in the picture.
    const auto place = [&](size_t i) {
      return Session().Overview_Position(
          k,
          {Test_State(Session()).Data_X[i], Test_State(Session()).Data_Y[i],
           Test_State(Session()).Data_Z[i]},
          static_cast<int64_t>(i), canvas->Scale_Height());
    };
    const Pick_Point a = place(2), b = place(3);
    const int mx = static_cast<int>(std::lround((a.x + b.x) / 2));
    const int my = static_cast<int>(std::lround((a.y + b.y) / 2));
    ASSERT_TRUE(shown.rect().contains(mx, my)) << k;
    EXPECT_EQ(shown.pixel(mx, my) & 0xFFFFFFu, white & 0xFFFFFFu) << k;
    EXPECT_NE(canvas->Picture().pixel(mx, my) & 0xFFFFFFu, white & 0xFFFFFFu) << k;
  }
  // The full-screen plot and the 3D view show it too.
  Click(form->Command_full[0]);
  Full_Form* full = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<Full_Form*>(w); f && !f->Unloaded()) full = f;
  ASSERT_NE(full, nullptr);
  Show_Large(full);
  QTest::keyClick(full->windowHandle(), Qt::Key(Cursor_Keys::Step_Back_Key));
  QApplication::processEvents();
  EXPECT_NE(Shown(full->Picture_2d_Full),
            full->Picture_2d_Full->Picture().convertToFormat(QImage::Format_RGB32));
  full->close();
  QApplication::processEvents();
  Click(form->Command_3d);
  Form_3D* view = The_Form_3D();
  ASSERT_NE(view, nullptr);
  Show_Large(view);
  QTest::keyClick(view->windowHandle(), Qt::Key(Cursor_Keys::Step_Key));
  QApplication::processEvents();
  EXPECT_NE(Shown(view->Picture_3D),
            view->Picture_3D->Picture().convertToFormat(QImage::Format_RGB32));
  form->Close_Form_3D();
  QApplication::processEvents();

  // The save now: the same files as without the trail.
  QApplication::setActiveWindow(form.get());
  // Replacing the old pictures is answered yes.
  QTest::keyClick(form->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  for (qsizetype k = 0; k < names.size(); ++k)
    EXPECT_EQ(Read_Bytes(names[k]), saved_plain[size_t(k)]) << names[k].toStdString();
}

// ---- The picture runs.

namespace {
class Colour_By_Run : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    trajectory = folder.filePath(QStringLiteral("run1.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"), trajectory));
    settings = folder.filePath(QStringLiteral("none.ini"));
  }
  Run_Result Save(QStringList extra) {
    return Run_Program(
        QStringList{QStringLiteral("--save-pictures"), trajectory, QStringLiteral("--settings"),
                    settings, QStringLiteral("--overwrite")} +
            extra,
        folder.path());
  }
  std::vector<QByteArray> Pictures(const QString& format) {
    std::vector<QByteArray> files;
    for (const QString& name : Picture_Names(trajectory, false, *Format_Named(format)))
      files.push_back(Read_Bytes(name));
    return files;
  }
  QTemporaryDir folder;
  QString trajectory, settings;
};
}  // namespace

TEST_F(Colour_By_Run, None_Saves_As_Without_And_Each_Quantity_Colours) {
  for (const QString& format : {QStringLiteral("bmp"), QStringLiteral("svg")}) {
    ASSERT_EQ(Save({QStringLiteral("--format"), format}).exit_code, 0);
    const std::vector<QByteArray> plain = Pictures(format);
    const Run_Result none =
        Save({QStringLiteral("--format"), format, QStringLiteral("--colour-by"), "none"});
    ASSERT_EQ(none.exit_code, 0) << none.err.toStdString();
    EXPECT_EQ(Pictures(format), plain) << format.toStdString();
    const Run_Result speed =
        Save({QStringLiteral("--format"), format, QStringLiteral("--colour-by"), "speed"});
    ASSERT_EQ(speed.exit_code, 0) << speed.err.toStdString();
    const std::vector<QByteArray> coloured = Pictures(format);
    for (size_t k = 0; k < coloured.size(); ++k) EXPECT_NE(coloured[k], plain[k]) << k;
    if (format == QStringLiteral("svg")) {
      EXPECT_TRUE(coloured[0].contains(QStringLiteral("м/с").toUtf8()));
    }
  }
  // The deviations with a reference (the trajectory itself: a deviation of 0 everywhere).
  for (const char* quantity : {"deviation", "path-deviation", "acceleration"}) {
    const Run_Result run =
        Save({QStringLiteral("--colour-by"), quantity, QStringLiteral("--reference"), trajectory});
    EXPECT_EQ(run.exit_code, 0) << quantity << run.err.toStdString();
  }
}

TEST_F(Colour_By_Run, A_Wrong_Line_Is_A_Usage_Error_That_Writes_Nothing) {
  const struct {
    QStringList arguments;
    QString named;
  } cases[] = {
      {{QStringLiteral("--colour-by"), QStringLiteral("velocity")}, QStringLiteral("velocity")},
      {{QStringLiteral("--colour-by"), QStringLiteral("deviation")}, QStringLiteral("--reference")},
      {{QStringLiteral("--colour-by"), QStringLiteral("path-deviation")},
       QStringLiteral("--reference")},
      {{QStringLiteral("--reference"), QString()}, QStringLiteral("--reference")},
  };
  for (const auto& c : cases) {
    const Run_Result run = Save(c.arguments);
    EXPECT_EQ(run.exit_code, 2) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
    EXPECT_TRUE(Pictures(QStringLiteral("bmp")).front().isEmpty());
  }
  // Not with the report, nor a window's start.
  for (const QStringList& line :
       {QStringList{QStringLiteral("--report"), trajectory, QStringLiteral("--colour-by"),
                    QStringLiteral("speed")},
        QStringList{trajectory, QStringLiteral("--colour-by"), QStringLiteral("speed")}}) {
    const Run_Result run = Run_Program(line, folder.path());
    EXPECT_EQ(run.exit_code, 2) << line.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("--colour-by")));
  }
  // A reference that is not there fails the run.
  const Run_Result missing =
      Save({QStringLiteral("--colour-by"), QStringLiteral("deviation"),
            QStringLiteral("--reference"), folder.filePath(QStringLiteral("absent.csv"))});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_TRUE(Pictures(QStringLiteral("bmp")).front().isEmpty());
}
