// The platform layer: regional numbers, whole-number conversions, the error convention, ANSI text,
// the runner of parallel work.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Ansi_Text.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Parallel.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"
#include "support/Locale_Scope.h"
#include "support/Busy_Helpers.h"
#include "support/Fifo_Watchdog.h"
#include "support/Scripted_Platform.h"

// Drives each platform helper with small tables or staged situations and compares the values,
// error numbers and messages that come out. The number tests set the regional format through a
// Locale_Scope that lives for one block. Conversion and file errors arrive as Run_Error and are
// caught in the test itself, while the error convention tests let Guarded turn them into messages,
// which they read back from the scripted platform in the order shown. The parallel tests compare
// thread ids to tell the caller from a helper, and count through atomics because several threads
// write at once.
TEST(Real_To_Text, Shortest_Form_In_Both_Formats) {
  struct Case {
    double value;
    const char* russian;
    const char* english;
  };
  // One third pins the precision at 15 digits, fewer than a double may need to be read back
  // exactly. Minus zero loses its sign, 1234567 gets no grouping, and an exponent carries a sign
  // and at least two digits, as in 1E-05.
  const Case cases[] = {
      {0.1, "0,1", "0.1"},
      {12.5, "12,5", "12.5"},
      {7.0, "7", "7"},
      {-3.25, "-3,25", "-3.25"},
      {0.0, "0", "0"},
      {-0.0, "0", "0"},
      {1e16, "1E+16", "1E+16"},
      {1234567.0, "1234567", "1234567"},
      {1.0 / 3.0, "0,333333333333333", "0.333333333333333"},
      {0.00001, "1E-05", "1E-05"},
      {100000, "100000", "100000"},
  };
  for (const auto& c : cases) {
    {
      // Each scope ends with its block, so the Russian one is gone before the English one is built
      // and the two never nest.
      Locale_Scope ru(QLocale::Russian);
      EXPECT_EQ(Real_To_Text(c.value), QString::fromUtf8(c.russian)) << c.value;
    }
    {
      Locale_Scope en(QLocale::English);
      EXPECT_EQ(Real_To_Text(c.value), QString::fromUtf8(c.english)) << c.value;
    }
  }
}

TEST(Text_To_Real, Accepts_Only_Plain_Numbers_Of_The_Regional_Format) {
  struct Case {
    const char* text;
    bool russian_ok;
    double russian_value;
    bool english_ok;
    double english_value;
  };
  // Where the flag is false the 0 beside it is only a filler and is not compared. Blanks around a
  // number pass but blanks alone do not. Group separators are refused in both formats, and 1e400,
  // too large for a double, is refused instead of becoming infinity.
  const Case cases[] = {
      {"1,5", true, 1.5, false, 0},      {"1.5", false, 0, true, 1.5},
      {"-2", true, -2, true, -2},        {"+3", true, 3, true, 3},
      {" 4 ", true, 4, true, 4},         {"\t5\t", true, 5, true, 5},
      {"1e3", true, 1000, true, 1000},   {"-2,5E-1", true, -0.25, false, 0},
      {"", false, 0, false, 0},          {"   ", false, 0, false, 0},
      {"nan", false, 0, false, 0},       {"inf", false, 0, false, 0},
      {"-Infinity", false, 0, false, 0}, {"1e400", false, 0, false, 0},
      {"1 000", false, 0, false, 0},     {"1,000.5", false, 0, false, 0},
      {"1,5,5", false, 0, false, 0},     {"abc", false, 0, false, 0},
      {"--1", false, 0, false, 0},       {"+-1", false, 0, false, 0},
      {"12abc", false, 0, false, 0},     {"1e", false, 0, false, 0},
      {"0x10", false, 0, false, 0},
  };
  for (const auto& c : cases) {
    {
      Locale_Scope ru(QLocale::Russian);
      const auto v = Text_To_Real_Opt(QString::fromUtf8(c.text));
      EXPECT_EQ(v.has_value(), c.russian_ok) << c.text;
      // A wrong has_value was already reported above; this condition keeps an empty optional from
      // being dereferenced and a filler value from being compared.
      if (v && c.russian_ok) {
        EXPECT_DOUBLE_EQ(*v, c.russian_value) << c.text;
      }
    }
    {
      Locale_Scope en(QLocale::English);
      const auto v = Text_To_Real_Opt(QString::fromUtf8(c.text));
      EXPECT_EQ(v.has_value(), c.english_ok) << c.text;
      if (v && c.english_ok) {
        EXPECT_DOUBLE_EQ(*v, c.english_value) << c.text;
      }
    }
  }
}

