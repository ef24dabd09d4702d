// Recordings with a header on the command line: --columns and --skip-bad-lines read on their own,
// and the real report and picture runs in a child process (the origin of a geographic recording
// named, lines skipped said without failing the run, a choice of columns for the file given).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runs/Command_Line.h"
#include "support/Program_Run.h"

namespace {

// Checks --columns and --skip-bad-lines first at the parser, then through whole runs of the
// program. The parser test calls Parse_Command_Line directly and compares the action, the column
// choice and the skip flag. The other tests share a fixture: each writes a small recording into a
// temporary folder, hands its path to Run_Program and judges the exit code, the output and the
// error text. Googletest builds a new fixture for each test, so no file carries over from one test
// to the next.
TEST(Recording_Command_Line, Columns_And_Skipping_Are_Read_For_Every_Action) {
  const struct {
    const char* name;
    QStringList arguments;
    Command_Line::Action action;
    // Empty both when the option is absent and when its value is refused: "x,y" must end as Error
    // with no columns left in the result.
    std::optional<QString> columns;
    bool skip;
  } cases[] = {
      {"start", {"--columns", "t,x,y,z", "a.csv"}, Command_Line::Action::Start, "t,x,y,z", false},
      {"numbers",
       {"--columns=4,1,2,3", "--skip-bad-lines", "a.csv"},
       Command_Line::Action::Start,
       "4,1,2,3",
       true},
      {"three",
       {"--report", "a.csv", "--columns", "E,N,U"},
       Command_Line::Action::Report,
       "E,N,U",
       false},
      {"batch",
       {"--save-pictures", "a.csv", "--skip-bad-lines"},
       Command_Line::Action::Batch,
       {},
       true},
      {"last_counts",
       {"--columns", "x,y,z", "--columns", "t,x,y,z"},
       Command_Line::Action::Start,
       "t,x,y,z",
       false},
      {"two_items", {"--columns", "x,y", "a.csv"}, Command_Line::Action::Error, {}, false},
      {"five_items", {"--columns", "t,x,y,z,w"}, Command_Line::Action::Error, {}, false},
      {"empty_item", {"--columns", "t,,y,z"}, Command_Line::Action::Error, {}, false},
      {"no_value", {"--columns"}, Command_Line::Action::Error, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Command_Line line = Parse_Command_Line(QStringList{"trajelo"} + c.arguments);
    EXPECT_EQ(line.action, c.action) << line.error.toStdString();
    EXPECT_EQ(line.columns, c.columns);
    EXPECT_EQ(line.skip_bad_lines, c.skip);
  }
  // The whole message is compared, and it repeats the refused value, so a change of its wording
  // has to be made here too.
  const Command_Line wrong = Parse_Command_Line({"trajelo", "--columns", "x,y"});
  EXPECT_EQ(wrong.error, QStringLiteral("--columns x,y: нужны три или четыре столбца через "
                                        "запятую: t,x,y,z или x,y,z (имена из заголовка или "
                                        "номера с 1)."));
  const QString usage = Parse_Command_Line({"trajelo", "--help"}).usage;
  EXPECT_TRUE(usage.contains(QStringLiteral("--columns")));
  EXPECT_TRUE(usage.contains(QStringLiteral("--skip-bad-lines")));
}

// Owns the folder the recordings are written to; QTemporaryDir removes it with its contents when
// the fixture is destroyed.
class Recording_Runs : public ::testing::Test {
protected:
  // A failed ASSERT here makes googletest skip the test body, so no run starts without a folder.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    settings = folder.filePath(QStringLiteral("none.ini"));
  }
  // Opened without QIODevice::Text, so the bytes, line ends included, reach the file as given. The
  // full path returned is also what the messages quote.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  // The extra arguments come after the file, so these runs also cover options that follow it.
  Run_Result Report(const QString& file, const QStringList& extra = {}) {
    return Run_Program(QStringList{"--report", file, "--settings", settings} + extra,
                       folder.path());
  }
  QTemporaryDir folder;
  QString settings;
};

TEST_F(Recording_Runs, The_Report_Names_The_Origin_Of_A_Geographic_Recording_Only) {
  const Run_Result geographic =
      Report(Write(QStringLiteral("geo.csv"),
                   "time,lat,lon,alt\n0.0,55.7558,37.6173,150.2\n1.0,55.7559,37.6173,151.0\n"));
  ASSERT_EQ(geographic.exit_code, 0) << geographic.err.toStdString();
  // The origin is the first sample, 150.2 m high, not the second at 151.0. The leading line break
  // requires the block to start on a line of its own.
  EXPECT_TRUE(geographic.out.contains(
      QStringLiteral("\nOrigin_Latitude\t55.7558\tdeg\nOrigin_Longitude\t37.6173\tdeg\nOrigin_"
                     "Altitude\t150.2\tm\n")))
      << geographic.out.toStdString();
  EXPECT_TRUE(geographic.err.isEmpty()) << geographic.err.toStdString();

  const Run_Result cartesian =
      Report(Write(QStringLiteral("xyz.csv"), "t,x,y,z\n0.0,1,2,3\n1.0,4,5,6\n"));
  ASSERT_EQ(cartesian.exit_code, 0) << cartesian.err.toStdString();
  EXPECT_FALSE(cartesian.out.contains(QStringLiteral("Origin_")));
}

TEST_F(Recording_Runs, Skipped_Lines_Are_Said_Once_And_The_Run_Goes_Through) {
  const QString file = Write(QStringLiteral("bad.csv"), "t;x;y;z\n0,0;1;2;3\n0,5;1;2\n1,0;4;5;6\n");
  const Run_Result stopped = Report(file);
  EXPECT_EQ(stopped.exit_code, 1);
  EXPECT_TRUE(stopped.err.contains(QStringLiteral("поврежден в строке 3:")))
      << stopped.err.toStdString();

  const Run_Result skipped = Report(file, {"--skip-bad-lines"});
  ASSERT_EQ(skipped.exit_code, 0) << skipped.err.toStdString();
  // Equality, not a search: a second note or any other error text would fail the test.
  EXPECT_EQ(skipped.err, QStringLiteral("В файле \"") + file +
                             QStringLiteral("\" пропущены поврежденные строки: 1 (строка 3).\n"));
  EXPECT_TRUE(skipped.out.contains(QStringLiteral("\nSamples\t2\t")) ||
              skipped.out.startsWith(QStringLiteral("Duration\t")))
      << skipped.out.toStdString();

  // The picture run too: its six pictures are written.
  const Run_Result pictures = Run_Program(
      {"--save-pictures", file, "--settings", settings, "--skip-bad-lines"}, folder.path());
  ASSERT_EQ(pictures.exit_code, 0) << pictures.err.toStdString();
  // The pattern takes the recording's name as prefix and leaves out bad.csv itself.
  EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("bad.csv - *.bmp")}).size(), 6);
}

