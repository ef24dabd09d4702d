// The report from the command line: its options read on their own, and the real program run in a
// child process without any display, its figures compared with the analysis made here.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <charconv>
#include <cmath>

#include "runs/Command_Line.h"
#include "compute/Flight_Analysis.h"
#include "output/Sample_File.h"
#include "reader/Trajectory_Reader.h"
#include "support/Program_Run.h"
#include "support/Locale_Scope.h"

namespace {

// Tests the report from two sides: the option parser is called directly, and the built program is
// run with its exit code, output, error text and sample file examined. Each run test starts from a
// temporary folder holding a copy of the example trajectory and a path for a settings file that
// does not exist yet. Expected figures come from Read_Trajectory followed by Analyse_Flight in
// this process, and Expect_Report matches them with the program's tab-separated lines. A few
// literal lines are checked as well, so the comparison does not rest on the analysis alone.
const QString Example = QStringLiteral(TRAJELO_EXAMPLES "/helix.csv");
const QString Reference = QStringLiteral(TRAJELO_RESOURCES "/Standards/helix_reference.csv");

// The fields after action are compared only for rows that parse, so error rows leave them empty.
// Rows that omit the last two expect a period of 0 and no overwrite.
struct Report_Parse_Case {
  const char* name;
  QStringList arguments;
  Command_Line::Action action;
  QString report, samples, reference, settings;
  double period = 0;
  bool overwrite = false;
};

TEST(Report_Command_Line, Reads_The_Options_As_Written) {
  using A = Command_Line::Action;
  const Report_Parse_Case cases[] = {
      {"report", {"--report", "a.csv"}, A::Report, "a.csv", {}, {}, {}},
      {"all",
       {"--report=a b.csv", "--reference", "r.csv", "--period", "2.5", "--settings", "s.ini",
        "--report-samples", "o.csv", "--overwrite"},
       A::Report,
       "a b.csv",
       "o.csv",
       "r.csv",
       "s.ini",
       2.5,
       true},
      {"period_exponent",
       {"--report", "a.csv", "--period", "1e3"},
       A::Report,
       "a.csv",
       {},
       {},
       {},
       1000},
      {"period_comma", {"--report", "a.csv", "--period", "2,5"}, A::Error, {}, {}, {}, {}},
      {"period_below_one", {"--report", "a.csv", "--period", "0.5"}, A::Error, {}, {}, {}, {}},
      {"period_nan", {"--report", "a.csv", "--period", "nan"}, A::Error, {}, {}, {}, {}},
      {"period_words", {"--report", "a.csv", "--period", "10ms"}, A::Error, {}, {}, {}, {}},
      {"reference_alone", {"--reference", "r.csv", "a.csv"}, A::Error, {}, {}, {}, {}},
      {"samples_alone", {"--report-samples", "o.csv"}, A::Error, {}, {}, {}, {}},
      {"with_pictures",
       {"--report", "a.csv", "--save-pictures", "a.csv"},
       A::Error,
       {},
       {},
       {},
       {}},
      {"extra_file_with_samples",
       {"--report", "a.csv", "b.csv", "--report-samples", "o.csv"},
       A::Error,
       {},
       {},
       {},
       {}},
  };
  for (const Report_Parse_Case& c : cases) {
    const Command_Line line = Parse_Command_Line(QStringList{"trajelo"} + c.arguments);
    EXPECT_EQ(line.action, c.action) << c.name << " " << line.error.toStdString();
    if (c.action == A::Error) {
      EXPECT_FALSE(line.error.isEmpty()) << c.name;
      continue;
    }
    EXPECT_EQ(line.report, c.report) << c.name;
    EXPECT_EQ(line.report_samples, c.samples) << c.name;
    EXPECT_EQ(line.reference, c.reference) << c.name;
    EXPECT_EQ(line.settings, c.settings) << c.name;
    EXPECT_EQ(line.period, c.period) << c.name;
    EXPECT_EQ(line.overwrite, c.overwrite) << c.name;
  }
  // The help names every figure a script may read.
  const QString usage = Parse_Command_Line({"trajelo", "--help"}).usage;
  for (int f = 0; f < Figure_Count; ++f)
    EXPECT_TRUE(usage.contains(QString::fromLatin1(Figure_Key(Figure(f))))) << f;
}

// The program's run, with what Qt itself may say about its run-time folder left out.
Run_Result Run_Report(const QStringList& arguments, const QString& folder) {
  // The error text is filtered before it is returned, which lets a test demand that it be empty or
  // begin with a given message.
  Run_Result result = Run_Program(arguments, folder);
  result.err = Program_Errors(result.err);
  return result;
}

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray Read_All(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An empty field means an absent figure and gives nullopt, not 0. std::from_chars ignores the
// locale and must consume the whole text: "2,5" would stop at the comma with 2 and fail the check,
// though the value is still returned because the check is not fatal.
std::optional<double> Number(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const QByteArray bytes = text.toLatin1();
  double value = 0;
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  EXPECT_TRUE(error == std::errc() && end == bytes.data() + bytes.size()) << bytes.data();
  return value;
}

class Report_Run : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    trajectory = folder.filePath(QStringLiteral("run1.csv"));
    ASSERT_TRUE(QFile::copy(Example, trajectory));
    // Only the path is set. The file exists only if a test writes it, as the settings test does.
    settings = folder.filePath(QStringLiteral("none.ini"));
  }
  // The extra arguments follow the fixed ones, so a test adds only what it is about. A test that
  // needs another trajectory calls Run_Report itself.
  Run_Result Report(const QStringList& extra) {
    return Run_Report(QStringList{"--report", trajectory, "--settings", settings} + extra,
                      folder.path());
  }
  // Every line against the analysis made here: the same numbers to the last bit.
  void Expect_Report(const QString& out, const Flight_Analysis& expected) {
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    // The count is checked before lines are indexed. A fatal check leaves only this method, so the
    // calling test still goes on with its own checks.
    ASSERT_EQ(lines.size(), Figure_Count) << out.toStdString();
    for (int f = 0; f < Figure_Count; ++f) {
      const QStringList fields = lines[f].split('\t');
      // A line holds key, value, unit and, for some figures, a time. Empty parts are kept when
      // splitting, so "Max_Speed", "", "m/s", "" still counts as four fields.
      ASSERT_GE(fields.size(), 3) << lines[f].toStdString();
      EXPECT_EQ(fields[0], QString::fromLatin1(Figure_Key(Figure(f))));
      const Figure_Value& value = expected.Figures.Rows[size_t(f)];
      // Both sides are optionals: an empty field matches only an absent value, and a number must
      // match without tolerance.
      EXPECT_EQ(Number(fields[1]), value.Value) << lines[f].toStdString();
      // The time field must be empty when the value is absent. A line without that field is right
      // only for a figure that names no sample.
      if (fields.size() == 4)
        EXPECT_EQ(Number(fields[3]), value.Value ? value.Time : std::nullopt);
      else
        EXPECT_FALSE(value.Sample) << lines[f].toStdString();
    }
  }
  // The folder and its contents are removed with the fixture object, which is new for each test.
  QTemporaryDir folder;
  QString trajectory, settings;
};

