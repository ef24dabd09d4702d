// Recordings as loggers write them: files with a header line, read with the right columns, times
// and values in both regional formats; choices of columns; bad lines skipped or stopping the read;
// and the plain layout read exactly as before.
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <mutex>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "reader/Recording_Reader.h"
#include "support/Locale_Scope.h"

namespace {

QString Data(const char* name) {
  return QStringLiteral(TRAJELO_TEST_DATA "/recordings/") + QString::fromUtf8(name);
}

struct Recording_Case {
  const char* name;
  const char* file;
  char separator, decimal;
  Time_Form time;
  int time_column;
  std::array<int, 3> position;
  Position_Kind kind;
  std::vector<double> t, x, y, z;
  int64_t time_origin;
};

void PrintTo(const Recording_Case& c, std::ostream* out) { *out << c.name; }

// 2024-05-01T09:59:59Z and 2023-12-31T23:59:59Z in seconds since 1970.
constexpr int64_t May_First = 1714557599;
constexpr int64_t New_Year_Eve = 1704067199;

const Recording_Case Cases[] = {
    {"GNSS_Logger_ISO_Date_Times",
     "gnss_logger.csv",
     ',',
     '.',
     Time_Form::Date_Time,
     0,
     {1, 2, 3},
     Position_Kind::Geographic,
     {0.8, 1.0, 1.2},
     {55.7558, 55.75581, 55.75582},
     {37.6173, 37.61732, 37.61734},
     {150.2, 150.4, 150.7},
     May_First},
    {"Flight_Controller_Microseconds",
     "flight_controller.csv",
     ',',
     '.',
     Time_Form::Microseconds,
     0,
     {2, 3, 4},
     Position_Kind::Cartesian,
     {1.0, 1.02, 1.04},
     {1.25, 1.30, 1.35},
     {-2.5, -2.4, -2.3},
     {10.0, 10.1, 10.2},
     0},
    {"Rocket_Altimeter_TSV_Decimal_Comma",
     "rocket_altimeter.tsv",
     '\t',
     ',',
     Time_Form::Seconds,
     0,
     {1, 2, 3},
     Position_Kind::Local,
     {0.0, 0.05, 0.10},
     {0.0, 0.1, 0.2},
     {0.0, 0.2, 0.4},
     {0.0, 12.5, 48.0},
     0},
    {"Date_And_Time_Columns_Over_New_Year",
     "date_and_time.csv",
     ';',
     ',',
     Time_Form::Date_And_Clock,
     1,
     {2, 3, 4},
     Position_Kind::Cartesian,
     {0.5, 1.0, 1.5},
     {1.5, 1.6, 1.7},
     {2.0, 2.1, 2.2},
     {3.0, 3.2, 3.4},
     New_Year_Eve},
    {"Latitude_Longitude_Altitude_Blank_Separated",
     "geographic.txt",
     ' ',
     '.',
     Time_Form::None,
     -1,
     {0, 1, 2},
     Position_Kind::Geographic,
     {},
     {55.0, 55.5},
     {37.0, 37.5},
     {100.0, 200.25},
     0},
    {"Units_In_Brackets",
     "units_in_brackets.csv",
     ';',
     '.',
     Time_Form::Milliseconds,
     0,
     {1, 2, 3},
     Position_Kind::Cartesian,
     {0.0, 0.02, 0.04},
     {0.5, 0.6, 0.7},
     {1.5, 1.6, 1.7},
     {2.5, 2.6, 2.7},
     0},
    {"Gaps_And_A_Repeated_Time",
     "gaps_and_repeat.csv",
     ',',
     '.',
     Time_Form::Seconds,
     0,
     {1, 2, 3},
     Position_Kind::Cartesian,
     {0.0, 0.1, 0.2, 0.3, 1.5, 1.6, 1.6, 1.7},
     {0, 1, 2, 3, 4, 5, 6, 7},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0},
     0},
};

const QLocale::Language Formats[] = {QLocale::Russian, QLocale::English};

class Recording_Files
    : public testing::TestWithParam<std::tuple<Recording_Case, QLocale::Language>> {};

