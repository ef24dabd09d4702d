// The command line: the option table read on its own, and the real program run in a child process
// without any display, its pictures compared with those the window's buttons save.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "runs/Command_Line.h"
#include "app/Main_Form.h"
#include "dialogs/CommonDialog.h"
#include "support/Program_Run.h"
#include "support/Main_Form_Fixture.h"

namespace {

// Tests build the expected output by walking this list, so its order is the order in which the
// program must print the picture names. Each tag also goes into a file name letter for letter
// through Picture.
const QStringList Plot_Tags = {"Y от X", "Z от X", "Z от Y", "X от T", "Y от T", "Z от T"};
const QString Example = QStringLiteral(TRAJELO_EXAMPLES "/helix.csv");
const QString Damaged = QStringLiteral(TRAJELO_EXAMPLES "/damaged_line_17.csv");

// ---- The option table, without a process ----

struct Parse_Case {
  // Becomes the last part of the test's name through the generator at the end of the table, so it
  // must be unique and hold only letters, digits and underscores.
  const char* name;
  QStringList arguments;  // after the program's name
  Command_Line::Action action;
  // The plain file of the line; it stays empty when the trajectory came as the value of a save
  // option, and in help and error rows.
  QString file;
  QString save_pictures;
  QString save_full_pictures;
  bool overwrite;
  QString settings;
};

// Holds no state; TEST_P needs a class of its own to tie the body to the rows of the table.
class Parse_Table : public ::testing::TestWithParam<Parse_Case> {};

// Runs once for each row. The program's name is put in front because the parser takes the whole
// line, as the system would hand it over.
TEST_P(Parse_Table, Reads_The_Line_As_Written) {
  const Parse_Case& c = GetParam();
  const Command_Line line =
      Parse_Command_Line(QStringList{QStringLiteral("trajelo")} + c.arguments);
  // The parser's own message is streamed in, so a row that is refused unexpectedly shows why.
  EXPECT_EQ(line.action, c.action) << line.error.toStdString();
  EXPECT_EQ(line.file, c.file);
  EXPECT_EQ(line.save_pictures, c.save_pictures);
  EXPECT_EQ(line.save_full_pictures, c.save_full_pictures);
  EXPECT_EQ(line.overwrite, c.overwrite);
  EXPECT_EQ(line.settings, c.settings);
  // Ties the two fields together: an error text must be there for an Error row and absent for the
  // rest, so rows need not spell the text out.
  EXPECT_EQ(line.error.isEmpty(), c.action != Command_Line::Action::Error);
  // The usage text must be filled in for every outcome, errors included, since a wrong line is
  // answered with it as well.
  EXPECT_TRUE(line.usage.contains(QStringLiteral("--save-full-pictures")));
}

using A = Command_Line::Action;
// A value may follow its option as the next word or after an equals sign; save_full_with_all uses
// both forms. Rows that end in Error or Help expect the other fields empty, even when the line
// named a file: "--overwrite a.csv" gives Error and no file.
INSTANTIATE_TEST_SUITE_P(
    Command_Line, Parse_Table,
    ::testing::Values(
        Parse_Case{"nothing", {}, A::Start, {}, {}, {}, false, {}},
        Parse_Case{"one_file", {"run1.csv"}, A::Start, "run1.csv", {}, {}, false, {}},
        Parse_Case{"file_named_like_a_value",
                   {"--", "--run.csv"},
                   A::Start,
                   "--run.csv",
                   {},
                   {},
                   false,
                   {}},
        Parse_Case{"help", {"--help"}, A::Help, {}, {}, {}, false, {}},
        Parse_Case{
            "short_help_wins_over_a_file", {"run1.csv", "-h"}, A::Help, {}, {}, {}, false, {}},
        Parse_Case{"version", {"--version"}, A::Version, {}, {}, {}, false, {}},
        Parse_Case{
            "save", {"--save-pictures", "run1.csv"}, A::Batch, {}, "run1.csv", {}, false, {}},
        Parse_Case{"save_full_with_all",
                   {"--save-full-pictures=run 2.csv", "--overwrite", "--settings", "a.ini"},
                   A::Batch,
                   {},
                   {},
                   "run 2.csv",
                   true,
                   "a.ini"},
        Parse_Case{"both_saves",
                   {"--save-pictures", "a.csv", "--save-full-pictures", "b.csv"},
                   A::Batch,
                   {},
                   "a.csv",
                   "b.csv",
                   false,
                   {}},
        Parse_Case{"unknown_option", {"--bogus"}, A::Error, {}, {}, {}, false, {}},
        Parse_Case{
            "second_file_a_flight", {"a.csv", "b.csv"}, A::Start, "a.csv", {}, {}, false, {}},
        Parse_Case{"missing_value", {"--save-pictures"}, A::Error, {}, {}, {}, false, {}},
        Parse_Case{"flight_beside_a_save",
                   {"--save-pictures", "a.csv", "b.csv"},
                   A::Batch,
                   {},
                   "a.csv",
                   {},
                   false,
                   {}},
        Parse_Case{
            "overwrite_without_a_save", {"--overwrite", "a.csv"}, A::Error, {}, {}, {}, false, {}},
        Parse_Case{
            "settings_without_a_save", {"--settings", "a.ini"}, A::Error, {}, {}, {}, false, {}}),
    [](const ::testing::TestParamInfo<Parse_Case>& info) { return std::string(info.param.name); });

// Files after the first are flights beside it, in order; a line without them has none.
TEST(Command_Line, Files_After_The_First_Are_Flights) {
  // The last row shows the double dash ending the options: after it "--b.csv" is taken as a file
  // name and becomes the only flight.
  const struct {
    QStringList arguments;
    QString file;
    QStringList flights;
  } cases[] = {
      {{"a.csv"}, "a.csv", {}},
      {{"a.csv", "b.csv", "c d.csv"}, "a.csv", {"b.csv", "c d.csv"}},
      {{"--", "a.csv", "--b.csv"}, "a.csv", {"--b.csv"}},
  };
  for (const auto& c : cases) {
    const Command_Line line =
        Parse_Command_Line(QStringList{QStringLiteral("trajelo")} + c.arguments);
    // The flights must not change the action: a line of plain files still opens the window.
    EXPECT_EQ(line.action, Command_Line::Action::Start) << line.error.toStdString();
    EXPECT_EQ(line.file, c.file);
    EXPECT_EQ(line.flights, c.flights);
  }
  // A picture run draws them in its pictures and the report reports each; --follow takes one.
  const Command_Line batch =
      Parse_Command_Line({"trajelo", "--save-pictures", "a.csv", "b.csv", "c.csv"});
  EXPECT_EQ(batch.action, Command_Line::Action::Batch);
  // The first file is the value of the option, so only the two after it count as flights.
  EXPECT_EQ(batch.save_pictures, QStringLiteral("a.csv"));
  EXPECT_EQ(batch.flights, QStringList({"b.csv", "c.csv"}));
  EXPECT_EQ(Parse_Command_Line({"trajelo", "--follow", "a.csv", "b.csv"}).action,
            Command_Line::Action::Error);
  // The same split as for a picture run: a.csv belongs to --report and b.csv alone is left as a
  // flight.
  const Command_Line report = Parse_Command_Line({"trajelo", "--report", "a.csv", "b.csv"});
  EXPECT_EQ(report.action, Command_Line::Action::Report);
  EXPECT_EQ(report.flights, QStringList({"b.csv"}));
}

TEST(Command_Line, A_Session_Opens_In_The_Window_And_Names_Its_Own_Files) {
  const Command_Line line = Parse_Command_Line({"trajelo", "--session", "day.session"});
  EXPECT_EQ(line.action, Command_Line::Action::Start) << line.error.toStdString();
  EXPECT_EQ(line.session, QStringLiteral("day.session"));
  EXPECT_TRUE(line.file.isEmpty());
  // Lines where a session meets something it cannot be combined with: a file of its own, --follow,
  // a save, or a report with a file, --period, --align, --events or --reference. An empty session
  // name is refused too.
  const QStringList refused[] = {
      {"--session", "s", "a.csv"},
      {"--session", "s", "--follow", "a.csv"},
      {"--session", "s", "--report", "a"},
      {"--session", "s", "--save-pictures", "a.csv"},
      {"--session", ""},
      {"--session", "s", "--report", "--period", "100"},
      {"--session", "s", "--report", "--align"},
      {"--session", "s", "--report", "--events", "e.txt"},
      {"--session", "s", "--report", "--reference", "r.csv"},
      {"--session", "s", "--report", "a.csv", "b.csv"},
  };
  for (const QStringList& arguments : refused) {
    const Command_Line wrong =
        Parse_Command_Line(QStringList{QStringLiteral("trajelo")} + arguments);
    EXPECT_EQ(wrong.action, Command_Line::Action::Error) << arguments.join(' ').toStdString();
    // The message must name --session; otherwise a row could pass by being refused for an
    // unrelated reason, such as a missing value.
    EXPECT_TRUE(wrong.error.contains(QStringLiteral("--session"))) << wrong.error.toStdString();
  }
  // The report of the session's trajectory: --report without a file, before or after it.
  const QStringList reports[] = {
      {"--session", "s", "--report"},
      {"--report", "--session", "s"},
      {"--session", "s", "--report", "--from", "1.5", "--settings", "x.ini"},
  };
  // The order of the two options must not matter, and --from and --settings remain allowed beside
  // a session's report.
  for (const QStringList& arguments : reports) {
    const Command_Line report =
        Parse_Command_Line(QStringList{QStringLiteral("trajelo")} + arguments);
    EXPECT_EQ(report.action, Command_Line::Action::Report)
        << arguments.join(' ').toStdString() << ": " << report.error.toStdString();
    EXPECT_EQ(report.session, QStringLiteral("s"));
    // An empty file here together with the Report action is how a report on the session is told
    // from a report on a named file.
    EXPECT_TRUE(report.report.isEmpty());
  }
}

// ---- The real program in a child process ----

QString Picture(const QString& trajectory, const QString& tag, bool full = false) {
  // The trajectory's name is kept whole, extension included: "run1.csv" with the tag "Z от T"
  // gives "run1.csv - Z от T.bmp", and the full kind puts " (FULL)" before ".bmp".
  return trajectory + QStringLiteral(" - ") + tag + (full ? QStringLiteral(" (FULL)") : QString()) +
         QStringLiteral(".bmp");
}

// Returns bare names without the folder, sorted by name. Only files are listed, so a folder whose
// name ends in .bmp is not counted; the test that blocks a picture with a folder depends on this.
QStringList Bmp_Files(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.bmp"), QStringLiteral("*.BMP")}, QDir::Files,
                                QDir::Name);
}