TEST_F(Report_Run, Prints_Every_Figure_Of_An_Example_With_Its_Reference) {
  const QString samples = folder.filePath(QStringLiteral("samples.csv"));
  const Run_Result run =
      Report({"--reference", Reference, "--period", "250", "--report-samples", samples});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(run.err, QString());

  const Read_Result own = Read_Trajectory(Example, nullptr, 1);
  const Read_Result reference = Read_Trajectory(Reference, nullptr, 1);
  Flight_Input input;
  input.Trajectory = {own.X, own.Y, own.Z};
  input.Reference = Flight_Track{reference.X, reference.Y, reference.Z};
  // Must equal the --period given to the program above, or the time-based figures would differ.
  input.Period_Ms = 250;
  const Flight_Analysis expected = Analyse_Flight(input);
  Expect_Report(run.out, expected);
  // 749.75 s is 2999 steps of 250 ms.
  EXPECT_TRUE(run.out.startsWith(QStringLiteral("Duration\t749.75\ts\n")));
  // The leading line break ties the key to the start of a line, so a longer key with the same
  // ending cannot match.
  EXPECT_TRUE(run.out.contains(QStringLiteral("\nMax_X\t45\tm\t0\n")));

  // The per-sample file in the run's regional format (a decimal comma here).
  QTemporaryDir other;
  const QString mine = other.filePath(QStringLiteral("mine.csv"));
  const Locale_Scope russian(QLocale::Russian);
  ASSERT_TRUE(Write_Sample_File(expected, input.Trajectory, mine, ','));
  EXPECT_EQ(Read_All(samples), Read_All(mine));
}

