// The session alone, without any widget, loads, scales and saves the six overview and the six
// full-screen pictures exactly as the windows save them (the windows' files are written by the
// main test runner's Window_Pictures test, which CTest runs first).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "output/Picture_Files.h"
#include "platform/Console_Platform.h"
#include "without_widgets/Picture_Cases.h"
#include "session/Trajectory_Session.h"

namespace {
QByteArray Bytes_Of(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Session_Pictures, Are_The_Windows_Pictures_Byte_For_Byte) {
  for (const Picture_Case& c : Picture_Cases()) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString settings;
    const QString trajectory = Lay_Out_Case(c, QDir(folder.path()), settings);
    QString messages;
    QTextStream errors(&messages);
    Console_Platform platform(errors, true);
    platform.quiet_texts = {Pictures_Saved_Message, Full_Pictures_Saved_Message};
    Set_Platform(&platform);

    Trajectory_Session session;
    session.Form_Load(settings);
    ASSERT_TRUE(session.Open_Trajectory(trajectory)) << messages.toStdString();
    session.Command_Save_Pictures_Click();
    session.Command_Save_Full_Pictures_Click();
    Set_Platform(nullptr);

    const QDir windows(QStringLiteral(TRAJELO_WINDOW_PICTURES "/") + QString::fromUtf8(c.name));
    int compared = 0;
    for (const bool full : {false, true}) {
      for (const QString& path : Picture_Names(trajectory, full)) {
        const QString name = QFileInfo(path).fileName();
        const QByteArray mine = Bytes_Of(path);
        const QByteArray theirs = Bytes_Of(windows.filePath(name));
        ASSERT_FALSE(theirs.isEmpty()) << "the windows' " << name.toStdString();
        EXPECT_FALSE(mine.isEmpty()) << name.toStdString();
        EXPECT_TRUE(mine == theirs) << name.toStdString();
        ++compared;
      }
    }
    EXPECT_EQ(compared, 12);
  }
}
}  // namespace
