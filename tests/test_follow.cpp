// Following a trajectory file that is still being written: only what is appended is read, a last
// line waits for its end, a file that shrinks or is replaced is read again, one that vanishes or
// gets a damaged line stops the following, keeping what was read.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/Main_Form.h"
#include "compute/Colour_Quantity.h"
#include "compute/Flight_Analysis.h"
#include "fullview/Full_Form.h"
#include "plot2d/Segment_Colouring.h"
#include "runs/Command_Line.h"
#include "reader/Trajectory_Reader.h"
#include "session/Trajectory_Session.h"
#include "support/Locale_Scope.h"
#include "support/Main_Form_Fixture.h"
#include "support/Scripted_Platform.h"
#include "support/Session_Test_Access.h"

namespace {
using Kind = Trajectory_Session::Follow_Step::Step_Kind;

// "x;y;z" in the regional format of the test.
QByteArray Line(double x, double y, double z, const char* end = "\n") {
  const QLocale locale;
  const auto number = [&](double v) {
    return locale.toString(v, 'f', 1).remove(locale.groupSeparator()).toUtf8();
  };
  return number(x) + ';' + number(y) + ';' + number(z) + end;
}

QByteArray Lines(int from, int to, const char* end = "\n") {
  QByteArray bytes;
  for (int i = from; i < to; ++i) bytes += Line(i % 50, (i * 7) % 40, i * 0.5, end);
  return bytes;
}

// Root reads every file whatever its mode: on this thread, for the scope, it does not, so that a
// file made unreadable is as it is for a user.
class Without_Root_Reading {
public:
  Without_Root_Reading() {
    if (::geteuid() != 0 || ::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    changed_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~Without_Root_Reading() {
    if (changed_) ::syscall(SYS_capset, &header_, saved_);
  }
  Without_Root_Reading(const Without_Root_Reading&) = delete;
  Without_Root_Reading& operator=(const Without_Root_Reading&) = delete;

private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
};

// The process's address space held to what it uses now and a little more, for the scope.
class Memory_Bound {
public:
  explicit Memory_Bound(qint64 room) {
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 used = -1;
    if (status.open(QIODevice::ReadOnly))
      for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:")) used = line.mid(7).trimmed().split(' ')[0].toLongLong();
    if (used <= 0 || ::getrlimit(RLIMIT_AS, &saved_) != 0) return;
    rlimit bound = saved_;
    bound.rlim_cur = static_cast<rlim_t>(used * 1024 + room);
    set_ = ::setrlimit(RLIMIT_AS, &bound) == 0;
  }
  ~Memory_Bound() {
    if (set_) ::setrlimit(RLIMIT_AS, &saved_);
  }
  bool Set() const { return set_; }

private:
  rlimit saved_{};
  bool set_ = false;
};

class Follow : public ::testing::TestWithParam<QLocale::Language> {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    path = folder.filePath(QStringLiteral("live.csv"));
  }
  void Write(const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly) {
    QFile file(path);
    ASSERT_TRUE(file.open(mode));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  void Append(const QByteArray& bytes) { Write(bytes, QIODevice::Append); }
  // Loads the file as the window's load does and starts following it.
  void Load_And_Follow() {
    session.Form_Load(folder.filePath(QStringLiteral("Settings.ini")));
    ASSERT_TRUE(session.Open_Trajectory(path));
    ASSERT_TRUE(session.Start_Following(path));
  }
  void Expect_Samples(int count) {
    EXPECT_EQ(static_cast<int>(Test_State(session).Data_X.size()), count);
    EXPECT_EQ(static_cast<int>(Test_State(session).Data_Y.size()), count);
    EXPECT_EQ(static_cast<int>(Test_State(session).Data_Z.size()), count);
    EXPECT_EQ(Test_State(session).Count_Max, count);
    EXPECT_EQ(Test_State(session).Last_Index, count - 1);
  }

  Locale_Scope locale{GetParam()};
  QTemporaryDir folder;
  QString path;
  Scripted_Platform_Scope platform_scope;
  Scripted_Platform& platform = platform_scope.platform;
  Trajectory_Session session;
};

TEST_P(Follow, Whole_And_Partial_Appended_Lines_Join_The_Series) {
  Write(Lines(0, 20));
  Load_And_Follow();
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Nothing);

  Append(Lines(20, 23));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
  Expect_Samples(23);
  EXPECT_DOUBLE_EQ(Test_State(session).Data_Z[22], 11.0);

  // Half a line waits for its end; the rest of it, with a CR LF split over two writes, makes one
  // sample and no empty line.
  Append(QByteArray(Line(1, 2, 3)).chopped(3));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Nothing);
  Expect_Samples(23);
  Append(QByteArray(Line(1, 2, 3)).right(3).chopped(1) + "\r");
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
  Append("\n" + Line(4, 5, 6.5, "\r\n"));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
  Expect_Samples(25);
  EXPECT_DOUBLE_EQ(Test_State(session).Data_X[23], 1.0);
  EXPECT_DOUBLE_EQ(Test_State(session).Data_Z[23], 3.0);
  EXPECT_DOUBLE_EQ(Test_State(session).Data_Z[24], 6.5);
  EXPECT_TRUE(session.Following());
  EXPECT_TRUE(platform.messages.empty());
}

TEST_P(Follow, A_Last_Line_Loaded_Without_Its_End_Is_Replaced_When_It_Is_Finished) {
  Write(Lines(0, 10) + Line(7, 8, 1).chopped(1));  // the last line without its LF
  Load_And_Follow();
  Expect_Samples(11);
  // The writer finishes the number the loaded line ended with.
  Append(QByteArray("5\n"));
  const auto step = session.Follow_Read();
  EXPECT_EQ(step.Kind, Kind::Grew);
  Expect_Samples(11);
  EXPECT_DOUBLE_EQ(Test_State(session).Data_Z[10], 1.05);
}

// The writer goes on with the loaded last line and makes it damaged: that sample goes, alone, with
// the reader's message, and the following stops.
TEST_P(Follow, A_Last_Line_Loaded_Without_Its_End_That_Turns_Out_Damaged_Goes_Alone) {
  Write(Lines(0, 10) + Line(7, 8, 1).chopped(1));
  Load_And_Follow();
  Expect_Samples(11);
  Append(QByteArray("x\n"));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
  EXPECT_FALSE(session.Following());
  Expect_Samples(10);
  const Read_Result whole = Read_Trajectory(path);
  ASSERT_EQ(whole.status, Read_Status::Damaged);
  EXPECT_EQ(whole.X, Test_State(session).Data_X);
  EXPECT_EQ(whole.Z, Test_State(session).Data_Z);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, whole.message);
}

