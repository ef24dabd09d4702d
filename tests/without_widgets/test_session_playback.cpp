// The playback's controls as session operations: where a start puts the cursor, which way and
// how fast the frames then move it, without a window or a timer.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "platform/Console_Platform.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
// Gives each test a session with a 20-sample trajectory already open. Members are built in
// declared order, as the stream needs the string and the platform needs the stream; the session
// comes last and so is destroyed first.
class Session_Playback : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    const QString path = folder.filePath(QStringLiteral("run.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Sample n, counted from 1 as the cursor counts, holds n - 1; -2(n - 1); 1, so the cursor's
    // ends are 1 and 20.
    for (int i = 0; i < 20; ++i)
      file.write(QByteArray::number(i) + ";" + QByteArray::number(-2 * i) + ";1\r\n");
    file.close();
    ASSERT_TRUE(session.Open_Trajectory(path));
    // Drops whatever the setup said, so a test's check for silence covers its own steps only.
    said.clear();
  }
  // The platform is a member of the fixture, so the global pointer must be cleared before it is
  // destroyed.
  void TearDown() override { Set_Platform(nullptr); }
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
};

TEST_F(Session_Playback, A_Start_At_The_End_It_Runs_Towards_Begins_At_The_Other_End) {
  struct Case {
    bool backwards;
    int32_t from, start, after_a_second;
  };
  // 1000 ms apart: one sample a second at real time, four at speed 4.
  const Case cases[] = {{false, 20, 1, 5}, {true, 1, 20, 16}, {false, 7, 7, 11}, {true, 7, 7, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "backwards " << c.backwards << " from " << c.from);
    // The case before leaves the playback running; stop it so that the start below is a fresh one.
    session.Play_Cursor(false);
    // Moved before subscribing, so that this move is not counted among the changes told.
    ASSERT_EQ(session.Move_Cursor(c.from), c.from);
    std::vector<int32_t> told;
    const int id = session.Subscribe_Changes([&](Changes what) {
      if (Has(what, Change::Cursor)) told.push_back(session.Cursor_Sample());
    });
    session.Set_Playback_Backwards(c.backwards);
    session.Set_Playback_Speed(4);
    session.Play_Cursor(true);
    EXPECT_TRUE(Test_State(session).Playback.Playing);
    EXPECT_EQ(session.Cursor_Sample(), c.start);
    // Told only when the start moved the cursor.
    EXPECT_EQ(told, c.start == c.from ? std::vector<int32_t>{} : std::vector<int32_t>{c.start});
    EXPECT_TRUE(session.Playback_Frame(1000, 1000));
    EXPECT_EQ(session.Cursor_Sample(), c.after_a_second);
    // The callback holds a reference to this pass's vector and must not outlive it.
    session.Unsubscribe_Changes(id);
  }
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

TEST_F(Session_Playback, The_Speed_Is_Held_Within_Its_Range_And_A_Stop_Stops_The_Frames) {
  const struct {
    double asked, kept;
  } speeds[] = {{1000, Cursor_Playback::Fastest}, {0.001, Cursor_Playback::Slowest}, {2.5, 2.5}};
  for (const auto& s : speeds) {
    session.Set_Playback_Speed(s.asked);
    EXPECT_EQ(Test_State(session).Playback.Speed, s.kept) << s.asked;
  }
  // Sample 3 is at neither end, so the start leaves it there, and finding it unchanged shows the
  // refused frame moved nothing.
  session.Move_Cursor(3);
  session.Play_Cursor(true);
  session.Play_Cursor(false);
  EXPECT_FALSE(Test_State(session).Playback.Playing);
  EXPECT_FALSE(session.Playback_Frame(1000, 1000));
  EXPECT_EQ(session.Cursor_Sample(), 3);
}
}  // namespace
