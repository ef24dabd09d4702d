// A picture run draws what it saves once: the drawings a later step replaces draw no lines, a
// vector save writes the records of the run's last drawing instead of drawing the six plots
// again, and every file is the one a session saves through its own command after the same
// steps.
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

// Only the drawing that is saved draws its lines: the load's, and the reference's before the
// colouring, are laid out and proved but draw nothing and tell no pictures; a vector file takes
// the last drawing's records.
const Run_Case Run_Cases[] = {
    {"bmp", "bmp", Picture_Format::Bmp, false, "", false, 1},
    {"svg", "svg", Picture_Format::Svg, false, "", false, 1},
    {"png_with_reference", "png", Picture_Format::Png, true, "", false, 1},
    {"svg_with_reference", "svg", Picture_Format::Svg, true, "", false, 1},
    {"svg_coloured", "svg", Picture_Format::Svg, false, "speed", false, 1},
    {"svg_with_reference_coloured", "svg", Picture_Format::Svg, true, "deviation", false, 1},
    // The overview is never saved: each full-screen plot once, its record kept as it is drawn.
    {"full_svg", "svg", Picture_Format::Svg, false, "", true, 6},
    {"full_bmp_with_reference", "bmp", Picture_Format::Bmp, true, "", true, 6},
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

// The load's drawing is where a plot beyond the pixels fails, and the run stops there: what
// comes after it (a reference, good or damaged, the colouring, the full-screen pictures) is never
// read or drawn, so every such run says exactly what the plain run says. A run that put the
// load's drawing off would read the reference first (its own message, or the failure reported
// from another routine) and fail this.
TEST(Run_Drawings_Failure, A_Plot_Beyond_The_Pixels_Stops_The_Run_Before_Its_Later_Steps) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto write = [&](const char* name, const QByteArray& bytes) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  const QString trajectory =
      write("huge.csv", QByteArray("0;0;0\n") + Real_To_Text(1e300).toUtf8() + ";1;1\n0;2;2\n");
  const QString good = write("good.csv", Track(300, 0.2));
  const QString damaged = write("damaged.csv", QByteArray("0;0;0\n1;1;1\nnot a number;2;2\n"));
  const QString settings = folder.filePath(QStringLiteral("absent.ini"));
  const qsizetype inputs = QDir(folder.path()).entryList(QDir::Files).size();

  struct Later_Steps {
    const char* what;
    const char* mode;
    const char* format;
    QStringList extra;
  };
  const QString said_plain = [&] {
    QString out, err;
    QTextStream written(&out), errors(&err);
    Run_Batch(Parse_Command_Line({QStringLiteral("trajelo"), QStringLiteral("--save-pictures"),
                                  trajectory, QStringLiteral("--format"), QStringLiteral("svg"),
                                  QStringLiteral("--settings"), settings}),
              written, errors);
    return err;
  }();
  ASSERT_TRUE(said_plain.contains(QStringLiteral("Refresh_2D_All"))) << said_plain.toStdString();
  ASSERT_TRUE(said_plain.contains(QStringLiteral("Overflow"))) << said_plain.toStdString();

  const Later_Steps cases[] = {
      {"good reference", "--save-pictures", "svg", {QStringLiteral("--reference"), good}},
      {"damaged reference", "--save-pictures", "svg", {QStringLiteral("--reference"), damaged}},
      {"damaged reference, bmp",
       "--save-pictures",
       "bmp",
       {QStringLiteral("--reference"), damaged}},
      {"colouring",
       "--save-pictures",
       "svg",
       {QStringLiteral("--colour-by"), QStringLiteral("speed")}},
      {"reference and colouring",
       "--save-pictures",
       "pdf",
       {QStringLiteral("--reference"), good, QStringLiteral("--colour-by"),
        QStringLiteral("deviation")}},
      {"full-screen pictures", "--save-full-pictures", "svg", {}},
      {"full-screen pictures with a damaged reference",
       "--save-full-pictures",
       "png",
       {QStringLiteral("--reference"), damaged}},
  };
  for (const Later_Steps& c : cases) {
    QStringList arguments{QStringLiteral("trajelo"),
                          QString::fromLatin1(c.mode),
                          trajectory,
                          QStringLiteral("--format"),
                          QString::fromLatin1(c.format),
                          QStringLiteral("--settings"),
                          settings};
    arguments << c.extra;
    const Command_Line line = Parse_Command_Line(arguments);
    ASSERT_EQ(line.action, Command_Line::Action::Batch) << c.what;
    QString out, err;
    QTextStream written(&out), errors(&err);
    EXPECT_EQ(Run_Batch(line, written, errors), Exit_Failed) << c.what;
    EXPECT_EQ(out, QString()) << c.what;
    EXPECT_EQ(err, said_plain) << c.what;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), inputs) << c.what;
  }
}

// A reference beyond the pixels fails in the reference's drawing; with the colouring after it,
// that drawing is one the colouring replaces, and it still fails there, saying the same.
TEST(Run_Drawings_Failure, A_Reference_Beyond_The_Pixels_Fails_Alike_Before_The_Colouring) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto write = [&](const char* name, const QByteArray& bytes) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  const QString trajectory = write("run.csv", Track(400, 0));
  const QString reference =
      write("huge_reference.csv",
            QByteArray("0;0;0\n1;1;1\n") + Real_To_Text(-1e300).toUtf8() + ";2;2\n");
  const QString settings = folder.filePath(QStringLiteral("absent.ini"));
  const qsizetype inputs = QDir(folder.path()).entryList(QDir::Files).size();
  const auto run = [&](const char* mode, const char* format, const QStringList& extra) {
    QStringList arguments{QStringLiteral("trajelo"),
                          QString::fromLatin1(mode),
                          trajectory,
                          QStringLiteral("--format"),
                          QString::fromLatin1(format),
                          QStringLiteral("--settings"),
                          settings,
                          QStringLiteral("--reference"),
                          reference};
    arguments << extra;
    QString out, err;
    QTextStream written(&out), errors(&err);
    EXPECT_EQ(Run_Batch(Parse_Command_Line(arguments), written, errors), Exit_Failed) << mode;
    EXPECT_EQ(out, QString()) << mode;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), inputs) << mode;
    return err;
  };
  const QString plain = run("--save-pictures", "svg", {});
  ASSERT_TRUE(plain.contains(QStringLiteral("Overflow"))) << plain.toStdString();
  const QStringList coloured{QStringLiteral("--colour-by"), QStringLiteral("deviation")};
  EXPECT_EQ(run("--save-pictures", "svg", coloured), plain);
  EXPECT_EQ(run("--save-pictures", "bmp", coloured), plain);
  EXPECT_EQ(run("--save-full-pictures", "svg", coloured), plain);
  EXPECT_EQ(run("--save-full-pictures", "png", {}), plain);
}