// A flight that wanders and now and then jumps, so that a growth may widen the colouring's range
// or take away the sample that held an end of it: line i of it.
QByteArray Wandering_Line(int i, const char* end = "\n") {
  const double jump = i % 97 == 0 ? 40.0 * (i % 5) : 0;
  return Line(std::fmod(i * 3.7, 23.0) + jump, std::fmod(i * i * 0.3, 17.0), i * 0.5, end);
}
QByteArray Wandering_Lines(int from, int to) {
  QByteArray bytes;
  for (int i = from; i < to; ++i) bytes += Wandering_Line(i);
  return bytes;
}

// Coloured by a quantity while the file grows: a growth analyses only the samples it added or
// changed and a few before them, and the colouring is the one an analysis of the whole gives.
TEST_P(Follow, A_Growth_Colours_Only_What_It_Changed_As_A_Whole_Analysis_Would) {
  const QString reference = folder.filePath(QStringLiteral("reference.csv"));
  {
    QFile file(reference);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Lines(0, 1100));  // shorter than the flight grows: d goes absent past it
  }
  const auto expect_as_whole = [&](Colour_Quantity quantity) {
    Flight_Input input = session.Analysis_Input(100, true);
    input.Path_Deviation = quantity == Colour_Quantity::Path_Deviation;
    const std::optional<Segment_Colouring> whole =
        Colouring_For(Analyse_Flight(input).Samples, quantity, 1);
    const Segment_Colouring* now = session.Colouring_Now();
    ASSERT_TRUE(whole && now);
    EXPECT_EQ(now->Low, whole->Low);
    EXPECT_EQ(now->High, whole->High);
    ASSERT_EQ(now->First, whole->First);
    for (int64_t i = now->First; i <= Test_State(session).Last_Index + 1; ++i)
      ASSERT_EQ(now->Place_Of(i), whole->Place_Of(i)) << "sample " << i;
  };
  for (const Colour_Quantity quantity :
       {Colour_Quantity::Speed, Colour_Quantity::Acceleration, Colour_Quantity::Deviation,
        Colour_Quantity::Path_Deviation}) {
    SCOPED_TRACE(Colour_Quantity_Word(quantity).toStdString());
    // The last line loaded before its end.
    Write(Wandering_Lines(0, 1000) + Wandering_Line(1000).chopped(1));
    Load_And_Follow();
    ASSERT_TRUE(session.Open_Reference(reference));
    session.Choose_Colour_By(quantity);
    session.Update_Colouring(100);
    EXPECT_EQ(session.Colouring_Analysed(), 1001);
    expect_as_whole(quantity);
    int lines = 1001;
    const struct {
      QByteArray added;
      int samples;  // the samples it adds
    } growths[] = {
        {"\n", 0},  // the loaded last line finished: it stays as it was
        {Wandering_Lines(1001, 1002), 1},
        {Wandering_Lines(1002, 1010), 8},
        {Wandering_Lines(1010, 1067), 57},
        {Wandering_Lines(1067, 1165), 98},  // over a jump, and past the reference's end
        {Wandering_Lines(1165, 1165 + 1), 1},
        {Wandering_Lines(1166, 1200), 34},
    };
    for (const auto& growth : growths) {
      Append(growth.added);
      ASSERT_EQ(session.Follow_Read().Kind, Kind::Grew);
      lines += growth.samples;
      Expect_Samples(lines);
      session.Update_Colouring(100);
      EXPECT_LE(session.Colouring_Analysed(), growth.samples + 6);
      expect_as_whole(quantity);
      // Drawn again with nothing new: nothing analysed, the same colouring.
      const Segment_Colouring* made = session.Colouring_Now();
      session.Update_Colouring(100);
      EXPECT_EQ(session.Colouring_Now(), made);
    }
    session.Stop_Following();
    session.Choose_Colour_By(Colour_Quantity::None);  // the next load draws in one colour
  }
  EXPECT_EQ(platform.Message_Texts(), QStringList());
}

