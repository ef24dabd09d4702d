// The settings file: the line-preserving INI text, the two primitives, and reading and writing the
// main window's controls.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <string>
#include <thread>
#include <functional>
#include <memory>
#include <optional>

#include "app/Main_Form.h"
#include "dialogs/Program_Dialogs.h"
#include "session/Trajectory_Session.h"
#include "session/Trajectory_Session.h"
#include "dialogs/CommonDialog.h"
#include "platform/File_System.h"
#include "platform/Run_Error.h"
#include "app/Frame_Settings.h"
#include "settings/INI_Functions.h"
#include "settings/Recent_Files.h"
#include "settings/Ini_Text.h"
#include "support/Fifo_Watchdog.h"
#include "support/Main_Form_Fixture.h"
#include "support/Scripted_Platform.h"
#include "support/Session_Test_Access.h"

// Checks how settings text is parsed, edited, stored on disk and moved to and from the main
// window's controls. The tests climb in layers: first byte arrays in memory, then single keys in
// real files under a temporary folder, then whole forms, and last the program run from start to
// exit. File tests share a fixture that pairs one settings path with a scripted platform, whose
// recorded messages show which errors the user would have seen. Most expectations compare raw
// bytes, since line ends, spacing and the encoding of untouched lines are part of what must
// survive. Tests that rebuild the form have to point its session at the test's file again before
// calling Settings.
extern char** environ;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// tell the two apart has to check for the file itself. No text mode is asked for, which keeps CR
// LF pairs visible to the comparisons.
QByteArray Bytes_Of(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Opening with WriteOnly empties an existing file first, so the result is exactly these bytes. The
// assertions return from this helper alone: the test is marked as failed, but the calling test
// goes on to its next statement.
void Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A misspelt fixture name comes back as an empty array rather than an error, which is why several
// tests check the content before they build on it.
QByteArray Fixture(const char* name) {
  return Bytes_Of(QStringLiteral(TRAJELO_TEST_DATA "/settings/") + QString::fromLatin1(name));
}

QByteArray Cp1251(const char* utf8) {
  // The few Cyrillic letters the tests use, as the Russian ANSI code page writes them.
  QByteArray out;
  // The letters from А to я lie in one unbroken run in both tables, so a fixed offset converts
  // them: П is U+041F and becomes 0xC0 + 0x0F = 0xCF. Any other character is cut to its low byte,
  // which is right for ASCII only. Ё and ё lie outside the run and must not be passed in.
  for (const QChar c : QString::fromUtf8(utf8)) {
    const ushort u = c.unicode();
    if (u >= 0x0410 && u <= 0x044F)
      out += static_cast<char>(0xC0 + (u - 0x0410));
    else
      out += static_cast<char>(u);
  }
  return out;
}

// Marks a literal as UTF-8 where it stands beside Cp1251 pieces in one expected text; the bytes
// are passed on unchanged.
QByteArray Utf8(const char* text) { return QByteArray(text); }

// ---------------------------------------------------------------------------------------------
// Ini_Text: which line a key is, and what a write changes.

struct Lookup_Case {
  const char* what;
  QByteArray text;
  const char* section;
  const char* key;
  // An empty optional means the key was not found, while an optional that holds an empty string
  // means the key is there with nothing after the equals sign. The comparison keeps the two apart.
  std::optional<QString> expected;
};

TEST(Ini_Text_Lookup, Finds_The_Key_The_Way_Reading_And_Writing_Agree_On) {
  // The rows with two encodings show that decoding is settled line by line: in one and the same
  // text the key k is read from Windows-1251 bytes and the key j from UTF-8 bytes. Duplicate rows
  // fix that the first section and the first key win, even when a later section of the same name
  // also has the key.
  const Lookup_Case cases[] = {
      {"plain", "[A]\nk=v\n", "A", "k", "v"},
      {"names ignore case, blanks trimmed", "[a]\n  K = v  \n", "A", "k", "v"},
      {"backslashes untouched", "[A]\nk=C:\\data\\new\n", "A", "k", "C:\\data\\new"},
      {"no comments inside a value", "[A]\nk=1;2 # x\n", "A", "k", "1;2 # x"},
      {"comment lines skipped", "[A]\n;k=1\n#k=3\nk=2\n", "A", "k", "2"},
      {"first of two keys", "[A]\nk=1\nk=2\n", "A", "k", "1"},
      {"first of two sections", "[A]\nk=1\n[A]\nk=2\n", "A", "k", "1"},
      {"key of the next section", "[A]\n[B]\nk=1\n", "A", "k", std::nullopt},
      {"key before any section", "k=v\n[A]\n", "A", "k", std::nullopt},
      {"missing section", "[A]\nk=v\n", "B", "k", std::nullopt},
      {"empty file", "", "A", "k", std::nullopt},
      {"present but empty", "[A]\nk=\n", "A", "k", QString()},
      {"line without =", "[A]\nnoise\nk=v", "A", "k", "v"},
      {"byte-order mark", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
      {"CR LF", "[A]\r\nk=v\r\n", "A", "k", "v"},
      {"lone CR, no final line end", "[A]\rk=v", "A", "k", "v"},
      {"windows-1251", "[A]\nk=" + Cp1251("Привет") + "\n", "A", "k", QStringLiteral("Привет")},
      {"UTF-8", "[A]\nk=Привет\n", "A", "k", QStringLiteral("Привет")},
      {"windows-1251 beside UTF-8", "[A]\nk=" + Cp1251("Привет") + "\nj=Пока\n", "A", "k",
       QStringLiteral("Привет")},
      {"UTF-8 beside windows-1251", "[A]\nk=" + Cp1251("Привет") + "\nj=Пока\n", "A", "j",
       QStringLiteral("Пока")},
      {"a windows-1251 section name beside UTF-8 lines",
       "[" + Cp1251("Раздел") + "]\nk=v\n; заметка\n", "Раздел", "k", QStringLiteral("v")},
  };
  for (const Lookup_Case& c : cases) {
    const Ini_Text ini(c.text);
    // Section and key are decoded from UTF-8 here, so the row with a Cyrillic section name
    // compares characters, not bytes: its header is stored in Windows-1251.
    EXPECT_EQ(ini.Value(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), c.expected)
        << c.what;
  }
}

struct Edit_Case {
  const char* what;
  QByteArray before;
  QString section, key, value;
  QByteArray after;
};

// Each row gives the whole file before and after, so any stray change to another line shows. A
// changed value replaces everything after the equals sign, while an equal value leaves the line
// alone: "k = 1 " set to 1 stays as it is, but set to 2 becomes "k =2", with the blank before the
// sign kept and the one after it gone.
TEST(Ini_Text_Edit, Changes_Only_The_Line_Of_The_Key) {
  // The rows on the main encoding have two non-ASCII lines in one encoding against one in the
  // other; the larger group decides how a new line is written, even inside a section whose own
  // entry uses the other. A line that already holds non-ASCII text keeps its own encoding where
  // the new value allows it. The row with "Рё" is an exception: its code-page bytes would be D0
  // B8, which is valid UTF-8 for "и", so the line goes to UTF-8.
  const Edit_Case cases[] = {
      {"new file", "", "A", "k", "v", "[A]\nk=v\n"},
      {"value replaced, CR LF kept", "[A]\r\nk=1\r\nz=0\r\n", "A", "k", "2",
       "[A]\r\nk=2\r\nz=0\r\n"},
      {"same value keeps the spacing", "[A]\r\nk = 1 \r\n", "A", "k", "1", "[A]\r\nk = 1 \r\n"},
      {"new value after the key as written", "[A]\r\nk = 1\r\n", "A", "k", "2", "[A]\r\nk =2\r\n"},
      {"key written as the file spells it", "[a]\nKEY=1\n", "A", "key", "2", "[a]\nKEY=2\n"},
      {"only the first of two keys", "[A]\nk=1\nk=1\n", "A", "k", "3", "[A]\nk=3\nk=1\n"},
      {"missing key after the section's last entry",
       "[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2\r\n", "A", "k", "v",
       "[A]\r\nx=1\r\nk=v\r\n\r\n; about B\r\n[B]\r\ny=2\r\n"},
      {"missing key of an empty section", "[A]\n[B]\n", "A", "k", "v", "[A]\nk=v\n[B]\n"},
      // A lone CR before the blank LF line would pair with its LF and the blank line would go.
      {"lone CR file, new key before a blank LF line", "[A]\rx=1\n\n[B]\r", "A", "k", "v",
       "[A]\rx=1\nk=v\n\n[B]\r"},
      {"lone CR file, new key before a blank CR line", "[A]\rx=1\r\r[B]\r", "A", "k", "v",
       "[A]\rx=1\rk=v\r\r[B]\r"},
      {"missing section at the end, last line ended", "[A]\nx=1", "B", "k", "v",
       "[A]\nx=1\n[B]\nk=v\n"},
      {"backslashes", "", "Program_Settings", "InitDir", "C:\\data",
       "[Program_Settings]\nInitDir=C:\\data\n"},
      {"windows-1251 file stays windows-1251", "[A]\r\nk=" + Cp1251("Привет") + "\r\n", "A", "j",
       QStringLiteral("Папка"),
       "[A]\r\nk=" + Cp1251("Привет") + "\r\nj=" + Cp1251("Папка") + "\r\n"},
      {"a letter windows-1251 lacks puts that line in UTF-8, the others keep their bytes",
       "[A]\nk=" + Cp1251("При") + "\n", "A", "j", QStringLiteral("中"),
       "[A]\nk=" + Cp1251("При") + "\nj=" + QStringLiteral("中").toUtf8() + "\n"},
      {"mixed file: a windows-1251 value is changed in windows-1251",
       "[P]\nInitDir=" + Cp1251("Привет") + "\n[O]\nNote=" + Utf8("Привет") + "\n", "P", "InitDir",
       QStringLiteral("Папка"),
       "[P]\nInitDir=" + Cp1251("Папка") + "\n[O]\nNote=" + Utf8("Привет") + "\n"},
      {"mixed file: a UTF-8 value is changed in UTF-8",
       "[P]\nInitDir=" + Cp1251("Привет") + "\n[O]\nNote=" + Utf8("Привет") + "\n", "O", "Note",
       QStringLiteral("Пока"),
       "[P]\nInitDir=" + Cp1251("Привет") + "\n[O]\nNote=" + Utf8("Пока") + "\n"},
      {"an ASCII line takes the main encoding, windows-1251 here",
       "[A]\na=" + Cp1251("Да") + "\nk=1\n", "A", "k", QStringLiteral("Нет"),
       "[A]\na=" + Cp1251("Да") + "\nk=" + Cp1251("Нет") + "\n"},
      {"a new line in the main encoding, windows-1251",
       "[A]\na=" + Cp1251("Да") + "\nb=" + Cp1251("Нет") + "\n[B]\nc=" + Utf8("Да") + "\n", "B",
       "d", QStringLiteral("Папка"),
       "[A]\na=" + Cp1251("Да") + "\nb=" + Cp1251("Нет") + "\n[B]\nc=" + Utf8("Да") +
           "\nd=" + Cp1251("Папка") + "\n"},
      {"a new line in the main encoding, UTF-8",
       "[A]\na=" + Utf8("Да") + "\nb=" + Utf8("Нет") + "\n[B]\nc=" + Cp1251("Да") + "\n", "B", "d",
       QStringLiteral("Папка"),
       "[A]\na=" + Utf8("Да") + "\nb=" + Utf8("Нет") + "\n[B]\nc=" + Cp1251("Да") +
           "\nd=" + Utf8("Папка") + "\n"},
      {"code-page bytes that would read as UTF-8 are written in UTF-8",
       "[A]\nk=" + Cp1251("Привет") + "\n", "A", "k", QStringLiteral("Рё"),
       "[A]\nk=" + Utf8("Рё") + "\n"},
      {"a windows-1251 key with a value the code page lacks: the whole line in UTF-8",
       "[A]\n" + Cp1251("Ключ") + "=1\n", "A", QStringLiteral("ключ"), QStringLiteral("中"),
       "[A]\n" + Utf8("Ключ=中") + "\n"},
      {"a byte-order mark stays before the first line", "\xEF\xBB\xBF[A]\nk=" + Cp1251("Да") + "\n",
       "A", "k", QStringLiteral("Нет"), "\xEF\xBB\xBF[A]\nk=" + Cp1251("Нет") + "\n"},
  };
  for (const Edit_Case& c : cases) {
    Ini_Text ini(c.before);
    ini.Set_Value(c.section, c.key, c.value);
    EXPECT_EQ(ini.Bytes(), c.after) << c.what;
    // Reading the value back from the edited object catches a line that has the right look but
    // would be decoded as other text, or a key written where a lookup does not find it.
    EXPECT_EQ(ini.Value(c.section, c.key), c.value) << c.what;
  }
}

TEST(Ini_Text_Edit, Refuses_What_Would_Not_Stay_One_Line_Of_Its_Kind) {
  // Each row would break the line structure if it were written. A line break in the value starts a
  // second line, the key "k=j" would be read back as k with the value "j=v", and keys that begin
  // with ";" or "[" would turn the entry into a comment or something like a section header.
  const struct {
    QString section, key, value;
  } cases[] = {
      {"A", "k", "two\nlines"}, {"A", "k", "cr\rhere"}, {"A]", "k", "v"}, {"", "k", "v"},
      {"A", "k=j", "v"},        {"A", "", "v"},         {"A", ";k", "v"}, {"A", "[k", "v"},
  };
  const QByteArray before = "[A]\r\nk=1\r\n";
  for (const auto& c : cases) {
    Ini_Text ini(before);
    try {
      ini.Set_Value(c.section, c.key, c.value);
      // Reached only when Set_Value returns normally, so a missing exception counts as a failure,
      // and the byte comparison after the block still runs.
      ADD_FAILURE() << "accepted " << c.section.toStdString() << "/" << c.key.toStdString();
    } catch (const Run_Error& error) {
      EXPECT_EQ(error.number(), Error_Number::Invalid_Argument);
    }
    // A refusal must come before any edit: the text still has to equal its starting bytes, with no
    // half-made section or key in it.
    EXPECT_EQ(ini.Bytes(), before);
  }
}

// ---------------------------------------------------------------------------------------------
// Read_Ini and Write_Ini on real files.

class Settings_File_Test : public ::testing::Test {
protected:
  // If no temporary folder could be made, the fatal failure here keeps the test body from running
  // against a meaningless path.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QStringList Messages() const { return platform.Message_Texts(); }

  // The order of these members matters, because they are initialised from top to bottom: platform
  // refers into scope, and path is computed from dir. Moving either one above its source would use
  // an object that does not exist yet.
  QTemporaryDir dir;
  Scripted_Platform_Scope scope;
  Scripted_Platform& platform = scope.platform;
  // Only the name is fixed here and no file is created, so a test starts without a settings file
  // until it puts one there.
  const QString path = dir.filePath(QStringLiteral("Settings.ini"));
};

TEST_F(Settings_File_Test, Read_Ini_Gives_Empty_Text_For_What_Is_Missing) {
  // Asked before the file exists. A missing file, a missing key and a missing section are all
  // ordinary cases that give empty text, and the check at the end makes sure that none of them
  // brought up a message.
  EXPECT_EQ(Read_Ini(path, "Graph_Settings", "Text_Period"), QString());
  Put(path, "[Graph_Settings]\nText_Period=500\n");
  EXPECT_EQ(Read_Ini(path, "Graph_Settings", "Text_Period"), "500");
  EXPECT_EQ(Read_Ini(path, "Graph_Settings", "Text_View_Value"), QString());
  EXPECT_EQ(Read_Ini(path, "Program_Settings", "InitDir"), QString());
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Settings_File_Test, Read_Ini_Reports_A_Folder_In_Place_Of_The_File) {
  // Makes a directory with the name of the settings file. Unlike a missing file, this is an error
  // that the user is told about, though the caller still gets empty text.
  ASSERT_TRUE(QDir().mkpath(path));
  EXPECT_EQ(Read_Ini(path, "Graph_Settings", "Text_Period"), QString());
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("Ошибка функции Read_Ini №75, '")))
      << Messages()[0].toStdString();
}

