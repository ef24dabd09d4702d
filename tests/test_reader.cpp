// The trajectory reader: the file format in both regional formats, damaged lines with their
// numbers, files that cannot be read, and the parallel reading of large files.
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "session/Trajectory_Session.h"
#include "reader/Trajectory_Reader.h"
#include "platform/Regional_Numbers.h"
#include "support/Reader_Caller.h"
#include "support/Scripted_Platform.h"
#include "support/Session_Test_Access.h"

namespace {

using Sample = std::array<double, 3>;

// Builds the whole text a damaged file must produce, so the tests compare complete messages. The
// line number is 1-based. Where a separator hint is expected, the caller appends it after one
// space.
QString Damaged_Message(const QString& path, int64_t line) {
  return QStringLiteral("Файл \"") + path + QStringLiteral("\" поврежден в строке ") +
         QString::number(line) +
         QStringLiteral(
             ": неверно указанные данные или данные отсутствуют. Для анализа файла "
             "желательно использовать Notepad++.");
}

// Bit-exact comparison, so that -0 and 0 differ and no rounding slips through.
bool Same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Compares three parallel series with the expected samples bit by bit. The sizes are checked
// first, so the loop can index all three series with one counter. On failure the result names the
// first differing sample, which is more useful than a bare false in a loop over many texts.
testing::AssertionResult Series_Hold(const Series& x, const Series& y, const Series& z,
                                     const std::vector<Sample>& expected) {
  if (x.size() != expected.size() || y.size() != expected.size() || z.size() != expected.size())
    return testing::AssertionFailure() << "sizes " << x.size() << "/" << y.size() << "/" << z.size()
                                       << ", expected " << expected.size();
  for (size_t i = 0; i < expected.size(); ++i) {
    if (!Same(x[i], expected[i][0]) || !Same(y[i], expected[i][1]) || !Same(z[i], expected[i][2]))
      return testing::AssertionFailure()
             << "sample " << i << ": " << x[i] << ";" << y[i] << ";" << z[i];
  }
  return testing::AssertionSuccess();
}

// The parameter of every TEST_P here: a locale to install as the default, with the two separator
// characters the test texts need. `decimal` must be the separator that `locale` uses, because
// Parse_Trajectory_In_Pieces gets the character directly while a read by path goes by the default
// locale.
struct Format {
  const char* name;
  QLocale locale;
  char decimal;
  char other;  // the separator of the other format, wrong here
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print a parameter.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

const Format Russian{"Russian", QLocale(QLocale::Russian, QLocale::Russia), ',', '.'};
const Format English{"English", QLocale(QLocale::English, QLocale::UnitedStates), '.', ','};

// The fixture installs the parameter's locale, gives each test an empty folder of its own and a
// scripted platform that collects the messages shown. Tests write a file, read it through Read,
// then look at the session's series and at `platform.messages`.
class Reader_Test : public testing::TestWithParam<Format> {
protected:
  // The reader is given only a path, so the default locale is what tells it which decimal
  // separator to expect. It has to be set before any read.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QLocale::setDefault(GetParam().locale);
  }
  // The default locale is shared by the whole process, so it is put back to Russian for whichever
  // test runs next in it.
  void TearDown() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  // Where the reads put their samples, as the main window keeps them.
  Trajectory_Session session;

  // '#' becomes this format's decimal separator, '~' the other format's.
  QByteArray In_Format(QByteArray text) const {
    // One text serves both formats: "1~000#5" becomes "1.000,5" for Russian and "1,000.5" for
    // English. Neither replacement can produce the other's placeholder, so their order does not
    // matter.
    text.replace('#', GetParam().decimal);
    text.replace('~', GetParam().other);
    return text;
  }

  // Creates or overwrites a file in the test's folder and returns its path. WriteOnly truncates,
  // so loops can reuse one name. The QFile is destroyed on return, which flushes and closes it
  // before the path is read.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
  }

  // Reads as both callers do: Counter 0, empty series holding no memory.
  bool Read(const QString& path) {
    Test_State(session).Counter = 0;
    // Swapping with a temporary gives the old buffer away to be freed, where emptying the series
    // in place could keep it. The capacity check in the large-file test needs this, or it could
    // measure room left by an earlier case.
    Series().swap(Test_State(session).Data_X);
    Series().swap(Test_State(session).Data_Y);
    Series().swap(Test_State(session).Data_Z);
    return Read_As_Caller(path, Test_State(session).Data_X, Test_State(session).Data_Y,
                          Test_State(session).Data_Z);
  }

  // Removes the folder with everything in it when the fixture is destroyed, so the tests do no
  // cleanup of their own files.
  QTemporaryDir dir;
  // Must be declared before `platform`, which is a reference into it: members are initialized in
  // the order of declaration.
  Scripted_Platform_Scope scope;
  Scripted_Platform& platform = scope.platform;
};