// Coloured by a deviation without a reference: said once, not again as the file grows.
TEST_P(Follow, A_Missing_Reference_For_The_Colouring_Is_Said_Once_While_The_File_Grows) {
  Write(Lines(0, 100));
  Load_And_Follow();
  session.Choose_Colour_By(Colour_Quantity::Deviation);
  session.Update_Colouring(100);
  ASSERT_EQ(platform.messages.size(), 1u);
  for (int i = 0; i < 3; ++i) {
    Append(Lines(100 + i, 101 + i));
    ASSERT_EQ(session.Follow_Read().Kind, Kind::Grew);
    session.Update_Colouring(100);
  }
  EXPECT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(session.Colouring_Now(), nullptr);
}

TEST_P(Follow, A_Burst_Of_A_Hundred_Thousand_Lines_Is_Read_At_Once) {
  Write(Lines(0, 1000));
  Load_And_Follow();
  Append(Lines(1000, 101000));
  const auto step = session.Follow_Read();
  EXPECT_EQ(step.Kind, Kind::Grew);
  Expect_Samples(101000);
  EXPECT_DOUBLE_EQ(Test_State(session).Data_Z[100999], 100999 * 0.5);
  // The time plots ran out of room.
  EXPECT_TRUE(step.Rescale);
}

TEST_P(Follow, A_New_Sample_Outside_The_Ranges_Asks_For_New_Scales) {
  Write(Lines(0, 2000));
  Load_And_Follow();
  Append(Line(10, 10, 10));
  EXPECT_FALSE(session.Follow_Read().Rescale);
  Append(Line(5000, 10, 10));
  EXPECT_TRUE(session.Follow_Read().Rescale);
}

TEST_P(Follow, A_Truncated_Or_Replaced_File_Is_Read_Again_From_The_Start) {
  Write(Lines(0, 30));
  Load_And_Follow();
  // Rewritten shorter in place.
  Write(Lines(100, 105), QIODevice::WriteOnly | QIODevice::Truncate);
  auto step = session.Follow_Read();
  EXPECT_EQ(step.Kind, Kind::Read_Again);
  EXPECT_FALSE(step.Notice.isEmpty());
  EXPECT_TRUE(step.Rescale);
  Expect_Samples(5);
  EXPECT_DOUBLE_EQ(Test_State(session).Data_Z[0], 50.0);
  EXPECT_TRUE(session.Following());

  // Replaced by a rename, as editors and loggers do: another inode, longer than before.
  const QString other = folder.filePath(QStringLiteral("new.csv"));
  {
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Lines(200, 240));
  }
  ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
            0);
  step = session.Follow_Read();
  EXPECT_EQ(step.Kind, Kind::Read_Again);
  Expect_Samples(40);
  EXPECT_DOUBLE_EQ(Test_State(session).Data_Z[0], 100.0);
  // Followed on from there.
  Append(Lines(240, 242));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
  Expect_Samples(42);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_P(Follow, A_Vanished_File_Stops_With_One_Message_And_Keeps_The_Series) {
  Write(Lines(0, 12));
  Load_And_Follow();
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Stopped);
  EXPECT_FALSE(session.Following());
  Expect_Samples(12);
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Nothing);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("Файл ") + path +
                                           QStringLiteral(" больше не найден; слежение за файлом "
                                                          "остановлено."));
}