TEST_F(Report_Run, The_Settings_Give_The_Period_And_The_Shift) {
  QByteArray ini = Read_All(QStringLiteral(TRAJELO_TEST_DATA "/settings/example.ini"));
  // QByteArray::replace changes nothing when the text is not found, so its presence is confirmed
  // first.
  ASSERT_TRUE(ini.contains("Text_Deviation_Time=0"));
  ini.replace("Text_Deviation_Time=0", "Text_Deviation_Time=30");
  ini.replace("Text_Period=1000", "Text_Period=100");
  QFile file(settings);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(ini);
  // Closing flushes the bytes to disk before the child process reads them.
  file.close();
  const Run_Result run = Report({});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const Read_Result own = Read_Trajectory(Example, nullptr, 1);
  Flight_Input input;
  input.Trajectory = {own.X, own.Y, own.Z};
  input.Period_Ms = 100;
  input.First = 300;  // 30 s at 100 ms
  Expect_Report(run.out, Analyse_Flight(input));
  EXPECT_EQ(Read_All(settings), ini) << "a report never writes the settings";
}

TEST_F(Report_Run, Absent_Figures_Have_Empty_Values) {
  const QString one = folder.filePath(QStringLiteral("one.csv"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXAMPLES "/one_sample.csv"), one));
  const Run_Result run = Run_Report({"--report", one, "--settings", settings}, folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  // Max_Speed keeps its empty time field, hence the tab after the unit, while Mean_Speed ends at
  // the unit.
  EXPECT_TRUE(run.out.contains(QStringLiteral("\nMax_Speed\t\tm/s\t\n")));
  EXPECT_TRUE(run.out.contains(QStringLiteral("\nMean_Speed\t\tm/s\n")));
  EXPECT_TRUE(run.out.startsWith(QStringLiteral("Duration\t0\ts\n")));
}

// The report draws no picture: coordinates that no picture can place (beyond 32-bit pixels)
// still give their figures, with a reference as huge, while the pictures of the same file still
// stop at the drawing's overflow.
TEST_F(Report_Run, Coordinates_No_Picture_Can_Take_Still_Give_Their_Figures) {
  const QString huge = folder.filePath(QStringLiteral("huge.csv"));
  const QString huge_reference = folder.filePath(QStringLiteral("huge_reference.csv"));
  for (const auto& [path, text] :
       {std::pair{huge, QByteArray("1e300;2e300;-1e300\n1,5e300;2e300;-1e300\n"
                                   "2e300;2,5e300;-0,5e300\n1e300;-1e300;1e300\n")},
        std::pair{huge_reference, QByteArray("1e300;2e300;-1e300\n1,4e300;2e300;-1e300\n"
                                             "2e300;2,4e300;-0,5e300\n")}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  const Run_Result run = Run_Report(
      {"--report", huge, "--reference", huge_reference, "--settings", settings, "--period", "500"},
      folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(Program_Errors(run.err), QString());

  Read_Result own, reference;
  {
    const Locale_Scope russian(QLocale::Russian);
    own = Read_Trajectory(huge, nullptr, 1);
    reference = Read_Trajectory(huge_reference, nullptr, 1);
  }
  ASSERT_EQ(own.X.size(), 4u);
  ASSERT_EQ(reference.X.size(), 3u);
  Flight_Input input;
  input.Trajectory = {own.X, own.Y, own.Z};
  input.Reference = Flight_Track{reference.X, reference.Y, reference.Z};
  input.Period_Ms = 500;
  const Flight_Analysis expected = Analyse_Flight(input);
  Expect_Report(run.out, expected);
  EXPECT_TRUE(run.out.contains(QStringLiteral("\nMax_X\t2e+300\tm\t1\n"))) << run.out.toStdString();
  EXPECT_TRUE(run.out.startsWith(QStringLiteral("Duration\t1.5\ts\n")));

  const Run_Result pictures =
      Run_Program({"--save-pictures", huge, "--settings", settings}, folder.path());
  EXPECT_EQ(pictures.exit_code, 1);
  EXPECT_TRUE(Program_Errors(pictures.err)
                  .startsWith(QStringLiteral("Ошибка функции Prepare_Picture №6, 'Overflow'")))
      << pictures.err.toStdString();
}

TEST_F(Report_Run, A_Damaged_Or_Missing_File_Gives_The_Readers_Message_And_Exit_1) {
  const QString damaged = folder.filePath(QStringLiteral("damaged.csv"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXAMPLES "/damaged_line_17.csv"), damaged));
  // Every case asks for this same file, and none may leave it behind after a failure.
  const QString samples = folder.filePath(QStringLiteral("samples.csv"));
  const struct {
    QStringList arguments;
    QString message_start;
  } cases[] = {
      {{"--report", damaged}, QStringLiteral("Файл \"%1\" поврежден в строке 17: ").arg(damaged)},
      {{"--report", trajectory, "--reference", damaged},
       QStringLiteral("Файл \"%1\" поврежден в строке 17: ").arg(damaged)},
      {{"--report", folder.filePath("absent.csv")},
       QStringLiteral("Ошибка функции Read_Data №53, 'File not found', строка ")},
  };
  // The second case has a good trajectory and a damaged reference, and still nothing may be
  // printed. Only the start of each message is compared.
  for (const auto& c : cases) {
    const Run_Result run =
        Run_Report(c.arguments + QStringList{"--settings", settings, "--report-samples", samples},
                   folder.path());
    EXPECT_EQ(run.exit_code, 1) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith(c.message_start)) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(samples));
  }
}