struct File_Case {
  const char* name;
  QByteArray text;               // '#': the regional decimal separator, '~': the wrong one
  std::vector<Sample> samples;   // the good samples, kept also when a line is bad
  int64_t bad_line;              // 0: the whole file is good
  bool other_separator = false;  // the bad line reads with the other format's separator
};

// Stands for the value that "-0" must give. Since Same compares bits, a reader that lost the sign
// would fail, although -0.0 == 0.0 holds for doubles.
const double Minus_Zero = -0.0;

// Texts containing NUL are built with an explicit length, because a plain literal would end at the
// first NUL. The mark inside a text is split from "4;5;6" into two literals, since a hexadecimal
// escape would otherwise swallow the 4 as another digit. In the last case 9007199254740993 is 2^53
// + 1, which no double holds; it lies halfway between two doubles and rounds to the even one,
// 9007199254740992.
const std::vector<File_Case> File_Cases = {
    {"empty file", "", {}, 0},
    {"byte-order mark only", "\xEF\xBB\xBF", {}, 0},
    {"three samples, no final line end",
     "0;0;0\r\n1#5;-2;0#25\r\n3;-4#5;0#5",
     {{0, 0, 0}, {1.5, -2, 0.25}, {3, -4.5, 0.5}},
     0},
    {"final line end adds no line", "1;2;3\r\n4;5;6\r\n", {{1, 2, 3}, {4, 5, 6}}, 0},
    {"empty line after the last sample", "1;2;3\r\n4;5;6\r\n\r\n", {{1, 2, 3}, {4, 5, 6}}, 3},
    {"empty line before the last sample", "1;2;3\r\n\r\n4;5;6", {{1, 2, 3}}, 2},
    {"only a line end", "\r\n", {}, 1},
    {"two fields", "1;2", {}, 1},
    {"four fields", "1;2;3;4", {}, 1},
    {"trailing separator is a fourth field", "1;2;3;", {}, 1},
    {"empty field", "1;;3", {}, 1},
    {"blank field", "1; ;3", {}, 1},
    {"word for a number", "1;abc;3", {}, 1},
    {"regional decimal separator", "1#5;2;3", {{1.5, 2, 3}}, 0},
    {"decimal separator of the other format", "1~5;2;3", {}, 1, true},
    {"other separator after good lines", "1;2;3\r\n-0~25; 7 ;1e3\r\n", {{1, 2, 3}}, 2, true},
    {"bad line stops reading", "1;2;3\r\n4;5;6;\r\n7;8;9", {{1, 2, 3}}, 2},
    {"LF line ends", "1;2;3\n4;5;6\n", {{1, 2, 3}, {4, 5, 6}}, 0},
    {"LF then empty line", "1;2;3\n\n", {{1, 2, 3}}, 2},
    {"CR line ends", "1;2;3\r4;5;6\r", {{1, 2, 3}, {4, 5, 6}}, 0},
    {"CR then empty line", "1;2;3\r\r", {{1, 2, 3}}, 2},
    {"LF CR is two line ends", "1;2;3\n\r4;5;6", {{1, 2, 3}}, 2},
    {"mixed line ends",
     "1;2;3\r\n4;5;6\n7;8;9\r10;11;12",
     {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}},
     0},
    {"byte-order mark skipped", "\xEF\xBB\xBF-1#5;2;3\r\n", {{-1.5, 2, 3}}, 0},
    {"byte-order mark inside is damage",
     "1;2;3\r\n\xEF\xBB\xBF"
     "4;5;6",
     {{1, 2, 3}},
     2},
    {"NUL inside a field", QByteArray("1;2\0;3", 6), {}, 1},
    {"NUL line", QByteArray("1;2;3\r\n\0\r\n", 10), {{1, 2, 3}}, 2},
    {"nan", "nan;1;2", {}, 1},
    {"inf", "1;inf;2", {}, 1},
    {"infinity with sign", "1;2;-Infinity", {}, 1},
    {"beyond the range of a double", "1e400;0;0", {}, 1},
    {"negative beyond the range", "0;-1#5e309;0", {}, 1},
    {"blanks and tabs around fields",
     " 1 ;\t2#5\t; \t-3 \r\n4;5;6\t",
     {{1, 2.5, -3}, {4, 5, 6}},
     0},
    {"blank inside a number", "1 5;2;3", {}, 1},
    {"group separator", "1 000;2;3", {}, 1},
    {"both separators", "1~000#5;2;3", {}, 1},
    {"exponent forms",
     "1e3;-2#5E-1;1E+2\r\n#5e1;5#e0;0e999999",
     {{1000, -0.25, 100}, {5, 5, 0}},
     0},
    {"exponent without digits", "1e;2;3", {}, 1},
    {"exponent sign without digits", "1;2E+;3", {}, 1},
    {"separator without digits", "#;2;3", {}, 1},
    {"leading plus", "+1;+2#5;-0", {{1, 2.5, Minus_Zero}}, 0},
    {"two signs", "+-1;2;3", {}, 1},
    {"sign alone", "-;2;3", {}, 1},
    {"hexadecimal", "0x10;2;3", {}, 1},
    {"stray byte after the third field", "1;2;3x", {}, 1},
    {"long and exact mantissas",
     "0#1000000000000000055511151231257827;1234567890123456789012;9007199254740993",
     {{0.1, 1234567890123456789012.0, 9007199254740992.0}},
     0},
};