TEST_P(Follow, A_Damaged_Appended_Line_Gives_The_Readers_Message_Once_And_Stops) {
  Write(Lines(0, 8));
  Load_And_Follow();
  Append(Lines(8, 10) + "1;2\n" + Lines(10, 12));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
  EXPECT_FALSE(session.Following());
  Expect_Samples(10);
  // The reader's own message for the same file read whole.
  const Read_Result whole = Read_Trajectory(path);
  ASSERT_EQ(whole.status, Read_Status::Damaged);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, whole.message);
  EXPECT_EQ(whole.bad_line, 11);
  Append(Lines(12, 14));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Nothing);
  Expect_Samples(10);
  EXPECT_EQ(platform.messages.size(), 1u);
}

TEST_P(Follow, Lines_Added_After_The_Load_Or_While_Paused_Are_Read_When_Following_Starts) {
  Write(Lines(0, 10));
  session.Form_Load(folder.filePath(QStringLiteral("Settings.ini")));
  ASSERT_TRUE(session.Open_Trajectory(path));
  Append(Lines(10, 15));  // after the load, before the following
  ASSERT_TRUE(session.Start_Following(path));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
  Expect_Samples(15);
  session.Stop_Following();
  Append(Lines(15, 18));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Nothing);
  Expect_Samples(15);
  ASSERT_TRUE(session.Start_Following(path));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
  Expect_Samples(18);
  EXPECT_DOUBLE_EQ(Test_State(session).Data_Z[17], 8.5);
}

// The appended lines need more memory than there is: one message, the following stops, and the
// series keep what they held; the next looks say nothing more.
TEST_P(Follow, Memory_Run_Out_While_Following_Is_Said_Once_And_Stops_It) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's own memory does not fit a bound on the address space";
#endif
  Write(Lines(0, 100));
  Load_And_Follow();
  Test_State(session).Data_X.shrink_to_fit();
  Test_State(session).Data_Y.shrink_to_fit();
  Test_State(session).Data_Z.shrink_to_fit();
  QByteArray burst;
  for (int i = 0; i < 2'000'000; ++i) burst += "1;2;3\n";  // 48 MB of samples in 12 MB
  Append(burst);
  burst = QByteArray();
  {
    const Memory_Bound bound(qint64(24) << 20);
    ASSERT_TRUE(bound.Set());
    EXPECT_EQ(session.Follow_Read().Kind, Kind::Stopped);
  }
  EXPECT_FALSE(session.Following());
  Expect_Samples(100);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Follow_File_Changed №7, 'Out of memory'")))
      << platform.messages[0].text.toStdString();
  Append(Lines(0, 3));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Nothing);
  EXPECT_EQ(platform.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Both_Formats, Follow,
                         ::testing::Values(QLocale::Russian, QLocale::English));

// What a person waits for in the window, within five seconds; a gtest failure when it does not
// come (QTest's own waits fail unseen outside a QTest run).
template <class Condition>
bool Wait_Until(Condition&& condition) {
  return QTest::qWaitFor(std::forward<Condition>(condition), 5000);
}

// The window: a writer appends while "Следить за файлом" is on, and the count and the title
// follow through the file system's notices; turned off, the window keeps what it has.
class Follow_Window : public Main_Form_Fixture {};

