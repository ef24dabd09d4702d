// The reference on the session alone: what setting and clearing its box do to the state, the
// chooser given as a function, as a window's chooser or the report's path gives the file.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Console_Platform.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
// Each test starts with a ten-sample trajectory open in a session that has no window, sets a
// reference through Choose or Open_Reference, and reads the outcome from the state behind
// Test_State. The input files are written into a temporary folder as they are needed. What the
// session reports gathers in said, which SetUp empties last so that a test sees its own messages
// alone. The trajectory's last index, 9, is the baseline: Time_Max grows past it when a longer
// reference has loaded and returns to it when that reference is dropped.
class Session_Reference : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    // The folder is new and holds no such file, so the session starts without stored settings and
    // the results don't depend on the machine.
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), Samples(10))));
    ASSERT_EQ(Test_State(session).Last_Index, 9);
    said.clear();
  }
  // The platform is a member of the fixture and dies with it, so the pointer is withdrawn while
  // the object still exists.
  void TearDown() override { Set_Platform(nullptr); }
  // Line i reads i * scale; -i * scale; 1, so Samples(3, 2.0) gives 0;0;1 then 2;-2;1 then 4;-4;1.
  // The scale changes the first two columns, not the number of samples.
  static QByteArray Samples(int count, double scale = 1.0) {
    QByteArray file;
    for (int i = 0; i < count; ++i)
      file += QByteArray::number(i * scale) + ";" + QByteArray::number(-i * scale) + ";1\r\n";
    return file;
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  // Answers the session's question for a file with the given path, or with nullopt for a cancelled
  // choice, and checks that it was asked exactly once.
  Trajectory_Session::Reference_Read Choose(const std::optional<QString>& answer) {
    int asked = 0;
    const auto read = session.Read_Reference([&] {
      ++asked;
      return answer;
    });
    // EXPECT, since ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(asked, 1);
    return read;
  }
  QTemporaryDir folder;
  // The order of these members matters: errors writes into said and platform is built on errors,
  // so each must be constructed before the next.
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
};

using Read = Trajectory_Session::Reference_Read;

TEST_F(Session_Reference,
       A_Longer_Reference_Lengthens_The_Time_Axes_And_Dropping_It_Shortens_Them) {
  ASSERT_EQ(Choose(Write(QStringLiteral("ref.csv"), Samples(25, 2.0))), Read::Loaded);
  EXPECT_TRUE(Test_State(session).Reference_Loaded);
  EXPECT_EQ(Test_State(session).Standard_Last_Index, 24);
  // The larger last index wins: 24 for the reference against 9 for the trajectory.
  EXPECT_DOUBLE_EQ(Test_State(session).Time_Max, 24);
  EXPECT_EQ(Test_State(session).Standard_X.size(), 25u);
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();

  ASSERT_TRUE(session.Drop_Reference());
  EXPECT_FALSE(Test_State(session).Reference_Loaded);
  EXPECT_TRUE(Test_State(session).Standard_X.empty());
  EXPECT_EQ(Test_State(session).Standard_Last_Index, 0);
  EXPECT_DOUBLE_EQ(Test_State(session).Time_Max, 9);
  EXPECT_FALSE(session.Drop_Reference()) << "dropped once, nothing is left to drop";
}

TEST_F(Session_Reference, A_Shorter_Reference_Keeps_The_Time_Axes) {
  ASSERT_EQ(Choose(Write(QStringLiteral("ref.csv"), Samples(4))), Read::Loaded);
  EXPECT_EQ(Test_State(session).Standard_Last_Index, 3);
  EXPECT_DOUBLE_EQ(Test_State(session).Time_Max, 9);
}

