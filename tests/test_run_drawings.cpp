// A picture run draws what it saves once: a vector save writes the records of the run's last
// drawing instead of drawing the six plots again, and every file is the one a session saves
// through its own command after the same steps.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <tuple>
#include <gtest/gtest.h>

#include "platform/Console_Platform.h"
#include "platform/Fonts.h"
#include "platform/Regional_Numbers.h"
#include "runs/Batch_Pictures.h"
#include "runs/Command_Line.h"
#include "session/Run_Files.h"
#include "session/Trajectory_Session.h"

namespace {
QByteArray Track(int count, double phase) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i)
    bytes += (Real_To_Text(60 * std::sin(i * 0.03 + phase) + 0.5 * i) + ";" +
              Real_To_Text(-i + 25 * std::cos(i * 0.02 + phase)) + ";" +
              Real_To_Text(300 + 0.001 * i * i) + "\n")
                 .toUtf8();
  return bytes;
}

QByteArray Read_All(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Run_Case {
  const char* what;
  const char* format;
  Picture_Format saved_as;
  bool reference;
  const char* colour_by;  // empty: none
  bool full;              // the full-screen pictures
  int drawings;           // the overview drawings of the run
};
void PrintTo(const Run_Case& c, std::ostream* out) { *out << c.what; }

class Run_Drawings : public ::testing::TestWithParam<std::tuple<Run_Case, QLocale::Language>> {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    QLocale::setDefault(QLocale(std::get<1>(GetParam())));
    // As the run has them before it draws: the full-screen plots' captions use them.
    Install_Font_Substitutes();
  }
  void TearDown() override { QLocale::setDefault(before); }
  const QLocale before;
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return folder.filePath(name);
  }
  QTemporaryDir folder;
};

TEST_P(Run_Drawings, Draws_Nothing_Again_For_The_Save_And_Saves_As_The_Session_Does) {
  const Run_Case& c = std::get<0>(GetParam());
  const QString settings = folder.filePath(QStringLiteral("absent.ini"));
  const QString trajectory = Write(QStringLiteral("run.csv"), Track(2500, 0));
  const QString reference = Write(QStringLiteral("reference.csv"), Track(3100, 0.4));
  const QString colour = QString::fromLatin1(c.colour_by);
  const QStringList names = Picture_Names(trajectory, c.full, c.saved_as);

  // The same steps through the session's own commands, as the main window takes them.
  std::vector<QByteArray> expected;
  {
    QString said;
    QTextStream errors(&said);
    Console_Platform platform(errors, true);
    platform.quiet_texts = Save_Done_Messages();
    Set_Platform(&platform);
    Trajectory_Session session;
    session.Form_Load(settings);
    ASSERT_TRUE(session.Use_Format_Named(QString::fromLatin1(c.format)));
    ASSERT_TRUE(session.Open_Trajectory(trajectory)) << said.toStdString();
    if (c.reference) {
      ASSERT_TRUE(session.Open_Reference(reference)) << said.toStdString();
    }
    if (!colour.isEmpty()) {
      ASSERT_TRUE(session.Use_Colour_By_Named(colour));
      session.Refresh_2D(7);
    }
    if (c.full)
      session.Command_Save_Full_Pictures_Click();
    else
      session.Command_Save_Pictures_Click();
    Set_Platform(nullptr);
    ASSERT_EQ(platform.Failures(), 0) << said.toStdString();
    for (const QString& name : names) {
      expected.push_back(Read_All(name));
      ASSERT_FALSE(expected.back().isEmpty()) << name.toStdString();
      ASSERT_TRUE(QFile::remove(name));
    }
  }

  QStringList arguments{
      QStringLiteral("trajelo"),
      c.full ? QStringLiteral("--save-full-pictures") : QStringLiteral("--save-pictures"),
      trajectory,
      QStringLiteral("--format"),
      QString::fromLatin1(c.format),
      QStringLiteral("--settings"),
      settings};
  if (c.reference) arguments << QStringLiteral("--reference") << reference;
  if (!colour.isEmpty()) arguments << QStringLiteral("--colour-by") << colour;
  const Command_Line line = Parse_Command_Line(arguments);
  ASSERT_EQ(line.action, Command_Line::Action::Batch) << line.error.toStdString();
  QString out, err;
  QTextStream written(&out), errors(&err);
  int drawings = 0;
  const int code = Run_Batch(line, written, errors, [&](Trajectory_Session& session) {
    session.Subscribe_Changes([&](Changes what) {
      if (Has(what, Change::Pictures)) ++drawings;
    });
  });
  ASSERT_EQ(code, Exit_Ok) << err.toStdString();
  EXPECT_EQ(err, QString());
  EXPECT_EQ(drawings, c.drawings);
  for (qsizetype k = 0; k < names.size(); ++k)
    EXPECT_TRUE(Read_All(names[k]) == expected[static_cast<size_t>(k)]) << names[k].toStdString();
}