TEST_F(Settings_File_Test, A_Fifo_At_The_Path_Is_Refused_Without_Waiting_And_Kept) {
  ASSERT_TRUE(Make_Fifo(path));
  // Starts with a text that Read_Ini cannot be expected to return, so the later comparison with an
  // empty string proves that the call finished and assigned its result.
  QString value = QStringLiteral("unset");
  // Opening a FIFO in the ordinary way blocks until another process opens the other end, so a
  // plain open in the settings code would hang the program here. The helper reports whether the
  // call came back by itself.
  EXPECT_TRUE(Ends_Without_Waiting_On(
      path, [&] { value = Read_Ini(path, "Graph_Settings", "Text_Period"); }));
  EXPECT_EQ(value, QString());
  EXPECT_TRUE(Ends_Without_Waiting_On(
      path, [&] { Write_Ini(path, "Graph_Settings", "Text_Period", "500"); }));
  // The texts stop just before the source line number that ends the message, so that moving code
  // in the settings functions does not break the test.
  const QStringList expected{
      "Ошибка функции Read_Ini №75, 'Не удалось открыть файл настроек: " + path + "', строка ",
      "Ошибка функции Write_Ini №75, 'Не удалось открыть файл настроек: " + path + "', строка "};
  ASSERT_EQ(Messages().size(), 2) << Messages().join("\n").toStdString();
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(Messages()[i].startsWith(expected[i])) << Messages()[i].toStdString();
  // The FIFO is left as it was, not replaced by a file.
  EXPECT_TRUE(QFileInfo(path).exists() && !QFileInfo(path).isFile());

  // The same words as for a file that cannot be opened at all (root opens every file).
  if (geteuid() != 0) {
    // The FIFO has to go before Put is called, since opening it for writing would wait for a
    // reader that never comes.
    QFile::remove(path);
    Put(path, "[Graph_Settings]\nText_Period=500\n");
    // Only the owner's write permission is left, so the file exists and is a regular one but
    // cannot be read. Root is not held back by that, hence the test on the user id around this
    // block.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    platform.messages.clear();
    EXPECT_EQ(Read_Ini(path, "Graph_Settings", "Text_Period"), QString());
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(expected[0])) << Messages()[0].toStdString();
  }
}

