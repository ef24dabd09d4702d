// --session with --save-pictures: the run draws the session's trajectory with everything the
// session holds, the same files byte for byte as the session opened and saved by "Сохранить
// графики"; a damaged session or a missing file makes no picture.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/Console_Platform.h"
#include "platform/Regional_Numbers.h"
#include "runs/Batch_Pictures.h"
#include "runs/Command_Line.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
// The tests check the windowless run against pictures saved by an opened session. One
// Trajectory_Session builds and saves the work, a second opens it and draws, and those pictures
// are kept in memory. The folder is then renamed and Run_Batch draws from the moved session for a
// byte comparison. The order matters: pictures are deleted after each stage, so whatever is found
// later comes from the latest run. The tracks are computed from fixed formulas, which makes their
// content repeatable.
QByteArray Track(int count, double phase) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i)
    bytes += (Real_To_Text(80 * std::sin(i * 0.02 + phase) + i) + ";" +
              Real_To_Text(-1.5 * i + 20 * std::cos(i * 0.01)) + ";" +
              Real_To_Text(500 + 0.002 * i * i) + "\n")
                 .toUtf8();
  return bytes;
}

// A file that cannot be opened reads as empty, the same as an empty one, so expected content is
// checked for being non-empty before it is compared.
QByteArray Read_All(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Session_Pictures_Run : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("work")));
  }
  QString Path(const QString& name) const { return folder.filePath(name); }
  // Returns the path whether or not the write succeeded, which allows the call to stand as an
  // argument; a failed write shows when the file is used.
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(Path(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return Path(name);
  }
  // Puts a program name in front, as a real argument list has. The text streams append to out and
  // err, so a caller that examines one run's messages clears err first.
  int Run(const QStringList& arguments) {
    const Command_Line line =
        Parse_Command_Line(QStringList{QStringLiteral("trajelo")} + arguments);
    EXPECT_EQ(line.action, Command_Line::Action::Batch) << line.error.toStdString();
    QTextStream written(&out), errors(&err);
    return Run_Batch(line, written, errors);
  }
  QTemporaryDir folder;
  QString said, out, err;
};

TEST_F(Session_Pictures_Run, Draws_What_The_Opened_Session_Saves_And_Nothing_From_A_Bad_One) {
  // No file is created here. The sessions and the runs get this same path, so they start from the
  // same settings.
  const QString settings = Path(QStringLiteral("absent.ini"));
  const QString trajectory = Write(QStringLiteral("work/run.csv"), Track(1200, 0));
  const QString session_file = Path(QStringLiteral("work/day.session"));
  QStringList names;
  std::vector<QByteArray> saved;
  {
    QTextStream errors(&said);
    Console_Platform platform(errors, true);
    // The pointer refers to a local object, so it is taken back before the block ends.
    Set_Platform(&platform);
    Trajectory_Session day;
    day.Form_Load(settings);
    ASSERT_TRUE(day.Open_Trajectory(trajectory));
    ASSERT_TRUE(day.Add_Flight(Write(QStringLiteral("work/two.csv"), Track(900, 1)), 1, 500));
    // This and the next steps move the session away from a bare trajectory; the later count of
    // differing pictures depends on them.
    Test_State(day).Main_Frame.Set_Full_Axes(1);
    day.Choose_Scale(1, Test_State(day).Scale_Position[1] + 1, false);
    day.Add_Event(30, QStringLiteral("Разворот"));
    day.Set_Mark(Mark::A, 100);
    ASSERT_TRUE(day.Use_Format_Named(QStringLiteral("png")));
    ASSERT_TRUE(day.Save_Session(session_file)) << said.toStdString();

    Trajectory_Session next;
    next.Form_Load(settings);
    ASSERT_TRUE(next.Open_Session(session_file)) << said.toStdString();
    next.Command_Save_Pictures_Click();
    names = Picture_Names(trajectory, false, Picture_Format::Png);
    // The bytes stay in memory and the files are removed, so the batch run cannot pass on
    // leftovers.
    for (const QString& name : names) {
      saved.push_back(Read_All(name));
      ASSERT_FALSE(saved.back().isEmpty()) << name.toStdString();
      ASSERT_TRUE(QFile::remove(name));
    }
    Set_Platform(nullptr);
  }
  // Moved with its files, and drawn without a window.
  ASSERT_TRUE(QDir(folder.path()).rename(QStringLiteral("work"), QStringLiteral("moved")));
  const QString moved = Path(QStringLiteral("moved/day.session"));
  // No --format is given, because png was chosen before the session was saved. The later run on
  // the trajectory alone has to name it.
  ASSERT_EQ(Run({"--session", moved, "--save-pictures", "--settings", settings}), Exit_Ok)
      << err.toStdString();
  for (qsizetype k = 0; k < names.size(); ++k) {
    // names still holds the paths under work/, so they are translated to the renamed folder.
    const QString name = QString(names[k]).replace(Path("work/"), Path("moved/"));
    // Compared inside EXPECT_TRUE so that a failure prints the file's name and not two binary
    // pictures.
    EXPECT_TRUE(Read_All(name) == saved[k]) << name.toStdString();
    QFile::remove(name);
  }
  // The session drew more than the trajectory alone: its flight, grid, scale and event.
  const QString moved_trajectory = Path(QStringLiteral("moved/run.csv"));
  ASSERT_EQ(Run({"--save-pictures", moved_trajectory, "--format", "png", "--settings", settings}),
            Exit_Ok);
  // Counts the pictures that change when the session is left out. Had the session's contents been
  // ignored, the earlier files would equal these and the count would be 0 instead of 6.
  int differ = 0;
  for (qsizetype k = 0; k < names.size(); ++k) {
    const QString name = QString(names[k]).replace(Path("work/"), Path("moved/"));
    differ += Read_All(name) != saved[k];
    QFile::remove(name);
  }
  EXPECT_EQ(differ, 6);
  // Cut short, or a flight gone: one message naming the file, no picture.
  const QByteArray whole = Read_All(moved);
  const struct {
    const char* what;
    QByteArray bytes;
    bool remove_flight;
    const char* named;
  } cases[] = {{"cut short", whole.left(whole.size() / 2), false, "day.session"},
               {"a flight gone", whole, true, "two.csv"}};
  for (const auto& c : cases) {
    err.clear();
    Write(QStringLiteral("moved/day.session"), c.bytes);
    if (c.remove_flight) QFile::remove(Path(QStringLiteral("moved/two.csv")));
    EXPECT_EQ(Run({"--session", moved, "--save-pictures", "--settings", settings}), Exit_Failed)
        << c.what;
    EXPECT_TRUE(err.contains(QString::fromLatin1(c.named))) << c.what << ": " << err.toStdString();
    // The pictures of the earlier runs were deleted, so a file found here would come from the
    // refused run.
    for (const QString& name : names)
      EXPECT_FALSE(QFile::exists(QString(name).replace(Path("work/"), Path("moved/")))) << c.what;
  }
}
}  // namespace