TEST_F(Session_Reference, A_Cancelled_Choice_Or_A_Missing_File_Changes_Nothing_Loaded) {
  EXPECT_EQ(Choose(std::nullopt), Read::Cancelled);
  EXPECT_FALSE(Test_State(session).Reference_Loaded);
  EXPECT_TRUE(said.isEmpty());

  // Unlike a cancelled choice, a path that can't be read is reported.
  EXPECT_EQ(Choose(folder.filePath(QStringLiteral("absent.csv"))), Read::Not_Loaded);
  EXPECT_TRUE(said.startsWith(QStringLiteral("Ошибка функции Read_Data №53, 'File not found'")))
      << said.toStdString();
  EXPECT_FALSE(Test_State(session).Reference_Loaded);
  EXPECT_TRUE(Test_State(session).Standard_X.empty());
  EXPECT_DOUBLE_EQ(Test_State(session).Time_Max, 9);
}

// The specified behaviour on a bad line: one message, the box stays set, the samples before the
// bad line are kept but not announced (no length, no longer time axes, no "Loaded"), so that
// clearing the box drops nothing and setting it again reads a file afresh from its start.
TEST_F(Session_Reference, A_Damaged_Reference_Keeps_Its_Good_Samples_Unannounced) {
  // Set by hand, because Read_Reference is called here without the box's click; the check below
  // then shows that a failed read doesn't clear it.
  Test_State(session).Main_Frame.Standard_Graph = 1;
  const QString bad = Write(QStringLiteral("bad.csv"), Samples(20) + "x\r\n");
  EXPECT_EQ(Choose(bad), Read::Not_Loaded);
  EXPECT_EQ(said.count(QStringLiteral("поврежден в строке 21:")), 1) << said.toStdString();
  EXPECT_EQ(Test_State(session).Main_Frame.Standard_Graph, 1);
  EXPECT_FALSE(Test_State(session).Reference_Loaded);
  EXPECT_EQ(Test_State(session).Standard_X.size(), 20u);
  EXPECT_EQ(Test_State(session).Standard_Last_Index, 0);
  EXPECT_DOUBLE_EQ(Test_State(session).Time_Max, 9);

  EXPECT_FALSE(session.Drop_Reference());
  EXPECT_EQ(Test_State(session).Standard_X.size(), 20u) << "nothing was loaded, nothing is dropped";

  // Five samples, not 25: the 20 kept from the damaged file are replaced, not added to.
  ASSERT_EQ(Choose(Write(QStringLiteral("good.csv"), Samples(5))), Read::Loaded);
  EXPECT_EQ(Test_State(session).Standard_X.size(), 5u);
  EXPECT_EQ(Test_State(session).Standard_Last_Index, 4);
}

TEST_F(Session_Reference, The_Reports_Path_Sets_The_Box_As_A_Choice_Does) {
  const QString bad = Write(QStringLiteral("bad.csv"), Samples(3) + "x\r\n");
  EXPECT_FALSE(session.Open_Reference(bad));
  EXPECT_EQ(Test_State(session).Main_Frame.Standard_Graph, 1);
  EXPECT_EQ(Test_State(session).Standard_X.size(), 3u);
  EXPECT_FALSE(Test_State(session).Reference_Loaded);

  EXPECT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), Samples(30, 3.0))));
  EXPECT_EQ(Test_State(session).Main_Frame.Standard_Graph, 1);
  EXPECT_TRUE(Test_State(session).Reference_Loaded);
  EXPECT_DOUBLE_EQ(Test_State(session).Time_Max, 29);
  // The reference's last X is 29 * 3 = 87, while the trajectory's own ends at 9.
  EXPECT_DOUBLE_EQ(Test_State(session).Limits.Max_X, 87) << "scaled again over the reference too";
}

TEST_F(Session_Reference, A_New_Load_Forgets_The_Reference) {
  ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), Samples(30))));
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run2.csv"), Samples(12))));
  EXPECT_FALSE(Test_State(session).Reference_Loaded);
  EXPECT_EQ(Test_State(session).Main_Frame.Standard_Graph, 0);
  EXPECT_TRUE(Test_State(session).Standard_X.empty());
  // Twelve samples end at 11; a leftover of the old reference would show as 29.
  EXPECT_DOUBLE_EQ(Test_State(session).Time_Max, 11);
  EXPECT_FALSE(session.Drop_Reference());
}
}  // namespace