TEST_F(Settings_File_Test, Read_Ini_Cuts_Long_Values_To_254_Characters) {
  // The limit counts UTF-16 units, not visible characters. After 253 letters the emoji takes units
  // 254 and 255, so a plain cut at 254 would keep half of it; the expected result drops the pair
  // and ends at 253.
  const QString emoji = QStringLiteral("😀");  // two UTF-16 units
  const struct {
    const char* what;
    QString value, expected;
  } cases[] = {
      {"300 characters", QString(300, QLatin1Char('d')), QString(254, QLatin1Char('d'))},
      {"exactly 254", QString(254, QLatin1Char('e')), QString(254, QLatin1Char('e'))},
      {"no half of a pair", QString(253, QLatin1Char('f')) + emoji + "gg",
       QString(253, QLatin1Char('f'))},
  };
  for (const auto& c : cases) {
    Put(path, "[Program_Settings]\nInitDir=" + c.value.toUtf8() + "\n");
    EXPECT_EQ(Read_Ini(path, "Program_Settings", "InitDir"), c.expected) << c.what;
  }
}

TEST_F(Settings_File_Test, Write_Ini_Creates_The_File_And_Keeps_Other_Lines) {
  Write_Ini(path, "Graph_Settings", "Text_Period", "500");
  EXPECT_EQ(Bytes_Of(path), "[Graph_Settings]\nText_Period=500\n");
  Write_Ini(path, "Program_Settings", "InitDir", "C:\\data");
  // Changes a key in the first section after a second section has been added below it. The
  // expected bytes show the new value in its old place, with the sections still in the order in
  // which they were created.
  Write_Ini(path, "Graph_Settings", "Text_Period", "250");
  EXPECT_EQ(Bytes_Of(path),
            "[Graph_Settings]\nText_Period=250\n[Program_Settings]\nInitDir=C:\\data\n");
  EXPECT_EQ(Read_Ini(path, "Program_Settings", "InitDir"), "C:\\data");
  EXPECT_TRUE(Messages().isEmpty());
}