TEST_F(Follow_Window, The_Count_And_Title_Follow_Until_The_Box_Is_Turned_Off) {
  const QString path = Write_File(QStringLiteral("live.csv"), Lines(0, 100));
  // A first start (no Settings.ini) opens the help over a disabled window.
  Write_File(QStringLiteral("Settings.ini"), "[Program_Settings]\n");
  Main_Form& window = Start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Load(path);
  ASSERT_EQ(window.Text_Count_Max->text(), QStringLiteral("100"));
  QCheckBox* box = window.Check_Follow_File;
  const QPoint at = box->mapTo(&window, QPoint(8, box->height() / 2));
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(box->isChecked());

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  for (int round = 0; round < 3; ++round) {
    file.write(Lines(100 + round * 10, 110 + round * 10));
    file.flush();
    ASSERT_TRUE(Wait_Until(
        [&] { return window.Text_Count_Max->text() == QString::number(110 + round * 10); }));
  }
  EXPECT_EQ(window.windowTitle(),
            Test_State(Session()).Program_Title + QStringLiteral(" - ") + path);
  EXPECT_EQ(Test_State(Session()).Data_X.size(), 130u);

  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
  ASSERT_FALSE(box->isChecked());
  file.write(Lines(130, 150));
  file.flush();
  QTest::qWait(1200);  // past the watcher's notices and two polls
  EXPECT_EQ(window.Text_Count_Max->text(), QStringLiteral("130"));
  EXPECT_EQ(Test_State(Session()).Data_X.size(), 130u);
  // On again: what was written meanwhile is read at once.
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(Wait_Until([&] { return window.Text_Count_Max->text() == QStringLiteral("150"); }));
  EXPECT_DOUBLE_EQ(Test_State(Session()).Data_Z[149], 74.5);
  EXPECT_TRUE(platform.messages.empty());
}

const QString Read_Again_Notice = QStringLiteral(" (файл перечитан с начала)");

// The window following a file, its box turned on by a click.
class Followed_Window : public Main_Form_Fixture {
protected:
  Main_Form& Follow(const QByteArray& bytes) {
    path = Write_File(QStringLiteral("live.csv"), bytes);
    Write_File(QStringLiteral("Settings.ini"), "[Program_Settings]\n");
    Main_Form& window = Start();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    Load(path);
    QCheckBox* box = window.Check_Follow_File;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      box->mapTo(&window, QPoint(8, box->height() / 2)));
    EXPECT_TRUE(box->isChecked());
    return window;
  }
  // Writes the bytes in one go, as a shell's ">" or ">>" does.
  void Write(const QByteArray& bytes, QIODevice::OpenMode mode) {
    QFile file(path);
    ASSERT_TRUE(file.open(mode));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  QString Title(const QString& notice = {}) const {
    return Test_State(Session()).Program_Title + QStringLiteral(" - ") + path + notice;
  }
  QString path;
};

// A recording started again in the same file: emptied and written anew before the program looks,
// or written over with more than it held. The bytes it had are gone though the file did not
// shrink: what it holds now is read from the start, and the title says so.
TEST_F(Followed_Window, A_Recording_Restarted_In_Place_Is_Read_Again_From_The_Start) {
  Main_Form& window = Follow(Lines(0, 10));
  ASSERT_EQ(window.Text_Count_Max->text(), QStringLiteral("10"));
  // ": > f.csv", then two new lines, with no look between.
  Write({}, QIODevice::WriteOnly | QIODevice::Truncate);
  Write(Lines(100, 112), QIODevice::Append);
  ASSERT_TRUE(Wait_Until([&] { return window.windowTitle() == Title(Read_Again_Notice); }))
      << window.windowTitle().toStdString();
  EXPECT_EQ(window.Text_Count_Max->text(), QStringLiteral("12"));
  ASSERT_EQ(Test_State(Session()).Data_Z.size(), 12u);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Data_Z[0], 50.0);
  EXPECT_TRUE(window.Check_Follow_File->isChecked());
  // Followed on from there.
  Write(Lines(112, 113), QIODevice::Append);
  ASSERT_TRUE(Wait_Until([&] { return window.Text_Count_Max->text() == QStringLiteral("13"); }))
      << window.Text_Count_Max->text().toStdString();
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Followed_Window, A_Recording_Written_Over_A_Shorter_One_Is_Read_Again_From_The_Start) {
  // "printf '7;7;7\n8;8;8\n9;9;9\n' > f.csv" over a file of two lines.
  Main_Form& window = Follow("1;1;1\n2;2;2\n");
  ASSERT_EQ(window.Text_Count_Max->text(), QStringLiteral("2"));
  Write("7;7;7\n8;8;8\n9;9;9\n", QIODevice::WriteOnly | QIODevice::Truncate);
  ASSERT_TRUE(Wait_Until([&] { return window.windowTitle() == Title(Read_Again_Notice); }))
      << window.windowTitle().toStdString();
  EXPECT_EQ(window.Text_Count_Max->text(), QStringLiteral("3"));
  EXPECT_EQ(Test_State(Session()).Data_X, (Series{7, 8, 9}));
  EXPECT_TRUE(platform.messages.empty());
}

