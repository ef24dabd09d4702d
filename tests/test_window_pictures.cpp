// The windows' saves of the pictures the session's own test runner compares its pictures with.
#include <QDir>
#include <QFile>

#include "app/Main_Form.h"
#include "output/Picture_Files.h"
#include "without_widgets/Picture_Cases.h"
#include "session/Trajectory_Session.h"
#include "support/Main_Form_Fixture.h"

namespace {
class Window_Pictures : public Main_Form_Fixture {};

TEST_F(Window_Pictures, Saved_For_Every_Case) {
  for (const Picture_Case& c : Picture_Cases()) {
    SCOPED_TRACE(c.name);
    const QDir out(QStringLiteral(TRAJELO_WINDOW_PICTURES "/") + QString::fromUtf8(c.name));
    // QFile::copy won't overwrite, so pictures left by an earlier run would fail the copies below.
    QDir(out.path()).removeRecursively();
    QString settings;
    // Each case gets its own subfolder, as the trajectory is named run.csv in all of them.
    const QString trajectory = Lay_Out_Case(c, QDir(folder.filePath(c.name)), settings);
    Main_Form::Settings_File_Override = settings;
    form.reset();
    Start();
    // Cleared before the first assertion, so a failing case can't leave the override set for later
    // tests.
    Main_Form::Settings_File_Override.clear();
    // The exact comparison below then covers only the load and the two saves: one extra message
    // fails the case.
    platform.messages.clear();
    Load(trajectory);
    form->Command_Save_Pictures_Click();
    form->Command_Save_Full_Pictures_Click();
    ASSERT_EQ(platform.Message_Texts(),
              (QStringList{Pictures_Saved_Message, Full_Pictures_Saved_Message}));
    ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
    // Both sets land in one folder, so their file names must differ.
    for (const bool full : {false, true}) {
      for (const QString& path : Picture_Names(trajectory, full))
        ASSERT_TRUE(QFile::copy(path, out.filePath(QFileInfo(path).fileName())))
            << path.toStdString();
    }
  }
}
}  // namespace