// Caps the size of files this process may write, as a full disk would.
class File_Size_Limit {
public:
  explicit File_Size_Limit(rlim_t bytes) {
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails with an error instead, and that error is what the code under
    // test should handle.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is lifted before the signal handler is put back, so there is no moment at which a
  // write by the test process could be killed by the signal. The limit holds for the whole
  // process, so an object of this class should live no longer than the call it is meant for.
  ~File_Size_Limit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(Settings_File_Test, A_Failed_Write_Leaves_The_Old_File_Whole_And_Says_So) {
  const QByteArray old = "[Program_Settings]\r\nInitDir=C:\\old\r\n";
  // The rows differ in the stage at which the write fails: finding the folder, meeting a folder in
  // place of the file, checking the value, and storing the bytes. In the last row 4096 characters
  // cannot fit under a limit of 1024 bytes.
  const struct {
    const char* what;
    QString file;
    QString value;
    std::function<void()> prepare;
    rlim_t size_limit;  // 0: none
    int number;
  } cases[] = {
      {"folder missing", dir.filePath("missing/Settings.ini"), "C:\\new", {}, 0, 75},
      {"a folder at the path", dir.filePath("Folder.ini"), "C:\\new",
       [&] { QDir().mkpath(dir.filePath("Folder.ini")); }, 0, 75},
      {"a value with a line break", path, "C:\\new\n[Evil]", {}, 0, 5},
      {"disk full", path, QString(4096, QLatin1Char('x')), {}, 1024, 75},
  };
  for (const auto& c : cases) {
    platform.messages.clear();
    // The good file is written again for each row, also where the row's own target is another
    // path, so the comparison below shows that a failed write elsewhere did not touch it.
    Put(path, old);
    if (c.prepare) c.prepare();
    {
      // The limit lives in a block of its own, so it is gone before the checks run and before the
      // next row writes its files. An optional is used because most rows need no limit at all.
      std::optional<File_Size_Limit> full;
      if (c.size_limit != 0) full.emplace(c.size_limit);
      Write_Ini(c.file, "Program_Settings", "InitDir", c.value);
    }
    ASSERT_EQ(Messages().size(), 1) << c.what;
    EXPECT_TRUE(
        Messages()[0].startsWith(QStringLiteral("Ошибка функции Write_Ini №%1, '").arg(c.number)))
        << c.what << ": " << Messages()[0].toStdString();
    EXPECT_EQ(Bytes_Of(path), old) << c.what;
    // Write_Ini does not make a missing parent folder; it reports the failure and leaves the disk
    // as it was.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing"))) << c.what;
    // No temporary file is left behind either.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList{QStringLiteral("Settings.ini")}) << c.what;
  }
}

// A file system with no room: no inode for the new file, or no block for its bytes. Either is a
// full disk, not a refusal, and the old file stays whole.
TEST_F(Settings_File_Test, A_Full_File_System_Is_Reported_As_A_Full_Disk) {
  // On tmpfs the root directory takes one inode and Settings.ini the other, so with nr_inodes=2 no
  // further file can be created. With 8 KB of space the old file fits, but the 16384 characters of
  // the second value do not.
  const struct {
    const char* what;
    const char* options;  // of the tmpfs the file lies on
    QString value;
  } cases[] = {
      {"out of inodes", "size=1m,nr_inodes=2", "C:\\new"},
      {"out of blocks", "size=8k", QString(16384, QLatin1Char('x'))},
  };
  const QByteArray old = "[Program_Settings]\r\nInitDir=C:\\old\r\n";
  for (const auto& c : cases) {
    platform.messages.clear();
    QTemporaryDir mount_point;
    ASSERT_TRUE(mount_point.isValid());
    const QByteArray where = QFile::encodeName(mount_point.path());
    // Without the right to mount, the test is skipped rather than failed, since nothing has been
    // learned about the settings code.
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, c.options) != 0)
      GTEST_SKIP() << "mounting a tmpfs needs root: " << std::strerror(errno);
    const QString file = mount_point.filePath(QStringLiteral("Settings.ini"));
    Put(file, old);
    Write_Ini(file, "Program_Settings", "InitDir", c.value);
    // The file and the folder listing are taken while the tmpfs is still mounted, because its
    // content is gone afterwards. The checks wait until after the unmount, so that a fatal one
    // cannot leave the file system mounted.
    const QByteArray after = Bytes_Of(file);
    const QStringList left =
        QDir(mount_point.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ::umount2(where.constData(), MNT_DETACH);
    ASSERT_EQ(Messages().size(), 1) << c.what;
    // Running out of room is error 61, whereas the file size limit in the test before this one
    // gives error 75. The number has to tell a full disk apart from a file that could not be
    // opened or written for other reasons.
    EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("Ошибка функции Write_Ini №61, '")))
        << c.what << ": " << Messages()[0].toStdString();
    EXPECT_EQ(after, old) << c.what;
    EXPECT_EQ(left, QStringList{QStringLiteral("Settings.ini")}) << c.what;
  }
}

// How a run of the real program ended, and what its message boxes said.
struct Program_Run {
  bool exited = false;  // false: killed by a signal (or hung and killed by the test)
  int code = -1;        // exit code, or the signal that ended it
  // Set when the time limit ran out. In that case exited is false whatever the final status says,
  // so a hang cannot pass for a normal end.
  bool hung = false;
  QString output;
};

// Runs a copy of the shipped program from program_folder, offscreen, under a limit on the size of
// files it may write (in the shell's ulimit blocks; empty: none). A preloaded helper closes its
// main window after start-up and answers every message box, printing its text.
Program_Run Run_Program(const QString& program_folder, const QString& output_file,
                        const std::string& file_size_limit) {
  const std::string program = QDir(program_folder).filePath("trajelo").toStdString();
  const std::string output = output_file.toStdString();
  // The paths travel as the shell's arguments $0 and $1 rather than inside the script, so blanks
  // or Cyrillic letters in them need no escaping. Because of exec the program takes over the
  // shell's process id, which lets the caller wait for it and kill it directly. The && keeps the
  // program from running without a limit if ulimit fails.
  const std::string script = file_size_limit.empty()
                                 ? "exec \"$0\" > \"$1\" 2>&1"
                                 : "ulimit -f " + file_size_limit + " && exec \"$0\" > \"$1\" 2>&1";
  std::vector<std::string> args{"/bin/sh", "-c", script, program, output};
  std::vector<std::string> env;
  std::string sanitizer_options;
  // Walks the environment of the test process, an array that ends with a null pointer. The
  // variables set below are left out of the copy, so that the child does not get the same name
  // twice.
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    if (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("LD_PRELOAD=", 0) == 0) continue;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
      // The prefix is 13 characters long. The options already set are kept with a colon after
      // them, so "ASAN_OPTIONS=a=1" ends up as "ASAN_OPTIONS=a=1:verify_asan_link_order=0".
      sanitizer_options = entry.substr(13) + ":";
      continue;
    }
    env.push_back(entry);
  }
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back(std::string("LD_PRELOAD=") + TRAJELO_CLOSING_USER);
  // A preloaded library comes before the sanitizer's runtime in a sanitized build.
  env.push_back("ASAN_OPTIONS=" + sanitizer_options + "verify_asan_link_order=0");
  // Builds the null-terminated pointer arrays that posix_spawn expects. The pointers lead into the
  // strings of the vector passed in, so it is taken by reference, and neither args nor env may be
  // changed or destroyed before the spawn.
  const auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (std::string& s : strings) list.push_back(s.data());
    list.push_back(nullptr);
    return list;
  };
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);

  Program_Run run;
  pid_t child = 0;
  // If no process could be started, the default result is returned: not exited, code -1 and no
  // output. A test that expects a normal exit then fails on exited.
  if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv.data(), envp.data()) != 0) return run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // With WNOHANG the call returns 0 as long as the child runs, so the loop can look at the clock
  // between polls. A blocking wait would let a program stuck in a dialog hold up the whole test
  // run.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // A killed child still has to be collected, otherwise it would stay as a zombie. This wait
      // also fills status, so the code below becomes the number of the signal.
      waitpid(child, &status, 0);
      run.hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.exited = !run.hung && WIFEXITED(status);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : -1;
  // Read only after the child has ended, when its redirected output is complete.
  run.output = QString::fromUtf8(Bytes_Of(output_file));
  return run;
}

