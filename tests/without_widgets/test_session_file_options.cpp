// What a session file keeps beside the files and fields, on the session alone: the columns the
// trajectory and the reference were read by, skip-bad-lines, the flight compared with (also when
// a flight before it is missing), the playback's speed and direction, and the 3D and full-screen
// views held until their window takes them; an older file without them opens as before.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Console_Platform.h"
#include "platform/Regional_Numbers.h"
#include "plot2d/PX3D.h"
#include "session/Trajectory_Session.h"
#include "session/View_3D_Values.h"
#include "settings/Session_File.h"
#include "support/Session_Test_Access.h"

namespace {

// A recording with a header: time, then x, y, z; y and z apart so that a swap shows.
QByteArray Headed(int count, int offset) {
  QByteArray bytes = "time;x;y;z\n";
  for (int i = 0; i < count; ++i)
    bytes += QByteArray::number(i) + ";" + QByteArray::number(i + offset) + ";" +
             QByteArray::number(2 * i) + ";" + QByteArray::number(1000 - i) + "\n";
  return bytes;
}

QByteArray Plain(int count, int step) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i)
    bytes += QByteArray::number(i * step) + ";" + QByteArray::number(i % 9) + ";" +
             QByteArray::number(i) + "\n";
  return bytes;
}

class Session_File_Options : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
  }
  void TearDown() override { Set_Platform(nullptr); }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
  std::unique_ptr<Trajectory_Session> Fresh() {
    auto s = std::make_unique<Trajectory_Session>();
    s->Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    return s;
  }
  QString Session_Path() const { return folder.filePath(QStringLiteral("work.session")); }
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
};

TEST_F(Session_File_Options, The_Columns_Skipping_And_Playback_Come_Back_For_The_Same_Files) {
  const QString run = Write(QStringLiteral("run.csv"), Headed(50, 7));
  const QString ref = Write(QStringLiteral("ref.csv"), Headed(40, 3));
  auto day = Fresh();
  day->Skip_Bad_Lines(true);
  // y and z swapped for the trajectory, x and y for the reference.
  day->Use_Columns_For(run, QStringLiteral("time,x,z,y"));
  ASSERT_TRUE(day->Open_Trajectory(run)) << said.toStdString();
  day->Use_Columns_For(ref, QStringLiteral("1,3,2,4"));
  ASSERT_TRUE(day->Open_Reference(ref)) << said.toStdString();
  ASSERT_EQ(Test_State(*day).Data_Y[5], 995);
  day->Set_Playback_Speed(4);
  day->Set_Playback_Backwards(true);
  const Session_Values saved = day->Session_Values_Now();
  EXPECT_EQ(saved.Flights[0].Columns, QStringLiteral("time,x,z,y"));
  EXPECT_EQ(saved.Reference_Columns, QStringLiteral("1,3,2,4"));
  ASSERT_TRUE(day->Save_Session(Session_Path())) << said.toStdString();

  auto next = Fresh();
  ASSERT_TRUE(next->Open_Session(Session_Path())) << said.toStdString();
  EXPECT_TRUE(next->Skipping_Bad_Lines());
  EXPECT_EQ(Test_State(*next).Data_Y, Test_State(*day).Data_Y);
  EXPECT_EQ(Test_State(*next).Data_Z, Test_State(*day).Data_Z);
  EXPECT_EQ(Test_State(*next).Standard_X, Test_State(*day).Standard_X);
  EXPECT_EQ(Test_State(*next).Standard_Y, Test_State(*day).Standard_Y);
  EXPECT_EQ(Test_State(*next).Playback.Speed, 4);
  EXPECT_TRUE(Test_State(*next).Playback.Backwards);
  EXPECT_EQ(next->Session_Values_Now(), saved);

  // Loaded again, the session's file is read as the session says; another session's choice
  // (here none) replaces it.
  ASSERT_TRUE(next->Open_Trajectory(run));
  EXPECT_EQ(Test_State(*next).Data_Y[5], 995);
  next->Use_Session_Columns({});
  ASSERT_TRUE(next->Open_Trajectory(run));
  EXPECT_EQ(Test_State(*next).Data_Y[5], 10);
}