TEST(Text_To_Real, Not_A_Number_Is_A_Type_Mismatch) {
  try {
    Text_To_Real(u"12abc");
    // FAIL leaves the test at once, so a call that raises nothing cannot pass unnoticed.
    FAIL() << "no error raised";
  } catch (const Run_Error& e) {
    EXPECT_EQ(e.number(), 13);
    EXPECT_EQ(e.description(), QStringLiteral("Type mismatch"));
  }
}

TEST(Whole_Numbers, Round_Half_To_Even_And_Overflow_Outside_The_Range) {
  // A half goes to the even neighbour: 1.5 and 2.5 both give 2. The range applies to the rounded
  // value, so 32767.4 still fits as 32767.
  const std::pair<double, int> to_even[] = {
      {0.5, 0}, {1.5, 2},    {2.5, 2},   {-0.5, 0},        {-1.5, -2},
      {7.5, 8}, {2.4999, 2}, {-2.6, -3}, {32767.4, 32767}, {-32768.0, -32768}};
  for (const auto& [value, expected] : to_even) EXPECT_EQ(To_Int16(value), expected) << value;
  EXPECT_EQ(To_Int32(2147483647.0), 2147483647);
  EXPECT_EQ(To_Int32(-2147483648.4), std::numeric_limits<int32_t>::min());

  // 32767.5 rounds to 32768 and -32768.6 to -32769, each one step outside 16 bits. NaN and
  // infinity have no whole value and raise the same number 6.
  const double overflowing16[] = {32767.5, -32768.6, 1e30, std::nan(""), INFINITY};
  for (double v : overflowing16) {
    try {
      To_Int16(v);
      FAIL() << v;
    } catch (const Run_Error& e) {
      EXPECT_EQ(e.number(), 6) << v;
    }
  }
  // The tie goes to the even 2147483648, one past the largest 32-bit value.
  EXPECT_THROW(To_Int32(2147483647.5), Run_Error);
  EXPECT_THROW(To_Int32(-1e300), Run_Error);
}

TEST(Error_Convention, One_Message_With_Name_Number_Description_And_Line) {
  Scripted_Platform_Scope scope;
  int line = 0;
  const bool completed = Guarded(QStringLiteral("Command_Load_Click"), [&] {
    // The message must name the line of the Raise call, so this assignment has to stay directly
    // above it; a line put between them makes the expected number wrong.
    line = __LINE__ + 1;
    Raise(Error_Number::Overflow);
  });
  EXPECT_FALSE(completed);
  ASSERT_EQ(scope.platform.messages.size(), 1u);
  EXPECT_EQ(scope.platform.messages[0].text,
            QStringLiteral("Ошибка функции Command_Load_Click №6, 'Overflow', строка ") +
                QString::number(line));
  EXPECT_EQ(scope.platform.messages[0].buttons, Message_Buttons::Ok);

  // A body that finishes gives true and adds no message, so the count stays at one.
  EXPECT_TRUE(Guarded(QStringLiteral("Quiet"), [] {}));
  EXPECT_EQ(scope.platform.messages.size(), 1u);

  Guarded_In_Class(QStringLiteral("Get FileTitle"), QStringLiteral("CommonDialog"),
                   [] { Raise(Error_Number::File_Not_Found); });
  ASSERT_EQ(scope.platform.messages.size(), 2u);
  EXPECT_TRUE(scope.platform.messages[1].text.startsWith(QStringLiteral(
      "Ошибка функции Get FileTitle класса CommonDialog №53, 'File not found', строка ")));
}

