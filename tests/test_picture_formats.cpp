// Picture files in PNG, SVG and PDF beside the BMP: the PNG holds the BMP's pixels, the vector
// files are valid and draw the same picture, and every write still asks before replacing.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

#include "app/Main_Form.h"
#include "fullview/Full_Form.h"
#include "output/Picture_Files.h"
#include "platform/Drawing_Record.h"
#include "session/Trajectory_Session.h"
#include "support/Main_Form_Fixture.h"
#include "support/Scripted_Platform.h"
#include "view3d/Form_3D.h"
#include "support/Session_Test_Access.h"

namespace {
QByteArray Bytes_Of(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A helix of n samples with some noise, in the regional format the tests run in (the session
// reads it as the main window does).
QString Write_Helix(const QDir& folder, const QString& name, int n) {
  const QString path = folder.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  QByteArray text;
  uint32_t noise = 12345;
  for (int i = 0; i < n; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double wobble = static_cast<double>(noise >> 8) / (1u << 24) - 0.5;
    const double t = i * 0.01;
    text += QByteArray::number(100 * std::cos(t) + wobble, 'f', 3) + ';' +
            QByteArray::number(80 * std::sin(t) + wobble, 'f', 3) + ';' +
            QByteArray::number(t * 3, 'f', 3) + '\n';
  }
  file.write(QByteArray(text).replace('.', QLocale().decimalPoint().toLatin1()));
  return path;
}

// Pixels of a whose colour appears nowhere within one pixel of the same place in b (a line a
// renderer puts half a pixel aside, or a glyph's edge, still counts as there).
double Unmatched_Share(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1.0;
  int64_t unmatched = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb want = a.pixel(x, y) & 0xFFFFFFu;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int u = x + dx, v = y + dy;
          found = u >= 0 && v >= 0 && u < b.width() && v < b.height() &&
                  (b.pixel(u, v) & 0xFFFFFFu) == want;
        }
      if (!found) ++unmatched;
    }
  return static_cast<double>(unmatched) / (static_cast<double>(a.width()) * a.height());
}

// How far apart two pictures are once anti-aliasing is set aside: both are blurred over 3 x 3
// pixels (a smoothed edge and a crisp one come out alike) and the mean difference per channel
// is returned as a share of full scale.
double Blurred_Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1.0;
  const auto blurred = [](const QImage& image, int x, int y, int shift) {
    int sum = 0, count = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int u = x + dx, v = y + dy;
        if (u < 0 || v < 0 || u >= image.width() || v >= image.height()) continue;
        sum += (image.pixel(u, v) >> shift) & 0xFF;
        ++count;
      }
    return static_cast<double>(sum) / count;
  };
  double total = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int shift : {0, 8, 16})
        total += std::fabs(blurred(a, x, y, shift) - blurred(b, x, y, shift));
  return total / (3.0 * 255.0 * a.width() * a.height());
}

QImage Rendered_Svg(const QString& path, QSize size) {
  QSvgRenderer renderer(path);
  EXPECT_TRUE(renderer.isValid()) << path.toStdString();
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
  return image;
}

// Through an outside PDF reader (poppler's), at the picture's 96 pixels an inch.
QImage Rendered_Pdf(const QString& path, const QDir& folder) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  EXPECT_FALSE(pdftoppm.isEmpty()) << "poppler-utils (scripts/install-deps.sh) is missing";
  const QString out = folder.filePath(QStringLiteral("rendered"));
  QProcess::execute(pdftoppm,
                    {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                     QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                     QStringLiteral("no"), QStringLiteral("-singlefile"), path, out});
  return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

struct Saved_Run {
  QString trajectory;
  QStringList overview, full;
};

class Picture_Formats : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
  }
  void TearDown() override { Set_Platform(nullptr); }

  // Loads the trajectory and saves both sets of six in the format.
  void Save(const QString& trajectory, Picture_Format format) {
    Trajectory_Session session;
    session.Form_Load(folder.filePath(QStringLiteral("Settings.ini")));
    Test_State(session).Save_Format = format;
    ASSERT_TRUE(session.Open_Trajectory(trajectory));
    session.Command_Save_Pictures_Click();
    session.Command_Save_Full_Pictures_Click();
  }

  QTemporaryDir folder;
  Scripted_Platform platform;
};