// A file cut shorter while its writer is in the middle of a line: the unfinished line is neither
// damaged nor a sample, it is waited for.
TEST_F(Followed_Window, After_A_Shrink_An_Unfinished_Last_Line_Is_Waited_For) {
  Main_Form& window = Follow(Lines(0, 30));
  Write(Lines(200, 205) + "7;", QIODevice::WriteOnly | QIODevice::Truncate);
  ASSERT_TRUE(Wait_Until([&] { return window.Text_Count_Max->text() == QStringLiteral("5"); }))
      << window.Text_Count_Max->text().toStdString();
  EXPECT_TRUE(window.Check_Follow_File->isChecked());
  EXPECT_TRUE(platform.messages.empty());
  Write("8;9\n", QIODevice::Append);
  ASSERT_TRUE(Wait_Until([&] { return window.Text_Count_Max->text() == QStringLiteral("6"); }))
      << window.Text_Count_Max->text().toStdString();
  EXPECT_DOUBLE_EQ(Test_State(Session()).Data_X[5], 7.0);
  EXPECT_DOUBLE_EQ(Test_State(Session()).Data_Z[5], 9.0);
  // A last number cut short is not taken as the sample it is not yet.
  Write(Lines(300, 302) + "4;5;6", QIODevice::WriteOnly | QIODevice::Truncate);
  ASSERT_TRUE(Wait_Until([&] { return window.Text_Count_Max->text() == QStringLiteral("2"); }))
      << window.Text_Count_Max->text().toStdString();
  Write("5\n", QIODevice::Append);
  ASSERT_TRUE(Wait_Until([&] { return window.Text_Count_Max->text() == QStringLiteral("3"); }))
      << window.Text_Count_Max->text().toStdString();
  EXPECT_DOUBLE_EQ(Test_State(Session()).Data_Z[2], 65.0);
  EXPECT_TRUE(platform.messages.empty());
}

// This process's peak resident memory since the peak was last reset (in bytes), or nothing.
std::optional<qint64> Peak_Resident(bool reset) {
  if (reset) {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return std::nullopt;
  }
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toLongLong() * 1024;
  return std::nullopt;
}

// A writer that lost its line ends: once the unfinished line is longer than any sample's, it is
// damaged, said once, and the following stops; the file's growth is never held.
TEST_F(Followed_Window, An_Endless_Appended_Line_Is_Damaged_Once_And_Stops_The_Following) {
  Main_Form& window = Follow(Lines(0, 10));
  const std::optional<qint64> before = Peak_Resident(true);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_TRUE(file.write("1;2;3") == 5);
    ASSERT_TRUE(file.resize(file.size() + (qint64(96) << 20)));  // 96 MB of NUL bytes
  }
  ASSERT_TRUE(Wait_Until([&] { return !window.Check_Follow_File->isChecked(); }));
  // A piece read at a time, never the 96 MB.
  if (const std::optional<qint64> after = Peak_Resident(false); before && after) {
    EXPECT_LT(*after - *before, qint64(64) << 20);
  }
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, Read_Trajectory(path).message);
  EXPECT_EQ(window.Text_Count_Max->text(), QStringLiteral("10"));
  QTest::qWait(1200);  // two polls: no second message
  EXPECT_EQ(platform.messages.size(), 1u);
}