// The load draws, and so do the reference and the colouring, each on what the one before drew:
// only the last is saved, and it is not drawn again for the vector file.
const Run_Case Run_Cases[] = {
    {"bmp", "bmp", Picture_Format::Bmp, false, "", false, 1},
    {"svg", "svg", Picture_Format::Svg, false, "", false, 1},
    {"png_with_reference", "png", Picture_Format::Png, true, "", false, 2},
    {"svg_with_reference", "svg", Picture_Format::Svg, true, "", false, 2},
    {"svg_coloured", "svg", Picture_Format::Svg, false, "speed", false, 2},
    {"svg_with_reference_coloured", "svg", Picture_Format::Svg, true, "deviation", false, 3},
    // The load's overview, then each full-screen plot once, its record kept as it is drawn.
    {"full_svg", "svg", Picture_Format::Svg, false, "", true, 7},
    {"full_bmp_with_reference", "bmp", Picture_Format::Bmp, true, "", true, 8},
};

INSTANTIATE_TEST_SUITE_P(Both_Formats, Run_Drawings,
                         ::testing::Combine(::testing::ValuesIn(Run_Cases),
                                            ::testing::Values(QLocale::Russian, QLocale::English)),
                         [](const ::testing::TestParamInfo<Run_Drawings::ParamType>& info) {
                           return std::string(std::get<0>(info.param).what) +
                                  (std::get<1>(info.param) == QLocale::Russian ? "_Russian"
                                                                               : "_English");
                         });
}  // namespace

// A vector run whose drawing fails stops where it stopped before, with no file and the same
// message as the format drawn without records: the drawing on one thread keeping records fails
// as the usual drawing does.
TEST(Run_Drawings_Failure, A_Plot_Beyond_The_Pixels_Fails_Alike_In_Every_Format) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString trajectory = folder.filePath(QStringLiteral("huge.csv"));
  {
    QFile file(trajectory);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("0;0;0\n") + Real_To_Text(1e300).toUtf8() + ";1;1\n0;2;2\n");
  }
  QString first_message;
  for (const char* format : {"bmp", "svg", "pdf"}) {
    const Command_Line line = Parse_Command_Line(
        {QStringLiteral("trajelo"), QStringLiteral("--save-pictures"), trajectory,
         QStringLiteral("--format"), QString::fromLatin1(format), QStringLiteral("--settings"),
         folder.filePath(QStringLiteral("absent.ini"))});
    QString out, err;
    QTextStream written(&out), errors(&err);
    EXPECT_EQ(Run_Batch(line, written, errors), Exit_Failed) << format;
    EXPECT_EQ(out, QString()) << format;
    EXPECT_FALSE(err.isEmpty()) << format;
    if (first_message.isEmpty()) first_message = err;
    EXPECT_EQ(err, first_message) << format;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1) << format;
  }
}
