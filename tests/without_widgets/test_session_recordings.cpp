// Recordings with a header and a time column loaded by the session alone, as the main window, the
// reference box and the runs load them: the series, the times, the origin and the gaps kept; a
// time out of order, bad lines skipped or not, a choice of columns for one file.
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/Console_Platform.h"
#include "reader/Trajectory_Reader.h"
#include "session/Recording_State.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
class Session_Recordings : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    said.clear();
    platform.Clear_Failures();
  }
  void TearDown() override {
    Set_Platform(nullptr);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  const Recording_Track& Flight() const { return session.Recording().Flight; }
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
};

struct Header_Case {
  const char* name;
  QByteArray text;
  Position_Kind kind;
  std::vector<double> x, y, z, t;  // t empty: no time column
};

// The layouts recorders write, each with the columns, values and times it must give.
const Header_Case Header_Cases[] = {
    {"seconds_semicolon_decimal_comma",
     "t;x;y;z\n0,5;1,5;2;3\n0,75;1,25;-2;4\n1,5;1;0;5\n",
     Position_Kind::Cartesian,
     {1.5, 1.25, 1},
     {2, -2, 0},
     {3, 4, 5},
     {0.5, 0.75, 1.5}},
    {"milliseconds_by_name_comma",
     "time [ms],x,y,z\n0,0.5,1.5,2.5\n20,0.6,1.6,2.6\n50,0.7,1.7,2.7\n",
     Position_Kind::Cartesian,
     {0.5, 0.6, 0.7},
     {1.5, 1.6, 1.7},
     {2.5, 2.6, 2.7},
     {0, 0.02, 0.05}},
    {"microseconds_tab_extra_column",
     "TimeUS\tRoll\tX\tY\tZ\n1000000\t0.5\t1\t2\t3\n"
     "1020000\t0.6\t4\t5\t6\n1040000\t0.7\t7\t8\t9\n",
     Position_Kind::Cartesian,
     {1, 4, 7},
     {2, 5, 8},
     {3, 6, 9},
     {1, 1.02, 1.04}},
    {"iso_date_times",
     "time,x,y,z\n2024-05-01T09:59:59.5Z,1,2,3\n2024-05-01T10:00:00.0Z,4,5,6\n"
     "2024-05-01T13:00:01.0+03:00,7,8,9\n",
     Position_Kind::Cartesian,
     {1, 4, 7},
     {2, 5, 8},
     {3, 6, 9},
     {0.5, 1, 2}},
    {"spaces_east_north_up",
     "t e n u\n0.0 1 2 3\n0.5 4 5 6\n2.0 7 8 9\n",
     Position_Kind::Local,
     {1, 4, 7},
     {2, 5, 8},
     {3, 6, 9},
     {0, 0.5, 2}},
    {"no_time_column",
     "x;y;z\n1;2;3\n4;5;6\n",
     Position_Kind::Cartesian,
     {1, 4},
     {2, 5},
     {3, 6},
     {}},
};

TEST_F(Session_Recordings, Each_Layout_Loads_Its_Columns_Times_And_Values) {
  for (const auto* locale : {"ru_RU", "en_US"}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    // The settings' fields are in the regional format the session starts in.
    Trajectory_Session session;
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    const auto Flight = [&]() -> const Recording_Track& { return session.Recording().Flight; };
    for (const Header_Case& c : Header_Cases) {
      SCOPED_TRACE(std::string(locale) + " " + c.name);
      said.clear();
      ASSERT_TRUE(session.Open_Trajectory(Write(QString::fromLatin1(c.name), c.text)))
          << said.toStdString();
      EXPECT_TRUE(said.isEmpty()) << said.toStdString();
      ASSERT_EQ(Test_State(session).Count_Max, static_cast<int32_t>(c.x.size()));
      ASSERT_TRUE(Flight().Layout);
      EXPECT_EQ(Flight().Layout->Kind, c.kind);
      for (size_t i = 0; i < c.x.size(); ++i) {
        EXPECT_DOUBLE_EQ(Test_State(session).Data_X[i], c.x[i]) << i;
        EXPECT_DOUBLE_EQ(Test_State(session).Data_Y[i], c.y[i]) << i;
        EXPECT_DOUBLE_EQ(Test_State(session).Data_Z[i], c.z[i]) << i;
      }
      ASSERT_EQ(Flight().T.size(), c.t.size());
      for (size_t i = 0; i < c.t.size(); ++i) EXPECT_NEAR(Flight().T[i], c.t[i], 1e-12) << i;
      EXPECT_FALSE(Flight().Origin);
      EXPECT_TRUE(Flight().Gaps.empty());
    }
  }
}