// "trajelo --follow live.csv" before the recorder has made the file: the window waits for it,
// saying so in its title, and loads and follows it once it is there.
TEST_F(Followed_Window, A_File_Followed_From_The_Command_Line_Is_Waited_For_Until_It_Appears) {
  path = folder.filePath(QStringLiteral("later.csv"));
  Write_File(QStringLiteral("Settings.ini"), "[Program_Settings]\n");
  const Command_Line line =
      Parse_Command_Line({QStringLiteral("trajelo"), QStringLiteral("--follow"), path});
  ASSERT_EQ(line.action, Command_Line::Action::Start);
  Main_Form& window = Start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.Open_From_Command_Line(line.file, line.follow);  // as the program's start does
  EXPECT_EQ(window.windowTitle(), Title(QStringLiteral(" (ожидание появления файла)")));
  EXPECT_TRUE(window.Check_Follow_File->isChecked());
  QTest::qWait(700);  // past a poll: still waiting, without a word
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(window.Text_Count_Max->text(), QString());
  // Made empty first, as a recorder opens it, then written.
  Write({}, QIODevice::WriteOnly);
  QTest::qWait(700);
  EXPECT_TRUE(platform.messages.empty());
  Write(Lines(0, 7), QIODevice::Append);
  ASSERT_TRUE(Wait_Until([&] { return window.Text_Count_Max->text() == QStringLiteral("7"); }))
      << window.Text_Count_Max->text().toStdString();
  EXPECT_EQ(window.windowTitle(), Title());
  Write(Lines(7, 9), QIODevice::Append);
  ASSERT_TRUE(Wait_Until([&] { return window.Text_Count_Max->text() == QStringLiteral("9"); }))
      << window.Text_Count_Max->text().toStdString();
  EXPECT_TRUE(platform.messages.empty());
}

// Another file loaded while the window waits: that file is shown and followed, and the one
// waited for is no longer looked for.
TEST_F(Followed_Window, A_File_Loaded_While_Another_Is_Waited_For_Is_Shown_And_Followed) {
  const QString later = folder.filePath(QStringLiteral("later.csv"));
  path = Write_File(QStringLiteral("now.csv"), Lines(0, 5));
  Write_File(QStringLiteral("Settings.ini"), "[Program_Settings]\n");
  Main_Form& window = Start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.Open_From_Command_Line(later, true);
  Load(path);
  EXPECT_EQ(window.windowTitle(), Title());
  EXPECT_EQ(window.Text_Count_Max->text(), QStringLiteral("5"));
  Write(Lines(5, 8), QIODevice::Append);
  ASSERT_TRUE(Wait_Until([&] { return window.Text_Count_Max->text() == QStringLiteral("8"); }))
      << window.Text_Count_Max->text().toStdString();
  {
    QFile file(later);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Lines(0, 2));
  }
  QTest::qWait(700);
  EXPECT_EQ(window.windowTitle(), Title());
  EXPECT_EQ(window.Text_Count_Max->text(), QStringLiteral("8"));
  EXPECT_TRUE(platform.messages.empty());
}

// The followed file made unreadable (chmod 000) as it grows: the message says so, once.
TEST_F(Followed_Window, A_File_Made_Unreadable_Says_Permission_Denied) {
  Main_Form& window = Follow(Lines(0, 10));
  const Without_Root_Reading as_a_user;
  Write(Lines(10, 12), QIODevice::Append);
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
  ASSERT_TRUE(Wait_Until([&] { return !window.Check_Follow_File->isChecked(); }));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Read_Data №70, 'Permission denied'")))
      << platform.messages[0].text.toStdString();
  EXPECT_EQ(window.Text_Count_Max->text(), QStringLiteral("10"));
  ::chmod(QFile::encodeName(path).constData(), 0600);
}

// The full-screen window open while the file grows: its sample count and its title follow the
// main window's.
TEST_F(Followed_Window, The_Full_Screen_Window_Follows_The_Count_And_Title) {
  Main_Form& window = Follow(Lines(0, 40));
  QPushButton* button = window.Command_full[0];
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                    button->mapTo(&window, button->rect().center()));
  Full_Form* full = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* open = qobject_cast<Full_Form*>(w); open && !open->Unloaded()) full = open;
  ASSERT_TRUE(full);
  const QString full_title = QStringLiteral("Полный экран - ") + path;
  EXPECT_EQ(full->Text_Count_Max->text(), QStringLiteral("40"));
  EXPECT_EQ(full->windowTitle(), full_title);
  Write(Lines(40, 55), QIODevice::Append);
  ASSERT_TRUE(Wait_Until([&] { return full->Text_Count_Max->text() == QStringLiteral("55"); }))
      << full->Text_Count_Max->text().toStdString();
  EXPECT_EQ(full->windowTitle(), full_title);
  Write(Lines(100, 103), QIODevice::WriteOnly | QIODevice::Truncate);
  ASSERT_TRUE(Wait_Until([&] { return full->Text_Count_Max->text() == QStringLiteral("3"); }))
      << full->Text_Count_Max->text().toStdString();
  EXPECT_EQ(full->windowTitle(), full_title + Read_Again_Notice);
  full->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace
