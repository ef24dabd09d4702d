// Session files on the session alone: the whole work saved and opened again in a new session
// equal value for value and picture for picture, a folder moved with its files, a file of the
// session missing, and a damaged session file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "compute/Colour_Quantity.h"
#include "platform/Console_Platform.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"
#include "session/View_3D_Values.h"
#include "settings/Session_File.h"
#include "support/Session_Test_Access.h"

namespace {
// The [Flight_k] sections of a session file, without the windows' sections (which have their
// own "Shown").
QByteArray Flight_Sections(const QByteArray& text) {
  // Lines before the first header are dropped, since the flag starts false. Each copied line gets
  // back the newline that split() removed.
  QByteArray flights;
  bool in_flight = false;
  for (const QByteArray& line : text.split('\n')) {
    // Only a header line changes the flag, so a flight's header and all its keys are copied until
    // a section with another name begins.
    if (line.startsWith('[')) in_flight = line.startsWith("[Flight_");
    if (in_flight) flights += line + '\n';
  }
  return flights;
}

// Builds count rows of "x;y;z" ended by CRLF. The phase changes x and z but not y: row 0 is 0, 30,
// 1000 for phase 0 and about 84.15, 30, 1001 for phase 1. Files written with different phases
// therefore draw different curves.
QByteArray Trajectory_Bytes(int count, double phase) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i)
    bytes += (Real_To_Text(100 * std::sin(i * 0.01 + phase) + 0.5 * i) + ";" +
              Real_To_Text(-2.0 * i + 30 * std::cos(i * 0.003)) + ";" +
              Real_To_Text(1000 + 0.001 * i * i + phase) + "\r\n")
                 .toUtf8();
  return bytes;
}

// Gives each test its own temporary folder and a console platform whose messages land in a string,
// so a test can check what the session reported as well as what it returned.
class Session_Files : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("work")));
    Set_Platform(&platform);
  }
  // The global pointer is cleared before the fixture's platform member is destroyed, so it never
  // points at a dead object.
  void TearDown() override { Set_Platform(nullptr); }
  // Session files and nearly all the data files go into this one subfolder, so a test can rename
  // it as a whole while the temporary folder around it stays.
  QString Work(const QString& name) const {
    return folder.filePath(QStringLiteral("work/") + name);
  }
  // Returns the path even when the file could not be opened, so that the call can stand inside an
  // opening call; a failed write then shows up in the caller's check.
  QString Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  // The settings path names a file that no test here writes, so two sessions made this way begin
  // alike and a difference between them comes from the session file.
  std::unique_ptr<Trajectory_Session> Fresh() {
    auto s = std::make_unique<Trajectory_Session>();
    s->Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    return s;
  }
  // The work of a day: a trajectory, two further flights (one hidden), a reference, changed
  // fields and boxes, a scale picked, the 3D view, cursor, markers, events and a format; saved.
  void Make_Work(Trajectory_Session& s) {
    // The ASSERT macros need a function returning void, so the session comes in by reference and
    // the helper has no result.
    ASSERT_TRUE(
        s.Open_Trajectory(Write(Work(QStringLiteral("run.csv")), Trajectory_Bytes(2000, 0))));
    ASSERT_TRUE(s.Add_Flight(Write(Work(QStringLiteral("second.csv")), Trajectory_Bytes(1500, 1)),
                             0.5, 80));
    ASSERT_TRUE(
        s.Add_Flight(Write(Work(QStringLiteral("third.csv")), Trajectory_Bytes(900, 2)), 0, 1000));
    // Flight indexes here leave out the trajectory: 0 is second.csv and 1 is third.csv. In the
    // saved values the trajectory comes first, so the same flights stand at Flights[1] and
    // Flights[2].
    ASSERT_TRUE(s.Color_Flight(0, 0x00ff00));
    ASSERT_TRUE(s.Show_Flight(1, false));
    ASSERT_TRUE(
        s.Open_Reference(Write(Work(QStringLiteral("ref.csv")), Trajectory_Bytes(1800, 0.2))));
    Test_State(s).Main_Frame.Thickness = QStringLiteral("2");
    Test_State(s).Main_Frame.Set_Full_Axes(1);
    Test_State(s).Main_Frame.Shape_Visible = 1;
    s.Choose_Scale(1, Test_State(s).Scale_Position[1] + 1, false);
    // Steps one position down, or to 1 when already at 0, so the pick differs from the current
    // position without going below zero.
    s.Choose_Scale(8, Test_State(s).Scale_Position[8] > 0 ? Test_State(s).Scale_Position[8] - 1 : 1,
                   false);
    s.Refresh_2D(7);
    s.Choose_Full_Picture(3);
    s.Choose_3D_Projection(false);
    s.Set_3D_Angle(View_3D_Angle::G, 30);
    s.Set_3D_Angle(View_3D_Angle::V, 62.5);
    s.Set_3D_Scale(140);
    // The cursor and both markers lie within the 2000 samples of run.csv.
    s.Move_Cursor(700);
    s.Set_Mark(Mark::A, 300);
    s.Set_Mark(Mark::B, 1200);
    s.Add_Event(4.5, QStringLiteral("Запуск двигателя"));
    // The semicolon and the Cyrillic letters are there to be carried through the file: if either
    // were lost or split the label, the reopened events would not equal the saved ones.
    s.Add_Event(12, QStringLiteral("Разворот; второй"));
    ASSERT_TRUE(s.Use_Format_Named(QStringLiteral("png")));
    ASSERT_TRUE(s.Use_Colour_By_Named(QStringLiteral("speed")));
    Test_State(s).Trail_Seconds = 2.5;
    ASSERT_TRUE(s.Save_Session(Work(QStringLiteral("day.session")))) << said.toStdString();
    // Messages from making the work are dropped, so later checks of this string see only what the
    // test itself causes.
    said.clear();
  }
  // Redraws first, so the pictures show the present state, then takes a deep copy of each, which
  // later drawing in the session cannot change.
  static std::vector<QImage> Pictures_Of(Trajectory_Session& s) {
    s.Refresh_2D(7);
    std::vector<QImage> images;
    for (int k = 0; k < 6; ++k) images.push_back(s.Overview_Picture(k).Picture().copy());
    return images;
  }
  QTemporaryDir folder;
  // The order of these three members matters: the stream writes into the string and the platform
  // is given the stream, so each must be built before, and destroyed after, the one that uses it.
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
};

