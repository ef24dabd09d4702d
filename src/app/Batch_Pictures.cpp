#include "app/Batch_Pictures.h"

#include <vector>

#include "output/Picture_Files.h"
#include "platform/Console_Platform.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Fonts.h"
#include "session/Trajectory_Session.h"
#include "settings/INI_Functions.h"

namespace {
struct Batch_Job {
  QString trajectory;  // absolute
  bool full;
};

// Restores what the run changed in the process, also when it ends early.
struct Batch_Scope {
  explicit Batch_Scope(Platform& platform) { Set_Platform(&platform); }
  ~Batch_Scope() { Set_Platform(nullptr); }
};
}  // namespace

int Run_Batch(const Command_Line& request, QTextStream& written, QTextStream& errors) {
  Console_Platform platform(errors, request.overwrite);
  platform.quiet_texts = {Pictures_Saved_Message, Full_Pictures_Saved_Message};
  Batch_Scope scope(platform);

  std::vector<Batch_Job> jobs;
  if (!request.save_pictures.isEmpty())
    jobs.push_back({File_System::Absolute_Path(request.save_pictures), false});
  if (!request.save_full_pictures.isEmpty())
    jobs.push_back({File_System::Absolute_Path(request.save_full_pictures), true});
  if (jobs.empty()) {
    errors << QStringLiteral("Не указан файл траектории.") << Qt::endl;
    return Exit_Failed;
  }

  // The session alone makes the pictures, as the main window's start-up and buttons would. A
  // settings file that is missing gives the defaults, as at a first start; it is never written.
  Guarded(QStringLiteral("Form_Initialize"), [] { Install_Font_Substitutes(); });
  Trajectory_Session session;
  session.Write_Pictures_Together = true;
  session.Form_Load(request.settings.isEmpty()
                        ? Settings_File_In(File_System::Program_Folder())
                        : File_System::Absolute_Path(request.settings));
  // What start-up reported (a damaged settings value, a missing help text) has been said; the
  // pictures are still made as a normal start would make them.
  platform.Clear_Failures();

  // All names first: without --overwrite, one existing picture means none is written.
  QStringList all_names;
  for (const Batch_Job& job : jobs) all_names << Picture_Names(job.trajectory, job.full);
  if (!request.overwrite) {
    for (const QString& name : all_names) {
      if (Target_Taken(QFileInfo(name))) {
        errors << QStringLiteral(
                      "Файл %1 уже существует; ничего не записано (--overwrite "
                      "заменяет существующие картинки).")
                      .arg(name)
               << Qt::endl;
        return Exit_Failed;
      }
    }
  }

  for (const Batch_Job& job : jobs) {
    // A file that could not be read, or drawing that reported an error: no pictures from it.
    if (!session.Open_Trajectory(job.trajectory) || platform.Failures() > 0) return Exit_Failed;
    if (job.full)
      session.Command_Save_Full_Pictures_Click();
    else
      session.Command_Save_Pictures_Click();
    if (platform.Failures() > 0) return Exit_Failed;
  }
  for (const QString& name : all_names) written << name << Qt::endl;
  return Exit_Ok;
}
