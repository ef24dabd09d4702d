// --session with --report: the real program prints the report of the session's trajectory with
// its reference, period and events, byte for byte what --report prints of the same files and
// settings; a session that is missing, damaged or names a missing file prints nothing.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Console_Platform.h"
#include "session/Trajectory_Session.h"
#include "support/Program_Run.h"
#include "support/Session_Test_Access.h"

namespace {
// The tests run the program as a separate process and compare its printed output. Save_Work builds
// the session inside the test process, then Run starts the program twice, once with the files and
// settings spelled out and once with the session alone, and the two texts must be equal. For that
// comparison the folder is renamed to moved/ before the runs and back to work/ afterwards, because
// Save_Work uses the paths under work/. The refusal tests expect exit code 1, an empty output and
// an error naming the file.
const QString Example = QStringLiteral(TRAJELO_EXAMPLES "/helix.csv");
const QString Reference = QStringLiteral(TRAJELO_RESOURCES "/Standards/helix_reference.csv");

// Gives an empty array for a file that cannot be opened, so a test that relies on the content
// checks that it is not empty.
QByteArray Read_All(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Session_Report_Run : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("work")));
    trajectory = Path(QStringLiteral("work/run.csv"));
    reference = Path(QStringLiteral("work/reference.csv"));
    // The tests work on copies, since one of them deletes its reference and another offers it as
    // an output file.
    ASSERT_TRUE(QFile::copy(Example, trajectory));
    ASSERT_TRUE(QFile::copy(Reference, reference));
    settings = Path(QStringLiteral("none.ini"));
  }
  QString Path(const QString& name) const { return folder.filePath(name); }
  // The work saved as a session (and its events as a file of their own), as the window's
  // "Сохранить сеанс" would: the trajectory, the reference, the period, two events.
  void Save_Work(const QString& period, bool with_events) {
    QString said;
    QTextStream errors(&said);
    Console_Platform platform(errors, true);
    Set_Platform(&platform);
    {
      // The inner block destroys the session while the platform is still set and alive; only then
      // is the pointer cleared.
      Trajectory_Session day;
      day.Form_Load(settings);
      ASSERT_TRUE(day.Open_Trajectory(trajectory)) << said.toStdString();
      ASSERT_TRUE(day.Open_Reference(reference)) << said.toStdString();
      // Sets the two members directly to the same text, so that they agree as the session is
      // saved.
      Test_State(day).Main_Frame.Period = Test_State(day).Main_Frame.Period_Tag = period;
      if (with_events) {
        day.Add_Event(40, QStringLiteral("Разгон"));
        // The title contains ";", which also separates time and title in a stored event, so the
        // report shows whether the title came through whole.
        day.Add_Event(300.5, QStringLiteral("Поворот; влево"));
        ASSERT_TRUE(day.Save_Events(Path(QStringLiteral("work/events.txt")))) << said.toStdString();
      }
      day.Set_Mark(Mark::A, 100);
      ASSERT_TRUE(day.Save_Session(Path(QStringLiteral("work/day.session")))) << said.toStdString();
    }
    Set_Platform(nullptr);
  }
  // Starts the program in the temporary folder and passes its error text through Program_Errors
  // before a test compares it.
  Run_Result Run(const QStringList& arguments) {
    Run_Result run = Run_Program(arguments, folder.path());
    run.err = Program_Errors(run.err);
    return run;
  }
  QTemporaryDir folder;
  QString trajectory, reference, settings;
};