TEST_F(Session_Files, A_Reopened_Session_Holds_Every_Value_And_Draws_The_Same_Pictures) {
  auto day = Fresh();
  Make_Work(*day);
  const Session_Values saved = day->Session_Values_Now();
  ASSERT_EQ(saved.Flights.size(), 3u);
  EXPECT_FALSE(saved.Flights[2].Shown);
  EXPECT_EQ(saved.Flights[1].Color, QStringLiteral("#00ff00"));
  ASSERT_TRUE(saved.Reference);
  EXPECT_EQ(*saved.Reference, Work(QStringLiteral("ref.csv")));
  EXPECT_EQ(saved.Events.size(), 2u);
  EXPECT_EQ(saved.Picture_Format, QStringLiteral("PNG"));
  const std::vector<QImage> pictures = Pictures_Of(*day);
  // A pan of the full-screen plot kept in the file never pans the overview plots drawn again.
  day->Pan_Full_X(40);
  // Overwrites the file Make_Work saved. The values and pictures to compare with were taken before
  // the pan, while Main_Frame is compared below with the first session as it stands after it.
  ASSERT_TRUE(day->Save_Session(Work(QStringLiteral("day.session"))));

  auto next = Fresh();
  ASSERT_TRUE(next->Open_Session(Work(QStringLiteral("day.session")))) << said.toStdString();
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
  EXPECT_EQ(next->Session_Values_Now(), saved);
  EXPECT_EQ(Test_State(*next).Main_Frame, Test_State(*day).Main_Frame);
  // Two entries against three saved flights, because the trajectory is not among the entries.
  EXPECT_EQ(next->Flights().Entries.size(), 2u);
  EXPECT_EQ(next->Mark_Sample(Mark::A), 300);
  EXPECT_EQ(next->Mark_Sample(Mark::B), 1200);
  EXPECT_EQ(next->Cursor_Sample(), 700);
  EXPECT_EQ(Test_State(*next).Save_Format, Picture_Format::Png);
  EXPECT_EQ(Test_State(*next).Colour_By, Colour_Quantity::Speed);
  EXPECT_DOUBLE_EQ(Test_State(*next).Trail_Seconds, 2.5);
  EXPECT_DOUBLE_EQ(next->View_3D().V, 62.5);
  const std::vector<QImage> again = Pictures_Of(*next);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(again[size_t(k)] == pictures[size_t(k)]) << "plot " << k;
}