TEST_F(Session_Recordings, A_Geographic_Recording_Becomes_Metres_About_Its_First_Sample) {
  ASSERT_TRUE(session.Open_Trajectory(
      Write(QStringLiteral("geo.csv"),
            "time;lat;lon;alt\n0;55,75;37,6;150\n1;55,75;37,6;160\n2;55,751;37,6;150\n")));
  ASSERT_TRUE(Flight().Origin);
  EXPECT_EQ(Flight().Origin->Latitude, 55.75);
  EXPECT_EQ(Flight().Origin->Longitude, 37.6);
  EXPECT_EQ(Flight().Origin->Altitude, 150);
  EXPECT_EQ(Flight().Layout->Kind, Position_Kind::Geographic);
  EXPECT_NEAR(Test_State(session).Data_X[0], 0, 1e-9);
  EXPECT_NEAR(Test_State(session).Data_Z[1], 10, 1e-6) << "straight up";
  EXPECT_NEAR(Test_State(session).Data_X[2], 0, 1e-6);
  // A thousandth of a degree of latitude is about 111 m north there.
  EXPECT_NEAR(Test_State(session).Data_Y[2], 111.3, 0.5);
  EXPECT_EQ(session.Read_Out_Head(0), QStringLiteral("E: "));
  EXPECT_EQ(session.Read_Out_Head(2), QStringLiteral("U: "));

  // East, North, Up columns say so too; X, Y, Z columns and a plain file keep X, Y, Z.
  const struct {
    const char* text;
    const char* heads;
  } kinds[] = {{"t;e;n;u\n0,0;1;2;3\n", "E: N: U: "},
               {"t;x;y;z\n0,0;1;2;3\n", "X: Y: Z: "},
               {"1;2;3\n", "X: Y: Z: "}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.text);
    ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("kind.csv"), k.text)));
    EXPECT_EQ(session.Read_Out_Head(0) + session.Read_Out_Head(1) + session.Read_Out_Head(2),
              QString::fromLatin1(k.heads));
  }
}

TEST_F(Session_Recordings, Gaps_Are_Kept_And_A_Time_Out_Of_Order_Is_Said_With_Its_Line) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("gaps.csv"),
                                            "t,x,y,z\n0,0,0,0\n0.1,1,0,0\n0.2,2,0,0\n1.5,3,0,0\n"
                                            "1.6,4,0,0\n1.7,5,0,0\n4.0,6,0,0\n4.1,7,0,0\n")));
  ASSERT_EQ(Flight().Gaps.size(), 2u);
  EXPECT_EQ(Flight().Gaps[0].Before, 2);
  EXPECT_DOUBLE_EQ(Flight().Gaps[0].Start, 0.2);
  EXPECT_NEAR(Flight().Gaps[0].Length, 1.3, 1e-12);
  EXPECT_EQ(Flight().Gaps[1].Before, 5);

  const struct {
    const char* name;
    QByteArray text;
    QString message;
  } faults[] = {
      {"back.csv", "t;x;y;z\n0;1;2;3\n1;1;2;3\n0,5;1;2;3\n",
       QStringLiteral("\" идет назад в строке 4.")},
      {"again.csv", "t;x;y;z\n0;1;2;3\n1;1;2;3\n2;1;2;3\n2;1;2;3\n",
       QStringLiteral("\" повторяется в строке 5.")},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.name);
    said.clear();
    const QString path = Write(QString::fromLatin1(f.name), f.text);
    EXPECT_FALSE(session.Open_Trajectory(path));
    EXPECT_EQ(said, QStringLiteral("Время в файле \"") + path + f.message + QLatin1Char('\n'));
    EXPECT_EQ(Test_State(session).Count_Max, 0) << "nothing drawn as a scribble";
  }
}

