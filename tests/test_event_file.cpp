// The events file: what it reads in either decimal format and either encoding, the one message a
// bad or hostile file gets (and no hang on a FIFO or a device), and the events written and read
// back unchanged.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <vector>

#include "platform/Run_Error.h"
#include "settings/Event_File.h"
#include "support/Fifo_Watchdog.h"

namespace {

QByteArray Cp1251(const QString& text) {
  QStringEncoder encoder("windows-1251");
  return encoder.encode(text);
}

struct Good_Case {
  const char* name;
  QByteArray bytes;
  char decimal;
  std::vector<Flight_Event> events;
};

TEST(Event_File, Reads_Either_Format_And_Encoding) {
  const QString start = QStringLiteral("Запуск двигателя");
  const Good_Case cases[] = {
      {"comma, UTF-8, CR LF",
       QStringLiteral("0;Старт\r\n12,5;Запуск двигателя\r\n").toUtf8(),
       ',',
       {{0, QStringLiteral("Старт")}, {12.5, start}}},
      {"point, LF, no last line end", "1.25;a\n1e3;b", '.', {{1.25, "a"}, {1000, "b"}}},
      {"windows-1251", Cp1251(QStringLiteral("7,75;Запуск двигателя\r\n")), ',', {{7.75, start}}},
      {"UTF-8 mark, lone CR, blank lines",
       "\xEF\xBB\xBF" + QStringLiteral("\r 3 ; Разворот \r\r4;x").toUtf8(),
       ',',
       {{3, QStringLiteral("Разворот")}, {4, "x"}}},
      {"semicolons and a tab in the label, empty label",
       "5;a;b\tc\n6;\n",
       '.',
       {{5, "a;b\tc"}, {6, ""}}},
      {"nothing", "", ',', {}},
  };
  for (const Good_Case& c : cases) {
    std::vector<Flight_Event> got;
    EXPECT_NO_THROW(got = Parse_Events(c.bytes, c.decimal)) << c.name;
    EXPECT_EQ(got, c.events) << c.name;
  }
}

struct Bad_Case {
  const char* name;
  QByteArray bytes;
  const char* message;  // what the description must hold
};

TEST(Event_File, Bad_Contents_Get_One_Message_Naming_The_Line) {
  const Bad_Case cases[] = {
      {"no separator", "1;a\n2 b\n", "строка 2: нет «;»"},
      {"time not a number", "1;a\n\nabc;b\n", "строка 3: время «abc» не число"},
      {"point under a comma format", "1.5;a\n", "строка 1: время «1.5» не число"},
      {"not a number", "nan;a\n", "не число"},
      {"beyond a double", "1e400;a\n", "не число"},
      {"negative", "-1;a\n", "строка 1: время вне пределов"},
      {"absurd", "1e12;a\n", "время вне пределов"},
      {"control character", "1;a\x01z\n", "управляющий знак"},
      {"UTF-16",
       QByteArray("\xFF\xFE"
                  "1\0;\0a\0",
                  8),
       "не в кодировке UTF-8 или windows-1251"},
      {"NUL", QByteArray("1;a\0b", 5), "не в кодировке"},
      {"a megabyte line", "1;" + QByteArray(1 << 20, 'x') + "\n", "строка 1: строка длиннее 4096"},
      {"a long label", "1;" + QByteArray(501, 'x'), "название длиннее 500"},
  };
  for (const Bad_Case& c : cases) {
    try {
      Parse_Events(c.bytes, ',');
      ADD_FAILURE() << c.name << ": read";
    } catch (const Run_Error& e) {
      EXPECT_EQ(e.number(), Error_Number::Type_Mismatch) << c.name;
      EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.message)))
          << c.name << ": " << e.description().toStdString();
    }
  }
  QByteArray many;
  for (int i = 0; i <= Event_Limit; ++i) many += "1;e\n";
  EXPECT_THROW(Parse_Events(many, ','), Run_Error);
}

class Event_Files : public ::testing::Test {
protected:
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The run-time error reading path raises.
  Run_Error Read_Error(const QString& path) {
    try {
      Read_Event_File(path, ',');
    } catch (const Run_Error& e) {
      return e;
    }
    return Run_Error(0);
  }
  QTemporaryDir dir;
};

TEST_F(Event_Files, Hostile_Paths_Are_One_Message_Without_Waiting) {
  EXPECT_EQ(Read_Error(Path("none.txt")).number(), Error_Number::File_Not_Found);
  EXPECT_TRUE(Read_Error(Path("none.txt")).description().endsWith(Path("none.txt")));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
  EXPECT_EQ(Read_Error(Path("folder")).number(), Error_Number::Path_File_Access);
  EXPECT_TRUE(Read_Error(Path("folder"))
                  .description()
                  .startsWith(QStringLiteral("На месте файла событий папка")));
  EXPECT_EQ(Read_Error(QStringLiteral("/dev/zero")).number(), Error_Number::Path_File_Access);
  const QString fifo = Path("fifo");
  ASSERT_TRUE(Make_Fifo(fifo));
  int number = 0;
  EXPECT_TRUE(Ends_Without_Waiting_On(fifo, [&] { number = Read_Error(fifo).number(); }));
  EXPECT_EQ(number, Error_Number::Path_File_Access);
  Write(Path("large.txt"), QByteArray(Event_File_Limit + 1, '\n'));
  EXPECT_TRUE(Read_Error(Path("large.txt")).description().contains(QStringLiteral("больше 8 МБ")));
  Write(Path("bad.txt"), "1;a\nx;b\n");
  const Run_Error bad = Read_Error(Path("bad.txt"));
  EXPECT_EQ(bad.number(), Error_Number::Type_Mismatch);
  EXPECT_EQ(bad.description(), QStringLiteral("Файл событий ") + Path("bad.txt") +
                                   QStringLiteral(", строка 2: время «x» не число"));
}

TEST_F(Event_Files, Written_And_Read_Back_Unchanged_In_Both_Formats) {
  const std::vector<Flight_Event> events = {
      {0.1 * 3, QStringLiteral("Запуск")}, {1e-5, "a;b"}, {123456.789, "a\tx"},
      {1e9, QStringLiteral("Конец 😀")},    {0, ""},       {7, QStringLiteral("Разворот")}};
  for (const char decimal : {',', '.'}) {
    const QString path = Path("events.txt");
    Write_Event_File(path, events, decimal);
    EXPECT_EQ(Read_Event_File(path, decimal), events) << decimal;
  }
  QFile f(Path("events.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("0.30000000000000004;Запуск\r\n1e-05;a;b\r\n"));
}

TEST_F(Event_Files, An_Event_No_Line_Can_Hold_Leaves_The_Old_File) {
  const QString path = Path("events.txt");
  Write_Event_File(path, {{1, "old"}}, ',');
  for (const Flight_Event& bad : {Flight_Event{1, "two\nlines"}, Flight_Event{-1, "x"},
                                  Flight_Event{1, " padded"}, Flight_Event{std::nan(""), "x"}}) {
    EXPECT_THROW(Write_Event_File(path, {{2, "new"}, bad}, ','), Run_Error);
    EXPECT_EQ(Read_Event_File(path, ','), (std::vector<Flight_Event>{{1, "old"}}));
  }
}

}  // namespace