// Values read from text are the correctly rounded ones: compared exactly, the times to 1e-12 s
// (a date-time's fraction is added to its whole seconds).
TEST_P(Recording_Files, Read_With_The_Right_Columns_Times_And_Values) {
  const auto& [c, language] = GetParam();
  const Locale_Scope scope(language);
  for (const int threads : {1, 4}) {
    const Recording_Result read = Read_Recording(Data(c.file), {}, nullptr, threads);
    ASSERT_EQ(read.status, Read_Status::Whole) << read.message.toStdString();
    ASSERT_TRUE(read.Layout);
    const Recording_Layout& layout = *read.Layout;
    EXPECT_TRUE(layout.Certain) << layout.Doubt.toStdString();
    EXPECT_EQ(layout.Separator, c.separator);
    EXPECT_EQ(layout.Decimal, c.decimal);
    EXPECT_EQ(layout.Time, c.time);
    EXPECT_EQ(layout.Time_Column, c.time_column);
    EXPECT_EQ(layout.Position, c.position);
    EXPECT_EQ(layout.Kind, c.kind);
    EXPECT_EQ(read.Time_Origin, c.time_origin);
    ASSERT_EQ(read.X.size(), c.x.size());
    ASSERT_EQ(read.T.size(), c.t.size());
    for (size_t i = 0; i < c.x.size(); ++i) {
      EXPECT_EQ(read.X[i], c.x[i]) << i;
      EXPECT_EQ(read.Y[i], c.y[i]) << i;
      EXPECT_EQ(read.Z[i], c.z[i]) << i;
    }
    for (size_t i = 0; i < c.t.size(); ++i) EXPECT_NEAR(read.T[i], c.t[i], 1e-12) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, Recording_Files,
                         testing::Combine(testing::ValuesIn(Cases), testing::ValuesIn(Formats)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == QLocale::Russian ? "_Russian"
                                                                               : "_English");
                         });

// Text in memory, for the cases that need no file of their own.
Recording_Result Parse(const std::string& text, const Recording_Options& options = {},
                       char regional = ',', int pieces = 1) {
  return Parse_Recording_In_Pieces(text.data(), text.size(), options, regional, pieces);
}

struct Doubt_Case {
  const char* name;
  const char* text;
  QString doubt;
};

void PrintTo(const Doubt_Case& c, std::ostream* out) { *out << c.name; }

class Doubtful_Headers : public testing::TestWithParam<Doubt_Case> {};

// The columns cannot be told: the layout says so (for a chooser to ask), with its best guess.
TEST_P(Doubtful_Headers, Are_Marked_Uncertain_With_The_Reason) {
  const Doubt_Case& c = GetParam();
  const auto layout = Detect_Recording_Layout(c.text, ',');
  ASSERT_TRUE(layout);
  EXPECT_FALSE(layout->Certain);
  EXPECT_EQ(layout->Doubt, c.doubt);
}

const Doubt_Case Doubts[] = {
    {"No_Known_Names", "a;b;c;d\n1;2;3;4\n5;6;7;8\n",
     QStringLiteral("Не найдены столбцы координат")},
    {"Two_Sets_Of_Coordinates", "t,x,y,z,lat,lon,alt\n0,1,2,3,55,37,100\n",
     QStringLiteral("В файле несколько наборов координат")},
    {"Whole_Times_Without_A_Unit", "t;x;y;z\n0;1;2;3\n10;1;2;3\n20;1;2;3\n",
     QStringLiteral("Единица времени не указана")},
    {"Two_Time_Columns", "time,timestamp,x,y,z\n0.1,5.5,1,2,3\n",
     QStringLiteral("Несколько столбцов времени")},
    {"Repeated_X", "x;x;y;z\n1;2;3;4\n", QStringLiteral("Несколько столбцов с одним назначением")},
};

INSTANTIATE_TEST_SUITE_P(Recordings, Doubtful_Headers, testing::ValuesIn(Doubts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Recording_Layout, The_Guess_For_Unknown_Names_Is_The_First_Three_Numeric_Columns) {
  const auto layout = Detect_Recording_Layout("label;a;b;c\nrun;1;2;3\n", '.');
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->Position, (std::array{1, 2, 3}));
}