TEST_F(Settings_File_Test, Under_A_File_Size_Limit_The_Program_Says_So_And_Keeps_The_Old_File) {
  // The program beside its help text and a Settings.ini too large for the limit, which lacks the
  // shift, so that the exit has something to write.
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXECUTABLE), dir.filePath("trajelo")));
  ASSERT_TRUE(
      QFile::copy(QStringLiteral(TRAJELO_RESOURCES "/Справка.txt"), dir.filePath("Справка.txt")));
  QByteArray old = Fixture("example.ini");
  // Makes sure that the replacement below finds its line. Without this check a changed fixture
  // would keep the key, and the exit might have nothing to write.
  ASSERT_TRUE(old.contains("Text_Deviation_Time=0\n"));
  old.replace("Text_Deviation_Time=0\n", "");
  old += "[Other_Tool]\n";
  for (int i = 0; i < 5000; ++i)
    old += "; a note another program keeps here, line " + QByteArray::number(i) + "\n";
  // The 5000 lines come to about 234,000 bytes, above the 204,800 asked for here. A limit of 100
  // blocks is 102,400 bytes at most, so rewriting the file must fail whichever block size the
  // shell uses.
  ASSERT_GT(old.size(), 200 * 1024);  // beyond 100 blocks of 1 KB (or of 512 bytes)
  // The captured output goes to a folder of its own, so it does not turn up in the listing of the
  // program folder that is compared at the end of each case.
  QTemporaryDir outputs;
  ASSERT_TRUE(outputs.isValid());
  // Taken before Settings.ini is first written, so the name is added by hand, and the list is
  // sorted to match the order in which entryList returns names.
  QStringList program_files = QDir(dir.path()).entryList(QDir::Files) << "Settings.ini";
  program_files.sort();

  struct Case {
    const char* what;
    std::string limit;
    bool file_kept;
  };
  for (const Case& c : {Case{"no limit", "", false}, Case{"limit of 100 blocks", "100", true}}) {
    SCOPED_TRACE(c.what);
    // Restores the file for each case, because the run without a limit is expected to change it.
    Put(path, old);
    const Program_Run run =
        Run_Program(dir.path(), outputs.filePath(QString::fromLatin1(c.what)), c.limit);
    EXPECT_FALSE(run.hung);
    EXPECT_TRUE(run.exited) << "ended by signal " << run.code
                            << (run.code == SIGXFSZ ? " (SIGXFSZ)" : "");
    EXPECT_EQ(run.code, 0) << run.output.toStdString();
    // The helper that answers the message boxes prints each text after "message: ", so the start
    // of the line shows both that a box appeared and which function reported the error.
    const QString refused = QStringLiteral("message: Ошибка функции Write_Ini №");
    if (c.file_kept) {
      EXPECT_TRUE(run.output.contains(refused)) << run.output.toStdString();
      EXPECT_TRUE(run.output.contains(QStringLiteral("прежний файл не изменён")))
          << run.output.toStdString();
      EXPECT_EQ(Bytes_Of(path), old);
    } else {
      // The run does write: the missing key is added, the other program's lines stay.
      EXPECT_FALSE(run.output.contains(QStringLiteral("message: "))) << run.output.toStdString();
      const QByteArray now = Bytes_Of(path);
      EXPECT_NE(now, old);
      EXPECT_TRUE(Ini_Text(now).Value(u"Graph_Settings", u"Text_Deviation_Time").has_value());
      // The new key belongs in Graph_Settings, above the other program's section, so everything
      // from [Other_Tool] to the end must still be the same run of bytes.
      EXPECT_TRUE(now.endsWith(old.mid(old.indexOf("[Other_Tool]"))));
    }
    // Nothing half-written is left beside the program.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), program_files);
  }
}

TEST_F(Settings_File_Test, A_Symbolic_Link_At_The_Path_Is_Not_Written_Through) {
  const QByteArray target_bytes = "[Program_Settings]\nInitDir=/keep\n";
  // The two turns use different target names. With a dangling link the write must not create the
  // target, and with a real one it must not change it. In both, the link itself must survive
  // rather than be replaced by a regular file.
  for (const bool dangling : {true, false}) {
    platform.messages.clear();
    // Removes the link left by the previous turn, not the file it points to; creating the new link
    // would fail while the name is taken.
    QFile::remove(path);
    const QString target = dir.filePath(dangling ? "elsewhere.ini" : "real.ini");
    if (!dangling) Put(target, target_bytes);
    ASSERT_TRUE(QFile::link(target, path));

    Write_Ini(path, "Program_Settings", "InitDir", "/new");

    ASSERT_EQ(Messages().size(), 1) << dangling;
    EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("Ошибка функции Write_Ini №75, '")))
        << Messages()[0].toStdString();
    EXPECT_TRUE(Messages()[0].contains(QStringLiteral("символической ссылкой")));
    // QFileInfo answers isSymLink for the link itself even when its target is missing, so the same
    // checks serve both turns.
    const QFileInfo link(path);
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), target);
    if (dangling)
      EXPECT_FALSE(QFileInfo::exists(target));
    else
      EXPECT_EQ(Bytes_Of(target), target_bytes);
  }
}