TEST(Error_Convention, Within_One_Action_The_Same_Message_Shows_Once) {
  Scripted_Platform_Scope scope;
  Scripted_Platform& platform = scope.platform;
  // With no description given, the message carries the standard text of the number, such as
  // 'Overflow'. A nested failure ends inside its own Guarded, so the surrounding action carries on
  // with its next statement.
  const auto fail = [](const QString& name, int number, const QString& description = {}) {
    Guarded(name, [&] { Raise(number, description); });
  };
  // One click: six nested handlers fail alike, at two lines, among other faults and notices.
  Guarded(QStringLiteral("Command_Refresh_Click"), [&] {
    // Twelve failures in all, raised at two source lines but alike in name, number and
    // description. They give one message, the first expected below, so the line number does not
    // make a message different.
    for (int k = 0; k < 6; ++k) {
      fail(QStringLiteral("Prepare_Picture"), Error_Number::Overflow);
      Guarded(QStringLiteral("Prepare_Picture"), [] { Raise(Error_Number::Overflow); });
    }
    // Each of these three changes one part against the message already shown: the number, the
    // name, then the description. Each is therefore shown.
    fail(QStringLiteral("Prepare_Picture"), Error_Number::Division_By_Zero);
    fail(QStringLiteral("Picture_Liner"), Error_Number::Overflow);
    fail(QStringLiteral("Prepare_Picture"), Error_Number::Overflow, QStringLiteral("Other text"));
    Msg_Box(QStringLiteral("Notice"));
    Msg_Box(QStringLiteral("Notice"));
    Msg_Box(QStringLiteral("Another notice"));
    // A question is asked each time: its answer matters.
    Msg_Box(QStringLiteral("Replace?"), Message_Buttons::Yes_No);
    Msg_Box(QStringLiteral("Replace?"), Message_Buttons::Yes_No);
    // The outer handler's own failure is reported under its own name, after everything shown
    // during the action.
    Raise(Error_Number::Overflow);
  });
  const QStringList shown = platform.Message_Texts();
  const QStringList expected_starts{
      "Ошибка функции Prepare_Picture №6, 'Overflow', строка ",
      "Ошибка функции Prepare_Picture №11, 'Division by zero', строка ",
      "Ошибка функции Picture_Liner №6, 'Overflow', строка ",
      "Ошибка функции Prepare_Picture №6, 'Other text', строка ",
      "Notice",
      "Another notice",
      "Replace?",
      "Replace?",
      "Ошибка функции Command_Refresh_Click №6, 'Overflow', строка ",
  };
  // The sizes must agree before the loop indexes both lists with the same i.
  ASSERT_EQ(shown.size(), expected_starts.size()) << shown.join("\n").toStdString();
  for (qsizetype i = 0; i < shown.size(); ++i)
    EXPECT_TRUE(shown[i].startsWith(expected_starts[i])) << shown[i].toStdString();

  // The next action is the user's next click: the same fault is shown to him again.
  platform.messages.clear();
  // Each click shows one fault and one notice, the repeats within it being dropped, so two clicks
  // give 4 messages.
  for (int click = 0; click < 2; ++click) {
    Guarded(QStringLiteral("Command_Refresh_Click"), [&] {
      for (int k = 0; k < 6; ++k) fail(QStringLiteral("Prepare_Picture"), Error_Number::Overflow);
      Msg_Box(QStringLiteral("Notice"));
    });
  }
  EXPECT_EQ(platform.messages.size(), 4u) << platform.Message_Texts().join("\n").toStdString();

  // Outside any handler nothing is held back.
  platform.messages.clear();
  Msg_Box(QStringLiteral("Notice"));
  Msg_Box(QStringLiteral("Notice"));
  EXPECT_EQ(platform.messages.size(), 2u);
}

TEST(Error_Convention, Out_Of_Memory_And_Other_Exceptions_Are_Reported_Not_Thrown) {
  Scripted_Platform_Scope scope;
  // An exception that is not a Run_Error is reported too: bad_alloc as number 7, a runtime_error
  // with its own what() text as the description.
  EXPECT_FALSE(Guarded(QStringLiteral("Read_Data"), [] { throw std::bad_alloc(); }));
  EXPECT_FALSE(Guarded(QStringLiteral("Read_Data"), [] { throw std::runtime_error("boom"); }));
  ASSERT_EQ(scope.platform.messages.size(), 2u);
  EXPECT_TRUE(scope.platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Read_Data №7, 'Out of memory'")));
  EXPECT_TRUE(scope.platform.messages[1].text.contains(QStringLiteral("'boom'")));
}

TEST(Ansi_Text, Utf8_When_Valid_Else_Windows_1251) {
  EXPECT_EQ(Decode_Ansi(QByteArray("\xd0\x9f\xd1\x80\xd0\xb8")), QStringLiteral("При"));
  // The same word in Windows-1251. The byte CF would open a two-byte UTF-8 sequence, but F0 cannot
  // continue it, so the text is not valid UTF-8 and the fallback applies.
  EXPECT_EQ(Decode_Ansi(QByteArray("\xcf\xf0\xe8")), QStringLiteral("При"));
  // The byte order mark is dropped. The literal is split because a, b and c are hex digits and
  // would otherwise be read as part of the last escape.
  EXPECT_EQ(Decode_Ansi(QByteArray("\xef\xbb\xbf"
                                   "abc")),
            QStringLiteral("abc"));
  EXPECT_EQ(Decode_Ansi(QByteArray()), QString());
}

TEST(Ansi_Text, Lines_End_At_Crlf_Lf_Or_Cr) {
  // CRLF counts as one line end, an empty line in the middle is kept, and a line end after c adds
  // no further line.
  const QStringList expected = {"a", "", "b", "c"};
  EXPECT_EQ(Split_Lines("a\r\n\r\nb\r\nc"), expected);
  EXPECT_EQ(Split_Lines("a\n\nb\nc\n"), expected);
  EXPECT_EQ(Split_Lines("a\r\rb\rc\r"), expected);
  // Empty text has no lines at all, while a lone line end closes one empty line.
  EXPECT_TRUE(Split_Lines("").isEmpty());
  EXPECT_EQ(Split_Lines("\r\n"), QStringList{""});
}

TEST(Ansi_Text, Reading_Reports_Missing_Files_And_Folders) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("nothing.txt");
  try {
    Read_Ansi_File(missing);
    FAIL();
  } catch (const Run_Error& e) {
    EXPECT_EQ(e.number(), 53);
  }
  // The folder exists, so the number is 75 and not the 53 of a missing file.
  try {
    Read_Ansi_File(dir.path());
    FAIL();
  } catch (const Run_Error& e) {
    EXPECT_EQ(e.number(), 75);
  }
}