TEST_F(Picture_Formats, Png_Holds_The_Bmp_Pixels_And_Vectors_Draw_The_Same_Picture) {
  // 40 000 samples: enough for the drawing to share its work out, which the vector saves must
  // undo to record the whole picture.
  for (const int samples : {2000, 40000}) {
    SCOPED_TRACE(samples);
    const QString trajectory =
        Write_Helix(QDir(folder.path()), QStringLiteral("run%1.csv").arg(samples), samples);
    for (Picture_Format format :
         {Picture_Format::Bmp, Picture_Format::Png, Picture_Format::Svg, Picture_Format::Pdf})
      Save(trajectory, format);
    EXPECT_TRUE(std::none_of(platform.messages.begin(), platform.messages.end(), [](const auto& m) {
      return m.text.contains(QStringLiteral("Ошибка")) || m.text.contains(QStringLiteral("error"));
    }));
    for (const bool full : {false, true}) {
      const QStringList bmps = Picture_Names(trajectory, full, Picture_Format::Bmp);
      const QStringList pngs = Picture_Names(trajectory, full, Picture_Format::Png);
      const QStringList svgs = Picture_Names(trajectory, full, Picture_Format::Svg);
      const QStringList pdfs = Picture_Names(trajectory, full, Picture_Format::Pdf);
      for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(svgs[k].toStdString());
        const QImage bmp = QImage(bmps[k]).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(bmp.isNull());
        const QImage png(pngs[k]);
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), bmp);

        QXmlStreamReader xml(Bytes_Of(svgs[k]));
        while (!xml.atEnd()) xml.readNext();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        // The SVG renderer always smooths edges; the PDF reader is asked not to.
        const QImage svg = Rendered_Svg(svgs[k], bmp.size());
        // Smoothing thins a dense hatch of lines, so the bound is loose; that the picture is the
        // right one shows in its being much nearer its own BMP than the next plot's.
        const double apart = Blurred_Difference(bmp, svg);
        const QImage next = QImage(bmps[(k + 1) % 6]).convertToFormat(QImage::Format_RGB32);
        EXPECT_LT(apart, 0.05);
        EXPECT_LT(2 * apart, Blurred_Difference(next, svg));

        const QImage pdf = Rendered_Pdf(pdfs[k], QDir(folder.path()));
        ASSERT_EQ(pdf.size(), bmp.size());
        EXPECT_LT(Unmatched_Share(bmp, pdf), 0.01);
        EXPECT_LT(Unmatched_Share(pdf, bmp), 0.01);
      }
    }
  }
}

// The picture runs encode and write their six files together on several threads.
TEST_F(Picture_Formats, Parallel_Writes_Encode_Each_Format_As_Alone) {
  const QString trajectory = Write_Helix(QDir(folder.path()), QStringLiteral("run.csv"), 3000);
  for (Picture_Format format : {Picture_Format::Bmp, Picture_Format::Png, Picture_Format::Svg}) {
    Trajectory_Session session;
    Test_State(session).Write_Pictures_Together = true;
    session.Form_Load(folder.filePath(QStringLiteral("Settings.ini")));
    Test_State(session).Save_Format = format;
    ASSERT_TRUE(session.Open_Trajectory(trajectory));
    session.Command_Save_Pictures_Click();
    session.Command_Save_Full_Pictures_Click();
  }
  for (const bool full : {false, true}) {
    const QStringList bmps = Picture_Names(trajectory, full, Picture_Format::Bmp);
    const QStringList pngs = Picture_Names(trajectory, full, Picture_Format::Png);
    const QStringList svgs = Picture_Names(trajectory, full, Picture_Format::Svg);
    for (int k = 0; k < 6; ++k) {
      const QImage bmp = QImage(bmps[k]).convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(bmp.isNull());
      EXPECT_EQ(QImage(pngs[k]).convertToFormat(QImage::Format_RGB32), bmp);
      EXPECT_TRUE(QSvgRenderer(svgs[k]).isValid());
    }
  }
}

