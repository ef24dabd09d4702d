// The load on the session alone, as every caller takes it: what a whole, damaged, empty or
// missing file leaves, and what a dropped file (keeping the trajectory shown) refuses.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Console_Platform.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
// Loads small generated files through a session with no window and checks what each result leaves
// behind. The fixture writes the files into a temporary folder and collects the platform's
// messages in the string said, so a test reads an outcome from the return value, from that text
// and from the session's state through Test_State. Open_Trajectory is the load as a whole, while
// Read_For_Load is its reading step alone, with a callback and a choice to keep what is shown.
// Messages pile up in said, so it is cleared wherever an earlier one would confuse a check.
class Session_Load : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    // Drops anything Form_Load reported, so the tests see only the messages of their own loads.
    said.clear();
  }
  // The platform is a member and dies with the fixture, so the global pointer to it has to be
  // dropped first.
  void TearDown() override { Set_Platform(nullptr); }
  // Line i holds i;-i;1, so Samples(3) gives 0;0;1, then 1;-1;1, then 2;-2;1. Whole numbers keep
  // the text independent of the regional decimal separator.
  static QByteArray Samples(int count) {
    QByteArray file;
    for (int i = 0; i < count; ++i)
      file += QByteArray::number(i) + ";" + QByteArray::number(-i) + ";1\r\n";
    return file;
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  QTemporaryDir folder;
  // The order matters: errors writes into said and platform is built on errors, so each must be
  // constructed after the one it uses and destroyed before it.
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
};

using Read = Trajectory_Session::Load_Read;

// A shift past the end of a file not refused before is set back to 0 once; the same file
// refused again keeps the shift and is told its limits.
TEST_F(Session_Load, A_Shift_Past_The_End_Is_Reset_Once_For_Each_New_File) {
  Test_State(session).Main_Frame.Deviation_Time =
      Test_State(session).Main_Frame.Deviation_Time_Tag = QStringLiteral("100");
  const QString run = Write(QStringLiteral("run.csv"), Samples(10));
  ASSERT_TRUE(session.Open_Trajectory(run));
  EXPECT_EQ(said.count(QStringLiteral("Временной сдвиг приравнен 0.")), 1) << said.toStdString();
  EXPECT_EQ(Test_State(session).Main_Frame.Deviation_Time, QStringLiteral("0"));
  EXPECT_EQ(Test_State(session).File_Tag, run);

  said.clear();
  Test_State(session).Main_Frame.Deviation_Time = QStringLiteral("100");
  ASSERT_TRUE(session.Open_Trajectory(run));
  EXPECT_FALSE(said.contains(QStringLiteral("приравнен"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("Максимальное значение Временного сдвига")))
      << said.toStdString();
}

TEST_F(Session_Load, Each_Outcome_Leaves_What_It_Says) {
  const QString run = Write(QStringLiteral("run.csv"), Samples(10));
  const QString damaged = Write(QStringLiteral("bad.csv"), Samples(4) + "x\r\n");
  const QString empty = Write(QStringLiteral("empty.csv"), {});
  const QString missing = folder.filePath(QStringLiteral("absent.csv"));
  const struct {
    const char* name;
    QString file;
    bool keep_shown;
    Read outcome;
    QString message_start;  // "" for none
    // 7 is the length of the trajectory shown beforehand, so it marks the cases that keep it; 4
    // counts the good lines before the damaged one.
    size_t samples_after;   // Data_X's size afterwards
  } cases[] = {
      {"whole", run, false, Read::Whole, {}, 10},
      {"whole_kept", run, true, Read::Whole, {}, 10},
      {"damaged", damaged, false, Read::Incomplete, QStringLiteral("Файл \""), 4},
      {"damaged_kept", damaged, true, Read::Refused, QStringLiteral("Файл \""), 7},
      {"missing", missing, false, Read::Incomplete,
       QStringLiteral("Ошибка функции Read_Data №53, 'File not found'"), 0},
      {"missing_kept", missing, true, Read::Refused,
       QStringLiteral("Ошибка функции Read_Data №53, 'File not found'"), 7},
      {"empty_kept", empty, true, Read::Refused,
       QStringLiteral("Ошибка функции Command_Load_Click №9, 'Subscript out of range'"), 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A trajectory shown before, of its own length, to see what is kept.
    const QString shown = Write(QStringLiteral("shown.csv"), Samples(7));
    ASSERT_TRUE(session.Open_Trajectory(shown));
    said.clear();
    int cleared = 0;
    // No case has 99 samples, so the value cannot be mistaken for a count seen by the callback.
    size_t samples_when_cleared = 99;
    const Read outcome =
        session.Read_For_Load(c.file, Test_State(session).File_Name, c.keep_shown, [&] {
          ++cleared;
          samples_when_cleared = Test_State(session).Data_X.size();
        });
    EXPECT_EQ(outcome, c.outcome);
    if (c.message_start.isEmpty())
      EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    else
      EXPECT_TRUE(said.startsWith(c.message_start)) << said.toStdString();
    EXPECT_EQ(Test_State(session).Data_X.size(), c.samples_after);
    const bool taken = outcome == Read::Whole || outcome == Read::Incomplete;
    EXPECT_EQ(cleared, taken ? 1 : 0);
    if (taken) {
      EXPECT_EQ(samples_when_cleared, 0u) << "the callback runs on the cleared state";
      EXPECT_EQ(Test_State(session).File_Name, c.file);
      // Reading alone moves File_Name to the new file; File_Tag still names the previous one and
      // Loaded stays false, even after a Whole read.
      EXPECT_EQ(Test_State(session).File_Tag, shown);
      EXPECT_FALSE(Test_State(session).Loaded);
    } else {
      EXPECT_EQ(Test_State(session).File_Name, shown) << "a refused file leaves the one shown";
      EXPECT_TRUE(Test_State(session).Loaded);
    }
  }
}

TEST_F(Session_Load, A_Damaged_File_Loads_Nothing_To_Show) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), Samples(10))));
  EXPECT_FALSE(session.Open_Trajectory(Write(QStringLiteral("bad.csv"), Samples(3) + "x\r\n")));
  EXPECT_EQ(said.count(QStringLiteral("поврежден в строке 4:")), 1) << said.toStdString();
  EXPECT_EQ(Test_State(session).Data_X.size(), 3u) << "the good samples are kept";
  EXPECT_EQ(Test_State(session).Last_Index, 0) << "but never announced";
  EXPECT_EQ(Test_State(session).Count_Max, 0);
}
}  // namespace