// Flight 1's own colour is kept in the file only once chosen, and a file without it opens the
// trajectory in the settings' colour again.
TEST_F(Session_Files, The_Trajectory_s_Colour_Is_Kept_Once_Chosen) {
  auto day = Fresh();
  ASSERT_TRUE(
      day->Open_Trajectory(Write(Work(QStringLiteral("run.csv")), Trajectory_Bytes(500, 0))));
  // The colour is an optional value: empty means none was chosen, which differs from a chosen
  // colour that happens to equal the settings' one.
  EXPECT_FALSE(day->Session_Values_Now().Flights[0].Color) << "a file as it always was";
  ASSERT_TRUE(day->Save_Session(Work(QStringLiteral("plain.session"))));
  ASSERT_TRUE(day->Color_Trajectory(0x00ff00));
  EXPECT_EQ(day->Session_Values_Now().Flights[0].Color, QStringLiteral("#00ff00"));
  ASSERT_TRUE(day->Save_Session(Work(QStringLiteral("green.session"))));

  auto next = Fresh();
  ASSERT_TRUE(next->Open_Session(Work(QStringLiteral("green.session")))) << said.toStdString();
  EXPECT_EQ(next->Trajectory_Color(), 0x00ff00);
  EXPECT_TRUE(Pictures_Of(*next) == Pictures_Of(*day));
  // Opened in the session that has just shown green, so the chosen colour has to be cleared and
  // not merely left unset by the file.
  ASSERT_TRUE(next->Open_Session(Work(QStringLiteral("plain.session")))) << said.toStdString();
  EXPECT_EQ(next->Trajectory_Color(), Test_State(*next).Color_Graph);
  EXPECT_FALSE(next->Flights().Trajectory_Color);
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

// Flight 1 hidden is kept as the further flights' box is ("Shown=0"); a file without it (every
// file written before) opens it shown, and so does a hidden one saved shown again.
TEST_F(Session_Files, Flight_1_Hidden_Is_Kept) {
  auto day = Fresh();
  ASSERT_TRUE(
      day->Open_Trajectory(Write(Work(QStringLiteral("run.csv")), Trajectory_Bytes(500, 0))));
  ASSERT_TRUE(day->Add_Flight(Write(Work(QStringLiteral("second.csv")), Trajectory_Bytes(400, 1)),
                              0, 1000));
  ASSERT_TRUE(day->Save_Session(Work(QStringLiteral("shown.session"))));
  ASSERT_TRUE(day->Show_Trajectory(false));
  bool was_started = false;
  // Scales are fitted again after hiding and before saving; the reopened session gets the same
  // call before the pictures are compared.
  day->Auto_Scale(was_started);
  ASSERT_TRUE(day->Save_Session(Work(QStringLiteral("hidden.session"))));
  QFile hidden_file(Work(QStringLiteral("hidden.session")));
  ASSERT_TRUE(hidden_file.open(QIODevice::ReadOnly));
  const QByteArray text = Flight_Sections(hidden_file.readAll());
  // Exactly one, because the second flight stays shown and only the trajectory is hidden.
  EXPECT_EQ(text.count("Shown=0"), 1) << text.toStdString();
  QFile shown_file(Work(QStringLiteral("shown.session")));
  ASSERT_TRUE(shown_file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(Flight_Sections(shown_file.readAll()).contains("Shown"))
      << "the flights as they always were";

  auto next = Fresh();
  ASSERT_TRUE(next->Open_Session(Work(QStringLiteral("hidden.session")))) << said.toStdString();
  EXPECT_FALSE(next->Trajectory_Shown());
  EXPECT_TRUE(next->Flights().Entries[0].Shown);
  // Scaled as the main window scales on the flights' change.
  next->Auto_Scale(was_started);
  EXPECT_TRUE(Pictures_Of(*next) == Pictures_Of(*day));
  // The same session goes from the hidden file to the shown one, so the earlier hidden state must
  // not linger.
  ASSERT_TRUE(next->Open_Session(Work(QStringLiteral("shown.session")))) << said.toStdString();
  EXPECT_TRUE(next->Trajectory_Shown());
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

TEST_F(Session_Files, A_Folder_Moved_With_Its_Files_Opens_From_Where_It_Went) {
  auto day = Fresh();
  Make_Work(*day);
  Session_Values saved = day->Session_Values_Now();
  // The first session is destroyed before the rename, so the new one has to find everything
  // through the moved file alone.
  day.reset();
  ASSERT_TRUE(QDir(folder.path()).rename(QStringLiteral("work"), QStringLiteral("moved")));
  auto next = Fresh();
  const QString moved = folder.filePath(QStringLiteral("moved/"));
  ASSERT_TRUE(next->Open_Session(moved + QStringLiteral("day.session"))) << said.toStdString();
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
  // The saved paths still name the old folder. Changing ".../work/second.csv" to
  // ".../moved/second.csv" gives what the new session should hold, so equality proves the files
  // were found beside the moved session file.
  for (Session_Flight& f : saved.Flights) f.Path.replace(folder.filePath("work/"), moved);
  saved.Reference->replace(folder.filePath("work/"), moved);
  EXPECT_EQ(next->Session_Values_Now(), saved);
}

TEST_F(Session_Files, A_Missing_Flight_Is_Named_And_The_Rest_Opened) {
  auto day = Fresh();
  Make_Work(*day);
  ASSERT_TRUE(QFile::remove(Work(QStringLiteral("second.csv"))));
  auto next = Fresh();
  // A missing further flight does not make opening fail, unlike a missing trajectory, which the
  // next test covers.
  ASSERT_TRUE(next->Open_Session(Work(QStringLiteral("day.session"))));
  EXPECT_EQ(said.count(QStringLiteral("second.csv")), 1) << said.toStdString();
  // third.csv moves up from index 1 to 0 and must still be hidden: its state belongs to the file,
  // not to the position.
  ASSERT_EQ(next->Flights().Size(), 1u);
  EXPECT_EQ(next->Flights().Entries[0].Path, Work(QStringLiteral("third.csv")));
  EXPECT_FALSE(next->Flights().Entries[0].Shown);
  EXPECT_TRUE(Test_State(*next).Reference_Loaded);
  EXPECT_EQ(next->Mark_Sample(Mark::B), 1200);
}

// Nothing the session cannot open changes the work on show: a trajectory gone, a file cut short
// or damaged, one of another program, a folder.
TEST_F(Session_Files, What_Cannot_Be_Opened_Is_Said_Once_And_The_Work_Open_Stays) {
  auto day = Fresh();
  Make_Work(*day);
  // Yields an empty array if the file cannot be read, which the assertion below catches before the
  // damaged variants are cut from it.
  const QByteArray whole = [&] {
    QFile file(Work(QStringLiteral("day.session")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  ASSERT_FALSE(whole.isEmpty());
  // This session's own file lies outside the work folder, so removing run.csv there does not touch
  // it. The event and marker give it state that a half-done opening would disturb.
  auto other = Fresh();
  ASSERT_TRUE(other->Open_Trajectory(
      Write(folder.filePath(QStringLiteral("other.csv")), Trajectory_Bytes(500, 3))));
  other->Add_Event(1, QStringLiteral("своё"));
  other->Set_Mark(Mark::A, 10);
  const Session_Values before = other->Session_Values_Now();

  struct Case {
    const char* what;
    QByteArray bytes;  // empty: the trajectory removed, the session whole
    const char* named;
  };
  // The replacement edits a copy, so the whole text stays intact for the last case. That case must
  // stay last, since run.csv is removed and not written again.
  const Case cases[] = {
      {"cut short", whole.left(whole.size() / 2), "day.session"},
      {"damaged count", QByteArray(whole).replace("Flights=3", "Flights=99999"), "day.session"},
      {"another program's", "[Desktop Entry]\nName=x\n", "day.session"},
      {"the trajectory gone", {}, "run.csv"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the expected name must come from this attempt and not from an
    // earlier one.
    said.clear();
    Write(Work(QStringLiteral("day.session")), c.bytes.isEmpty() ? whole : c.bytes);
    if (c.bytes.isEmpty()) QFile::remove(Work(QStringLiteral("run.csv")));
    EXPECT_FALSE(other->Open_Session(Work(QStringLiteral("day.session")))) << c.what;
    EXPECT_TRUE(said.contains(QString::fromLatin1(c.named)))
        << c.what << ": " << said.toStdString();
    EXPECT_EQ(other->Session_Values_Now(), before) << c.what;
  }
  said.clear();
  // A folder given in place of a session file must also be refused with a message, leaving the
  // values as they were.
  EXPECT_FALSE(other->Open_Session(folder.path()));
  EXPECT_FALSE(said.isEmpty());
  EXPECT_EQ(other->Session_Values_Now(), before);
}

TEST_F(Session_Files, Nothing_Loaded_Saves_No_Session) {
  auto s = Fresh();
  EXPECT_FALSE(s->Save_Session(Work(QStringLiteral("empty.session"))));
  EXPECT_FALSE(said.isEmpty());
  // The refusal must leave no file behind, not even an empty one.
  EXPECT_FALSE(QFile::exists(Work(QStringLiteral("empty.session"))));
}
}  // namespace