// A file that cannot be opened reads as empty bytes, just like an empty one, so comparing two
// reads means something only when the files are known to exist.
QByteArray Read_All(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Each test gets a fresh object, and with it a temporary folder holding its own copy of the
// example. A test may point trajectory or settings elsewhere before calling Save, which reads both
// at the time of the call.
class Program_Run : public ::testing::Test {
protected:
  // A failed ASSERT here keeps the test body from running, so no test starts without its
  // trajectory.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    trajectory = folder.filePath(QStringLiteral("run1.csv"));
    ASSERT_TRUE(QFile::copy(Example, trajectory));
    // A settings file that does not exist gives the defaults, whatever the build folder holds.
    settings = folder.filePath(QStringLiteral("none.ini"));
  }
  // Extra arguments go at the end of the line, so a bare path among them is read as a further
  // flight, because the trajectory is already taken as the value of --save-pictures.
  Run_Result Save(QStringList extra = {}) {
    return Run_Program(QStringList{QStringLiteral("--save-pictures"), trajectory,
                                   QStringLiteral("--settings"), settings} +
                           extra,
                       folder.path());
  }
  // Owns the folder: it is removed with everything in it when the test's object is destroyed, so
  // the tests leave no pictures behind.
  QTemporaryDir folder;
  QString trajectory;
  QString settings;
};

