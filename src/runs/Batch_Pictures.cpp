#include "runs/Batch_Pictures.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <vector>

#include "compute/Colour_Quantity.h"
#include "session/Data_Folder.h"
#include "session/Run_Files.h"
#include "runs/Output_Line_Name.h"
#include "runs/Settings_File_Check.h"
#include "platform/Console_Platform.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Font_Warm_Up.h"
#include "platform/Fonts.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "session/Trajectory_Session.h"
#include "session/Session_File_Read.h"

namespace {
// About 40 000 samples: below it the read is too short to hide the fonts' load, and the second
// thread costs more than it saves.
constexpr qint64 Font_Warm_Up_Bytes = qint64(1) << 20;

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

int Run_Batch(const Command_Line& request, QTextStream& written, QTextStream& errors,
              const std::function<void(Trajectory_Session&)>& watch) {
  Console_Platform platform(errors, request.overwrite);
  platform.quiet_texts = Save_Done_Messages();
  Batch_Scope scope(platform);

  // A session's own trajectory is drawn, with everything the session holds.
  std::optional<Session_File_Read> opened;
  if (!request.session.isEmpty()) {
    QString message;
    opened = Session_File_Read::Read(File_System::Absolute_Path(request.session), message);
    if (!opened) {
      errors << message << Qt::endl;
      return Exit_Failed;
    }
    if (const QString missing = opened->Missing_Message(); !missing.isEmpty()) {
      errors << missing << Qt::endl;
      return Exit_Failed;
    }
  }
  const auto trajectory_of = [&](const QString& named) {
    return opened ? opened->Trajectory() : File_System::Absolute_Path(named);
  };
  std::vector<Batch_Job> jobs;
  if (!request.save_pictures.isEmpty())
    jobs.push_back({trajectory_of(request.save_pictures), false});
  if (!request.save_full_pictures.isEmpty())
    jobs.push_back({trajectory_of(request.save_full_pictures), true});
  if (jobs.empty()) {
    errors << QStringLiteral("Не указан файл траектории.") << Qt::endl;
    return Exit_Failed;
  }

  // A settings file that is missing gives the defaults, as at a first start; it is never
  // written. One that is there but cannot be read (a folder, a FIFO, a device, no permission)
  // would silently give the defaults too: refused.
  if (!request.settings.isEmpty()) {
    const QString problem = Settings_File_Problem(request.settings);
    if (!problem.isEmpty()) {
      errors << problem << Qt::endl;
      return Exit_Failed;
    }
  }
  // The session alone makes the pictures, as the main window's start-up and buttons would; the
  // help is never shown here, so it is never read.
  Guarded(QStringLiteral("Form_Initialize"), [] { Install_Font_Substitutes(); });
  // The overview plots' font, loaded while the trajectories are read; for short files the second
  // thread costs more than it hides.
  qint64 bytes = 0;
  for (const Batch_Job& job : jobs) bytes += QFileInfo(job.trajectory).size();
  std::optional<Font_Warm_Up> fonts;
  if (bytes >= Font_Warm_Up_Bytes)
    fonts.emplace(Designed_Font(QStringLiteral("Times New Roman"), 9.6));
  // Every picture of the run is written whole first and all are put in place at its end: a run
  // that fails part way leaves no picture of its own, so the folder never holds a mix of new
  // pictures and old ones of the same names that no list tells apart.
  Trajectory_Session session;
  if (watch) watch(session);
  session.Set_Write_Pictures_Together(true);
  session.Hold_Pictures_Until_Placed();
  session.Form_Load(request.settings.isEmpty() ? Find_Settings_File(File_System::Program_Folder())
                                               : File_System::Absolute_Path(request.settings));
  // The command line's format before Settings.ini's.
  if (!request.format.isEmpty())
    session.Use_Format_Named(request.format);
  else if (opened)
    session.Use_Format_Named(opened->Picture_Format());
  if (!request.colour_by.isEmpty()) session.Use_Colour_By_Named(request.colour_by);
  // The colouring waits for the reference, which each load drops: drawn once both are there.
  const Colour_Quantity colour_by = session.State().Colour_By;
  // Read before any trajectory: a bad file is said before the long work, and no picture made.
  if (!request.events.isEmpty() && !session.Load_Events(File_System::Absolute_Path(request.events)))
    return Exit_Failed;
  // What start-up reported (a damaged settings value) has been said; the pictures are still made
  // as a normal start would make them.
  platform.Clear_Failures();

  // All names first: without --overwrite, one existing picture means none is written.
  QStringList all_names;
  for (const Batch_Job& job : jobs)
    all_names << Picture_Names(job.trajectory, job.full, session.State().Save_Format);
  if (!request.overwrite) {
    for (const QString& name : all_names) {
      if (File_Taken(name)) {
        errors << QStringLiteral(
                      "Файл %1 уже существует; ничего не записано (--overwrite "
                      "заменяет существующие картинки).")
                      .arg(name)
               << Qt::endl;
        return Exit_Failed;
      }
    }
  }

  // Further flights, on the settings' shift and period, in every picture of the run.
  for (const QString& flight : request.flights)
    if (!session.Add_Flight(File_System::Absolute_Path(flight)) || platform.Failures() > 0)
      return Exit_Failed;

  for (const Batch_Job& job : jobs) {
    // A file that could not be read, or drawing that reported an error: no pictures from it.
    session.Use_Colour_By(Colour_Quantity::None);
    session.Skip_Bad_Lines(request.skip_bad_lines);
    session.Use_Columns_For(File_System::Absolute_Path(job.trajectory), request.columns);
    // The steps that draw, each true when it went through; the last one draws what is saved.
    std::vector<std::function<bool()>> steps;
    steps.push_back([&] {
      if (opened) {
        if (!session.Open_Session(
                *opened, [&](const QString& file) { return session.Open_Trajectory(file); }) ||
            platform.Failures() > 0)
          return false;
        // The command line's format before the session's.
        if (!request.format.isEmpty()) session.Use_Format_Named(request.format);
        return true;
      }
      return session.Open_Trajectory(job.trajectory) && platform.Failures() == 0;
    });
    // A load drops the reference: each trajectory is drawn with it afresh.
    if (!request.reference.isEmpty())
      steps.push_back([&] {
        return session.Open_Reference(File_System::Absolute_Path(request.reference)) &&
               platform.Failures() == 0;
      });
    if (colour_by != Colour_Quantity::None)
      steps.push_back([&] {
        session.Use_Colour_By(colour_by);
        session.Refresh_2D(7);
        return platform.Failures() == 0;
      });
    // A drawing the next step replaces, or an overview a full-screen run never saves, is laid out
    // and its lines proved but not drawn: it fails where it failed, and draws nothing in vain.
    const auto unseen = [&](const std::function<bool()>& step) {
      session.Set_Overview_Lines_Unseen(true);
      const bool through = step();
      session.Set_Overview_Lines_Unseen(false);
      return through;
    };
    for (size_t k = 0; k + 1 < steps.size(); ++k)
      if (!unseen(steps[k])) return Exit_Failed;
    if (job.full) {
      if (!unseen(steps.back())) return Exit_Failed;
      session.Command_Save_Full_Pictures_Click();
    } else if (!session.Save_Pictures_After(steps.back())) {
      return Exit_Failed;
    }
    if (platform.Failures() > 0) return Exit_Failed;
  }
  // Should one of them not go in place after all (the folder changed meanwhile), those that did
  // are listed and the run fails.
  const QStringList placed = session.Put_Held_Pictures_In_Place();
  const bool whole = placed.size() == all_names.size() && platform.Failures() == 0;
  for (const QString& name : whole ? all_names : placed)
    written << Output_Line_Name(name) << Qt::endl;
  if (!whole) {
    written.flush();
    return Exit_Failed;
  }
  // Pictures whose names never reached the caller (a full disk, a closed pipe) are a failure.
  written.flush();
  if (written.status() != QTextStream::Ok) {
    errors << QStringLiteral("Не удалось вывести имена записанных картинок.") << Qt::endl;
    return Exit_Failed;
  }
  return Exit_Ok;
}