// The path deviation e: a number for coordinates of any size, denormal ones included; exact to the
// last digits at offsets of a billion metres; and measured against the reference as the plots draw
// it, from the time shift on.
TEST_F(Report_Run, The_Path_Deviation_Holds_At_Every_Size_And_Starts_At_The_Shift) {
  const auto write = [&](const QString& name, const QByteArray& text) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  };
  const auto figure = [](const QString& out, const QString& name) -> QString {
    for (const QString& line : Lines(out))
      if (line.startsWith(name + QLatin1Char('\t'))) return line.split('\t').value(1);
    return QStringLiteral("(none)");
  };
  {
    // Against itself, and against the same track shifted, at 1e-310.
    const QString tiny = write(QStringLiteral("tiny.csv"),
                               "1e-310;2e-310;0\n3e-310;1e-310;0\n5e-310;4e-310;1e-310\n");
    const QString shifted = write(QStringLiteral("shifted.csv"),
                                  "1e-310;2e-310;4e-310\n3e-310;1e-310;4e-310\n"
                                  "5e-310;4e-310;5e-310\n");
    for (const QString& reference : {tiny, shifted}) {
      const Run_Result run = Run_Report(
          {"--report", tiny, "--reference", reference, "--settings", settings}, folder.path());
      ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
      const std::optional<double> e = Number(figure(run.out, "Max_Path_Deviation"));
      ASSERT_TRUE(e) << run.out.toStdString();
      EXPECT_EQ(*e, reference == tiny ? 0.0 : 4e-310) << run.out.toStdString();
    }
  }
  {
    // A point beside a segment a billion metres out: the distance is that of the same point and
    // segment near the origin, to the last digits (computed in place, it is off by 8e-8 m).
    const QString far_reference = write(QStringLiteral("far_reference.csv"),
                                        "1000000000;1000000000;0\n1000000010;1000000007;0\n");
    const QString far = write(QStringLiteral("far.csv"),
                              "1000000009,787;1000000006,847;0\n1000000009,787;1000000006,847;0\n");
    const Run_Result run = Run_Report(
        {"--report", far, "--reference", far_reference, "--settings", settings}, folder.path());
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const std::optional<double> e = Number(figure(run.out, "Max_Path_Deviation"));
    ASSERT_TRUE(e) << run.out.toStdString();
    // The point as the file gives it, from the segment's start: exact differences.
    const double dx = 1000000009.787 - 1e9, dy = 1000000006.847 - 1e9;
    const double t = (dx * 10 + dy * 7) / (10 * 10 + 7 * 7);
    EXPECT_NEAR(*e, std::hypot(dx - t * 10, dy - t * 7), 1e-15) << run.out.toStdString();
  }
  {
    // The reference turns before the shift of one second: the trajectory's second sample lies on
    // that turn, 9 m from the reference from the shift on.
    const QString reference =
        write(QStringLiteral("turn_reference.csv"), "0;0;0\n0;10;0\n10;10;0\n");
    const QString trajectory = write(QStringLiteral("turn.csv"), "0;0;0\n0;1;0\n10;10;0\n");
    QByteArray ini = Read_All(QStringLiteral(TRAJELO_TEST_DATA "/settings/example.ini"));
    ASSERT_TRUE(ini.contains("Text_Deviation_Time=0"));
    ini.replace("Text_Deviation_Time=0", "Text_Deviation_Time=1");
    const QString shift = write(QStringLiteral("shift.ini"), ini);
    const Run_Result run = Run_Report(
        {"--report", trajectory, "--reference", reference, "--settings", shift}, folder.path());
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(figure(run.out, "Max_Path_Deviation"), QStringLiteral("9")) << run.out.toStdString();
    EXPECT_EQ(figure(run.out, "Max_Deviation"), QStringLiteral("9")) << run.out.toStdString();
  }
}