// Further files after the trajectory: every picture draws them in their colours (cyan, inverted
// in the file), with the legend, and the pictures are named after the first file; a flight that
// cannot be read writes nothing.
TEST_F(Program_Run, Further_Files_Are_Flights_In_The_Same_Pictures) {
  const QString flight = folder.filePath(QStringLiteral("run2.csv"));
  {
    // The inner block closes both files at its end, which flushes the new flight to disk before
    // the program reads it.
    QFile in(Example), out(flight);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    // The same samples ten metres higher.
    for (QByteArray line : in.readAll().split('\n')) {
      // The line break at the end of a file leaves an empty last piece after the split; without
      // this check it would have no third field to read.
      if (line.trimmed().isEmpty()) continue;
      QList<QByteArray> fields = line.trimmed().split(';');
      QByteArray z = fields[2];
      z.replace(',', '.');
      QByteArray higher = QByteArray::number(z.toDouble() + 10, 'f', 6);
      // Writes the number back in the style of the input: "1,5" becomes "11,500000" and "2.5"
      // becomes "12.500000". A whole number such as "3" has no sign to copy and gets a comma,
      // "13,000000".
      if (fields[2].contains(',') || !fields[2].contains('.')) higher.replace('.', ',');
      out.write(fields[0] + ';' + fields[1] + ';' + higher + "\r\n");
    }
  }
  // Counts pixels of exactly red 255, green 35, blue 0, the complement of the cyan 0, 220, 255;
  // the mask drops the alpha byte. A picture that cannot be loaded has no height and counts as
  // zero.
  const auto inverted_cyan = [](const QString& path) {
    const QImage image(path);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (qRgb(255, 35, 0) & 0xFFFFFF)) ++count;
    return count;
  };
  // The control run: without a flight the colour does not occur at all, so pixels found later can
  // come only from the second file.
  const Run_Result alone = Save({QStringLiteral("--overwrite")});
  ASSERT_EQ(alone.exit_code, 0) << alone.err.toStdString();
  EXPECT_EQ(inverted_cyan(Picture(trajectory, QStringLiteral("Z от T"))), 0);

  // The control run has left pictures under the same names, hence --overwrite.
  const Run_Result both = Save({flight, QStringLiteral("--overwrite")});
  ASSERT_EQ(both.exit_code, 0) << both.err.toStdString();
  QStringList expected;
  for (const QString& tag : Plot_Tags) expected << Picture(trajectory, tag);
  EXPECT_EQ(Lines(both.out), expected);
  // Asking for more than 50 pixels in each of the six pictures means that a stray dot or two is
  // not enough to pass.
  for (const QString& path : expected) EXPECT_GT(inverted_cyan(path), 50) << path.toStdString();
  EXPECT_FALSE(QFile::exists(Picture(flight, QStringLiteral("Z от T"))));

  // Keeps the bytes of a good picture, to show below that a run with an unreadable flight leaves
  // it untouched even though --overwrite was given.
  const QByteArray before = Read_All(Picture(trajectory, QStringLiteral("Z от T")));
  const Run_Result missing =
      Save({folder.filePath(QStringLiteral("absent.csv")), QStringLiteral("--overwrite")});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("Read_Data"))) << missing.err.toStdString();
  EXPECT_EQ(Read_All(Picture(trajectory, QStringLiteral("Z от T"))), before);
}