TEST_F(Session_File_Options, An_Older_File_And_A_Failed_Open_Leave_How_Files_Are_Read) {
  const QString run = Write(QStringLiteral("run.csv"), Plain(30, 2));
  auto day = Fresh();
  ASSERT_TRUE(day->Open_Trajectory(run));
  day->Set_Playback_Speed(3);
  ASSERT_TRUE(day->Save_Session(Session_Path()));
  QFile file(Session_Path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  file.close();
  // Written before the keys were: none of them in the file.
  for (const char* key :
       {"Skip_Bad_Lines=0\n", "Compare_With=0\n", "Playback_Speed=3\n", "Playback_Backwards=0\n"}) {
    ASSERT_TRUE(bytes.contains(key)) << key;
    bytes.replace(key, "");
  }
  const QString older = Write(QStringLiteral("older.session"), bytes);

  auto next = Fresh();
  next->Skip_Bad_Lines(true);
  next->Set_Playback_Speed(7);
  ASSERT_TRUE(next->Open_Session(older)) << said.toStdString();
  EXPECT_TRUE(next->Skipping_Bad_Lines());
  EXPECT_EQ(Test_State(*next).Playback.Speed, 7);

  // A trajectory that does not load: skipping stays as it was before the open.
  auto other = Fresh();
  ASSERT_TRUE(other->Open_Session(Session_Path()));
  other->Skip_Bad_Lines(true);
  const auto read = other->Read_Session(Session_Path());
  ASSERT_TRUE(read);
  EXPECT_FALSE(other->Open_Session(*read, [](const QString&) { return false; }));
  EXPECT_TRUE(other->Skipping_Bad_Lines());
}

struct Compare_Case {
  const char* name;
  int compared;                    // 0 the reference, 1 the trajectory, k the k-th file's flight
  bool second_missing;             // the file of flight 2 gone before the open
  std::optional<size_t> expected;  // Compared_Flight after the open; none: the reference
};

class Session_Compare : public Session_File_Options,
                        public ::testing::WithParamInterface<Compare_Case> {};

TEST_P(Session_Compare, The_Flight_Compared_With_Is_The_Same_File_After_The_Open) {
  const Compare_Case& c = GetParam();
  auto day = Fresh();
  ASSERT_TRUE(day->Open_Trajectory(Write(QStringLiteral("run.csv"), Plain(60, 3))));
  ASSERT_TRUE(day->Add_Flight(Write(QStringLiteral("two.csv"), Plain(50, 4)), 0, 1000));
  ASSERT_TRUE(day->Add_Flight(Write(QStringLiteral("three.csv"), Plain(40, 5)), 0, 1000));
  ASSERT_TRUE(day->Open_Reference(Write(QStringLiteral("ref.csv"), Plain(45, 2))));
  if (c.compared == 0)
    day->Compare_Flights_To_Trajectory(false);
  else if (c.compared == 1)
    day->Compare_Flights_To_Trajectory(true);
  else
    ASSERT_TRUE(day->Compare_Flights_To_Flight(size_t(c.compared - 1)));
  ASSERT_EQ(day->Session_Values_Now().Compare_With, c.compared);
  ASSERT_TRUE(day->Save_Session(Session_Path()));
  if (c.second_missing) {
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("two.csv"))));
  }

  auto next = Fresh();
  ASSERT_TRUE(next->Open_Session(Session_Path()));
  EXPECT_EQ(next->Flights().Compare_To_Trajectory, c.expected.has_value());
  if (c.expected) {
    EXPECT_EQ(next->Flights().Compared_Flight, *c.expected);
  }
}