// A period with a fraction: the same line gives the same figures under a decimal comma and a
// decimal point, the period taken as written.
TEST_F(Report_Run, A_Fractional_Period_Means_The_Same_In_Every_Locale) {
  const QString straight = folder.filePath(QStringLiteral("straight.csv"));
  {
    QFile file(straight);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0;0;0\n1;0;0\n3;0;0\n6;0;0\n");
  }
  for (const char* period : {"1.5", "999.9", "2.5"}) {
    SCOPED_TRACE(period);
    const QStringList arguments{"--report", straight, "--settings", settings, "--period", period};
    Run_Options c_locale;
    c_locale.locale = QStringLiteral("C.UTF-8");
    const Run_Result russian = Run_Program(arguments, folder.path());
    const Run_Result c = Run_Program(arguments, folder.path(), c_locale);
    ASSERT_EQ(russian.exit_code, 0) << russian.err.toStdString();
    ASSERT_EQ(c.exit_code, 0) << c.err.toStdString();
    EXPECT_EQ(russian.out, c.out);
    // Three periods between the four samples.
    const QString duration = Lines(russian.out).value(0);
    ASSERT_TRUE(duration.startsWith(QStringLiteral("Duration\t"))) << duration.toStdString();
    const std::optional<double> seconds = Number(duration.split('\t').value(1));
    ASSERT_TRUE(seconds);
    // Read with a decimal point whatever the test's own locale (strtod would follow it).
    EXPECT_DOUBLE_EQ(*seconds, 3 * Number(QString::fromLatin1(period)).value_or(0) / 1000);
  }
  // The period the settings give is the field's text, read as a typed value is: a decimal point
  // only, so that under a decimal comma "1,5" is 1 ms; under a decimal point 1.5 ms stays.
  const struct {
    const char* locale;
    QByteArray text;
    double ms;
  } settings_cases[] = {{"ru_RU.UTF-8", "1,5", 1}, {"C.UTF-8", "1.5", 1.5}};
  for (const auto& c : settings_cases) {
    SCOPED_TRACE(c.locale);
    QByteArray ini = Read_All(QStringLiteral(TRAJELO_TEST_DATA "/settings/example.ini"));
    ASSERT_TRUE(ini.contains("Text_Period=1000"));
    ini.replace("Text_Period=1000", "Text_Period=" + c.text);
    const QString with_period = folder.filePath(QStringLiteral("period.ini"));
    QFile file(with_period);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    Run_Options options;
    options.locale = QString::fromLatin1(c.locale);
    const Run_Result run =
        Run_Program({"--report", straight, "--settings", with_period}, folder.path(), options);
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const std::optional<double> seconds = Number(Lines(run.out).value(0).split('\t').value(1));
    ASSERT_TRUE(seconds) << run.out.toStdString();
    EXPECT_DOUBLE_EQ(*seconds, 3 * c.ms / 1000);
  }
}