TEST_F(Settings_File_Test, The_File_Lives_Beside_The_Program_Unless_That_Folder_Is_Read_Only) {
  // Program folders of the test's own, whatever folder the test runner itself sits in.
  EXPECT_EQ(Settings_File_In(dir.path()), dir.filePath("Settings.ini"));

  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  ASSERT_FALSE(config.isEmpty());
  // The configuration folder is deleted first, so the later check that it is a directory proves
  // that Settings_File_In created it.
  QDir(config).removeRecursively();
  const QString elsewhere = File_System::Join(config, "Settings.ini");
  // A program folder that does not exist is treated like one that cannot be written to: the result
  // is the file in the user's configuration folder.
  EXPECT_EQ(Settings_File_In(dir.filePath("no/such/folder")), elsewhere);
  EXPECT_TRUE(QFileInfo(config).isDir());

  // Only a user whom permissions bind meets a read-only folder: root writes anywhere.
  const QString read_only = dir.filePath("read_only");
  ASSERT_TRUE(QDir().mkpath(read_only));
  ASSERT_TRUE(QFile::setPermissions(read_only, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  // Asks whether the folder can really be written to instead of trusting the permission bits just
  // set, since they do not bind root and the expectation would then be wrong.
  if (!QFileInfo(read_only).isWritable()) {
    EXPECT_EQ(Settings_File_In(read_only), elsewhere);
  }
  // Gives the write permission back, so that the folder no longer stands in the way of later work
  // or of the clean-up of the temporary folder.
  QFile::setPermissions(read_only,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  // The running program goes by the same rule in its own folder.
  EXPECT_EQ(Default_Settings_File(), Settings_File_In(File_System::Program_Folder()));
}

// ---------------------------------------------------------------------------------------------
// Settings(mode, form): the main window's controls and the file.

class Settings_Form_Test : public Settings_File_Test {
protected:
  // The base part runs first, so the form is built when the temporary folder is known to be valid.
  // The session is then pointed at the test's own file; a form built later in a test starts
  // without this and needs the same assignment.
  void SetUp() override {
    Settings_File_Test::SetUp();
    form = std::make_unique<Main_Form>();
    Test_State(Session()).Settings_File = path;
  }
  Trajectory_Session& Session() { return form->Session(); }
  Program_Dialogs& Dialogs() { return form->Dialogs(); }
  // Destroys the form explicitly while the scripted platform and the temporary folder still exist,
  // since both belong to the base class and are released after this.
  void TearDown() override {
    form.reset();
    Settings_File_Test::TearDown();
  }

  // Check boxes in the file's order, then fields.
  std::vector<int> Boxes() const {
    return {Value(form->Check_Full_Axes),           Value(form->Check_Fine_Axes),
            Value(form->Check_Aproximation_Delete), Value(form->Check_Aproximation_Average),
            Value(form->Check_Shape_Visible),       Value(form->Check_Thickness_Graphics_Axes)};
  }
  QStringList Fields() const {
    return {form->Text_Period->text(),           form->Text_Thickness_Graphics->text(),
            form->Text_View_Value->text(),       form->Text_Color_Values_Begin->text(),
            form->Text_Color_Values_End->text(), form->Text_Deviation_Time->text()};
  }

  // In the order that Boxes uses, so the single 1 is Check_Fine_Axes: a new form starts with the
  // fine grid on and the other boxes off.
  const std::vector<int> designed_boxes{0, 1, 0, 0, 0, 0};
  // In the order that Fields uses. Tests whose file holds the designed values compare against this
  // list by index, so the two orders must stay the same.
  const QStringList designed_fields{"1000", "1", "1", "0", "10", "0"};
  std::unique_ptr<Main_Form> form;
};

TEST_F(Settings_Form_Test, Without_A_File_The_Controls_Keep_Their_Designed_Values) {
  // Mode 0 reads the file into the controls and mode 1 writes the controls to the file. With no
  // file, reading changes no box or field and gives no message, and it must not create the file
  // either.
  Settings(0, *form, Test_State(Session()).Settings_File, Dialogs().Open);
  EXPECT_EQ(Boxes(), designed_boxes);
  EXPECT_EQ(Fields(), designed_fields);
  // The tag holds the last accepted text of the field, so it has to match the shown value even
  // when nothing was read.
  EXPECT_EQ(form->Text_Period->Tag(), "1000");
  EXPECT_EQ(form->Text_Deviation_Time->Tag(), "0");
  EXPECT_EQ(Dialogs().Open.InitDir(), QString());
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(Settings_Form_Test, First_Run_Writes_The_File_Byte_For_Byte_With_Lf) {
  // The fixture has C:\data as its folder, so the dialog needs the same one before saving. The
  // other values come from the form's design, which means that changing a default in the form also
  // calls for a new example.ini.
  Dialogs().Open.Set_InitDir("C:\\data");
  Settings(1, *form, Test_State(Session()).Settings_File, Dialogs().Open);
  EXPECT_EQ(Bytes_Of(path), Fixture("example.ini"));
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Settings_Form_Test, Every_Key_Survives_A_Round_Trip) {
  const QString folder = QStringLiteral("C:\\Данные\\полёты 2013");
  Dialogs().Open.Set_InitDir(folder);
  Set_Value(form->Check_Full_Axes, 1);  // clears the fine grid
  Set_Value(form->Check_Aproximation_Average, 1);
  Set_Value(form->Check_Shape_Visible, 1);
  Set_Value(form->Check_Thickness_Graphics_Axes, 1);
  const QStringList fields{"500", "3", "42", "1,5", "7,25", "0,5"};
  // Listed in the same order as the texts above, since the loop pairs the two lists by index.
  const QList<Numeric_Field*> field_widgets{
      form->Text_Period,           form->Text_Thickness_Graphics,
      form->Text_View_Value,       form->Text_Color_Values_Begin,
      form->Text_Color_Values_End, form->Text_Deviation_Time};
  for (int i = 0; i < fields.size(); ++i) field_widgets[i]->setText(fields[i]);
  const std::vector<int> saved = Boxes();
  Settings(1, *form, Test_State(Session()).Settings_File, Dialogs().Open);

  // A new form starts from its designed values, so what it shows after the read can only have come
  // from the file.
  form = std::make_unique<Main_Form>();
  Test_State(Session()).Settings_File = path;
  Settings(0, *form, Test_State(Session()).Settings_File, Dialogs().Open);
  EXPECT_EQ(Boxes(), saved);
  // A second comparison with fixed numbers. If setting the boxes had no effect, saved would hold
  // the designed values and the first comparison alone would still pass.
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 0, 0, 1, 1, 1}));
  EXPECT_EQ(Fields(), fields);
  EXPECT_EQ(form->Text_Period->Tag(), "500");
  EXPECT_EQ(form->Text_Deviation_Time->Tag(), "0,5");
  EXPECT_EQ(Dialogs().Open.InitDir(), folder);
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
}

TEST_F(Settings_Form_Test,
       A_Windows_Made_File_Is_Read_And_Written_Back_Unchanged_But_For_Our_Keys) {
  const QByteArray original = Fixture("windows_crlf.ini");
  ASSERT_FALSE(original.isEmpty());
  Put(path, original);
  Settings(0, *form, Test_State(Session()).Settings_File, Dialogs().Open);
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
  EXPECT_EQ(Dialogs().Open.InitDir(), QStringLiteral("C:\\Users\\Привет\\data"));
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 0, 0, 1, 0, 1}));
  EXPECT_EQ(Fields(), (QStringList{"250", "2", "7", "0,5", "12", "1,5"}));
  EXPECT_EQ(form->Text_Period->Tag(), "250");
  EXPECT_EQ(form->Text_Deviation_Time->Tag(), "1,5");

  // Saving the values just read must give the same file byte for byte. That includes lines with
  // blanks around the equals sign, such as "Check_Full_Axes = 1", because an equal value leaves
  // its line untouched.
  Settings(1, *form, Test_State(Session()).Settings_File, Dialogs().Open);
  EXPECT_EQ(Bytes_Of(path), original);

  Set_Value(form->Check_Shape_Visible, 1);
  form->Text_Period->setText("300");
  Dialogs().Open.Set_InitDir(QStringLiteral("D:\\Папка"));
  Settings(1, *form, Test_State(Session()).Settings_File, Dialogs().Open);
  QByteArray expected = original;
  // The folder changes, but its line stays in Windows-1251 with CR LF, as the Windows program
  // wrote it. The expected text is made from the original by replacing just the three changed
  // lines, so any other difference fails the comparison.
  expected.replace("InitDir=C:\\Users\\" + Cp1251("Привет") + "\\data\r\n",
                   "InitDir=D:\\" + Cp1251("Папка") + "\r\n");
  expected.replace("Check_Shape_Visible=0\r\n", "Check_Shape_Visible=1\r\n");
  expected.replace("Text_Period=250\r\n", "Text_Period=300\r\n");
  EXPECT_EQ(Bytes_Of(path), expected);
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
}

TEST_F(Settings_Form_Test, The_Grid_Pair_Ends_Up_As_The_File_Has_It) {
  const struct {
    const char* full;
    const char* fine;
    int expected_full, expected_fine;
  } cases[] = {{"1", "0", 1, 0}, {"0", "1", 0, 1}, {"0", "0", 0, 0}, {"1", "1", 0, 1}};
  for (const auto& c : cases) {
    form = std::make_unique<Main_Form>();
    Test_State(Session()).Settings_File = path;
    QByteArray text = Fixture("example.ini");
    text.replace("Check_Full_Axes=0", QByteArray("Check_Full_Axes=") + c.full);
    text.replace("Check_Fine_Axes=1", QByteArray("Check_Fine_Axes=") + c.fine);
    Put(path, text);
    Settings(0, *form, Test_State(Session()).Settings_File, Dialogs().Open);
    EXPECT_EQ(Value(form->Check_Full_Axes), c.expected_full) << c.full << c.fine;
    EXPECT_EQ(Value(form->Check_Fine_Axes), c.expected_fine) << c.full << c.fine;
  }
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Settings_Form_Test, A_Restored_Period_Counts_As_Accepted) {
  QByteArray text = Fixture("example.ini");
  text.replace("Text_Period=1000", "Text_Period=500");
  Put(path, text);
  // Besides the text, the tag must take the restored value. If it kept the designed 1000, the
  // field would show one period while another still counted as accepted.
  Settings(0, *form, Test_State(Session()).Settings_File, Dialogs().Open);
  EXPECT_EQ(form->Text_Period->text(), "500");
  EXPECT_EQ(form->Text_Period->Tag(), "500");
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Settings_Form_Test, A_Bad_Check_Box_Value_Is_Reported_Once_And_The_Rest_Is_Still_Read) {
  // This file has the box at 0 and the design has it at 0 too, so the test sets it to 1
  // beforehand. A final 1 then proves that the box was left alone, neither read from the file nor
  // reset.
  const QByteArray original = Fixture("windows_crlf.ini");
  const QByteArray line = "Check_Shape_Visible=0\r\n";
  const struct {
    const char* what;
    QByteArray replacement;
    const char* message;  // null: the box keeps its value without a word
  } cases[] = {
      {"missing", "", nullptr},
      {"empty", "Check_Shape_Visible=\r\n", nullptr},
      {"not a number", "Check_Shape_Visible=yes\r\n",
       "Ошибка функции Settings №13, 'Type mismatch', строка "},
      {"not 0 or 1", "Check_Shape_Visible=2\r\n", "Ошибка функции Settings №380, "},
      {"beyond 16 bits", "Check_Shape_Visible=70000\r\n",
       "Ошибка функции Settings №6, 'Overflow', строка "},
  };
  for (const auto& c : cases) {
    platform.messages.clear();
    form = std::make_unique<Main_Form>();
    Test_State(Session()).Settings_File = path;
    Set_Value(form->Check_Shape_Visible, 1);  // what the box shows before the file is read
    QByteArray text = original;
    ASSERT_TRUE(text.contains(line));
    // Swaps the whole line including its line end, so the "missing" row removes the key
    // altogether, while the "empty" row leaves the key without a value.
    text.replace(line, c.replacement);
    Put(path, text);

    Settings(0, *form, Test_State(Session()).Settings_File, Dialogs().Open);

    if (c.message) {
      ASSERT_EQ(Messages().size(), 1) << c.what;
      EXPECT_TRUE(Messages()[0].startsWith(QString::fromUtf8(c.message)))
          << c.what << ": " << Messages()[0].toStdString();
    } else {
      EXPECT_TRUE(Messages().isEmpty()) << c.what << ": " << Messages().join("\n").toStdString();
    }
    EXPECT_EQ(Value(form->Check_Shape_Visible), 1) << c.what;
    // Everything after the bad key still comes from the file, not from the design.
    EXPECT_EQ(Boxes(), (std::vector<int>{1, 0, 0, 1, 1, 1})) << c.what;
    EXPECT_EQ(Fields(), (QStringList{"250", "2", "7", "0,5", "12", "1,5"})) << c.what;
    EXPECT_EQ(form->Text_Period->Tag(), "250") << c.what;
    EXPECT_EQ(form->Text_Deviation_Time->Tag(), "1,5") << c.what;
  }
}