TEST_F(Program_Run, Help_And_Version_Print_To_Standard_Output_Without_A_Display) {
  const Run_Result help = Run_Program({QStringLiteral("--help")}, folder.path());
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.contains(QStringLiteral("--save-pictures <файл>")))
      << help.out.toStdString();
  EXPECT_TRUE(help.out.contains(QStringLiteral("--overwrite")));
  EXPECT_EQ(Program_Errors(help.err), QString());

  const Run_Result version = Run_Program({QStringLiteral("--version")}, folder.path());
  EXPECT_EQ(version.exit_code, 0);
  // The whole output is compared, so it must be one line with the version and its line break and
  // nothing else.
  EXPECT_EQ(version.out, QStringLiteral("Trajelo " TRAJELO_VERSION "\n"));
  EXPECT_EQ(Program_Errors(version.err), QString());
}

TEST_F(Program_Run, A_Wrong_Line_Gives_A_Short_Error_And_The_Usage_On_Standard_Error) {
  const struct {
    QStringList arguments;
    QString named;  // what the error line must name
  } cases[] = {
      {{QStringLiteral("--bogus")}, QStringLiteral("bogus")},
      {{QStringLiteral("--follow"), QStringLiteral("a.csv"), QStringLiteral("b.csv")},
       QStringLiteral("b.csv")},
      {{QStringLiteral("--save-pictures")}, QStringLiteral("--save-pictures")},
  };
  for (const auto& c : cases) {
    const Run_Result run = Run_Program(c.arguments, folder.path());
    // Code 2 is for a line that cannot be understood; runs that start and then fail give 1 in the
    // tests below.
    EXPECT_EQ(run.exit_code, 2) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    const QStringList lines = Lines(Program_Errors(run.err));
    // Must be an ASSERT: front() on an empty list is undefined, so the test has to stop here.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("trajelo: ")));
    EXPECT_TRUE(lines.front().contains(c.named)) << lines.front().toStdString();
    // The usage is recognised by an option that none of the rows passes, so an echo of the
    // arguments cannot be mistaken for it.
    EXPECT_TRUE(run.err.contains(QStringLiteral("--save-full-pictures")));
  }
}