// A line without an end in hundreds of megabytes (a recording that lost its line ends, a disk
// image): damaged as soon as it is longer than any line of three numbers, in as much memory as
// a small file takes, however the line goes on.
TEST_F(Report_Run, A_Line_Longer_Than_Any_Sample_Is_Damaged_Without_Holding_It) {
  constexpr qint64 MB = qint64(1) << 20;
  constexpr qint64 Size = 384 * MB;
  const QString endless = folder.filePath(QStringLiteral("endless.csv"));
  const struct {
    const char* what;
    QByteArray head;
    char fill;
  } cases[] = {{"NUL bytes after a sample", "1;2;3\n", '\0'},
               {"digits after a sample", "1;2;3\n", '7'},
               {"blanks after three numbers", "1;2;3\n4;5;6", ' '}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      QFile file(endless);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(c.head), c.head.size());
      ASSERT_TRUE(file.resize(Size));
      if (c.fill != '\0') {
        const QByteArray block(static_cast<qsizetype>(MB), c.fill);
        ASSERT_TRUE(file.seek(c.head.size()));
        for (qint64 done = c.head.size(); done < Size; done += block.size())
          ASSERT_EQ(file.write(block.constData(), std::min<qint64>(block.size(), Size - done)),
                    std::min<qint64>(block.size(), Size - done));
      }
    }
    const Run_Result run =
        Run_Program({"--report", endless, "--settings", settings}, folder.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(Program_Errors(run.err).startsWith(
        QStringLiteral("Файл \"%1\" поврежден в строке 2: ").arg(endless)))
        << run.err.toStdString();
    // The program's own start takes some tens of megabytes; the line would take its size.
    ASSERT_GT(run.peak_bytes, 0);
    EXPECT_LT(run.peak_bytes, 128 * MB);
  }
}

TEST_F(Report_Run, An_Existing_Samples_File_Is_Replaced_Only_With_Overwrite) {
  const QString samples = folder.filePath(QStringLiteral("samples.csv"));
  QFile file(samples);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("old");
  file.close();
  const Run_Result refused = Report({"--report-samples", samples});
  // A refused output file exits with 1, like an unreadable input; 2 is what a wrong command line
  // gives.
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_TRUE(refused.out.isEmpty());
  EXPECT_TRUE(refused.err.contains(samples)) << refused.err.toStdString();
  EXPECT_EQ(Read_All(samples), QByteArray("old"));

  const Run_Result replaced = Report({"--report-samples", samples, "--overwrite"});
  ASSERT_EQ(replaced.exit_code, 0) << replaced.err.toStdString();
  // The first row is time 0 at X 45, Y 0, Z 0. The checked start has only whole numbers, so it
  // does not depend on the decimal mark.
  EXPECT_TRUE(Read_All(samples).startsWith("t;X;Y;Z;v;a;d;e\r\n0;45;0;0;"));
}