// Takes each text through two routes: from a file, as a caller reads it, with its message, and
// straight from memory, cut into a chosen number of pieces. Both must give the same samples and
// the same bad line.
TEST_P(Reader_Test, File_Format_And_Damaged_Lines) {
  for (const File_Case& c : File_Cases) {
    SCOPED_TRACE(c.name);
    // The platform lives as long as the test, so without this the messages of earlier cases would
    // be counted against this one.
    platform.messages.clear();
    const QByteArray text = In_Format(c.text);
    const QString path = Write(QStringLiteral("run.csv"), text);

    EXPECT_EQ(Read(path), c.bad_line == 0);
    EXPECT_EQ(Test_State(session).Data_X.size(), c.samples.size());
    EXPECT_TRUE(Series_Hold(Test_State(session).Data_X, Test_State(session).Data_Y,
                            Test_State(session).Data_Z, c.samples));
    if (c.bad_line == 0) {
      EXPECT_TRUE(platform.messages.empty());
    } else {
      // An ASSERT, because the next checks index messages[0], which must exist.
      ASSERT_EQ(platform.messages.size(), 1u);
      QString expected = Damaged_Message(path, c.bad_line);
      // The hint names the file's separator first and the expected one second, so `other` comes
      // before `decimal`.
      if (c.other_separator)
        expected += QLatin1Char(' ') + Separator_Hint(GetParam().other, GetParam().decimal);
      EXPECT_EQ(platform.messages[0].text, expected);
      EXPECT_EQ(platform.messages[0].buttons, Message_Buttons::Ok);
    }

    // However the text is cut into pieces, the outcome is the same.
    for (int pieces = 1; pieces <= 6; ++pieces) {
      // Fresh series for each count, so nothing carries over. No text here has more than four
      // lines, so with five or six pieces there are more pieces than lines.
      Series x, y, z;
      const Parse_Outcome outcome = Parse_Trajectory_In_Pieces(
          text.constData(), static_cast<size_t>(text.size()), GetParam().decimal, x, y, z, pieces);
      EXPECT_EQ(outcome.good_lines, static_cast<int64_t>(c.samples.size())) << pieces;
      EXPECT_EQ(outcome.bad_line, c.bad_line) << pieces;
      EXPECT_TRUE(Series_Hold(x, y, z, c.samples)) << pieces;
    }
  }
}

TEST_P(Reader_Test, Loading_The_Same_File_Twice_Gives_The_Same_Series) {
  QByteArray text;
  // Line i holds i + 0.25, -i and 0.5, all exact in binary, so the last line, i = 999, can be
  // compared with plain equality: 999.25 and -999.
  for (int i = 0; i < 1000; ++i)
    text += QByteArray::number(i) + "#25;" + QByteArray::number(-i) + ";0#5\r\n";
  const QString path = Write(QStringLiteral("thousand.csv"), In_Format(text));
  for (int load = 0; load < 2; ++load) {
    // Stops the test on a failed read, since the element checks below would then index past the
    // end.
    ASSERT_TRUE(Read(path));
    EXPECT_EQ(Test_State(session).Data_X.size(), 1000u);
    // The last index is one below the size: 1000 samples give 999. On the second load it would be
    // larger if samples had been appended to those of the first.
    EXPECT_EQ(Last_Index_Of(Test_State(session).Data_X), 999);
    EXPECT_EQ(Last_Index_Of(Test_State(session).Data_Z), 999);
    EXPECT_EQ(Test_State(session).Data_X[999], 999.25);
    EXPECT_EQ(Test_State(session).Data_Y[999], -999.0);
  }
  EXPECT_TRUE(platform.messages.empty());
}

