// The SVG pictures as a reader gets them from the real program: small and quick to draw even for a
// million noisy samples, each caption one text in the family it was drawn in with a generic
// fallback, the picture's name as its title, and the BMP's size.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Fonts.h"
#include "support/Noisy_Loop.h"
#include "support/Program_Run.h"

namespace {

const QStringList Plot_Tags = {"Y от X", "Z от X", "Z от Y", "X от T", "Y от T", "Z от T"};

struct Svg_Content {
  QString title;
  QSize size;
  struct Text {
    QString content, family;
  };
  std::vector<Text> texts;
  bool valid = false;
};

Svg_Content Read_Svg(const QString& path) {
  QFile file(path);
  Svg_Content svg;
  if (!file.open(QIODevice::ReadOnly)) return svg;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QStringLiteral("svg")) {
      svg.size = QSize(xml.attributes().value(QStringLiteral("width")).toInt(),
                       xml.attributes().value(QStringLiteral("height")).toInt());
    } else if (xml.name() == QStringLiteral("title")) {
      svg.title = xml.readElementText();
    } else if (xml.name() == QStringLiteral("text")) {
      const QString family = xml.attributes().value(QStringLiteral("font-family")).toString();
      svg.texts.push_back({xml.readElementText(), family});
    }
  }
  svg.valid = !xml.hasError();
  return svg;
}
}  // namespace

TEST(Vector_Pictures, A_Full_Screen_Svg_Of_A_Million_Noisy_Samples_Is_Small_And_Whole) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString trajectory = folder.filePath(QStringLiteral("noisy.csv"));
  ASSERT_TRUE(Write_Noisy_Loop(trajectory, 1'000'000));
  const QString settings = folder.filePath(QStringLiteral("none.ini"));
  for (const char* format : {"svg", "bmp"}) {
    const Run_Result run = Run_Program(
        {QStringLiteral("--save-full-pictures"), trajectory, QStringLiteral("--settings"), settings,
         QStringLiteral("--format"), QString::fromLatin1(format)},
        folder.path());
    ASSERT_EQ(run.exit_code, 0) << format << run.err.toStdString();
  }
  // The captions are drawn in the designed families, which the substitutes resolve.
  Install_Font_Substitutes();
  const QString sans = QFontInfo(Designed_Font(QStringLiteral("MS Sans Serif"), 10, true)).family();
  const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  for (const QString& tag : Plot_Tags) {
    SCOPED_TRACE(tag.toStdString());
    const QString base = trajectory + QStringLiteral(" - ") + tag + QStringLiteral(" (FULL)");
    const QString path = base + QStringLiteral(".svg");
    const QImage bmp(base + QStringLiteral(".bmp"));
    ASSERT_FALSE(bmp.isNull());
    EXPECT_LE(QFileInfo(path).size(), 1'000'000);
    const Svg_Content svg = Read_Svg(path);
    ASSERT_TRUE(svg.valid);
    EXPECT_EQ(svg.title, QFileInfo(base).fileName());
    EXPECT_EQ(svg.size, bmp.size());
    // The plot's caption is one text, not its words at fixed places.
    bool caption = false;
    for (const auto& text : svg.texts) {
      caption = caption || text.content.trimmed() == tag;
      EXPECT_TRUE(text.family.endsWith(QStringLiteral(", sans-serif")) ||
                  text.family.endsWith(QStringLiteral(", serif")))
          << text.family.toStdString();
      EXPECT_FALSE(text.family.contains(QStringLiteral("MS Sans Serif")) ||
                   text.family.contains(QStringLiteral("Times New Roman")))
          << text.family.toStdString();
    }
    EXPECT_TRUE(caption);
    ASSERT_FALSE(svg.texts.empty());
    EXPECT_EQ(svg.texts.front().family, QLatin1Char('\'') + sans + QStringLiteral("', sans-serif"));
    // A common renderer draws it at the BMP's size (its speed is measured in bench_svg_render).
    if (rsvg.isEmpty()) continue;
    const QString png = folder.filePath(QStringLiteral("rendered.png"));
    ASSERT_EQ(QProcess::execute(rsvg, {path, QStringLiteral("-o"), png}), 0);
    const QImage drawn = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), bmp.size());
    // The same picture: only edges the renderer smooths (the captions' glyphs) differ.
    const QImage want = bmp.convertToFormat(QImage::Format_RGB32);
    int64_t differing = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x)
        differing += (drawn.pixel(x, y) & 0xFFFFFFu) != (want.pixel(x, y) & 0xFFFFFFu);
    EXPECT_LT(double(differing) / (double(want.width()) * want.height()), 0.01);
  }
  EXPECT_FALSE(rsvg.isEmpty()) << "librsvg2-bin (scripts/install-deps.sh) is missing";
}