TEST_F(Report_Run, A_Wrong_Line_Exits_2_With_The_Usage) {
  const Run_Result run = Report({"--period", "fast"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(run.err.startsWith(QStringLiteral("trajelo: --period fast")))
      << run.err.toStdString();
  // This option was not on the command line, so its name shows that the usage follows the error.
  EXPECT_TRUE(run.err.contains(QStringLiteral("--report-samples")));
}

// The per-sample file never takes the place of one of the run's inputs, however it is named, nor
// of anything that is not a regular file, even with --overwrite: the run stops before any work.
TEST_F(Report_Run, The_Samples_File_Never_Replaces_An_Input_Or_What_Is_No_Regular_File) {
  const QString reference = folder.filePath(QStringLiteral("reference.csv"));
  ASSERT_TRUE(QFile::copy(Reference, reference));
  settings = folder.filePath(QStringLiteral("settings.ini"));
  {
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Graph_Settings]\r\nText_Period=1000\r\n");
  }
  ASSERT_TRUE(QDir().mkdir(folder.filePath(QStringLiteral("sub"))));
  const QString link = folder.filePath(QStringLiteral("link.csv"));
  ASSERT_TRUE(QFile::link(trajectory, link));
  const QString hard = folder.filePath(QStringLiteral("hard.csv"));
  ASSERT_EQ(::link(QFile::encodeName(trajectory).constData(), QFile::encodeName(hard).constData()),
            0);
  const QString fifo = folder.filePath(QStringLiteral("fifo.csv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString subfolder = folder.filePath(QStringLiteral("folder.csv"));
  ASSERT_TRUE(QDir().mkdir(subfolder));
  QStringList targets = {trajectory,
                         folder.filePath(QStringLiteral("sub/../run1.csv")),
                         QStringLiteral("run1.csv"),
                         link,
                         hard,
                         reference,
                         settings,
                         fifo,
                         subfolder};
  // A device node of its own (root only), which must not become a regular file.
  const QString device = folder.filePath(QStringLiteral("null.csv"));
  if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
    targets << device;
  const auto contents = [&] {
    QStringList all;
    for (const QString& path : {trajectory, reference, settings}) all << Read_All(path).toHex();
    return all;
  };
  const QStringList before = contents();
  for (const QString& target : targets) {
    SCOPED_TRACE(target.toStdString());
    const Run_Result run =
        Report({"--reference", reference, "--report-samples", target, "--overwrite"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("ничего не записано"))) << run.err.toStdString();
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
  }
  EXPECT_FALSE(QFileInfo(fifo).isFile());
  EXPECT_TRUE(QFileInfo(subfolder).isDir());
  if (targets.contains(device)) {
    EXPECT_FALSE(QFileInfo(device).isFile());
  }
  // Anywhere else it is written as before.
  const QString samples = folder.filePath(QStringLiteral("sub/samples.csv"));
  const Run_Result run = Report({"--reference", reference, "--report-samples", samples});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_TRUE(Read_All(samples).startsWith("t;X;Y;Z;v;a;d;e\r\n"));
}

// The report exits as the picture runs do: 1 when its figures cannot be printed or the settings
// file named cannot be read, 2 for a wrong line; and without a runtime folder it prints nothing
// of Qt's.
TEST_F(Report_Run, Fails_As_The_Picture_Runs_Do) {
  const QString fifo = folder.filePath(QStringLiteral("fifo.ini"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString subfolder = folder.filePath(QStringLiteral("folder.ini"));
  ASSERT_TRUE(QDir().mkdir(subfolder));
  const QString locked = folder.filePath(QStringLiteral("locked.ini"));
  {
    QFile file(locked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Graph_Settings]\r\n");
  }
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
  const struct {
    QStringList arguments;
    Run_Options options;
    int exit_code;
    QString message_start;
  } cases[] = {
      {{}, {QStringLiteral("/dev/full")}, 1, QStringLiteral("Не удалось вывести показатели")},
      {{}, {.closed_output = true}, 1, QStringLiteral("Не удалось вывести показатели")},
      {{"--settings", subfolder}, {}, 1, QStringLiteral("На месте файла настроек папка: ")},
      {{"--settings", fifo}, {}, 1, QStringLiteral("Файл настроек не является обычным файлом: ")},
      {{"--settings", "/dev/zero"},
       {},
       1,
       QStringLiteral("Файл настроек не является обычным файлом: ")},
      {{"--settings", locked}, {}, 1, QStringLiteral("Не удалось открыть файл настроек: ")},
      {{"--report-samples", ""}, {}, 2, QStringLiteral("trajelo: --report-samples")},
      {{"--period", "2147483648"}, {}, 2, QStringLiteral("trajelo: --period 2147483648")},
      {{"--period", "2147483647"}, {}, 0, QString()},
  };
  for (const auto& c : cases) {
    // Root reads a file whatever its permissions.
    if (c.arguments.contains(locked) && ::geteuid() == 0) continue;
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Run_Result run =
        Run_Program(QStringList{"--report", trajectory} + c.arguments, folder.path(), c.options);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err.toStdString();
    if (c.exit_code != 0) {
      EXPECT_TRUE(run.out.isEmpty());
      EXPECT_TRUE(Program_Errors(run.err).startsWith(c.message_start)) << run.err.toStdString();
    }
  }

  Run_Options bare;
  bare.no_runtime_dir = true;
  bare.temp_folder = folder.filePath(QStringLiteral("tmp"));
  ASSERT_TRUE(QDir().mkdir(bare.temp_folder));
  for (const QStringList& arguments :
       {QStringList{"--report", trajectory, "--settings", settings},
        QStringList{"--report", trajectory, "--settings", settings, "--report-samples",
                    folder.filePath(QStringLiteral("samples.csv"))}}) {
    const Run_Result run = Run_Program(arguments, folder.path(), bare);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), Figure_Count);
    EXPECT_EQ(
        QDir(bare.temp_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
  }
}

}  // namespace