const Compare_Case Compare_Cases[] = {
    {"the_reference", 0, false, std::nullopt},
    {"the_trajectory", 1, false, size_t(0)},
    {"the_third_file", 3, false, size_t(2)},
    // The second file gone, the third is the first further flight, and still the one compared.
    {"the_third_file_after_a_missing_one", 3, true, size_t(1)},
    // The flight compared with is gone: the choice stays as a fresh session has it.
    {"a_missing_flight", 2, true, std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Cases, Session_Compare, ::testing::ValuesIn(Compare_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Session_File_Options, The_3D_View_Waits_For_Its_Window_And_Is_Taken_Once) {
  auto day = Fresh();
  ASSERT_TRUE(day->Open_Trajectory(Write(QStringLiteral("run.csv"), Plain(80, 3))));
  day->Open_3D();
  ASSERT_TRUE(day->Load_3D(6000));
  day->Activate_3D(0, 0, 0);
  day->Choose_3D_Projection(true);
  day->Choose_3D_Axis(2);
  day->Set_3D_Angle(View_3D_Angle::XYZ, 40);
  day->Set_3D_Axis_Angle(1, 0.25);
  day->Set_3D_Axis_Angle(2, 40 / Degrees_Per_Radian);
  day->Set_3D_Scale(321.5);
  day->Set_3D_Shift_Across(-12.5, -12);
  day->Set_3D_Shift_Up(30, -30);
  day->Keep_Window_Place(Placed_Window::View_3D, Window_Place{10, 20, 800, 600, true});
  const View_3D_Values before = day->View_3D();
  ASSERT_TRUE(day->Save_Session(Session_Path())) << said.toStdString();

  auto next = Fresh();
  ASSERT_TRUE(next->Open_Session(Session_Path())) << said.toStdString();
  EXPECT_TRUE(next->Window_Open_In_Session(Placed_Window::View_3D));
  EXPECT_FALSE(next->Window_Open_In_Session(Placed_Window::Full));
  EXPECT_EQ(next->Kept_Window_Place(Placed_Window::View_3D),
            (Window_Place{10, 20, 800, 600, true}));
  // The window opens as it always does, then takes the view.
  next->Open_3D();
  ASSERT_TRUE(next->Load_3D(6000));
  next->Activate_3D(0, 0, 0);
  ASSERT_TRUE(next->Take_Kept_3D_View());
  const View_3D_Values& after = next->View_3D();
  EXPECT_EQ(after.Isometry, before.Isometry);
  EXPECT_EQ(after.Axis_Option, 2);
  EXPECT_EQ(after.XYZ, before.XYZ);
  EXPECT_EQ(after.Axis_Angles, before.Axis_Angles);
  EXPECT_EQ(after.Scale_Percent, before.Scale_Percent);
  EXPECT_EQ(after.Shift_Across, before.Shift_Across);
  EXPECT_EQ(after.Shift_Left, before.Shift_Left);
  EXPECT_EQ(after.Shift_Up, before.Shift_Up);
  EXPECT_EQ(after.Shift_Top, before.Shift_Top);
  EXPECT_FALSE(next->Take_Kept_3D_View()) << "taken once";
  // Saved again with the window shut, the view is not kept any more.
  next->Keep_Window_Place(Placed_Window::View_3D, std::nullopt);
  const Session_Values closed = next->Session_Values_Now();
  EXPECT_EQ(closed.Window_3D, (std::vector<Session_Control>{{"Shown", "0"}}));
}

TEST_F(Session_File_Options, A_View_Not_Yet_Taken_Is_Saved_Again_As_It_Was) {
  auto day = Fresh();
  ASSERT_TRUE(day->Open_Trajectory(Write(QStringLiteral("run.csv"), Plain(80, 3))));
  day->Open_3D();
  ASSERT_TRUE(day->Load_3D(6000));
  day->Set_3D_Angle(View_3D_Angle::G, 77);
  day->Keep_Window_Place(Placed_Window::View_3D, Window_Place{0, 0, 900, 700, false});
  ASSERT_TRUE(day->Save_Session(Session_Path()));
  const Session_Values saved = day->Session_Values_Now();

  // Opened and saved again before any 3D window opened: the same view and place.
  auto next = Fresh();
  ASSERT_TRUE(next->Open_Session(Session_Path()));
  EXPECT_EQ(next->Session_Values_Now().Window_3D, saved.Window_3D);
  EXPECT_TRUE(std::find(saved.Window_3D.begin(), saved.Window_3D.end(),
                        Session_Control{"Text_G_GV", "77"}) != saved.Window_3D.end());
}

}  // namespace