TEST_F(Session_Recordings, Bad_Lines_Stop_The_Load_Or_Are_Skipped_And_Said_Once) {
  const QByteArray text = "t;x;y;z\n0,0;1;2;3\n0,5;x;2;3\n1,0;4;5;6\n1,5;7;8\n2,0;9;9;9\n";
  const QString path = Write(QStringLiteral("bad.csv"), text);
  EXPECT_FALSE(session.Open_Trajectory(path));
  EXPECT_EQ(said, Bad_Line_Message(path, 3) + QLatin1Char('\n'));
  EXPECT_EQ(Test_State(session).Count_Max, 0);

  said.clear();
  platform.Clear_Failures();
  session.Skip_Bad_Lines(true);
  ASSERT_TRUE(session.Open_Trajectory(path));
  EXPECT_EQ(said, QStringLiteral("В файле \"") + path +
                      QStringLiteral("\" пропущены поврежденные строки: 2 (строки 3, 5).\n"));
  EXPECT_EQ(platform.Failures(), 0) << "a notice, not a failure";
  EXPECT_EQ(Test_State(session).Count_Max, 3);
  EXPECT_EQ(Test_State(session).Data_X[1], 4);
  EXPECT_EQ(Test_State(session).Data_X[2], 9);
  ASSERT_EQ(Flight().T.size(), 3u);
  EXPECT_EQ(Flight().T[2], 2);
  EXPECT_EQ(Flight().Skipped.size(), 2u);
}

TEST_F(Session_Recordings, A_Choice_Of_Columns_Holds_For_Its_File_Only) {
  const QByteArray text = "a;b;c;d\n0,0;1;2;3\n0,5;4;5;6\n1,0;7;8;9\n";
  const QString chosen = Write(QStringLiteral("chosen.csv"), text);
  const QString other = Write(QStringLiteral("other.csv"), text);
  session.Use_Columns_For(chosen, QStringLiteral("a,d,c,b"));
  ASSERT_TRUE(session.Open_Trajectory(chosen)) << said.toStdString();
  EXPECT_EQ(Test_State(session).Data_X[1], 6);
  EXPECT_EQ(Test_State(session).Data_Y[1], 5);
  EXPECT_EQ(Test_State(session).Data_Z[1], 4);
  ASSERT_EQ(Flight().T.size(), 3u);
  EXPECT_EQ(Flight().T[2], 1);

  // Without a choice the unknown names are guessed as the first three numeric columns: a file
  // read so is no different from one written without its header, and says nothing.
  said.clear();
  ASSERT_TRUE(session.Open_Trajectory(other)) << said.toStdString();
  EXPECT_FALSE(Flight().Layout->Certain);
  EXPECT_EQ(Test_State(session).Data_X[1], 0.5);

  // A choice that does not fit its file stops the load with a message.
  said.clear();
  session.Use_Columns_For(chosen, QStringLiteral("t,x,y,z"));
  EXPECT_FALSE(session.Open_Trajectory(chosen));
  EXPECT_FALSE(said.isEmpty());
}

TEST_F(Session_Recordings, The_Reference_Keeps_Its_Times_Until_Dropped_Or_A_Load) {
  ASSERT_TRUE(session.Open_Trajectory(
      Write(QStringLiteral("flight.csv"), "t,x,y,z\n0,0,0,0\n0.5,1,1,1\n1,2,2,2\n")));
  ASSERT_TRUE(session.Open_Reference(
      Write(QStringLiteral("ref.csv"), "t,x,y,z\n0,0,0,0\n0.25,1,1,1\n0.5,2,2,2\n0.75,3,3,3\n")));
  ASSERT_EQ(session.Recording().Reference.T.size(), 4u);
  EXPECT_EQ(session.Recording().Reference.T[3], 0.75);
  EXPECT_EQ(Flight().T.size(), 3u) << "the flight's own times stay";
  EXPECT_TRUE(session.Drop_Reference());
  EXPECT_TRUE(session.Recording().Reference.T.empty());

  ASSERT_TRUE(session.Open_Reference(QString(folder.filePath(QStringLiteral("ref.csv")))));
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("plain.csv"), "1;2;3\n4;5;6\n")));
  EXPECT_TRUE(session.Recording().Reference.T.empty()) << "a load drops the reference";
  EXPECT_FALSE(Flight().Layout);
  EXPECT_TRUE(Flight().T.empty());
}