// Each case is read twice: by Read_Trajectory directly, which returns the error as a value and no
// message, and by Read_As_Caller, which must turn the same error into one message.
TEST_P(Reader_Test, Files_That_Cannot_Be_Read_Follow_The_Error_Convention) {
  struct Case {
    const char* name;
    QString path;
    int number;
    const char* description;
  };
  const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
  // Creates a named pipe that the owner may read and write, so the refusal comes from its being a
  // pipe and not from its permissions.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Needed by the "a file as a folder" case, which uses plain.csv as if it were a directory in the
  // path.
  Write(QStringLiteral("plain.csv"), "1;2;3");
  std::vector<Case> cases = {
      {"missing file", dir.filePath(QStringLiteral("missing.csv")), 53, "File not found"},
      {"empty name", QString(), 53, "File not found"},
      {"missing folder", dir.filePath(QStringLiteral("no/such.csv")), 53, "File not found"},
      {"a file as a folder", dir.filePath(QStringLiteral("plain.csv/x.csv")), 53, "File not found"},
      {"a folder", dir.path(), 75, "Path/File access error"},
      // Reading a pipe could wait for ever.
      {"a pipe", fifo, 75, "Path/File access error"},
  };
  // Opening succeeds but reading fails.
  if (QFileInfo(QStringLiteral("/proc/self/mem")).isFile())
    cases.push_back({"read error", QStringLiteral("/proc/self/mem"), 57, "Device I/O error"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Read_Result read = Read_Trajectory(c.path);
    EXPECT_EQ(read.status, Read_Status::Failed);
    // An ASSERT, because the following lines dereference the optional.
    ASSERT_TRUE(read.error.has_value());
    EXPECT_EQ(read.error->number(), c.number);
    EXPECT_EQ(read.error->description(), QString::fromUtf8(c.description));
    EXPECT_TRUE(read.X.empty() && read.Y.empty() && read.Z.empty());
    EXPECT_TRUE(read.message.isEmpty());

    // As the callers report it, the caller's series and the shared counter untouched.
    platform.messages.clear();
    // Recognizable values in the session, and a nonzero Counter, so that any write to them by the
    // failing read shows up below.
    Test_State(session).Data_X = {7.0};
    Test_State(session).Data_Y = {8.0};
    Test_State(session).Data_Z = {9.0};
    Test_State(session).Counter = 1;
    // Series separate from the session's, each holding one element, so that the check for
    // emptiness below proves that the failed read cleared what it was given and did not merely
    // leave it alone.
    Series x{1}, y{2}, z{3};
    EXPECT_FALSE(Read_As_Caller(c.path, x, y, z));
    ASSERT_EQ(platform.messages.size(), 1u);
    // Compares only the beginning: the number that follows the last word is left open, so the test
    // does not depend on its value.
    EXPECT_TRUE(platform.messages[0].text.startsWith(
        QStringLiteral("Ошибка функции Read_Data №") + QString::number(c.number) +
        QStringLiteral(", '") + QString::fromUtf8(c.description) + QStringLiteral("', строка ")))
        << platform.messages[0].text.toStdString();
    EXPECT_EQ(Test_State(session).Counter, 1);
    // The two sets of series fare differently: the one passed in ends empty although it started
    // with an element, while the session's keeps 7, 8, 9.
    EXPECT_TRUE(x.empty());
    EXPECT_TRUE(Series_Hold(Test_State(session).Data_X, Test_State(session).Data_Y,
                            Test_State(session).Data_Z, {{7, 8, 9}}));
  }
}

TEST_P(Reader_Test, A_File_Without_Read_Permission_Is_Refused) {
  // The superuser can open a file whatever its mode bits say, so the refusal could not be
  // provoked.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const QString path = Write(QStringLiteral("locked.csv"), "1;2;3\r\n");
  // Mode 0 takes reading away from the owner too. It is set after Write has closed the file, which
  // needed write access.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
  EXPECT_FALSE(Read(path));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Read_Data №70, 'Permission denied', строка ")));
  EXPECT_TRUE(Test_State(session).Data_X.empty());
}

TEST_P(Reader_Test, A_Huge_Line_Without_Separators_Is_One_Bad_Line) {
  QByteArray text(64 << 20, '1');
  text += "\r\n1;2;3\r\n";
  const QString path = Write(QStringLiteral("huge.csv"), text);
  // Frees the 64 MB copy before the read, so that the text is not held here while the reader works
  // on the file.
  text = QByteArray();
  EXPECT_FALSE(Read(path));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, Damaged_Message(path, 1));
  EXPECT_EQ(Test_State(session).Data_X.size(), 0u);
  EXPECT_TRUE(Test_State(session).Data_X.empty());
}

// Lines of exactly representable values, so expected samples need no parser.
QByteArray Generated_Line(int i, char decimal) {
  // The longest line needed is far below 64 characters: for i = 149999 it is
  // "36499.75;-499.5;149999" and a line end, 24 bytes. So snprintf does not truncate and n is the
  // true length.
  char line[64];
  const int n =
      std::snprintf(line, sizeof line, "%.2f;%.1f;%d\r\n", i * 0.25 - 1000.0, -(i % 1000) * 0.5, i);
  QByteArray bytes(line, n);
  // Each point in the line is a decimal point, so a plain replacement converts it to the wanted
  // format.
  bytes.replace('.', decimal);
  return bytes;
}
// Must use the same formulas as Generated_Line: i = 3 gives -999.25, -1.5 and 3. Quarters and
// halves are exact in binary and print fully with two and one decimals. The minus applies to an
// integer, so i = 1000 gives 0 and not -0, which the bitwise comparison would tell apart.
Sample Generated_Sample(int i) { return {i * 0.25 - 1000.0, -(i % 1000) * 0.5, double(i)}; }