TEST_F(Settings_Form_Test, Several_Bad_Check_Box_Values_Give_One_Message) {
  QByteArray text = Fixture("windows_crlf.ini");
  // The pattern has blanks around the equals sign because this fixture spells the line that way;
  // without them nothing would be replaced.
  text.replace("Check_Full_Axes = 1\r\n", "Check_Full_Axes = yes\r\n");
  text.replace("Check_Aproximation_Average=1\r\n", "Check_Aproximation_Average=x\r\n");
  Put(path, text);
  Settings(0, *form, Test_State(Session()).Settings_File, Dialogs().Open);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("Ошибка функции Settings №13, ")));
  // The two bad boxes keep their designed values; the good ones are read.
  EXPECT_EQ(Boxes(), (std::vector<int>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(form->Text_Period->text(), "250");
}

// A value from the file goes through its field's correction, with the limits and texts a typed
// value gets; a number the field shows as it stands goes back to the file unchanged.
TEST_F(Settings_Form_Test, Field_Values_From_The_File_Are_Corrected_As_Typed_Ones) {
  // Two kinds of bad value are told apart. Error 380 goes with a value moved to one the field
  // allows, such as -1 becoming 1 for the period. Error 6 goes with a value too large to use, for
  // which the field keeps its designed value.
  const char* const corrected = "Ошибка функции Settings №380, 'Invalid property value', строка ";
  const char* const unusable = "Ошибка функции Settings №6, 'Overflow', строка ";
  // The limits for the two time fields come from signed 32-bit milliseconds, at most 2147483647. A
  // period is already in milliseconds, so that number passes and the next one fails. The deviation
  // is in seconds: 2147483 gives 2147483000 and fits, while 2147484 gives 2147484000 and does not.
  const struct {
    const char* key;
    const char* value;     // null: the line is left out
    const char* expected;  // the field's text, and what the exit writes back
    const char* message;   // the start of the one message; null: none
  } cases[] = {
      {"Text_Period", "-1", "1", corrected},
      {"Text_Period", "0", "1", corrected},
      {"Text_Period", "abc", "1", corrected},
      {"Text_Period", "", "1000", nullptr},  // empty or missing: the designed value
      {"Text_Period", nullptr, "1000", nullptr},
      {"Text_Period", "500ms", "500", nullptr},
      {"Text_Period", "250", "250", nullptr},
      {"Text_Period", "2147483647", "2147483647", nullptr},
      // Periods no scaling can use (beyond 32-bit whole milliseconds): the designed value.
      {"Text_Period", "99999999999999999999", "1000", unusable},
      {"Text_Period", "2147483648", "1000", unusable},
      {"Text_Period", "1e308", "1000", unusable},
      {"Text_Period", "1e999", "1000", unusable},
      {"Text_Thickness_Graphics", "1e9", "10", corrected},
      {"Text_Thickness_Graphics", "0", "1", corrected},
      {"Text_Thickness_Graphics", "2.5", "2,5", nullptr},  // the field reads a point
      {"Text_Thickness_Graphics", "10", "10", nullptr},
      {"Text_Thickness_Graphics", nullptr, "1", nullptr},
      {"Text_View_Value", "0", "1", corrected},
      {"Text_View_Value", "5000", "5000", nullptr},  // bounded once a trajectory is loaded
      {"Text_Color_Values_Begin", "-1", "0", corrected},
      {"Text_Color_Values_Begin", "", "0", nullptr},
      {"Text_Color_Values_End", "0", "1", corrected},
      {"Text_Color_Values_End", "7,25", "7,25", nullptr},
      {"Text_Color_Values_End", nullptr, "10", nullptr},
      {"Text_Deviation_Time", "-5", "0", corrected},
      {"Text_Deviation_Time", "1,5", "1,5", nullptr},
      {"Text_Deviation_Time", "", "0", nullptr},
      {"Text_Deviation_Time", "2147483", "2147483", nullptr},
      {"Text_Deviation_Time", "2147484", "0", unusable},  // its milliseconds pass 32 bits
      {"Text_Deviation_Time", "1e308", "0", unusable},
  };
  const QByteArray example = Fixture("example.ini");
  for (const auto& c : cases) {
    const std::string what = std::string(c.key) + "=" + (c.value ? c.value : "(no line)");
    platform.messages.clear();
    form = std::make_unique<Main_Form>();
    Test_State(Session()).Settings_File = path;
    QByteArray text = example;
    // Searches for the key together with its equals sign, so that a key name inside a longer word
    // is not taken for the line.
    const int at = text.indexOf(QByteArray(c.key) + "=");
    ASSERT_GE(at, 0) << what;
    // One past the line feed, so the replacement covers the whole line, and a null value removes
    // it without leaving a blank line behind.
    const int end = text.indexOf('\n', at) + 1;
    text.replace(at, end - at, c.value ? QByteArray(c.key) + "=" + c.value + "\n" : QByteArray());
    Put(path, text);

    Settings(0, *form, Test_State(Session()).Settings_File, Dialogs().Open);
    // The field is found by its object name, which is the same as its key in the file. Renaming
    // one without the other makes the lookup return null.
    Numeric_Field* field = form->findChild<Numeric_Field*>(QString::fromLatin1(c.key));
    ASSERT_NE(field, nullptr) << what;
    EXPECT_EQ(field->text(), QString::fromUtf8(c.expected)) << what;
    if (field == form->Text_Period || field == form->Text_Deviation_Time) {
      EXPECT_EQ(field->Tag(), field->text()) << what << ": the restored value counts as accepted";
    }
    if (c.message) {
      ASSERT_EQ(Messages().size(), 1) << what << ": " << Messages().join("\n").toStdString();
      EXPECT_TRUE(Messages()[0].startsWith(QString::fromUtf8(c.message)))
          << what << ": " << Messages()[0].toStdString();
    } else {
      EXPECT_TRUE(Messages().isEmpty()) << what << ": " << Messages().join("\n").toStdString();
    }
    // The other fields are the file's, which holds the designed values.
    const QList<Numeric_Field*> in_order{form->Text_Period,           form->Text_Thickness_Graphics,
                                         form->Text_View_Value,       form->Text_Color_Values_Begin,
                                         form->Text_Color_Values_End, form->Text_Deviation_Time};
    // One bad value must not spoil its neighbours, so the remaining fields are compared with the
    // designed list by position.
    for (qsizetype i = 0; i < in_order.size(); ++i) {
      if (in_order[i] != field) {
        EXPECT_EQ(in_order[i]->text(), designed_fields[i]) << what;
      }
    }

    // Saving right after reading shows that the corrected text reaches the file, so the same
    // complaint does not return at the next start. For the rows without a line it also shows that
    // the missing key is added.
    Settings(1, *form, Test_State(Session()).Settings_File, Dialogs().Open);
    EXPECT_EQ(Read_Ini(path, QStringLiteral("Graph_Settings"), QString::fromLatin1(c.key)),
              QString::fromUtf8(c.expected))
        << what;
  }
}

// Several bad values: each field corrected, one message for the file. The program itself, from
// start to exit, says so and writes the corrected values.
TEST_F(Settings_Form_Test, Several_Bad_Field_Values_Give_One_Message_And_Are_Written_Corrected) {
  QByteArray text = Fixture("example.ini");
  text.replace("Text_Period=1000", "Text_Period=-1");
  text.replace("Text_Thickness_Graphics=1", "Text_Thickness_Graphics=1e9");
  text.replace("Check_Shape_Visible=0", "Check_Shape_Visible=2");
  Put(path, text);
  // The form from SetUp already has its session and path. It is dropped so that the new one finds
  // the file through the override during its own start-up, without help from the test.
  form.reset();
  Main_Form::Settings_File_Override = path;
  form = std::make_unique<Main_Form>();
  form->Form_Load();
  // The override is static and would carry over to forms built by later tests. It can be cleared
  // at this point because the loaded form keeps its path: the exit below still writes to the same
  // file.
  Main_Form::Settings_File_Override.clear();
  QStringList errors;
  // Start-up may show messages on other matters, so only those that mention Settings are counted.
  // Three values in the file are bad, yet one message is expected for them together.
  for (const QString& m : Messages())
    if (m.contains(QStringLiteral("Settings"))) errors << m;
  ASSERT_EQ(errors.size(), 1) << Messages().join("\n").toStdString();
  EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Ошибка функции Settings №380, ")));
  EXPECT_EQ(form->Text_Period->text(), "1");
  EXPECT_EQ(form->Text_Period->Tag(), "1");
  EXPECT_EQ(form->Text_Thickness_Graphics->text(), "10");
  EXPECT_EQ(Value(form->Check_Shape_Visible), 0);
  form->Form_Unload();
  EXPECT_EQ(Read_Ini(path, QStringLiteral("Graph_Settings"), QStringLiteral("Text_Period")), "1");
  EXPECT_EQ(
      Read_Ini(path, QStringLiteral("Graph_Settings"), QStringLiteral("Text_Thickness_Graphics")),
      "10");
}

TEST_F(Settings_Form_Test, Other_Modes_Do_Nothing) {
  QByteArray text = Fixture("example.ini");
  text.replace("Text_Period=1000", "Text_Period=500");
  Put(path, text);
  // Three different numbers are in play: 42 in the field, 500 in the file and 1000 in the design.
  // An unwanted read, write or reset would therefore show in one of the two checks.
  form->Text_Period->setText("42");
  for (const int mode : {2, -1, 100}) {
    Settings(mode, *form, Test_State(Session()).Settings_File, Dialogs().Open);
    EXPECT_EQ(form->Text_Period->text(), "42") << mode;
    EXPECT_EQ(Bytes_Of(path), text) << mode;
  }
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Settings_Form_Test, Saving_Through_A_Link_Is_Refused_With_One_Message) {
  const QString target = dir.filePath("elsewhere.ini");
  ASSERT_TRUE(QFile::link(target, path));
  Settings(1, *form, Test_State(Session()).Settings_File, Dialogs().Open);
  // Saving covers many keys, but the refusal is the same for all of them, so the user gets one
  // message and not one for each key. It carries the name Write_Ini because the error is reported
  // there.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("Ошибка функции Write_Ini №75, ")));
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(QFileInfo(path).isSymLink());
}

// A whole run: start-up, a load, the exit.
using Settings_Run_Test = Main_Form_Fixture;

TEST_F(Settings_Run_Test, Lines_Of_Other_Programs_Keep_Their_Bytes_In_Any_Mix_Of_Encodings) {
  // InitDir as a Windows program wrote it, a note and a comment another program wrote in UTF-8.
  QByteArray original = Fixture("example.ini");
  const QByteArray init_dir_line = "InitDir=C:\\data\n";
  ASSERT_TRUE(original.contains(init_dir_line));
  // The folder line becomes the one Windows-1251 line, while the comment put at the top and the
  // note put at the end are UTF-8. A save that converted the file to a single encoding would
  // damage one side or the other.
  original.replace(init_dir_line, "InitDir=C:\\" + Cp1251("Привет") + "\n");
  original.prepend(Utf8("; заметка другой программы\n"));
  original += Utf8("[Other_Tool]\nNote=Привет\n");

  const struct {
    const char* what;
    QString data_folder;
  } cases[] = {
      {"a load from a Latin folder", folder.path()},
      {"a load from a Cyrillic folder", folder.filePath(QStringLiteral("Данные"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous form is destroyed before its settings file is put back, so the new run starts
    // from the original bytes and not from what the last turn saved.
    form.reset();
    Main_Form::Program_Folder_Override = folder.path();
    Put(folder.filePath("Settings.ini"), original);
    ASSERT_TRUE(QDir().mkpath(c.data_folder));
    const QString data = QDir(c.data_folder).filePath("run.csv");
    // Long enough (in seconds) for every field to keep its value through the load.
    QByteArray samples;
    for (int i = 0; i < 30; ++i) samples += QByteArray::number(i) + ";1;2\r\n";
    Put(data, samples);

    Main_Form& f = Start();
    // Proves that the folder was decoded properly before the load changes it; otherwise the final
    // comparison could hide a reading error.
    EXPECT_EQ(Dialogs().Open.InitDir(), QStringLiteral("C:\\Привет"));
    Load(data);
    f.Form_Unload();

    // Only the folder changed, and in the encoding its line had.
    QByteArray expected = original;
    // The loaded file's folder becomes the new InitDir. For the Latin folder the conversion leaves
    // ASCII as it is, and for the Cyrillic one it gives the Windows-1251 bytes that the old line
    // also used.
    expected.replace(
        "InitDir=C:\\" + Cp1251("Привет") + "\n",
        "InitDir=" + Cp1251(QDir::cleanPath(c.data_folder).toUtf8().constData()) + "\n");
    // Then the loaded file, first of the recent files, in a section of its own.
    const QByteArray written = Bytes_Of(folder.filePath("Settings.ini"));
    // Only the first part is compared byte for byte, because saving also adds the recent files at
    // the end. Their path is checked through Read_Recent_Files, which leaves open the encoding in
    // which the new lines are written.
    EXPECT_EQ(written.left(expected.size()), expected);
    EXPECT_TRUE(written.mid(expected.size()).startsWith("[Recent_Files]\n"));
    EXPECT_EQ(Read_Recent_Files(folder.filePath("Settings.ini")), QStringList{data});
    EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  }
}

}  // namespace