TEST_F(Picture_Formats, A_Vector_Save_Asks_Before_Replacing_And_A_No_Keeps_The_File) {
  const QString trajectory = Write_Helix(QDir(folder.path()), QStringLiteral("run.csv"), 500);
  for (Picture_Format format : {Picture_Format::Png, Picture_Format::Svg, Picture_Format::Pdf}) {
    const QStringList names = Picture_Names(trajectory, false, format);
    for (const QString& name : names) {
      QFile old(name);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    platform.messages.clear();
    for (int k = 0; k < 6; ++k) platform.answers.push_back(Message_Answer::No);
    Trajectory_Session session;
    session.Form_Load(folder.filePath(QStringLiteral("Settings.ini")));
    Test_State(session).Save_Format = format;
    ASSERT_TRUE(session.Open_Trajectory(trajectory));
    session.Command_Save_Pictures_Click();
    int questions = 0;
    for (const auto& m : platform.messages)
      if (m.title == Replace_Question_Title) ++questions;
    EXPECT_EQ(questions, 6);
    for (const QString& name : names) EXPECT_EQ(Bytes_Of(name), QByteArray("old"));
  }
}

TEST_F(Picture_Formats, A_Picture_Without_Its_Whole_Record_Writes_No_Vector_File) {
  const QString trajectory = Write_Helix(QDir(folder.path()), QStringLiteral("run.csv"), 100);
  Raster print(-1), picture(0);
  picture.Set_Tag(QStringLiteral("X-Y"));
  picture.Set_Picture_Size(40, 30);
  Output_Sources sources;
  sources.Picture_Print = &print;
  sources.Trajectory = Trajectory_Name{trajectory, QStringLiteral("run.csv")};
  sources.Format = Picture_Format::Svg;
  // Never recorded, and recorded but then written on directly.
  picture.Cls();
  EXPECT_TRUE(Save_Picture(picture, sources, QString(), false).isEmpty());
  picture.Start_Recording();
  picture.Cls();
  picture.Line(0, 0, 10, 10, 0xFFFFFF);
  picture.Lines();
  EXPECT_TRUE(Save_Picture(picture, sources, QString(), false).isEmpty());
  EXPECT_FALSE(
      QFile::exists(Picture_File_Name(trajectory, QStringLiteral("run.csv"), QStringLiteral("X-Y"),
                                      QString(), Picture_Format::Svg)));
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_TRUE(platform.messages.back().text.contains(QStringLiteral("Векторный рисунок")));
}

// The record's reduction: a path back and forth in one column keeps its extremes, repeats of a
// segment in the same pen go, a repeat after another colour stays.
TEST(Drawing_Record, Keeps_Every_Extreme_And_Drops_Only_Harmless_Repeats) {
  Drawing_Record record;
  record.Clear(100, 100, 0);
  const int ys[] = {50, 40, 70, 45, 60, 52};
  for (int i = 0; i + 1 < 6; ++i) record.Segment(10, ys[i], 10, ys[i + 1], 0xFF, 1, false);
  record.Segment(10, 52, 11, 52, 0xFF, 1, false);
  const auto& items = record.Items();
  ASSERT_EQ(items.size(), 2u);
  const auto& stroke = std::get<Recorded_Stroke>(items[1]);
  const std::vector<QPoint> want = {{10, 50}, {10, 40}, {10, 70}, {10, 52}, {11, 52}};
  EXPECT_EQ(stroke.points, want);

  record.Clear(100, 100, 0);
  record.Segment(1, 1, 5, 5, 0xFF, 1, false);
  record.Segment(1, 1, 5, 5, 0xFF, 1, false);  // changes no pixel
  record.Segment(1, 1, 5, 5, 0xFF00, 1, false);
  record.Segment(1, 1, 5, 5, 0xFF, 1, false);          // covers the other colour again
  record.Segment(500, 500, 600, 600, 0xFF, 1, false);  // beside the picture
  int strokes = 0;
  for (const auto& item : record.Items()) strokes += std::holds_alternative<Recorded_Stroke>(item);
  EXPECT_EQ(strokes, 3);
}
}  // namespace

