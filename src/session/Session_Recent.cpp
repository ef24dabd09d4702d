// The trajectories loaded last, as the main window offers them.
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

bool Trajectory_Session::Recent_File_Present(const QString& path) {
  if (File_System::File_Exists(path)) return true;
  Recent_Files.removeAll(path);
  if (File_System::File_Exists(Settings_File)) Write_Recent_Files(Settings_File, Recent_Files);
  Msg_Box(QStringLiteral("Файл ") + path +
          QStringLiteral(" не найден и убран из списка недавних файлов."));
  return false;
}
