#include "app/Batch_Pictures.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

#include "app/Main_Form.h"
#include "app/Output_Line_Name.h"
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

// Why the settings file named on the command line cannot be read, or "" when it can (or is
// missing, which gives the defaults).
QString Settings_File_Problem(const QString& path) {
  QFile file;
  switch (File_System::Open_For_Reading(path, file)) {
    case File_System::Open_Result::Opened:
    case File_System::Open_Result::Missing: return {};
    case File_System::Open_Result::Folder:
      return QStringLiteral("На месте файла настроек папка: ") + path;
    case File_System::Open_Result::Refused: break;
  }
  const QFileInfo info(path);
  if (info.exists() && !info.isFile())
    return QStringLiteral("Файл настроек не является обычным файлом: ") + path;
  return QStringLiteral("Не удалось открыть файл настроек: ") + path;
}

// Restores what the run changed in the process, also when it ends early.
struct Batch_Scope {
  explicit Batch_Scope(Platform& platform) {
    Set_Platform(&platform);
    // The help is never shown here, so it is never read, whatever its size.
    Main_Form::Help_Text_Wanted = false;
  }
  ~Batch_Scope() {
    Main_Form::Settings_File_Override.clear();
    Main_Form::Help_Text_Wanted = true;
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
    jobs.push_back({QFileInfo(request.save_pictures).absoluteFilePath(), false});
  if (!request.save_full_pictures.isEmpty())
    jobs.push_back({QFileInfo(request.save_full_pictures).absoluteFilePath(), true});
  if (jobs.empty()) {
    errors << QStringLiteral("Не указан файл траектории.") << Qt::endl;
    return Exit_Failed;
  }

  // A settings file that is missing gives the defaults, as at a first start; it is never
  // written, because the window is never unloaded. One that is there but cannot be read (a
  // folder, a FIFO, a device, no permission) would silently give the defaults too: refused.
  if (!request.settings.isEmpty()) {
    const QString problem = Settings_File_Problem(request.settings);
    if (!problem.isEmpty()) {
      errors << problem << Qt::endl;
      return Exit_Failed;
    }
  }
  Main_Form::Settings_File_Override =
      request.settings.isEmpty() ? QString() : QFileInfo(request.settings).absoluteFilePath();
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
  for (const QString& name : all_names) written << Output_Line_Name(name) << Qt::endl;
  // Pictures whose names never reached the caller (a full disk, a closed pipe) are a failure.
  written.flush();
  if (written.status() != QTextStream::Ok) {
    errors << QStringLiteral("Не удалось вывести имена записанных картинок.") << Qt::endl;
    return Exit_Failed;
  }
  return Exit_Ok;
}
