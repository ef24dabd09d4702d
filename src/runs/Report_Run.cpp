#include "runs/Report_Run.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "compute/Flight_Analysis.h"
#include "compute/Flight_Figures.h"
#include "platform/Console_Platform.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Fonts.h"
#include "platform/Regional_Numbers.h"
#include "session/Data_Folder.h"
#include "session/Figure_Rows.h"
#include "session/Recording_State.h"
#include "session/Run_Files.h"
#include "session/Session_File_Read.h"
#include "session/Session_Intervals.h"
#include "session/Trajectory_Session.h"
#include "runs/Flights_Report.h"
#include "runs/Settings_File_Check.h"

namespace {
// Shortest text that reads back to the same double, with a decimal point whatever the locale.
QString Exact_Text(const std::optional<double>& value) {
  if (!value) return {};
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, *value);
  return QString::fromLatin1(buffer, written.ptr - buffer);
}

// The same file however named (links, "..", another hard link): device and inode.
bool Same_File(const QString& a, const QString& b) {
  struct stat first {
  }, second{};
  return !a.isEmpty() && !b.isEmpty() && ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
         ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// Why the per-sample file may not be written at path even with --overwrite, or "": it would
// replace one of the run's own inputs, or something that is not a regular file (a folder, a
// FIFO, a device), which no run ever replaces.
QString Samples_Target_Problem(const QString& path, const QStringList& inputs) {
  for (const QString& input : inputs)
    if (Same_File(path, input))
      return QStringLiteral("Файл %1 - это входной файл %2; ничего не записано.").arg(path, input);
  struct stat target {};
  if (::stat(QFile::encodeName(path).constData(), &target) == 0 && !S_ISREG(target.st_mode))
    return QStringLiteral("%1 не является обычным файлом; ничего не записано.").arg(path);
  return {};
}

// A geographic recording's figures are metres East, North and Up about its first sample: which
// one, in degrees and metres.
QString Origin_Report_Text(const Geodetic_Point& origin) {
  return QStringLiteral("Origin_Latitude\t") + Exact_Text(origin.Latitude) +
         QStringLiteral("\tdeg\nOrigin_Longitude\t") + Exact_Text(origin.Longitude) +
         QStringLiteral("\tdeg\nOrigin_Altitude\t") + Exact_Text(origin.Altitude) +
         QStringLiteral("\tm\n");
}

// The text on the standard output; figures that never reached the caller (a full disk, a closed
// output) are no success.
int Print(QTextStream& out, QTextStream& errors, const QString& text) {
  out << text;
  out.flush();
  if (out.status() != QTextStream::Ok) {
    errors << QStringLiteral("Не удалось вывести показатели на стандартный вывод.") << Qt::endl;
    return Exit_Failed;
  }
  return Exit_Ok;
}

struct Report_Scope {
  explicit Report_Scope(Platform& platform) { Set_Platform(&platform); }
  ~Report_Scope() { Set_Platform(nullptr); }
};
}  // namespace

QString Report_Text(const Flight_Figures& figures) {
  QString text;
  for (int f = 0; f < Figure_Count; ++f) {
    const auto figure = static_cast<Figure>(f);
    const Figure_Value& value = figures[figure];
    const Figure_Row& row = Row_Of(figure);
    text += QString::fromLatin1(Figure_Key(figure)) + QLatin1Char('\t') + Exact_Text(value.Value) +
            QLatin1Char('\t') + row.Report_Unit;
    if (row.Has_Time)
      text += QLatin1Char('\t') + Exact_Text(value.Value ? value.Time : std::nullopt);
    text += QLatin1Char('\n');
  }
  return text;
}