TEST_F(Program_Run, Saves_The_Six_Pictures_Names_Them_And_Writes_No_Settings) {
  const Run_Result run = Save();
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  QStringList expected;
  for (const QString& tag : Plot_Tags) expected << Picture(trajectory, tag);
  // Compares the whole list, so standard output must hold the six full paths in the order of
  // Plot_Tags and no other line.
  EXPECT_EQ(Lines(run.out), expected);
  EXPECT_EQ(Program_Errors(run.err), QString());
  for (const QString& path : expected) {
    const QImage image(path);
    // A picture that is missing or unreadable loads as a null image of size 0 by 0, so this one
    // check also proves that the file exists.
    EXPECT_EQ(image.size(), QSize(400, 300)) << path.toStdString();
  }
  // Reading a settings file that is absent must not create it, neither at the path given nor under
  // the config folder inside the test's folder.
  EXPECT_FALSE(QFileInfo::exists(settings));
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("config/trajelo/Settings.ini"))));
}

TEST_F(Program_Run, The_Settings_File_Is_Applied_And_Left_As_It_Was) {
  // The first run has no settings file and so gives the pictures drawn with the defaults, for
  // comparison.
  ASSERT_EQ(Save().exit_code, 0);
  const QByteArray plain = Read_All(Picture(trajectory, QStringLiteral("Y от X")));

  QByteArray ini = Read_All(QStringLiteral(TRAJELO_TEST_DATA "/settings/example.ini"));
  // replace does nothing when the text is not found, so the sample must hold both lines in exactly
  // this spelling for the changes to count.
  ini.replace("Check_Full_Axes=0", "Check_Full_Axes=1");
  ini.replace("Text_Thickness_Graphics=1", "Text_Thickness_Graphics=3");
  {
    // The block closes the file, so its contents and modification time are final before the time
    // is noted and the program starts.
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini);
  }
  const QDateTime written = QFileInfo(settings).lastModified();
  const Run_Result run = Save({QStringLiteral("--overwrite")});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_NE(Read_All(Picture(trajectory, QStringLiteral("Y от X"))), plain);
  EXPECT_EQ(Read_All(settings), ini);
  // The time is checked besides the bytes because writing the same contents back would leave the
  // bytes equal.
  EXPECT_EQ(QFileInfo(settings).lastModified(), written);
}

TEST_F(Program_Run, Existing_Pictures_Stop_The_Run_Unless_Overwrite_Is_Given) {
  // One of the six is there already: without --overwrite nothing at all is written.
  const QString existing = Picture(trajectory, QStringLiteral("Z от Y"));
  {
    // Three bytes that are no picture: easy to recognise if kept, and sure to fail the size check
    // at the end if not replaced.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
  }
  const Run_Result refused = Save();
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_TRUE(refused.out.isEmpty());
  EXPECT_TRUE(Program_Errors(refused.err).contains(existing)) << refused.err.toStdString();
  // Only the old file may be there. The other five names were free, so the run must find the
  // obstacle before it puts any picture in place.
  EXPECT_EQ(Bmp_Files(folder.path()), QStringList{QFileInfo(existing).fileName()});
  EXPECT_EQ(Read_All(existing), QByteArray("old"));

  const Run_Result replaced = Save({QStringLiteral("--overwrite")});
  ASSERT_EQ(replaced.exit_code, 0) << replaced.err.toStdString();
  EXPECT_EQ(Lines(replaced.out).size(), 6);
  EXPECT_EQ(Bmp_Files(folder.path()).size(), 6);
  EXPECT_EQ(QImage(existing).size(), QSize(400, 300));
}

TEST_F(Program_Run, A_Missing_Or_Damaged_File_Reports_The_Message_And_Writes_Nothing) {
  const QString damaged = folder.filePath(QStringLiteral("damaged.csv"));
  // The damaged example is copied because pictures are named after the trajectory and land beside
  // it; a stray one would then appear in the folder searched below.
  ASSERT_TRUE(QFile::copy(Damaged, damaged));
  const struct {
    QString file;
    // Only the beginning is compared, as the rest of the message carries details this test does
    // not fix.
    QString message_start;
  } cases[] = {
      {folder.filePath(QStringLiteral("absent.csv")),
       QStringLiteral("Ошибка функции Read_Data №53, 'File not found', строка ")},
      {damaged, QStringLiteral("Файл \"%1\" поврежден в строке 17: ").arg(damaged)},
  };
  for (const auto& c : cases) {
    for (const char* option : {"--save-pictures", "--save-full-pictures"}) {
      const Run_Result run =
          Run_Program({QString::fromLatin1(option), c.file, QStringLiteral("--settings"), settings},
                      folder.path());
      EXPECT_EQ(run.exit_code, 1) << option;
      EXPECT_TRUE(run.out.isEmpty());
      EXPECT_TRUE(Program_Errors(run.err).startsWith(c.message_start)) << run.err.toStdString();
      // All four runs share the folder, so a picture left by an earlier one would fail the later
      // checks as well.
      EXPECT_EQ(Bmp_Files(folder.path()), QStringList());
    }
  }
}