// The samples of the first `count` lines, which is what must remain when line count + 1 is the bad
// one.
std::vector<Sample> Generated_Samples(int count) {
  std::vector<Sample> samples;
  for (int i = 0; i < count; ++i) samples.push_back(Generated_Sample(i));
  return samples;
}

// With several bad lines in different pieces, the one nearest the start must be reported, even if
// a later piece meets its own damage sooner. Samples after that line must be dropped, including
// those from pieces that were good throughout.
TEST_P(Reader_Test, Large_File_Read_In_Parallel_Reports_The_First_Bad_Line) {
  constexpr int Lines = 150000;  // about 3 MB, well above the size that is read in pieces
  struct Case {
    const char* name;
    std::vector<int> bad_lines;  // 1-based
    int64_t reported;
  };
  const Case cases[] = {
      {"all good", {}, 0},
      {"bad line in a late piece", {Lines - 10}, Lines - 10},
      {"bad last line", {Lines}, Lines},
      {"early bad line wins over a late one", {12, Lines - 10}, 12},
      {"middle bad line wins over a late one", {Lines / 2 + 1, Lines - 1}, Lines / 2 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.messages.clear();
    QByteArray text;
    for (int i = 0; i < Lines; ++i) {
      // The loop counts from 0 while the bad lines are numbered from 1, hence i + 1.
      const bool bad = std::count(c.bad_lines.begin(), c.bad_lines.end(), i + 1) != 0;
      // "1;2;;" has four fields, two of them empty, so it is damaged under either separator and
      // gets no hint.
      text += bad ? QByteArray("1;2;;\r\n") : Generated_Line(i, GetParam().decimal);
    }
    const QString path = Write(QStringLiteral("large.csv"), text);
    const int good = c.reported == 0 ? Lines : static_cast<int>(c.reported - 1);

    EXPECT_EQ(Read(path), c.reported == 0);
    EXPECT_EQ(Test_State(session).Data_X.size(), static_cast<size_t>(good));
    EXPECT_TRUE(Series_Hold(Test_State(session).Data_X, Test_State(session).Data_Y,
                            Test_State(session).Data_Z, Generated_Samples(good)));
    if (c.reported != 0) {
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, Damaged_Message(path, c.reported));
    } else {
      EXPECT_TRUE(platform.messages.empty());
      // Room is made for about the lines there are (these grow longer towards the end), not
      // for twice as many.
      EXPECT_LE(Test_State(session).Data_X.capacity(), size_t{Lines} * 3 / 2);
    }

    // Only counts are compared here, not every value; the values were already checked on the read
    // from the file above.
    for (int pieces : {2, 3, 8, 16}) {
      Series x, y, z;
      const Parse_Outcome outcome = Parse_Trajectory_In_Pieces(
          text.constData(), static_cast<size_t>(text.size()), GetParam().decimal, x, y, z, pieces);
      EXPECT_EQ(outcome.good_lines, good) << pieces;
      EXPECT_EQ(outcome.bad_line, c.reported) << pieces;
      EXPECT_EQ(x.size(), static_cast<size_t>(good)) << pieces;
    }
  }
}

TEST_P(Reader_Test, Every_Bad_Line_Position_Against_Every_Cut) {
  // Line ends of all three kinds, so cuts fall after each of them.
  const char* const ends[] = {"\r\n", "\n", "\r"};
  constexpr int Lines = 40;
  // Goes one past the last line: with bad = 41 no line matches, so that round checks a text that
  // is good throughout.
  for (int bad = 1; bad <= Lines + 1; ++bad) {
    QByteArray text;
    for (int i = 0; i < Lines; ++i) {
      QByteArray line =
          i + 1 == bad ? QByteArray("1;x;3\r\n") : Generated_Line(i, GetParam().decimal);
      // Relies on both kinds of line ending in "\r\n", which is why the bad line carries one as
      // well.
      line.chop(2);  // its own line end
      text += line + ends[i % 3];
    }
    const int good = bad <= Lines ? bad - 1 : Lines;
    for (int pieces = 1; pieces <= 12; ++pieces) {
      Series x, y, z;
      const Parse_Outcome outcome = Parse_Trajectory_In_Pieces(
          text.constData(), static_cast<size_t>(text.size()), GetParam().decimal, x, y, z, pieces);
      EXPECT_EQ(outcome.good_lines, good) << bad << " " << pieces;
      EXPECT_EQ(outcome.bad_line, bad <= Lines ? bad : 0) << bad << " " << pieces;
      EXPECT_TRUE(Series_Hold(x, y, z, Generated_Samples(good))) << bad << " " << pieces;
    }
  }
}

