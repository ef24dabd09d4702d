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

const QString Example = QStringLiteral(TRAJELO_EXAMPLES "/helix.csv");
const QString Reference = QStringLiteral(TRAJELO_RESOURCES "/Standards/helix_reference.csv");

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
      {"extra_file", {"--report", "a.csv", "b.csv"}, A::Error, {}, {}, {}, {}},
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
  Run_Result result = Run_Program(arguments, folder);
  result.err = Program_Errors(result.err);
  return result;
}

QByteArray Read_All(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    settings = folder.filePath(QStringLiteral("none.ini"));
  }
  Run_Result Report(const QStringList& extra) {
    return Run_Report(QStringList{"--report", trajectory, "--settings", settings} + extra,
                      folder.path());
  }
  // Every line against the analysis made here: the same numbers to the last bit.
  void Expect_Report(const QString& out, const Flight_Analysis& expected) {
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), Figure_Count) << out.toStdString();
    for (int f = 0; f < Figure_Count; ++f) {
      const QStringList fields = lines[f].split('\t');
      ASSERT_GE(fields.size(), 3) << lines[f].toStdString();
      EXPECT_EQ(fields[0], QString::fromLatin1(Figure_Key(Figure(f))));
      const Figure_Value& value = expected.Figures.Rows[size_t(f)];
      EXPECT_EQ(Number(fields[1]), value.Value) << lines[f].toStdString();
      if (fields.size() == 4)
        EXPECT_EQ(Number(fields[3]), value.Value ? value.Time : std::nullopt);
      else
        EXPECT_FALSE(value.Sample) << lines[f].toStdString();
    }
  }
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
  input.Period_Ms = 250;
  const Flight_Analysis expected = Analyse_Flight(input);
  Expect_Report(run.out, expected);
  EXPECT_TRUE(run.out.startsWith(QStringLiteral("Duration\t749.75\ts\n")));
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
  ASSERT_TRUE(ini.contains("Text_Deviation_Time=0"));
  ini.replace("Text_Deviation_Time=0", "Text_Deviation_Time=30");
  ini.replace("Text_Period=1000", "Text_Period=100");
  QFile file(settings);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(ini);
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

TEST_F(Report_Run, An_Existing_Samples_File_Is_Replaced_Only_With_Overwrite) {
  const QString samples = folder.filePath(QStringLiteral("samples.csv"));
  QFile file(samples);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("old");
  file.close();
  const Run_Result refused = Report({"--report-samples", samples});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_TRUE(refused.out.isEmpty());
  EXPECT_TRUE(refused.err.contains(samples)) << refused.err.toStdString();
  EXPECT_EQ(Read_All(samples), QByteArray("old"));

  const Run_Result replaced = Report({"--report-samples", samples, "--overwrite"});
  ASSERT_EQ(replaced.exit_code, 0) << replaced.err.toStdString();
  EXPECT_TRUE(Read_All(samples).startsWith("t;X;Y;Z;v;a;d;e\r\n0;45;0;0;"));
}

TEST_F(Report_Run, A_Wrong_Line_Exits_2_With_The_Usage) {
  const Run_Result run = Report({"--period", "fast"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(run.err.startsWith(QStringLiteral("trajelo: --period fast")))
      << run.err.toStdString();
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
  if (targets.contains(device)) EXPECT_FALSE(QFileInfo(device).isFile());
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