// The windows: the format is chosen on the main window's list with the keyboard, and each
// window's Ctrl+S then writes that format (drawn again for the record), as close to its BMP as
// the renderer allows.
namespace {
class Picture_Formats_Window : public Main_Form_Fixture {};

TEST_F(Picture_Formats_Window, Each_Windows_Save_Writes_The_Chosen_Format) {
  const QString trajectory = folder.filePath(QStringLiteral("helix.csv"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"), trajectory));
  Write_File(QStringLiteral("Settings.ini"), "[Program_Settings]\n");
  Main_Form& window = Start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Load(trajectory);
  ASSERT_GT(Test_State(Session()).Last_Index, 0);
  const auto save_all = [&](QWidget& target) {
    platform.messages.clear();
    QTest::keyClick(target.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(platform.Message_Texts(), QStringList{Pictures_Saved_Message});
  };
  // BMP first, then SVG: two steps down the list (PNG, SVG).
  save_all(window);
  window.Combo_Picture_Format->setFocus();
  QTest::keyClick(window.windowHandle(), Qt::Key_Down);
  QTest::keyClick(window.windowHandle(), Qt::Key_Down);
  ASSERT_EQ(Test_State(Session()).Save_Format, Picture_Format::Svg);
  save_all(window);
  const QStringList bmps = Picture_Names(trajectory, false, Picture_Format::Bmp);
  const QStringList svgs = Picture_Names(trajectory, false, Picture_Format::Svg);
  for (int k = 0; k < 6; ++k) {
    const QImage bmp = QImage(bmps[k]).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(bmp.isNull());
    EXPECT_LT(Blurred_Difference(bmp, Rendered_Svg(svgs[k], bmp.size())), 0.02) << k;
  }

  // The full-screen window of the first plot, and the 3D window: their own Ctrl+S.
  window.Open_Full_Form();
  Full_Form* full = window.findChild<Full_Form*>();
  if (!full)
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<Full_Form*>(top)) full = f;
  ASSERT_NE(full, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(full));
  save_all(*full);
  const QString full_svg =
      Picture_File_Name(trajectory, QStringLiteral("helix.csv"), Overview_Tags[0],
                        QStringLiteral(" (FULL)"), Picture_Format::Svg);
  EXPECT_TRUE(QSvgRenderer(full_svg).isValid()) << full_svg.toStdString();
  full->close();

  window.Open_Form_3D();
  Form_3D* view = The_Form_3D();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  save_all(*view);
  const QString view_svg =
      Picture_File_Name(trajectory, QStringLiteral("helix.csv"), view->Picture_3D->Tag(),
                        QStringLiteral(" (3D)"), Picture_Format::Svg);
  EXPECT_TRUE(QSvgRenderer(view_svg).isValid()) << view_svg.toStdString();
  const QString view_tag = view->Picture_3D->Tag();
  window.Close_Form_3D();

  // The 3D view's SVG and PDF are the size of its BMP, to the pixel.
  const auto save_3d = [&](Qt::Key step, int steps) {
    window.Combo_Picture_Format->setFocus();
    for (int i = 0; i < steps; ++i) QTest::keyClick(window.windowHandle(), step);
    window.Open_Form_3D();
    Form_3D* form = The_Form_3D();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    save_all(*form);
    window.Close_Form_3D();
  };
  save_3d(Qt::Key_Down, 1);
  ASSERT_EQ(Test_State(Session()).Save_Format, Picture_Format::Pdf);
  save_3d(Qt::Key_Up, 3);
  ASSERT_EQ(Test_State(Session()).Save_Format, Picture_Format::Bmp);
  const auto view_file = [&](Picture_Format format) {
    return Picture_File_Name(trajectory, QStringLiteral("helix.csv"), view_tag,
                             QStringLiteral(" (3D)"), format);
  };
  const QImage view_bmp(view_file(Picture_Format::Bmp));
  ASSERT_FALSE(view_bmp.isNull());
  EXPECT_EQ(QSvgRenderer(view_svg).defaultSize(), view_bmp.size());
  const QImage view_pdf = Rendered_Pdf(view_file(Picture_Format::Pdf), QDir(folder.path()));
  ASSERT_EQ(view_pdf.size(), view_bmp.size());
  const QImage bmp_pixels = view_bmp.convertToFormat(QImage::Format_RGB32);
  EXPECT_LT(Unmatched_Share(bmp_pixels, view_pdf), 0.01);
  EXPECT_LT(Unmatched_Share(view_pdf, bmp_pixels), 0.01);
}
}  // namespace