int Run_Report(const Command_Line& request, QTextStream& out, QTextStream& errors) {
  Console_Platform platform(errors, request.overwrite);
  Report_Scope scope(platform);
  if (request.report.isEmpty() && request.session.isEmpty()) {
    errors << QStringLiteral("Не указан файл траектории.") << Qt::endl;
    return Exit_Failed;
  }
  // A session's own trajectory, reference, fields and events; it is read whole before any work,
  // and a file it names that is not there is no report of that session.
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
  const QString trajectory =
      opened ? opened->Trajectory() : File_System::Absolute_Path(request.report);
  const QString events =
      request.events.isEmpty() ? QString() : File_System::Absolute_Path(request.events);
  const QString samples = request.report_samples.isEmpty()
                              ? QString()
                              : File_System::Absolute_Path(request.report_samples);
  // A settings file that is there but cannot be read would silently give the defaults: refused,
  // as the picture runs refuse it.
  if (!request.settings.isEmpty()) {
    const QString problem = Settings_File_Problem(request.settings);
    if (!problem.isEmpty()) {
      errors << problem << Qt::endl;
      return Exit_Failed;
    }
  }
  const QString settings = request.settings.isEmpty()
                               ? Find_Settings_File(File_System::Program_Folder())
                               : File_System::Absolute_Path(request.settings);
  // Refused before any work: an input or what is no regular file is never replaced, and nothing
  // is written over a file unasked.
  if (!samples.isEmpty()) {
    const QString problem = Samples_Target_Problem(
        samples,
        {trajectory,
         request.reference.isEmpty() ? QString() : File_System::Absolute_Path(request.reference),
         settings, events,
         request.session.isEmpty() ? QString() : File_System::Absolute_Path(request.session)});
    if (!problem.isEmpty()) {
      errors << problem << Qt::endl;
      return Exit_Failed;
    }
  }
  if (!samples.isEmpty() && !request.overwrite && File_Taken(samples)) {
    errors << QStringLiteral(
                  "Файл %1 уже существует; ничего не записано (--overwrite заменяет его).")
                  .arg(samples)
           << Qt::endl;
    return Exit_Failed;
  }

  // The session alone, started as the picture runs start it; the settings file is never written.
  Guarded(QStringLiteral("Form_Initialize"), [] { Install_Font_Substitutes(); });
  Trajectory_Session session;
  // The figures need no picture: nothing is scaled or drawn, so coordinates no picture can take
  // still give their figures.
  session.Set_Draws_Pictures(false);
  session.Form_Load(settings);
  // What start-up reported has been said; the figures are made as a normal start would.
  platform.Clear_Failures();
  if (request.period > 0) {
    // The figures take the period as written. The field reads back only a decimal point, so
    // under a decimal comma a fraction there would be cut: it holds the nearest whole number,
    // which is what the time shift takes of a fraction in every locale.
    const QString period = Real_To_Text(std::nearbyint(request.period));
    session.Use_Period(period);
  }

  // The events before the long work: a bad file is said at once.
  std::optional<Session_Intervals::Segments> segments;
  if (!events.isEmpty()) {
    segments = Session_Intervals::Read_Events(events);
    if (!segments || platform.Failures() > 0) return Exit_Failed;
  }
  session.Skip_Bad_Lines(request.skip_bad_lines);
  session.Use_Columns_For(trajectory, request.columns);
  if (opened) {
    // Opened as the windows open it: its fields (the period among them), reference and events.
    if (!session.Open_Session(*opened,
                              [&](const QString& file) { return session.Open_Trajectory(file); }) ||
        platform.Failures() > 0)
      return Exit_Failed;
    if (!samples.isEmpty()) {
      const QString problem = Samples_Target_Problem(samples, {session.Reference_File()});
      if (!problem.isEmpty()) {
        errors << problem << Qt::endl;
        return Exit_Failed;
      }
    }
    if (!session.Events().empty()) segments = Session_Intervals::Segments{session.Events(), {}};
  } else if (!session.Open_Trajectory(trajectory) || platform.Failures() > 0) {
    return Exit_Failed;
  }
  if (!request.reference.isEmpty() &&
      (!session.Open_Reference(request.reference) || platform.Failures() > 0))
    return Exit_Failed;
  // A session's shown flights are reported as the same files on the command line would be.
  QStringList session_flights;
  if (opened && std::any_of(session.Flights().Entries.begin(), session.Flights().Entries.end(),
                            [](const Flight_Entry& entry) { return entry.Shown; })) {
    session_flights << session.State().File_Name;
    for (const Flight_Entry& entry : session.Flights().Entries)
      if (entry.Shown) session_flights << entry.Path;
  }
  if (!session_flights.isEmpty() && !samples.isEmpty()) {
    errors << QStringLiteral(
                  "--report-samples действует только с одним файлом траектории, а в "
                  "сеансе %1 полетов; ничего не записано.")
                  .arg(session_flights.size())
           << Qt::endl;
    return Exit_Failed;
  }
  if (!request.flights.isEmpty() || request.align || !session_flights.isEmpty()) {
    // Each flight on the trajectory's clock, against the reference.
    const std::optional<double> period = request.period > 0
                                             ? std::optional<double>(request.period)
                                             : Text_To_Real_Opt(session.State().Main_Frame.Period);
    if (!period || !(*period > 0)) {
      errors << QStringLiteral("Период измерений в настройках не является положительным числом.")
             << Qt::endl;
      return Exit_Failed;
    }
    const std::optional<QString> text =
        Flights_Report(session, request, *period, platform, segments ? &segments->Events : nullptr,
                       session_flights);
    return text ? Print(out, errors, *text) : Exit_Failed;
  }
  // The per-sample arrays only for the file and the stretches: at 10M samples they are 320 MB.
  const bool stretch = request.report_from || request.report_to;
  const bool keep_samples = !samples.isEmpty() || stretch || segments;
  const std::optional<Flight_Analysis> analysis =
      request.period > 0 ? session.Analyse_Trajectory(
                               request.period, session.State().Main_Frame.Standard_Graph == 1,
                               session.State().File_Name, keep_samples)
                         : session.Analyse_Trajectory(keep_samples);
  if (!analysis || platform.Failures() > 0) return Exit_Failed;
  // Every block is made before anything is written: a bad time or events file writes nothing.
  QString text;
  Session_Intervals intervals(session, *analysis);
  if (stretch) {
    const std::optional<Interval_Figures> figures =
        intervals.Between(request.report_from, request.report_to);
    if (!figures || platform.Failures() > 0) return Exit_Failed;
    text = Session_Intervals::Report_Text(*figures);
  } else {
    text = Report_Text(analysis->Figures);
  }
  if (const auto& origin = session.Recording().Flight.Origin) text += Origin_Report_Text(*origin);
  if (segments) {
    if (!intervals.Measure(*segments) || platform.Failures() > 0) return Exit_Failed;
    text += Session_Intervals::Report_Text(*segments);
  }
  if (!samples.isEmpty() &&
      (!session.Save_Analysis_Samples(*analysis, samples) || platform.Failures() > 0))
    return Exit_Failed;
  return Print(out, errors, text);
}
