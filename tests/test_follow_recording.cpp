// Following a recording with a header while it is written: the lines added are read with the
// load's columns, separators and times, so the trajectory grown line by line is the one a load of
// the finished file gives; a time that goes back or a damaged line stops the following with its
// line, keeping what came before.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "reader/Trajectory_Reader.h"
#include "session/Recording_Load.h"
#include "session/Recording_State.h"
#include "session/Trajectory_Session.h"
#include "support/Locale_Scope.h"
#include "support/Scripted_Platform.h"
#include "support/Session_Test_Access.h"

namespace {
using Kind = Trajectory_Session::Follow_Step::Step_Kind;

// A layout as a recorder writes it: its header and its line for sample i.
struct Layout_Case {
  const char* name;
  QByteArray header;
  std::function<QByteArray(int)> line;
  bool timed = true;
};

// Uneven times with a gap of 4 s before sample 31.
double Time_Of(int i) { return 12.5 + 0.1 * i + 0.03 * std::sin(1.7 * i) + (i >= 31 ? 4 : 0); }

QByteArray Number(double v, int decimals = 6) { return QByteArray::number(v, 'f', decimals); }

std::vector<Layout_Case> Layouts() {
  return {
      {"seconds", "time;x;y;z\n",
       [](int i) {
         return Number(Time_Of(i)) + ';' + Number(3 * i + 0.25) + ';' + Number(-0.5 * i * i) + ';' +
                Number(100 + std::sin(0.3 * i)) + '\n';
       }},
      {"milliseconds, decimal comma", "time_ms;X;Y;Z;speed\r\n",
       [](int i) {
         QByteArray line = Number(1000 * Time_Of(i), 3) + ';' + Number(2.5 * i) + ';' +
                           Number(7 - 0.25 * i) + ';' + Number(0.125 * i) + ";9,5\r\n";
         return line.replace('.', ',');
       }},
      {"ISO date-times, E N U", "timestamp,e,n,u\n",
       [](int i) {
         const double t = Time_Of(i);
         const int whole = int(std::floor(t));
         const QByteArray fraction = Number(t - whole, 3).mid(1);
         return "2024-05-01T10:" + QByteArray::number(10 + whole / 60).rightJustified(2, '0') +
                ':' + QByteArray::number(whole % 60).rightJustified(2, '0') + fraction + "Z," +
                Number(i * 1.5) + ',' + Number(40 - i) + ',' + Number(0.75 * i) + '\n';
       }},
      {"latitude, longitude, altitude", "t\tlat\tlon\talt\n",
       [](int i) {
         return Number(Time_Of(i)) + '\t' + Number(55.75 + 1e-4 * i, 8) + '\t' +
                Number(37.61 + 2e-4 * i, 8) + '\t' + Number(150 + 0.5 * i, 3) + '\n';
       }},
      {"a header without times", "X;Y;Z\n",
       [](int i) {
         return Number(0.5 * i) + ';' + Number(1.25 * i) + ';' + Number(-0.75 * i) + '\n';
       },
       false},
  };
}

QByteArray Lines(const Layout_Case& c, int from, int to) {
  QByteArray bytes;
  for (int i = from; i < to; ++i) bytes += c.line(i);
  return bytes;
}

class Follow_Recording : public ::testing::TestWithParam<QLocale::Language> {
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
  void Load_And_Follow(Trajectory_Session& s) {
    s.Form_Load(folder.filePath(QStringLiteral("Settings.ini")));
    ASSERT_TRUE(s.Open_Trajectory(path)) << platform.Message_Texts().join("\n").toStdString();
    ASSERT_TRUE(s.Start_Following(path));
  }
  // The trajectory grown by following against the load of the file as it now is.
  void Expect_As_Loaded_Whole() {
    Trajectory_Session whole;
    whole.Form_Load(folder.filePath(QStringLiteral("Settings.ini")));
    ASSERT_TRUE(whole.Open_Trajectory(path));
    ASSERT_EQ(Test_State(session).Data_X.size(), Test_State(whole).Data_X.size());
    EXPECT_EQ(Test_State(session).Count_Max, Test_State(whole).Count_Max);
    for (size_t i = 0; i < Test_State(whole).Data_X.size(); ++i) {
      // E, N, U about the same origin, sample by sample or all at once: to a micrometre.
      EXPECT_NEAR(Test_State(session).Data_X[i], Test_State(whole).Data_X[i], 1e-6) << i;
      EXPECT_NEAR(Test_State(session).Data_Y[i], Test_State(whole).Data_Y[i], 1e-6) << i;
      EXPECT_NEAR(Test_State(session).Data_Z[i], Test_State(whole).Data_Z[i], 1e-6) << i;
    }
    const Recording_Track &grown = session.Recording().Flight, &read = whole.Recording().Flight;
    EXPECT_EQ(grown.T, read.T);
    ASSERT_EQ(grown.Gaps.size(), read.Gaps.size());
    for (size_t g = 0; g < read.Gaps.size(); ++g) {
      EXPECT_EQ(grown.Gaps[g].Before, read.Gaps[g].Before);
      EXPECT_EQ(grown.Gaps[g].Length, read.Gaps[g].Length);
    }
    EXPECT_EQ(session.Flight_Times().size(), read.Timed() ? Test_State(session).Data_X.size() : 0u);
  }