TEST_F(Program_Run, An_Overflow_Reports_The_Message_And_Writes_Nothing) {
  // Values too large to draw.
  QFile data(trajectory);
  // Opening for writing only empties the copied example first, so the file holds just the lines
  // written below.
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  // The signs swap on every line. Each number fits a double, whose limit is about 1.8e308, and so
  // does the step of 2e300 between neighbouring lines, so the file still reads as numbers.
  for (int i = 0; i < 50; ++i)
    data.write(i % 2 ? "1e300;-1e300;1e300\r\n" : "-1e300;1e300;-1e300\r\n");
  // The object lives on to the end of the test, so it must be closed by hand for the program to
  // see all fifty lines.
  data.close();
  const Run_Result run = Save();
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(Program_Errors(run.err).contains(QStringLiteral("№6, 'Overflow'")))
      << run.err.toStdString();
  EXPECT_EQ(Bmp_Files(folder.path()), QStringList());
}

// A shift in the settings that no scaling could use is said at start-up and not taken: the
// pictures are made with the designed shift, as the window would show them.
TEST_F(Program_Run, An_Unusable_Settings_Value_Is_Reported_And_The_Designed_One_Drawn) {
  QByteArray ini = Read_All(QStringLiteral(TRAJELO_TEST_DATA "/settings/example.ini"));
  ini.replace("Text_Deviation_Time=0", "Text_Deviation_Time=99999999999");
  QFile file(settings);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(ini);
  file.close();
  const Run_Result run = Save();
  // The run still counts as a success: the message on standard error is a notice, and all six
  // pictures follow.
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_TRUE(Program_Errors(run.err).startsWith(
      QStringLiteral("Ошибка функции Settings №6, 'Overflow', строка ")))
      << run.err.toStdString();
  EXPECT_EQ(Bmp_Files(folder.path()).size(), 6);
  EXPECT_EQ(Read_All(settings), ini) << "a batch run never writes the settings";
}

TEST_F(Program_Run, A_Picture_That_Cannot_Be_Written_Fails_The_Run_And_Leaves_No_Partial_File) {
  // A folder where one picture should go: even --overwrite does not replace it.
  const QString blocked = Picture(trajectory, QStringLiteral("X от T"));
  ASSERT_TRUE(QDir().mkdir(blocked));
  const Run_Result run = Save({QStringLiteral("--overwrite")});
  EXPECT_EQ(run.exit_code, 1);
  // Not even pictures that could have been saved may be listed, so the names can be printed only
  // once the whole set is in place.
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(Program_Errors(run.err).startsWith(
      QStringLiteral("Ошибка функции Save_Picture №75, 'Path/File access error', строка ")))
      << run.err.toStdString();
  EXPECT_TRUE(QFileInfo(blocked).isDir());
  // A run that fails puts none of its pictures in place: nothing half-written, temporary or
  // unlisted is left beside the trajectory and the folder.
  const QStringList entries =
      QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  // The two entries are the trajectory and the blocking folder. Hidden names are listed too, so a
  // temporary file starting with a dot would be counted.
  EXPECT_EQ(entries.size(), 1 + 1) << entries.join(' ').toStdString();
  EXPECT_EQ(Bmp_Files(folder.path()), QStringList()) << "a picture of the failed run was left";
}

TEST_F(Program_Run, Output_That_Cannot_Be_Written_Fails_The_Run) {
  const QStringList runs[] = {
      {QStringLiteral("--help")},
      {QStringLiteral("--version")},
      {QStringLiteral("--save-pictures"), trajectory, QStringLiteral("--settings"), settings,
       QStringLiteral("--overwrite")},
  };
  for (const QStringList& arguments : runs) {
    Run_Options full;
    // On Linux this device accepts opening but fails every write as if the disk were full, which
    // shows whether the program checks its output.
    full.standard_output = QStringLiteral("/dev/full");
    const Run_Result run = Run_Program(arguments, folder.path(), full);
    EXPECT_EQ(run.exit_code, 1) << arguments.join(' ').toStdString();
    const QStringList errors = Lines(Program_Errors(run.err));
    // Exactly one line is wanted, so a failed output must not be reported once for each picture
    // name.
    ASSERT_EQ(errors.size(), 1) << run.err.toStdString();
    // Case is ignored because the phrase may open the message with a capital letter or follow a
    // prefix.
    EXPECT_TRUE(errors.front().contains(QStringLiteral("не удалось вывести"), Qt::CaseInsensitive))
        << errors.front().toStdString();
  }
}