// A file without a header reads as it always has: the same samples, the same message, and no
// layout or times beside them, with skipping off; with it on, a bad line is left out and said.
TEST_F(Session_Recordings, A_Plain_File_Reads_As_Always) {
  const QByteArray good = "1,5;2;3\r\n4;5;6,25\r\n";
  const QByteArray bad = "1;2;3\r\n4;5\r\n7;8;9\r\n";
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("good.csv"), good)));
  EXPECT_TRUE(said.isEmpty());
  EXPECT_EQ(Test_State(session).Data_X[0], 1.5);
  EXPECT_EQ(Test_State(session).Data_Z[1], 6.25);
  EXPECT_FALSE(Flight().Layout);
  EXPECT_TRUE(Flight().T.empty());

  const QString path = Write(QStringLiteral("bad.csv"), bad);
  const Read_Result plain = Read_Trajectory(path);
  EXPECT_FALSE(session.Open_Trajectory(path));
  EXPECT_EQ(said, plain.message + QLatin1Char('\n'));
  EXPECT_EQ(Test_State(session).Data_X.size(), plain.X.size());

  said.clear();
  session.Skip_Bad_Lines(true);
  ASSERT_TRUE(session.Open_Trajectory(path));
  EXPECT_EQ(Test_State(session).Count_Max, 2);
  EXPECT_EQ(Test_State(session).Data_X[1], 7);
  EXPECT_TRUE(said.contains(QStringLiteral("пропущены поврежденные строки: 1 (строка 2)")))
      << said.toStdString();
}
}  // namespace

namespace {
// A header in doubt is put to the asker once; the answer is kept for that header in the choices
// file and used without asking for the next file with the same header.
TEST_F(Session_Recordings, A_Header_In_Doubt_Is_Asked_Once_And_The_Choice_Kept_For_It) {
  std::vector<Column_Question> asked;
  std::optional<QString> answer = QStringLiteral("1,4,3,2");
  const QString choices = folder.filePath(QStringLiteral("data/Column_Choices.json"));
  session.Ask_Columns_With(
      [&](const Column_Question& question) {
        asked.push_back(question);
        return answer;
      },
      choices);
  const QByteArray doubtful = "a;b;c;d\n0,0;1;2;3\n0,5;4;5;6\n1,0;7;8;9\n";

  // Cancelled: nothing changes, the trajectory shown stays.
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("shown.csv"), "1;1;1\n2;2;2\n")));
  answer.reset();
  const QString first = Write(QStringLiteral("first.csv"), doubtful);
  EXPECT_EQ(session.Read_For_Load(first, Test_State(session).File_Name, false),
            Trajectory_Session::Load_Read::Cancelled);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(Test_State(session).Count_Max, 2);
  EXPECT_FALSE(QFile::exists(choices)) << "nothing chosen, nothing kept";
  EXPECT_EQ(asked[0].File, first);
  EXPECT_EQ(asked[0].Names, (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(asked[0].Lines.value(0), QStringLiteral("a;b;c;d"));
  EXPECT_EQ(asked[0].Lines.value(3), QStringLiteral("1,0;7;8;9"));
  EXPECT_FALSE(asked[0].Doubt.isEmpty());
  EXPECT_EQ(asked[0].Suggested, QStringLiteral("1,2,3")) << "the first three numeric columns";

  answer = QStringLiteral("1,4,3,2");
  ASSERT_TRUE(session.Open_Trajectory(first)) << said.toStdString();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(Test_State(session).Data_X[1], 6);
  EXPECT_EQ(Flight().T[2], 1);
  ASSERT_TRUE(QFile::exists(choices));

  // Another file, the same header: read with the choice kept, not asked.
  ASSERT_TRUE(session.Open_Trajectory(
      Write(QStringLiteral("second.csv"), "a;b;c;d\n0,0;10;20;30\n0,5;40;50;60\n")));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(Test_State(session).Data_X[1], 60);
  EXPECT_EQ(Test_State(session).Data_Z[1], 40);

  // A header told for certain and a plain file are never asked about.
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("sure.csv"), "t,x,y,z\n0.0,1,2,3\n")));
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("plain.csv"), "1;2;3\n")));
  EXPECT_EQ(asked.size(), 2u);

  // A damaged choices file is as good as none: asked again, and written whole.
  {
    QFile damaged(choices);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("{\"headers\": [ {\"names\": [\"a\"");
  }
  ASSERT_TRUE(session.Open_Trajectory(first));
  EXPECT_EQ(asked.size(), 3u);
  ASSERT_TRUE(session.Open_Trajectory(first));
  EXPECT_EQ(asked.size(), 3u) << "kept again";

  // A choice that does not fit its file is not kept: asked again next time.
  const QString other = Write(QStringLiteral("other.csv"), "p;q;r\n1;2;3\n4;5;6\n");
  answer = QStringLiteral("1,2,9");
  EXPECT_FALSE(session.Open_Trajectory(other));
  answer = QStringLiteral("3,2,1");
  ASSERT_TRUE(session.Open_Trajectory(other));
  EXPECT_EQ(asked.size(), 5u);
  EXPECT_EQ(Test_State(session).Data_X[0], 3);
}
}  // namespace