  Locale_Scope locale{GetParam()};
  QTemporaryDir folder;
  QString path;
  Scripted_Platform_Scope platform_scope;
  Scripted_Platform& platform = platform_scope.platform;
  Trajectory_Session session;
};

TEST_P(Follow_Recording, Added_Lines_Are_Read_With_The_Loads_Columns_And_Times) {
  for (const Layout_Case& c : Layouts()) {
    SCOPED_TRACE(c.name);
    Write(c.header + Lines(c, 0, 20), QIODevice::WriteOnly | QIODevice::Truncate);
    Load_And_Follow(session);
    ASSERT_EQ(session.Recording().Flight.Timed(), c.timed);
    ASSERT_TRUE(session.Recording().Flight.Layout);
    EXPECT_EQ(session.Follow_Read().Kind, Kind::Nothing);
    // A burst with the gap in it, then a line in two writes.
    Append(Lines(c, 20, 35));
    EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
    const QByteArray next = c.line(35);
    Append(next.left(next.size() / 2));
    EXPECT_EQ(session.Follow_Read().Kind, Kind::Nothing);
    Append(next.mid(next.size() / 2) + Lines(c, 36, 40));
    EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
    EXPECT_TRUE(session.Following());
    EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
    ASSERT_EQ(Test_State(session).Data_X.size(), 40u);
    Expect_As_Loaded_Whole();
    EXPECT_EQ(session.Recording().Flight.Gaps.size(), c.timed ? 1u : 0u);
    // The cursor goes by the times added.
    if (c.timed) {
      EXPECT_EQ(session.Cursor_At_Time(session.Recording().Flight.T[37] + 0.01, 1000), 38);
    }
    session.Stop_Following();
  }
}

TEST_P(Follow_Recording, A_Last_Line_Loaded_Without_Its_End_Is_Replaced_With_Its_Time) {
  const Layout_Case c = Layouts()[0];
  const QByteArray last = c.line(10);
  Write(c.header + Lines(c, 0, 10) + last.left(last.size() - 3));
  Load_And_Follow(session);
  ASSERT_EQ(Test_State(session).Data_X.size(), 11u);
  Append(last.right(3) + Lines(c, 11, 14));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  Expect_As_Loaded_Whole();
}

TEST_P(Follow_Recording, A_Time_Going_Back_Or_A_Damaged_Line_Stops_At_Its_Line) {
  struct Case {
    const char* name;
    QByteArray added;  // after the 12 loaded samples
    int64_t line;      // of the file, the header counted
    QString message;
  };
  const Layout_Case c = Layouts()[0];
  const QString name = path;
  const Case cases[] = {
      {"back", c.line(12) + c.line(13) + c.line(11), 16, Time_Fault_Message(name, 16, false)},
      {"repeated", c.line(12) + c.line(12) + c.line(14), 15, Time_Fault_Message(name, 15, true)},
      {"damaged", c.line(12) + "1;2\n" + c.line(14), 15, Bad_Line_Message(name, 15)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    platform.messages.clear();
    Write(c.header + Lines(c, 0, 12), QIODevice::WriteOnly | QIODevice::Truncate);
    Trajectory_Session s;
    Load_And_Follow(s);
    Append(k.added);
    EXPECT_EQ(s.Follow_Read().Kind, Kind::Grew);
    EXPECT_FALSE(s.Following());
    const size_t kept = size_t(k.line - 2);
    EXPECT_EQ(Test_State(s).Data_X.size(), kept);
    EXPECT_EQ(s.Recording().Flight.T.size(), kept);
    EXPECT_EQ(Test_State(s).Count_Max, int32_t(kept));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, k.message);
  }
}

TEST_P(Follow_Recording, Gaps_Kept_While_Growing_Equal_A_Fresh_Loads_As_The_Median_Moves) {
  // Intervals of 1 s with one of 4 s (a gap while the median is 1 s), then ten times faster
  // with one of 0.45 s: once the median falls to 0.1 s both are gaps; an unfinished last line
  // in between.
  std::vector<double> t{50.25};
  for (int i = 1; i < 400; ++i)
    t.push_back(t.back() + (i < 60 ? (i == 20 ? 4.0 : 1.0) : (i == 300 ? 0.45 : 0.1)) +
                0.001 * (i % 7));
  const auto line = [&](int i) {
    return Number(t[size_t(i)]) + ';' + Number(0.5 * i) + ';' + Number(-0.25 * i) + ';' +
           Number(10 + 0.1 * i) + '\n';
  };
  const auto lines = [&](int from, int to) {
    QByteArray bytes;
    for (int i = from; i < to; ++i) bytes += line(i);
    return bytes;
  };
  Write("time;x;y;z\n" + lines(0, 30));
  Load_And_Follow(session);
  ASSERT_EQ(session.Recording().Flight.Gaps.size(), 1u);
  size_t gaps_seen = 1;
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{
           {30, 61}, {61, 90}, {90, 140}, {140, 141}, {141, 250}, {250, 320}, {320, 400}}) {
    SCOPED_TRACE(to);
    const QByteArray added = lines(from, to);
    // The last line in two writes where it is long enough to split.
    Append(added.left(added.size() - 4));
    session.Follow_Read();
    Append(added.right(4));
    EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
    ASSERT_EQ(Test_State(session).Data_X.size(), size_t(to));
    Expect_As_Loaded_Whole();
    gaps_seen = std::max(gaps_seen, session.Recording().Flight.Gaps.size());
  }
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  // The 1 s intervals became gaps as the median fell, the 0.45 s one too.
  EXPECT_GT(session.Recording().Flight.Gaps.size(), 50u);
  EXPECT_EQ(gaps_seen, session.Recording().Flight.Gaps.size());
}

TEST_P(Follow_Recording, A_Rewritten_Recording_Is_Read_Again_With_Its_Times) {
  const Layout_Case c = Layouts()[2];
  Write(c.header + Lines(c, 0, 30));
  Load_And_Follow(session);
  Write(c.header + Lines(c, 5, 12), QIODevice::WriteOnly | QIODevice::Truncate);
  const auto step = session.Follow_Read();
  EXPECT_EQ(step.Kind, Kind::Read_Again);
  EXPECT_TRUE(session.Following());
  Expect_As_Loaded_Whole();
  Append(Lines(c, 12, 16));
  EXPECT_EQ(session.Follow_Read().Kind, Kind::Grew);
  Expect_As_Loaded_Whole();
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Both_Formats, Follow_Recording,
                         ::testing::Values(QLocale::Russian, QLocale::English));

}  // namespace