TEST_F(Session_Report_Run, Prints_What_The_Report_Of_The_Same_Files_Prints) {
  // The cases differ in period, events or stretch, so that four distinct reports are expected. The
  // last repeats the second with --from and --to, which checks that a stretch applies to a session
  // as well.
  const struct {
    const char* what;
    const char* period;
    bool events;
    QStringList extra;
  } cases[] = {
      {"the settings' period, events", "1000", true, {}},
      {"the session's own period", "250", true, {}},
      {"no events", "500", false, {}},
      {"a stretch", "250", true, {"--from", "10", "--to", "500.5"}},
  };
  QStringList outputs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Save_Work(QString::fromLatin1(c.period), c.events);
    // A failed ASSERT inside Save_Work ends only that function, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    // Moved with its files: the session finds them where they are now.
    ASSERT_TRUE(QDir(folder.path()).rename(QStringLiteral("work"), QStringLiteral("moved")));
    const QString moved = Path(QStringLiteral("moved/"));
    QStringList files{
        "--report",   moved + "run.csv", "--reference", moved + "reference.csv",
        "--settings", settings,          "--period",    QString::fromLatin1(c.period)};
    // The events file of an earlier case is still in the folder during the case without events, so
    // it is passed only when this case has saved it.
    if (c.events) files << "--events" << moved + "events.txt";
    const Run_Result expected = Run(files + c.extra);
    ASSERT_EQ(expected.exit_code, 0) << expected.err.toStdString();
    // Reference, period and events are left out on purpose: the session has to supply them.
    const Run_Result got =
        Run(QStringList{"--session", moved + "day.session", "--report", "--settings", settings} +
            c.extra);
    EXPECT_EQ(got.exit_code, 0) << got.err.toStdString();
    EXPECT_EQ(got.err, QString());
    EXPECT_EQ(got.out.toStdString(), expected.out.toStdString());
    EXPECT_TRUE(got.out.contains(QStringLiteral("Max_Deviation"))) << "measured on the reference";
    // Checks both directions: the title is printed when events were saved and is absent otherwise.
    EXPECT_EQ(got.out.contains(QStringLiteral("Поворот; влево")), c.events);
    outputs << got.out;
    // The next Save_Work opens the trajectory and the reference under work/, so the old name must
    // be back.
    ASSERT_TRUE(QDir(folder.path()).rename(QStringLiteral("moved"), QStringLiteral("work")));
  }
  // The session's period and events are its own: each case printed another report.
  outputs.removeDuplicates();
  // Equal outputs would collapse into one, and a session whose period or events were ignored would
  // leave fewer than four.
  EXPECT_EQ(outputs.size(), 4);
  // Its files are its inputs: the per-sample file never replaces one, even asked to overwrite.
  const QByteArray before = Read_All(reference);
  // Both files are read by the run itself, so naming either as the samples output must fail with
  // that path in the message, even with --overwrite.
  for (const QString& input : {reference, Path(QStringLiteral("work/day.session"))}) {
    const Run_Result run = Run({"--session", Path(QStringLiteral("work/day.session")), "--report",
                                "--report-samples", input, "--overwrite"});
    EXPECT_EQ(run.exit_code, 1) << input.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(run.err.contains(input)) << run.err.toStdString();
  }
  EXPECT_EQ(Read_All(reference), before);
}

TEST_F(Session_Report_Run, A_Missing_Or_Damaged_Session_Prints_Nothing) {
  Save_Work(QStringLiteral("1000"), true);
  // Without a saved session the cases below would fail for the wrong reason.
  if (HasFatalFailure()) return;
  const QString session = Path(QStringLiteral("work/day.session"));
  const QByteArray whole = Read_All(session);
  ASSERT_FALSE(whole.isEmpty());
  const QString cut = Path(QStringLiteral("work/cut.session"));
  {
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(whole.left(whole.size() / 2));
  }
  const QString absent = Path(QStringLiteral("work/absent.session"));
  const QString gone = Path(QStringLiteral("work/gone.session"));
  // A second copy in the same folder, so its relative paths lead to the same files. Its case
  // stands last because it deletes the shared reference, and the cut session before it should be
  // refused for the cut alone.
  ASSERT_TRUE(QFile::copy(session, gone));
  const struct {
    const char* what;
    QString file;
    const char* named;
  } cases[] = {
      {"missing", absent, "absent.session"},
      {"a folder", Path(QStringLiteral("work")), "work"},
      {"cut short", cut, "cut.session"},
      {"its reference gone", gone, "reference.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The reference is removed just before this case runs, while the earlier cases still have it.
    if (c.file == gone) {
      ASSERT_TRUE(QFile::remove(reference));
    }
    const Run_Result run = Run({"--session", c.file, "--report", "--settings", settings});
    EXPECT_EQ(run.exit_code, 1) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.named))) << run.err.toStdString();
    // Looks in the error text too, so that a report sent to the wrong stream would also be
    // noticed.
    EXPECT_FALSE(run.err.contains(QStringLiteral("Path_Length"))) << "no figure anywhere";
  }
}
}  // namespace