// Lines that are no header leave the file to the plain reader: values, dates, one word alone.
TEST(Recording_Layout, A_First_Line_Of_Values_Or_One_Word_Is_No_Header) {
  for (const char* text :
       {"1;2;3\n", "1;abc;3\n", "abc\n", "1,5;2;3\n", "", "\n", "2024-05-01T10:00:00Z;1;2\n",
        "\xEF\xBB\xBF"
        "1;2;3\n"})
    EXPECT_FALSE(Detect_Recording_Layout(text, ',')) << text;
}

TEST(Recording_Layout, Names_Lose_Their_Units_And_Case) {
  EXPECT_EQ(Bare_Column_Name(QStringLiteral(" Alt [m] ")), QStringLiteral("alt"));
  EXPECT_EQ(Bare_Column_Name(QStringLiteral("Time (ms)")), QStringLiteral("time"));
  EXPECT_EQ(Bare_Column_Name(QStringLiteral("time_us")), QStringLiteral("time"));
  EXPECT_EQ(Bare_Column_Name(QStringLiteral("TimeUS")), QStringLiteral("time"));
  EXPECT_EQ(Bare_Column_Name(QStringLiteral("ВРЕМЯ, с")), QStringLiteral("время"));
  EXPECT_EQ(Bare_Column_Name(QStringLiteral("Pos X")), QStringLiteral("pos_x"));
}

// The units a time column names set its form, whatever its values look like.
TEST(Recording_Layout, Time_Units_By_Name) {
  const struct {
    const char* header;
    Time_Form form;
  } cases[] = {{"t [s];x;y;z", Time_Form::Seconds},
               {"time (ms);x;y;z", Time_Form::Milliseconds},
               {"time_us;x;y;z", Time_Form::Microseconds},
               {"t [µs];x;y;z", Time_Form::Microseconds},
               {"время [мс];x;y;z", Time_Form::Milliseconds},
               {"Время, мкс;x;y;z", Time_Form::Microseconds},
               {"clock;x;y;z", Time_Form::None},
               {"timestamp_ms;x;y;z", Time_Form::Milliseconds}};
  for (const auto& c : cases) {
    const std::string text = std::string(c.header) + "\n0;1;2;3\n10;1;2;3\n";
    const auto layout = Detect_Recording_Layout(text, ',');
    ASSERT_TRUE(layout) << c.header;
    if (c.form == Time_Form::None) {
      EXPECT_EQ(layout->Time_Column, -1) << c.header;  // not a name it knows
    } else {
      EXPECT_EQ(layout->Time, c.form) << c.header;
      EXPECT_TRUE(layout->Certain) << c.header;
    }
  }
}

// Exports that quote their fields: names, date-times and numbers are read without the quotes.
TEST(Recording_Layout, Quoted_Fields_Read_Without_Their_Quotes) {
  const Recording_Result read = Parse(
      "\"time\",\"x\",\"y\",\"z\",\"note\"\n"
      "\"2024-05-01 10:00:00\",\"1.5\",2,3,\"a b\"\n"
      "\"2024-05-01 10:00:01.5\", \"2.5\" ,3,4,\"\"\n",
      {}, ',');
  ASSERT_EQ(read.status, Read_Status::Whole) << read.message.toStdString();
  EXPECT_EQ(read.Layout->Time, Time_Form::Date_Time);
  EXPECT_EQ(read.T, (Series{0, 1.5}));
  EXPECT_EQ(read.X, (Series{1.5, 2.5}));
  EXPECT_EQ(Parse("\"t\",\"x\",\"y\",\"z\"\n\"1,2,3,4\n", {}, ',').status, Read_Status::Damaged);
}

// A last line without its line end tells the decimal separator too.
TEST(Recording_Layout, A_Last_Line_Without_Its_Line_End_Is_Looked_At) {
  const Recording_Result read = Parse("t;x;y;z\n0,5;1;2;3", {}, '.');
  ASSERT_EQ(read.status, Read_Status::Whole);
  EXPECT_EQ(read.Layout->Decimal, ',');
  EXPECT_EQ(read.T, (Series{0.5}));
}

