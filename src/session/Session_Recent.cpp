// The trajectories loaded last, as the main window offers them.
#include <QFile>
#include <sys/stat.h>

#include "platform/File_System.h"
#include "platform/Platform.h"
#include "session/Trajectory_Session.h"
#include "settings/Recent_Files.h"

void Trajectory_Session::Read_Recent_Files_List() {
  Recent_Files = Settings_Readable() ? Read_Recent_Files(Settings_File) : QStringList();
}

void Trajectory_Session::Remember_Recent_File(const QString& path) {
  const QStringList updated = With_Recent_File(Recent_Files, path);
  if (updated == Recent_Files) return;
  Recent_Files = updated;
  // A first start makes no Settings.ini before it closes: its absence is what shows the help.
  if (File_System::File_Exists(Settings_File)) Write_Recent_Files(Settings_File, Recent_Files);
}

void Trajectory_Session::Save_Recent_Files() {
  if (!Settings_File.isEmpty() && !Recent_Files.isEmpty())
    Write_Recent_Files(Settings_File, Recent_Files);
}

namespace {
// What stands at the path in place of a trajectory file, in words; empty when nothing does.
QString Not_A_File_Kind(const QString& path) {
  struct stat status;
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
  if (S_ISDIR(status.st_mode)) return QStringLiteral("папка");
  if (S_ISFIFO(status.st_mode)) return QStringLiteral("именованный канал");
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return QStringLiteral("устройство");
  if (S_ISSOCK(status.st_mode)) return QStringLiteral("сокет");
  return QStringLiteral("особый файл системы");
}
}  // namespace

bool Trajectory_Session::Recent_File_Present(const QString& path) {
  if (File_System::File_Exists(path)) return true;
  Recent_Files.removeAll(path);
  if (File_System::File_Exists(Settings_File)) Write_Recent_Files(Settings_File, Recent_Files);
  const QString kind = Not_A_File_Kind(path);
  if (kind.isEmpty())
    Msg_Box(QStringLiteral("Файл ") + path +
            QStringLiteral(" не найден и убран из списка недавних файлов."));
  else
    Msg_Box(path + QStringLiteral(" - ") + kind +
            QStringLiteral(", а не файл траектории; убран из списка недавних файлов."));
  return false;
}