TEST(Ansi_Text, A_Fifo_At_The_Path_Is_Refused_Like_An_Unreadable_File_Without_Waiting) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("Справка.txt");
  ASSERT_TRUE(Make_Fifo(fifo));
  // Stays empty if nothing is raised, which then fails the comparison with 75.
  std::optional<int> number;
  // Opening a FIFO for reading normally blocks until a writer comes, so the call runs under a
  // watch that fails the test if it waits.
  EXPECT_TRUE(Ends_Without_Waiting_On(fifo, [&] {
    try {
      Read_Ansi_File(fifo);
    } catch (const Run_Error& e) {
      number = e.number();
    }
  }));
  EXPECT_EQ(number, 75);
}

TEST(File_System, Opening_For_Reading_Takes_Only_A_Regular_File) {
  QTemporaryDir dir;
  const QString file = dir.filePath("run1.csv");
  {
    // The block closes the file, so its bytes are written out before the cases read it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1;2;3\n");
  }
  const QString fifo = dir.filePath("fifo.csv");
  ASSERT_TRUE(Make_Fifo(fifo));
  const QString link_to_fifo = dir.filePath("link.csv");
  ASSERT_TRUE(QFile::link(fifo, link_to_fifo));
  // A path that runs through a regular file counts as missing, like an empty one. A link is judged
  // by what it leads to, so the link to the FIFO is refused as the FIFO is.
  const struct {
    const char* what;
    QString path;
    File_System::Open_Result expected;
  } cases[] = {
      {"regular file", file, File_System::Open_Result::Opened},
      {"missing", dir.filePath("none.csv"), File_System::Open_Result::Missing},
      {"under a file", file + "/x", File_System::Open_Result::Missing},
      {"empty path", QString(), File_System::Open_Result::Missing},
      {"folder", dir.path(), File_System::Open_Result::Folder},
      {"FIFO", fifo, File_System::Open_Result::Refused},
      {"link to a FIFO", link_to_fifo, File_System::Open_Result::Refused},
      {"device", "/dev/zero", File_System::Open_Result::Refused},
  };
  for (const auto& c : cases) {
    QFile opened;
    File_System::Open_Result result{};
    EXPECT_TRUE(Ends_Without_Waiting_On(fifo, [&] {
      result = File_System::Open_For_Reading(c.path, opened);
    })) << c.what;
    EXPECT_EQ(result, c.expected) << c.what;
    // The file object is left open only for the Opened result; the other results must leave it
    // closed.
    EXPECT_EQ(opened.isOpen(), c.expected == File_System::Open_Result::Opened) << c.what;
    if (opened.isOpen()) {
      EXPECT_EQ(opened.readAll(), "1;2;3\n");
    }
  }
}

TEST(File_System, Parent_Folder_And_File_Title) {
  QTemporaryDir dir;
  const QString file = dir.filePath("run1.csv");
  QFile f(file);
  // The file has to exist, though it may be empty: a title comes back only for an existing file,
  // and a missing path or a folder gives an empty text.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(File_System::Get_Parent_Folder_Name(file), QDir::cleanPath(dir.path()));
  EXPECT_EQ(File_System::Get_Parent_Folder_Name("/run.csv"), "/");
  EXPECT_EQ(File_System::Get_Parent_Folder_Name("run.csv"), "");
  EXPECT_EQ(File_System::File_Title_Of(file), "run1.csv");
  EXPECT_EQ(File_System::File_Title_Of(dir.filePath("missing.csv")), "");
  EXPECT_EQ(File_System::File_Title_Of(dir.path()), "");
  EXPECT_TRUE(File_System::File_Exists(file));
  EXPECT_FALSE(File_System::File_Exists(dir.path()));
}