// --columns t,x,y,z: by names (any case, without units) or numbers; wrong choices say why.
TEST(Recording_Columns, A_Choice_By_Names_Or_Numbers_Reads_Those_Columns) {
  const std::string text = "a;b;c;d;e\n0.5;1;2;3;4\n1.5;5;6;7;8\n";
  for (const char* choice : {"a,c,d,e", "A,C,D,E", "1,3,4,5", " a , 3 ,d,5"}) {
    Recording_Options options;
    options.Columns = QString::fromUtf8(choice);
    const Recording_Result read = Parse(text, options, '.');
    ASSERT_EQ(read.status, Read_Status::Whole) << choice;
    ASSERT_TRUE(read.Layout);
    EXPECT_TRUE(read.Layout->Certain);
    EXPECT_EQ(read.Layout->Time_Column, 0);
    EXPECT_EQ(read.Layout->Time, Time_Form::Seconds);
    EXPECT_EQ(read.T, (Series{0.5, 1.5}));
    EXPECT_EQ(read.X, (Series{2, 6}));
    EXPECT_EQ(read.Y, (Series{3, 7}));
    EXPECT_EQ(read.Z, (Series{4, 8}));
  }
  Recording_Options three;
  three.Columns = QStringLiteral("e,d,c");
  const Recording_Result untimed = Parse(text, three, '.');
  ASSERT_EQ(untimed.status, Read_Status::Whole);
  EXPECT_TRUE(untimed.T.empty());
  EXPECT_EQ(untimed.X, (Series{4, 8}));
  EXPECT_EQ(untimed.Z, (Series{2, 6}));

  const struct {
    const char* choice;
    QString error;
  } wrong[] = {{"a,q,c,d", QStringLiteral("В файле нет столбца «q»")},
               {"a,b,b,c", QStringLiteral("Столбец «b» указан дважды")},
               {"a,b", QStringLiteral("Столбцы указываются так: t,x,y,z или x,y,z")},
               {"0,1,2", QStringLiteral("В файле нет столбца «0»")},
               {"1,2,3,6", QStringLiteral("В файле нет столбца «6»")}};
  for (const auto& w : wrong) {
    Recording_Options options;
    options.Columns = QString::fromUtf8(w.choice);
    const Recording_Result read = Parse(text, options, '.');
    EXPECT_EQ(read.status, Read_Status::Failed) << w.choice;
    ASSERT_TRUE(read.error) << w.choice;
    EXPECT_EQ(read.error->description(), w.error) << w.choice;
    EXPECT_TRUE(read.X.empty());
  }
}

TEST(Recording_Columns, A_Choice_Of_Geographic_Names_Reads_Latitude_Longitude_Altitude) {
  Recording_Options options;
  options.Columns = QStringLiteral("time,lat,lon,alt");
  const Recording_Result read =
      Parse("time,x,lat,lon,alt,y,z\n0.5,9,55,37,100,8,7\n", options, ',');
  ASSERT_EQ(read.status, Read_Status::Whole);
  EXPECT_EQ(read.Layout->Kind, Position_Kind::Geographic);
  EXPECT_EQ(read.X, (Series{55}));
}

// A header whose position is not found stops at line 1 as a plain file's first line would, with
// a hint, and gives the layout for a chooser.
TEST(Recording_Columns, Unknown_Columns_Without_A_Choice_Stop_At_Line_1_With_A_Hint) {
  const Recording_Result read = Parse("a;b\n1;2\n");
  EXPECT_EQ(read.status, Read_Status::Damaged);
  EXPECT_EQ(read.bad_line, 1);
  EXPECT_EQ(read.message,
            Bad_Line_Message(QString(), 1) +
                QStringLiteral(" Первая строка похожа на заголовок, но столбцы координат в ней не "
                               "найдены; их можно указать (--columns t,x,y,z)."));
  ASSERT_TRUE(read.Layout);
  EXPECT_FALSE(read.Layout->Certain);
  EXPECT_TRUE(read.X.empty());
  Recording_Options chosen;
  chosen.Columns = QStringLiteral("1,2,1");
  EXPECT_EQ(Parse("a;b\n1;2\n", chosen).status, Read_Status::Failed);  // a column twice
  chosen.Columns = QStringLiteral("a,b,b");
  EXPECT_EQ(Parse("a;b\n1;2\n", chosen).status, Read_Status::Failed);
}