TEST_F(Recording_Runs, Columns_Choose_The_Position_Of_The_File_Given) {
  const QString file = Write(QStringLiteral("cols.csv"), "a;b;c;d\n0,0;9;1;5\n0,5;9;2;5\n");
  // d, c, b as X, Y, Z: X stays at 5, Y goes from 1 to 2, Z stays at 9; its times are the
  // file's, 0.5 s apart whatever the period.
  const Run_Result chosen = Report(file, {"--columns", "a,d,c,b"});
  ASSERT_EQ(chosen.exit_code, 0) << chosen.err.toStdString();
  for (const char* line :
       {"\nMin_X\t5\tm\t0\n", "\nMax_X\t5\tm\t0\n", "\nMax_Y\t2\tm\t0.5\n", "\nMin_Z\t9\tm\t0\n",
        "\nMax_Z\t9\tm\t0\n", "Duration\t0.5\ts\n", "\nMax_Speed\t2\tm/s\t0\n"})
    EXPECT_TRUE(chosen.out.contains(QString::fromLatin1(line))) << line << chosen.out.toStdString();

  // The header holds only a, b, c and d, so these names match nothing: the run must fail with a
  // message and print no part of a report.
  const Run_Result wrong = Report(file, {"--columns", "t,x,y,z"});
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_FALSE(wrong.err.isEmpty());
  EXPECT_TRUE(wrong.out.isEmpty());
}
}  // namespace