// The runner every parallel part of the program shares.
namespace {

TEST(Parallel_Workers, Each_Runs_Once_The_First_Here_And_A_Failure_Comes_Back_After_All) {
  // With one worker the caller is also the one that fails, and no others are left to finish. The
  // last count asks for more workers than there are processors.
  for (const int workers : {1, 2, 5, Usable_Processors() + 3}) {
    SCOPED_TRACE(workers);
    std::vector<std::atomic<int>> runs(static_cast<size_t>(workers));
    // Each worker writes only its own element and the test reads them after the run, so no lock is
    // needed.
    std::vector<std::thread::id> on(static_cast<size_t>(workers));
    std::atomic<int> ended{0};
    try {
      Run_Workers(workers, [&](int w) {
        ++runs[static_cast<size_t>(w)];
        on[static_cast<size_t>(w)] = std::this_thread::get_id();
        // The last worker fails at once while the others still sleep, so a runner that passed the
        // failure on too early would leave ended below workers - 1.
        if (w == workers - 1) throw std::runtime_error("worker failed");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++ended;
      });
      ADD_FAILURE() << "no failure came back";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "worker failed");
    }
    EXPECT_EQ(ended.load(), workers - 1) << "the others ran to their end before it came back";
    for (const auto& n : runs) EXPECT_EQ(n.load(), 1);
    EXPECT_EQ(on[0], std::this_thread::get_id());
  }
}

// Work the wait starts: on a helper, and ended before the start goes.
TEST(Parallel_Start, Runs_On_A_Helper_And_Has_Ended_When_It_Goes) {
  std::thread::id ran_on;
  std::atomic<bool> started{false}, ended{false};
  {
    Helper_Start start([&] {
      ran_on = std::this_thread::get_id();
      started = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      ended = true;
    });
    // A wait of zero only asks. The work sleeps for 30 ms, so it cannot have ended yet.
    EXPECT_FALSE(start.Wait_Ended(0));
    // A helper started for it takes it within a moment (the wait gives it 50 ms before it takes
    // the work back).
    for (int i = 0; i < 5000 && !started; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop above stops once the work has started, well before its sleep is over. That it has
  // ended here comes from the start's destructor, which waits for it; this also makes ran_on ready
  // to read.
  EXPECT_TRUE(ended.load());
  EXPECT_NE(ran_on, std::this_thread::get_id());
  EXPECT_EQ(Helper_Count(), Usable_Processors());

  // A failure stays with the start for the caller, and the helper goes on serving.
  Helper_Start failing([] { throw std::runtime_error("work failed"); });
  ASSERT_TRUE(failing.Wait_Ended(5000));
  // Must be checked before the rethrow, since rethrowing an empty exception pointer is undefined.
  ASSERT_TRUE(failing.Failure());
  EXPECT_THROW(std::rethrow_exception(failing.Failure()), std::runtime_error);
  std::atomic<int> runs{0};
  Run_Tasks(64, Usable_Processors(), [&](int) { ++runs; });
  EXPECT_EQ(runs.load(), 64);
}

TEST(Parallel_Start, With_Every_Helper_Busy_The_Caller_Takes_Its_Work_Back_And_Finishes) {
  Busy_Helpers busy;
  // With even one helper free, work below could run on another thread and the comparisons of
  // thread ids would mean nothing.
  ASSERT_TRUE(busy.All_Busy());

  // The drawing's tasks: all done here, none waits for a helper.
  std::vector<std::thread::id> task_on(12);
  Run_Tasks(12, 4, [&](int i) { task_on[static_cast<size_t>(i)] = std::this_thread::get_id(); });
  for (const std::thread::id& id : task_on) EXPECT_EQ(id, std::this_thread::get_id());

  // The wait's work: not taken, so taken back and run here.
  std::thread::id ran_on;
  Helper_Start start([&] { ran_on = std::this_thread::get_id(); });
  // No helper is free to take the work within 20 ms, so the wait gives false. The next call runs
  // it on this thread, after which a wait of zero finds it ended.
  EXPECT_FALSE(start.Wait_Ended(20));
  EXPECT_TRUE(start.Run_Here_If_Untaken());
  EXPECT_TRUE(start.Wait_Ended(0));
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  EXPECT_FALSE(start.Run_Here_If_Untaken()) << "it runs once";
}

}  // namespace