// A bad line stops the read with today's message and its number counts the header; skipped, the
// bad lines are counted and named once, and the samples after them are kept in order.
TEST(Recording_Bad_Lines, Stop_The_Read_Or_Are_Skipped_With_Their_Numbers) {
  std::string text = "t;x;y;z\n";
  std::vector<int64_t> bad_lines;
  for (int i = 0; i < 40000; ++i) {
    const int line = i + 2;
    if (i == 3 || i == 4 || i == 17 || i == 30000) {
      text += i == 17 ? "\n" : "0.1;oops;2;3\n";
      bad_lines.push_back(line);
    } else {
      text += std::to_string(i) + ".5;" + std::to_string(i) + ";1;2\n";
    }
  }
  for (const int pieces : {1, 3, 7}) {
    const Recording_Result stopped = Parse(text, {}, ',', pieces);
    EXPECT_EQ(stopped.status, Read_Status::Damaged);
    EXPECT_EQ(stopped.bad_line, 5);
    EXPECT_EQ(stopped.X.size(), 3u);
    EXPECT_EQ(stopped.message, Bad_Line_Message(QString(), 5));

    Recording_Options skip;
    skip.Skip_Bad_Lines = true;
    const Recording_Result read = Parse(text, skip, ',', pieces);
    ASSERT_EQ(read.status, Read_Status::Whole);
    EXPECT_EQ(read.Skipped_Count(), 4);
    ASSERT_EQ(read.Skipped.size(), 3u);
    EXPECT_EQ(read.Skipped[0].first, 5);
    EXPECT_EQ(read.Skipped[0].count, 2);
    EXPECT_EQ(read.Skipped[1].first, 19);
    EXPECT_EQ(read.Skipped[2].first, 30002);
    EXPECT_EQ(read.message,
              QStringLiteral("В файле \"\" пропущены поврежденные строки: 4 (строки 5, 6, 19, "
                             "30002)."));
    ASSERT_EQ(read.X.size(), 40000u - 4);
    ASSERT_EQ(read.T.size(), read.X.size());
    // Every sample kept, in order; its line found again through the skipped runs.
    size_t k = 0;
    for (int i = 0; i < 40000; ++i) {
      if (i == 3 || i == 4 || i == 17 || i == 30000) continue;
      ASSERT_EQ(read.X[k], double(i)) << k;
      ASSERT_EQ(read.T[k], i + 0.5) << k;
      ASSERT_EQ(read.Line_Of_Sample(static_cast<int64_t>(k)), i + 2) << k;
      ++k;
    }
  }
}

// With the first line skipped, the times still count from a line that reads: no digit lost.
TEST(Recording_Bad_Lines, Date_Times_Count_From_The_First_Line_That_Reads) {
  Recording_Options skip;
  skip.Skip_Bad_Lines = true;
  const Recording_Result read =
      Parse("time;x;y;z\nbad\n2024-05-01T10:00:00.125Z;1;2;3\n2024-05-01T10:00:00.25Z;1;2;3\n",
            skip, '.');
  ASSERT_EQ(read.status, Read_Status::Whole);
  EXPECT_EQ(read.Time_Origin, 1714557600);
  EXPECT_EQ(read.T, (Series{0.125, 0.25}));
  EXPECT_EQ(read.Line_Of_Sample(0), 3);
}

TEST(Recording_Bad_Lines, The_Note_Names_The_First_Ten_Lines) {
  std::vector<Skipped_Lines> runs{{3, 12}};
  EXPECT_EQ(Skipped_Lines_Message(QStringLiteral("/a.csv"), runs),
            QStringLiteral("В файле \"/a.csv\" пропущены поврежденные строки: 12 (строки 3, 4, "
                           "5, 6, 7, 8, 9, 10, 11, 12, …)."));
  EXPECT_EQ(Skipped_Lines_Message(QStringLiteral("/a.csv"), {{7, 1}}),
            QStringLiteral("В файле \"/a.csv\" пропущены поврежденные строки: 1 (строка 7)."));
}