TEST_F(Program_Run, A_Settings_Path_That_Is_No_Readable_File_Fails_The_Run_And_Writes_Nothing) {
  // Opening a pipe for reading waits until someone opens it for writing, and /dev/zero never ends,
  // so a program that simply opened and read these paths would hang.
  const QString fifo = folder.filePath(QStringLiteral("fifo.ini"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString subfolder = folder.filePath(QStringLiteral("folder.ini"));
  ASSERT_TRUE(QDir().mkdir(subfolder));
  const struct {
    QString path;
    QString message;
  } cases[] = {
      {fifo, QStringLiteral("Файл настроек не является обычным файлом: ") + fifo},
      {QStringLiteral("/dev/zero"),
       QStringLiteral("Файл настроек не является обычным файлом: /dev/zero")},
      {subfolder, QStringLiteral("На месте файла настроек папка: ") + subfolder},
  };
  for (const auto& c : cases) {
    // Save takes the path from this member, so the assignment is what hands each bad path to the
    // program.
    settings = c.path;
    const Run_Result run = Save();
    EXPECT_EQ(run.exit_code, 1) << c.path.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // The whole message is compared here, path included, not just its beginning.
    EXPECT_EQ(Program_Errors(run.err), c.message);
    EXPECT_EQ(Bmp_Files(folder.path()), QStringList());
  }
}

// A name holding a line break would make two lines of one; such names are quoted as in C.
TEST_F(Program_Run, A_Name_With_A_Line_Break_Stays_One_Output_Line) {
  const QString odd_folder = folder.filePath(QStringLiteral("two\nlines"));
  ASSERT_TRUE(QDir().mkdir(odd_folder));
  // The file name adds double quotes and a tab to the folder's line break, so three kinds of
  // escape are covered at once.
  trajectory = odd_folder + QStringLiteral("/\"run\"\t1.csv");
  ASSERT_TRUE(QFile::copy(Example, trajectory));
  const Run_Result run = Save();
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  // What must be printed: a backslash and n for the line break, a backslash before each quote, a
  // backslash and t for the tab. The temporary folder's own path is put in unchanged, so it must
  // hold no character that needs quoting.
  QString quoted_folder = folder.path() + QStringLiteral("/two\\nlines/\\\"run\\\"\\t1.csv");
  QStringList expected;
  for (const QString& tag : Plot_Tags)
    expected << QLatin1Char('"') + quoted_folder + QStringLiteral(" - ") + tag +
                    QStringLiteral(".bmp\"");
  EXPECT_EQ(Lines(run.out), expected);
  // The quoting belongs to the output alone; on disk the pictures carry the raw name.
  for (const QString& tag : Plot_Tags) EXPECT_TRUE(QFileInfo::exists(Picture(trajectory, tag)));
}

// Without a session's runtime folder Qt would warn about it at every run; the run says nothing
// but its own messages, and leaves no folder of its own behind.
TEST_F(Program_Run, A_Picture_Run_Without_A_Runtime_Folder_Prints_Only_Its_Own_Messages) {
  Run_Options options;
  options.no_runtime_dir = true;
  // A temporary folder inside the test's own folder starts empty, so whatever is found in it
  // afterwards came from the run.
  options.temp_folder = folder.filePath(QStringLiteral("tmp"));
  ASSERT_TRUE(QDir().mkdir(options.temp_folder));
  // Reads the folder anew at each call, hidden names included.
  const auto left_in_temp = [&] {
    return QDir(options.temp_folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  const Run_Result run = Run_Program(
      {QStringLiteral("--save-pictures"), trajectory, QStringLiteral("--settings"), settings},
      folder.path(), options);
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  // The raw text is compared, without passing it through Program_Errors, so a single warning from
  // Qt fails the test.
  EXPECT_EQ(run.err, QString());
  EXPECT_EQ(Lines(run.out).size(), 6);
  EXPECT_EQ(left_in_temp(), QStringList());

  // Warnings that are the program's concern still come through: a damaged settings value.
  QFile file(settings);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The word "yes" is not a value the setting accepts; the run reports it as error 13 and goes on
  // to succeed.
  file.write("[Graph_Settings]\nCheck_Shape_Visible=yes\n");
  file.close();
  const Run_Result damaged =
      Run_Program({QStringLiteral("--save-pictures"), trajectory, QStringLiteral("--settings"),
                   settings, QStringLiteral("--overwrite")},
                  folder.path(), options);
  EXPECT_EQ(damaged.exit_code, 0);
  EXPECT_TRUE(damaged.err.startsWith(QStringLiteral("Ошибка функции Settings №13")))
      << damaged.err.toStdString();
}

// A file system out of inodes takes no new picture: that is a full disk, not a refusal.
TEST_F(Program_Run, A_File_System_Out_Of_Inodes_Is_Reported_As_A_Full_Disk) {
  QTemporaryDir mount_point;
  ASSERT_TRUE(mount_point.isValid());
  // Kept in a variable because mounting and unmounting both use a pointer into it.
  const QByteArray where = QFile::encodeName(mount_point.path());
  // Two inodes: the root folder and the trajectory.
  if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=4m,nr_inodes=2") != 0)
    GTEST_SKIP() << "mounting a tmpfs needs root: " << std::strerror(errno);
  // The trajectory takes the second and last inode, so no picture can be created beside it
  // although the 4 MB of space are far from used up.
  trajectory = mount_point.filePath(QStringLiteral("run1.csv"));
  // The result is only stored here. An ASSERT would return at once and leave the file system
  // mounted, so the checks wait until after the unmounting.
  const bool copied = QFile::copy(Example, trajectory);
  const Run_Result run = copied ? Save() : Run_Result{};
  // Must be listed before the unmounting, because the contents vanish with the mount.
  const QStringList left =
      QDir(mount_point.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  ::umount2(where.constData(), MNT_DETACH);
  ASSERT_TRUE(copied);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(Program_Errors(run.err).startsWith(
      QStringLiteral("Ошибка функции Save_Picture №61, 'Disk full', строка ")))
      << run.err.toStdString();
  EXPECT_EQ(left, QStringList{QStringLiteral("run1.csv")});
}

// The same trajectory saved by the window's buttons, in this process, and by the program's batch
// run: the pictures must be the same pixel for pixel.
class Batch_Against_Buttons : public Main_Form_Fixture {};

TEST_F(Batch_Against_Buttons, The_Pictures_Are_Identical_To_The_Interactive_Saves) {
  // Both ways use the file name run1.csv but in separate folders, since their pictures would
  // otherwise overwrite each other.
  const QString interactive = folder.filePath(QStringLiteral("run1.csv"));
  ASSERT_TRUE(QFile::copy(Example, interactive));
  Start();
  Load(interactive);
  form->Command_Save_Pictures_Click();
  form->Command_Save_Full_Pictures_Click();
  // One message for each of the two saves; on a mismatch the texts are shown, which usually tells
  // which save went wrong.
  ASSERT_EQ(platform.messages.size(), 2u) << platform.Message_Texts().join('\n').toStdString();

  QTemporaryDir batch_folder;
  const QString batch = batch_folder.filePath(QStringLiteral("run1.csv"));
  ASSERT_TRUE(QFile::copy(Example, batch));
  // Both kinds are asked of a single run, with the same trajectory as the value of each option.
  const Run_Result run = Run_Program(
      {QStringLiteral("--save-pictures"), batch, QStringLiteral("--save-full-pictures"), batch,
       QStringLiteral("--settings"), batch_folder.filePath(QStringLiteral("none.ini"))},
      batch_folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  // Six tags in two kinds, plain and full, make 12 names.
  EXPECT_EQ(Lines(run.out).size(), 12);

  for (const bool full : {false, true}) {
    for (const QString& tag : Plot_Tags) {
      const QImage mine(Picture(interactive, tag, full));
      const QImage theirs(Picture(batch, tag, full));
      // Two null images compare as equal, so without these two checks a pair of missing files
      // would pass as identical.
      ASSERT_FALSE(mine.isNull()) << tag.toStdString();
      ASSERT_FALSE(theirs.isNull()) << tag.toStdString();
      // Checked apart from the pixels so that a difference in size is reported as such.
      EXPECT_EQ(mine.size(), theirs.size());
      EXPECT_TRUE(mine == theirs) << tag.toStdString() << (full ? " (FULL)" : "");
    }
  }
}

}  // namespace