// The reader keeps nothing and touches nothing shared: each read gives the file's own samples from
// index 0, whatever the program held before, and the damaged line is counted from the file's start.
TEST_P(Reader_Test, Each_Read_Gives_The_Files_Own_Samples_And_Touches_No_Shared_State) {
  const QString path = Write(QStringLiteral("run.csv"), In_Format("1#5;2;3\r\n4;5;6\r\n"));
  // Values that do not occur in the file, so both mixing with the session's series and writing to
  // them would show.
  Test_State(session).Data_X = {-1};
  Test_State(session).Data_Y = {-2};
  Test_State(session).Data_Z = {-3};
  Test_State(session).Counter = 1;
  const Read_Result whole = Read_Trajectory(path);
  EXPECT_EQ(whole.status, Read_Status::Whole);
  EXPECT_FALSE(whole.error.has_value());
  EXPECT_TRUE(Series_Hold(whole.X, whole.Y, whole.Z, {{1.5, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(Test_State(session).Counter, 1);
  EXPECT_TRUE(Series_Hold(Test_State(session).Data_X, Test_State(session).Data_Y,
                          Test_State(session).Data_Z, {{-1, -2, -3}}));

  const QString damaged = Write(QStringLiteral("damaged.csv"), "1;2;3\r\n1;2\r\n");
  Test_State(session).Counter = 3;
  const Read_Result read = Read_Trajectory(damaged);
  EXPECT_EQ(read.status, Read_Status::Damaged);
  EXPECT_EQ(read.bad_line, 2);
  EXPECT_EQ(read.message, Damaged_Message(damaged, 2));
  EXPECT_TRUE(Series_Hold(read.X, read.Y, read.Z, {{1, 2, 3}}));
  // Exactly the samples kept, no room for the lines after them.
  EXPECT_EQ(read.X.capacity(), 1u);
  EXPECT_EQ(Test_State(session).Counter, 3);
  // Read_Trajectory only returns the message text. Showing it is left to the caller, so the
  // platform has received nothing even after the damaged file.
  EXPECT_TRUE(platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, Reader_Test, testing::Values(Russian, English),
                         [](const testing::TestParamInfo<Format>& info) {
                           // Becomes the last part of the test's name, such as
                           // Formats/Reader_Test.X/Russian. GoogleTest requires these names to be
                           // unique and to hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// The reader's own conversion of a field must agree bit for bit with the program's general one,
// on acceptance as well as on the value.
TEST(Reader_Field, Agrees_With_Parse_Real_Bit_For_Bit) {
  // A fixed seed makes the generator give the same fields on each run, so a failure can be
  // repeated.
  std::mt19937_64 random(20130501);
  // Written with a comma as the separator. The picks sit at known edges: 2^53 and its neighbour,
  // the largest 64-bit unsigned integer and the next one, 1e22 as the largest power of ten that a
  // double holds exactly, and numbers at the smallest and largest doubles.
  std::vector<std::string> fields = {
      "9007199254740992",
      "9007199254740993",
      "-9007199254740993e-5",
      "18446744073709551615",
      "18446744073709551616",
      "1e22",
      "1e23",
      "123456789012345678e-22",
      "4,9e-324",
      "2,5e-324",
      "1,7976931348623157e308",
      "1,7976931348623159e308",
      "0,000000000000000000001",
      "00000000000000000000001",
      "1" + std::string(64, '0'),
      "1" + std::string(64, '0') + "e-64",
      ",5",
      "5,",
      ",",
      "+,5",
      "-,e1",
      "1,e1",
      "0e-99999999999999",
      " \t 3,25 \t",
  };
  // Characters of which numbers are made, with a few that do not belong. Most strings of up to 13
  // of them are malformed, which tests agreement on refusal.
  const std::string alphabet = "0123456789,.eE+- \t;x";
  for (int i = 0; i < 200000; ++i) {
    std::string field;
    const int length = static_cast<int>(random() % 14);
    for (int k = 0; k < length; ++k) field += alphabet[random() % alphabet.size()];
    fields.push_back(field);
  }
  for (int i = 0; i < 200000; ++i) {
    // Well-formed numbers of every size, to hit both sides of the fast conversion's limits.
    std::string field = (random() & 1) ? "-" : "";
    // Shifting a 64-bit value right by 0 to 63 bits spreads the numbers over all lengths, where
    // unshifted values would nearly all have 19 or 20 digits.
    field += std::to_string(random() >> (random() % 64));
    if (random() & 1) {
      const size_t point = random() % field.size();
      // Inserting before a '-' would put the separator ahead of the sign, so that position is
      // skipped. For "-123", position 1 gives "-,123".
      if (field[point] != '-') field.insert(point, ",");
    }
    // Exponents run from -350 to 349, past both ends of the range of a double.
    if (random() % 3 == 0) field += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
    fields.push_back(field);
  }
  for (const char decimal : {',', '.'}) {
    // A copy, because the swap below edits the field and the list must keep its comma form.
    for (std::string field : fields) {
      if (decimal == '.') {
        // Exchanges both characters rather than changing commas alone, so a field with a wrong
        // separator stays wrong in the other format: "1.5," becomes "1,5.".
        for (char& ch : field) ch = ch == ',' ? '.' : ch == '.' ? ',' : ch;
      }
      const char* first = field.data();
      const char* last = first + field.size();
      double expected = 0.0, actual = 0.0;
      const bool expected_ok = Parse_Real(first, last, decimal, expected);
      const bool actual_ok = Parse_Field(first, last, decimal, actual);
      ASSERT_EQ(actual_ok, expected_ok) << "'" << field << "' " << decimal;
      // The values are compared only when the field was accepted; on refusal the output has no
      // agreed meaning.
      if (expected_ok) {
        ASSERT_TRUE(Same(actual, expected)) << "'" << field << "' " << decimal;
      }
    }
  }
}

// Random texts against a plain model of the format: split at line ends, then at ';', each field
// read by Parse_Real. The fast reader must agree whatever the cuts.
Parse_Outcome Model_Parse(const std::string& text, char decimal, std::vector<Sample>& samples) {
  // Skips a byte-order mark only at the very start. Comparing from position 0 is also valid for
  // texts shorter than three bytes, which simply do not match.
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int64_t line = 0;
  // After a final line end `start` equals the size and the loop ends, so a final line end adds no
  // line, while an empty text gives no lines at all.
  while (start < text.size()) {
    size_t stop = text.find_first_of("\r\n", start);
    if (stop == std::string::npos) stop = text.size();
    ++line;
    std::vector<std::string> fields;
    size_t from = start;
    for (;;) {
      const size_t semicolon = text.find(';', from);
      // The search runs over the whole text, so a semicolon found at or beyond `stop` belongs to a
      // later line and the current field is the last.
      if (semicolon == std::string::npos || semicolon >= stop) {
        // The rest of the line is always added, even when empty: an empty line has one field and
        // "1;2;3;" has four, so both are damaged.
        fields.push_back(text.substr(from, stop - from));
        break;
      }
      fields.push_back(text.substr(from, semicolon - from));
      from = semicolon + 1;
    }
    Sample sample{};
    bool good = fields.size() == 3;
    for (size_t k = 0; good && k < 3; ++k)
      good = Parse_Real(fields[k].data(), fields[k].data() + fields[k].size(), decimal, sample[k]);
    // The lines before this one were good and their samples are already stored, hence line - 1 and
    // the number of the bad line itself.
    if (!good) return {line - 1, line};
    samples.push_back(sample);
    if (stop == text.size()) break;
    // "\r\n" is stepped over as one line end, any other end as one character. So "\n\r" leaves an
    // empty line between the two.
    start = text.compare(stop, 2, "\r\n") == 0 ? stop + 2 : stop + 1;
  }
  return {line, 0};
}

TEST(Reader_Random_Text, Agrees_With_A_Plain_Model_Of_The_Format) {
  std::mt19937_64 random(1995);
  // Repeated entries raise the odds: a semicolon is picked three times and "\r\n" twice as often
  // as a single entry. The NUL needs the length constructor, since the literal "\0" would make an
  // empty string.
  const std::string alphabet[] = {"1",
                                  "2",
                                  "0",
                                  "-",
                                  "+",
                                  ",",
                                  ".",
                                  ";",
                                  ";",
                                  ";",
                                  "\r\n",
                                  "\r\n",
                                  "\n",
                                  "\r",
                                  " ",
                                  "e",
                                  std::string(1, '\0'),
                                  "x"};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Mostly well-formed lines, so that damage comes late as often as early.
    const int lines = static_cast<int>(random() % 12);
    for (int i = 0; i < lines; ++i) {
      // About one chunk in four is random. It need not end in a line end, so it may run into the
      // next chunk and damage that line.
      if (random() % 4 == 0) {
        const int length = static_cast<int>(random() % 10);
        for (int k = 0; k < length; ++k) text += alphabet[random() % std::size(alphabet)];
      } else {
        // Gives lines such as "-7,5;42;-0,25", good with a comma. With a point as separator the
        // same line is damaged, so the two passes exercise both outcomes on one text.
        text += std::to_string(static_cast<int>(random() % 2000) - 1000) + ",5;" +
                std::to_string(random() % 100) + ";-0,25" + ((random() & 1) ? "\r\n" : "\n");
      }
    }
    for (const char decimal : {',', '.'}) {
      std::vector<Sample> expected;
      const Parse_Outcome model = Model_Parse(text, decimal, expected);
      for (int pieces : {1, 3}) {
        Series x, y, z;
        const Parse_Outcome outcome =
            Parse_Trajectory_In_Pieces(text.data(), text.size(), decimal, x, y, z, pieces);
        // PrintToString shows control characters as escapes, so the failing text can be read and
        // copied from the output.
        ASSERT_EQ(outcome.good_lines, model.good_lines) << testing::PrintToString(text);
        ASSERT_EQ(outcome.bad_line, model.bad_line) << testing::PrintToString(text);
        ASSERT_TRUE(Series_Hold(x, y, z, expected)) << testing::PrintToString(text);
      }
    }
  }
}

// A damaged line that reads as three numbers with the other separator gets the added sentence.
TEST(Reader_Separator_Hint, Names_The_Separator_Of_A_Line_Written_In_The_Other_Format) {
  // A hint is due only if the line fails with the regional separator and reads as three whole
  // numbers with the other one. Each row without a hint breaks one of these two conditions.
  const struct {
    std::string_view line;
    char regional;
    char expected;  // 0: no hint
  } cases[] = {
      {"1.5;2;3", ',', '.'},
      {"1,5;2;3", '.', ','},
      {" -0.25 ;1e3; .5", ',', '.'},
      {"1,5;-2;0,25", ',', 0},  // good in its own format: nothing to suggest
      {"1;-2;3", ',', 0},       // good in both formats
      {"1;-2;3", '.', 0},
      {"1.5;2", ',', 0},        // two fields
      {"1.5;2;3;", ',', 0},     // four fields
      {"1.5;abc;3", ',', 0},    // not a number in either format
      {"1.000,5;2;3", ',', 0},  // both separators
      {"", ',', 0},
      {"1.5;;3", ',', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " under '" + c.regional + "'");
    EXPECT_EQ(Other_Decimal_Separator_Of(c.line, c.regional), c.expected);
  }
  // The first argument is the separator found in the file, the second the one the regional
  // settings expect.
  EXPECT_EQ(Separator_Hint('.', ','),
            QStringLiteral("Похоже, в файле десятичный разделитель «.», а региональные настройки "
                           "ожидают «,»."));
  EXPECT_EQ(Separator_Hint(',', '.'),
            QStringLiteral("Похоже, в файле десятичный разделитель «,», а региональные настройки "
                           "ожидают «.»."));
}

// The shipped examples in both formats: each read whole under its own settings, with the same
// samples, and under the other settings damaged on the first line with a fraction, with the hint.
TEST(Reader_Examples, Both_Formats_Read_Alike_And_Each_Hints_Under_The_Other_Settings) {
  // This is a plain TEST without the fixture, so it sets up the scripted platform itself to
  // collect the messages.
  Scripted_Platform_Scope scope;
  // TRAJELO_EXAMPLES must be defined by the build as a string literal, since it is joined with the
  // file name at compile time.
  const QString comma = QStringLiteral(TRAJELO_EXAMPLES "/helix.csv");
  const QString point = QStringLiteral(TRAJELO_EXAMPLES "/decimal-point/helix.csv");
  // Sets the default locale before each read, because the reader takes its decimal separator from
  // there.
  auto load = [&](const QString& path, const QLocale& locale, Series& x, Series& y, Series& z) {
    QLocale::setDefault(locale);
    return Read_As_Caller(path, x, y, z);
  };
  Series cx, cy, cz, px, py, pz;
  EXPECT_TRUE(load(comma, Russian.locale, cx, cy, cz));
  EXPECT_TRUE(load(point, English.locale, px, py, pz));
  EXPECT_TRUE(scope.platform.messages.empty());
  // The sizes are pinned because two empty series would also compare equal.
  ASSERT_EQ(cx.size(), 3000u);
  EXPECT_EQ(cx, px);
  EXPECT_EQ(cy, py);
  EXPECT_EQ(cz, pz);

  // `settings` is a reference to one of the global formats, and `file_separator` is what the file
  // really uses, the opposite of what those settings expect.
  const struct {
    QString path;
    const Format& settings;
    char file_separator;
  } swapped[] = {{comma, English, ','}, {point, Russian, '.'}};
  for (const auto& c : swapped) {
    SCOPED_TRACE(c.settings.name);
    scope.platform.messages.clear();
    Series x, y, z;
    EXPECT_FALSE(load(c.path, c.settings.locale, x, y, z));
    ASSERT_EQ(scope.platform.messages.size(), 1u);
    // Line 1 is "45;0;0", good in both formats.
    EXPECT_EQ(scope.platform.messages[0].text,
              Damaged_Message(c.path, 2) + QLatin1Char(' ') +
                  Separator_Hint(c.file_separator, c.settings.decimal));
    EXPECT_EQ(x.size(), 1u);
  }

  // A file damaged for another reason gets no hint, in its own format or the other.
  for (const Format* settings : {&Russian, &English}) {
    scope.platform.messages.clear();
    Series x, y, z;
    const QString damaged = QStringLiteral(TRAJELO_EXAMPLES "/damaged_line_17.csv");
    const QString damaged_point =
        QStringLiteral(TRAJELO_EXAMPLES "/decimal-point/damaged_line_17.csv");
    EXPECT_FALSE(load(settings == &Russian ? damaged : damaged_point, settings->locale, x, y, z));
    ASSERT_EQ(scope.platform.messages.size(), 1u);
    EXPECT_EQ(scope.platform.messages[0].text,
              Damaged_Message(settings == &Russian ? damaged : damaged_point, 17));
  }
  // There is no TearDown here, so the process-wide locale is put back by hand to the value the
  // fixture also leaves.
  QLocale::setDefault(Russian.locale);
}

}  // namespace