// Skipping on a plain file: today's grammar, the bad lines left out.
TEST(Recording_Bad_Lines, A_Plain_File_Skips_Its_Bad_Lines_Too) {
  Recording_Options skip;
  skip.Skip_Bad_Lines = true;
  const Recording_Result read = Parse("1,5;2;3\n1.5;2;3\n\n4;5;6", skip, ',');
  ASSERT_EQ(read.status, Read_Status::Whole);
  EXPECT_FALSE(read.Layout);
  EXPECT_EQ(read.X, (Series{1.5, 4}));
  EXPECT_EQ(read.Skipped_Count(), 2);
  EXPECT_EQ(read.Line_Of_Sample(1), 4);
}

class Plain_Files : public testing::TestWithParam<QLocale::Language> {};

// A file without a header reads exactly as the plain reader reads it: the same samples, the same
// outcome and message (with the separator hint), whatever its content.
TEST_P(Plain_Files, Read_Exactly_As_The_Plain_Reader_Reads_Them) {
  const Locale_Scope scope(GetParam());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const char* texts[] = {"1;2;3\r\n4;5;6",
                         "1,5;2;3\n2,5;3;4\n",
                         "1.5;2;3\n2.5;3;4\n",
                         "1;abc;3\n",
                         "",
                         "1;2;3\n\n",
                         "\xEF\xBB\xBF"
                         "7;8;9\n"};
  int n = 0;
  for (const char* text : texts) {
    const QString path = dir.filePath(QStringLiteral("p%1.csv").arg(n++));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    const Read_Result plain = Read_Trajectory(path);
    const Recording_Result read = Read_Recording(path);
    EXPECT_FALSE(read.Layout) << text;
    EXPECT_EQ(read.status, plain.status) << text;
    EXPECT_EQ(read.X, plain.X) << text;
    EXPECT_EQ(read.Y, plain.Y) << text;
    EXPECT_EQ(read.Z, plain.Z) << text;
    EXPECT_TRUE(read.T.empty());
    EXPECT_EQ(read.bad_line, plain.bad_line) << text;
    EXPECT_EQ(read.message, plain.message) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, Plain_Files, testing::ValuesIn(Formats));

// A header file damaged further on: the message is today's and counts the header line.
TEST(Recording_Files_On_Disk, A_Damaged_Line_Is_Named_With_The_File) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("d.csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("t,x,y,z\n0,1,2,3\n0.1,1,2\n");
  file.close();
  const Recording_Result read = Read_Recording(path);
  EXPECT_EQ(read.status, Read_Status::Damaged);
  EXPECT_EQ(read.bad_line, 3);
  EXPECT_EQ(read.message, Bad_Line_Message(path, 3));
  EXPECT_EQ(read.X, (Series{1}));
  EXPECT_EQ(read.T, (Series{0}));
}

// A line longer than any good one (a logger that lost its line ends) is a damaged line wherever
// the pieces of the read cut it, not a file that changed while read; skipped, the lines after it
// still read.
TEST(Recording_Files_On_Disk, A_Line_Longer_Than_Any_Good_One_Is_Damaged_Or_Skipped) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.csv"));
  const struct {
    const char* what;
    qsizetype length;  // of the long line
  } lengths[] = {{"inside one piece", 100'000}, {"over several pieces", 3'000'000}};
  for (const auto& c : lengths) {
    SCOPED_TRACE(c.what);
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // A good sample but for its length: the last field's leading zeros.
      file.write("t,x,y,z\n0,1,2,3\n1,4,5,");
      file.write(QByteArray(c.length, '0'));
      file.write("6\n2,7,8,9\n");
    }
    for (const int threads : {1, 4}) {
      const Recording_Result stopped = Read_Recording(path, {}, nullptr, threads);
      EXPECT_EQ(stopped.status, Read_Status::Damaged);
      EXPECT_EQ(stopped.bad_line, 3);
      EXPECT_EQ(stopped.message, Bad_Line_Message(path, 3));
      EXPECT_EQ(stopped.X, (Series{1}));

      Recording_Options skip;
      skip.Skip_Bad_Lines = true;
      const Recording_Result read = Read_Recording(path, skip, nullptr, threads);
      ASSERT_EQ(read.status, Read_Status::Whole);
      ASSERT_EQ(read.Skipped.size(), 1u);
      EXPECT_EQ(read.Skipped[0].first, 3);
      EXPECT_EQ(read.Skipped[0].count, 1);
      EXPECT_EQ(read.X, (Series{1, 7}));
      EXPECT_EQ(read.T, (Series{0, 2}));
    }
  }
}

TEST(Recording_Files_On_Disk, A_Missing_File_Fails_With_The_Error) {
  const Recording_Result read = Read_Recording(QStringLiteral("/nonexistent/none.csv"));
  EXPECT_EQ(read.status, Read_Status::Failed);
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.error->number(), Error_Number::File_Not_Found);
}

