#include "app/Batch_Pictures.h"

#include <QFileInfo>
#include <vector>

#include "app/Main_Form.h"
#include "output/Picture_Files.h"
#include "platform/Console_Platform.h"
#include "platform/File_System.h"

namespace {
// The suffix the full-screen window gives its pictures.
const QString Full_Suffix = QStringLiteral(" (FULL)");

struct Batch_Job {
  QString trajectory;  // absolute
  bool full;
};

// The six pictures a save writes for the trajectory: named as the save names them.
QStringList Picture_Names(const Main_Form& form, const Batch_Job& job) {
  QStringList names;
  const QString title = File_System::File_Title_Of(job.trajectory);
  for (const Canvas* plot : form.Picture_2d)
    names << Picture_File_Name(job.trajectory, title, plot->Tag(),
                               job.full ? Full_Suffix : QString());
  return names;
}

// Restores what the run changed in the process, also when it ends early.
struct Batch_Scope {
  explicit Batch_Scope(Platform& platform) { Set_Platform(&platform); }
  ~Batch_Scope() {
    Main_Form::Settings_File_Override.clear();
    Set_Platform(nullptr);
  }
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

  // A settings file that is missing gives the defaults, as at a first start; it is never
  // written, because the window is never unloaded.
  Main_Form::Settings_File_Override =
      request.settings.isEmpty() ? QString() : File_System::Absolute_Path(request.settings);
  Main_Form form;
  form.Form_Load();
  // What start-up reported (a damaged settings value, a missing help text) has been said; the
  // pictures are still made as a normal start would make them.
  platform.Clear_Failures();

  // All names first: without --overwrite, one existing picture means none is written.
  QStringList all_names;
  for (const Batch_Job& job : jobs) all_names << Picture_Names(form, job);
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
    form.Open_Trajectory(job.trajectory);
    // A file that could not be read, or drawing that reported an error: no pictures from it.
    if (platform.Failures() > 0 || !form.Command_Save_Pictures->isEnabled()) return Exit_Failed;
    if (job.full)
      form.Command_Save_Full_Pictures_Click();
    else
      form.Command_Save_Pictures_Click();
    if (platform.Failures() > 0) return Exit_Failed;
  }
  for (const QString& name : all_names) written << name << Qt::endl;
  return Exit_Ok;
}
