// What the session tells its listeners after an operation, and the lasting state that keeps a
// list's choice from drawing a state that was cleared.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "platform/Console_Platform.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
class Session_Changes : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    said.clear();
  }
  void TearDown() override { Set_Platform(nullptr); }
  QString Write(const QString& name, int count) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      for (int i = 0; i < count; ++i)
        file.write(QByteArray::number(i) + ";" + QByteArray::number(-2 * i) + ";1\r\n");
    return path;
  }
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
};

bool Any(const std::vector<Changes>& told, Change one) {
  for (Changes what : told)
    if (Has(what, one)) return true;
  return false;
}

TEST_F(Session_Changes, A_Load_Tells_Counts_Then_Pictures_And_A_Move_Tells_The_Cursor_Alone) {
  std::vector<Changes> told;
  std::vector<int32_t> samples;
  const int id = session.Subscribe_Changes([&](Changes what) {
    told.push_back(what);
    if (Has(what, Change::Cursor)) samples.push_back(session.Cursor_Sample());
  });
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), 40)));
  ASSERT_FALSE(told.empty());
  // The counts come before any picture drawn from them.
  size_t counts = told.size(), pictures = told.size();
  for (size_t i = told.size(); i-- > 0;) {
    if (Has(told[i], Change::Counts)) counts = i;
    if (Has(told[i], Change::Pictures)) pictures = i;
  }
  ASSERT_LT(counts, told.size());
  ASSERT_LT(pictures, told.size());
  EXPECT_LT(counts, pictures);
  EXPECT_TRUE(Any(told, Change::Lists));
  EXPECT_FALSE(Any(told, Change::Cursor));

  // A move tells the cursor only, once, also where it is clamped or stays.
  for (const auto& [asked, went] : {std::pair{5, 5}, {1000, 40}, {40, 40}, {-3, 1}}) {
    told.clear();
    samples.clear();
    EXPECT_EQ(session.Move_Cursor(asked), went);
    ASSERT_EQ(told.size(), 1u) << asked;
    EXPECT_EQ(told[0], static_cast<Changes>(Change::Cursor));
    EXPECT_EQ(samples, std::vector<int32_t>{went}) << asked;
  }

  // Unsubscribed, nothing more is heard.
  session.Unsubscribe_Changes(id);
  told.clear();
  session.Move_Cursor(7);
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

TEST_F(Session_Changes, Listeners_May_Come_And_Go_While_They_Are_Told) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), 10)));
  std::vector<int> order;
  int second = 0, late = 0;
  const int first = session.Subscribe_Changes([&](Changes) {
    order.push_back(1);
    // Closes the second window and opens another while told.
    session.Unsubscribe_Changes(second);
    if (late == 0) late = session.Subscribe_Changes([&](Changes) { order.push_back(3); });
  });
  second = session.Subscribe_Changes([&](Changes) { order.push_back(2); });
  const int self = session.Subscribe_Changes([&](Changes) {
    order.push_back(4);
    session.Unsubscribe_Changes(self);
  });

  session.Move_Cursor(3);
  EXPECT_EQ(order, (std::vector<int>{1, 4}));  // the late one is told next time
  order.clear();
  session.Move_Cursor(4);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  session.Unsubscribe_Changes(first);
  session.Unsubscribe_Changes(late);
  order.clear();
  session.Move_Cursor(5);
  EXPECT_TRUE(order.empty());
}

// A cleared state is not drawn by a list's choice until the scales are chosen again: the choice
// still takes its scale factor, and says nothing of a missing trajectory.
TEST_F(Session_Changes, A_Choice_Draws_Only_Once_The_Scales_Are_Chosen) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), 30)));
  EXPECT_TRUE(Test_State(session).Scales_Chosen);
  std::vector<Changes> told;
  session.Subscribe_Changes([&](Changes what) { told.push_back(what); });

  const int list = 1, at = Test_State(session).Scale_Position[list];
  const int other = at == 2 ? 3 : 2;
  session.Choose_Scale(list, other);
  EXPECT_TRUE(Any(told, Change::Lists));
  EXPECT_TRUE(Any(told, Change::Pictures));
  const double factor = Test_State(session).Scale_Factor[list];

  told.clear();
  session.Choose_Scale(list, other);  // no change: nothing runs
  EXPECT_TRUE(told.empty());

  session.Clear_Variables_Of_State(QString());
  EXPECT_FALSE(Test_State(session).Scales_Chosen);
  told.clear();
  session.Choose_Scale(list, at);
  EXPECT_TRUE(Any(told, Change::Lists));
  EXPECT_FALSE(Any(told, Change::Pictures));
  EXPECT_NE(Test_State(session).Scale_Factor[list], factor);
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();

  // Without redraw the choice never draws, scales chosen or not.
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("again.csv"), 30)));
  told.clear();
  session.Choose_Scale(list, Test_State(session).Scale_Position[list] == 2 ? 3 : 2, false);
  EXPECT_TRUE(Any(told, Change::Lists));
  EXPECT_FALSE(Any(told, Change::Pictures));
}
}  // namespace