// Cancelled before or while it reads, the read gives nothing back; its progress reaches the end.
TEST(Recording_Files_On_Disk, A_Cancelled_Read_Gives_Nothing_And_Progress_Is_Reported) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  std::string text = "t;x;y;z\n";
  for (int i = 0; i < 200000; ++i) text += std::to_string(i) + ".5;1.25;2;3\n";
  file.write(text.data(), static_cast<qint64>(text.size()));
  file.close();
  std::atomic<bool> cancel{true};
  double last = 0;
  std::mutex guard;
  const Read_Control control{&cancel, [&](double f) {
                               const std::lock_guard lock(guard);
                               last = std::max(last, f);
                             }};
  const Recording_Result cancelled = Read_Recording(path, {}, &control, 4);
  EXPECT_EQ(cancelled.status, Read_Status::Cancelled);
  EXPECT_TRUE(cancelled.X.empty());
  EXPECT_TRUE(cancelled.T.empty());
  cancel = false;
  const Recording_Result read = Read_Recording(path, {}, &control, 4);
  ASSERT_EQ(read.status, Read_Status::Whole);
  EXPECT_EQ(read.T.size(), 200000u);
  EXPECT_EQ(read.T.back(), 199999.5);
  EXPECT_EQ(last, 1.0);
}

TEST(Recording_Files_On_Disk, The_Preview_Shows_The_First_Lines_And_The_Layout) {
  const Recording_Preview preview = Preview_Recording(Data("flight_controller.csv"), 2);
  ASSERT_TRUE(preview.Layout);
  EXPECT_EQ(preview.Lines, (QStringList{QStringLiteral("TimeUS,Roll,X,Y,Z"),
                                        QStringLiteral("1000000,0.5,1.25,-2.5,10.0")}));
}

// A large file read in pieces on several threads: every sample where the one-pass read puts it.
TEST(Recording_Files_On_Disk, A_Large_File_Read_In_Pieces_Agrees_With_One_Pass) {
  std::string text = "time_ms,x,y,z,note\n";
  for (int i = 0; i < 300000; ++i)
    text += std::to_string(i * 20) + "," + std::to_string(i % 977) + ".25,-" +
            std::to_string(i % 13) + ",1e" + std::to_string(i % 5) + ",ok\n";
  const Recording_Result one = Parse(text, {}, ',', 1);
  ASSERT_EQ(one.status, Read_Status::Whole);
  ASSERT_EQ(one.X.size(), 300000u);
  EXPECT_EQ(one.T[12345], 12345 * 20 / 1000.0);
  for (const int pieces : {5, 64}) {
    const Recording_Result many = Parse(text, {}, ',', pieces);
    ASSERT_EQ(many.status, Read_Status::Whole);
    EXPECT_EQ(many.X, one.X);
    EXPECT_EQ(many.Y, one.Y);
    EXPECT_EQ(many.Z, one.Z);
    EXPECT_EQ(many.T, one.T);
  }
}

}  // namespace
