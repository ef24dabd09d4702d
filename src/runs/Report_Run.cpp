#include "runs/Report_Run.h"

#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <optional>

#include "compute/Flight_Figures.h"
#include "output/Picture_Files.h"
#include "platform/Console_Platform.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Fonts.h"
#include "platform/Regional_Numbers.h"
#include "session/Figure_Rows.h"
#include "session/Trajectory_Session.h"
#include "settings/INI_Functions.h"

namespace {
// Shortest text that reads back to the same double, with a decimal point whatever the locale.
QString Exact_Text(const std::optional<double>& value) {
  if (!value) return {};
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, *value);
  return QString::fromLatin1(buffer, written.ptr - buffer);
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
  if (request.report.isEmpty()) {
    errors << QStringLiteral("Не указан файл траектории.") << Qt::endl;
    return Exit_Failed;
  }
  const QString samples = request.report_samples.isEmpty()
                              ? QString()
                              : File_System::Absolute_Path(request.report_samples);
  // Refused before any work: nothing is written over a file unasked.
  if (!samples.isEmpty() && !request.overwrite && Target_Taken(QFileInfo(samples))) {
    errors << QStringLiteral(
                  "Файл %1 уже существует; ничего не записано (--overwrite заменяет его).")
                  .arg(samples)
           << Qt::endl;
    return Exit_Failed;
  }

  // The session alone, started as the picture runs start it; the settings file is never written.
  Guarded(QStringLiteral("Form_Initialize"), [] { Install_Font_Substitutes(); });
  Trajectory_Session session;
  session.Form_Load(request.settings.isEmpty() ? Settings_File_In(File_System::Program_Folder())
                                               : File_System::Absolute_Path(request.settings));
  // What start-up reported has been said; the figures are made as a normal start would.
  platform.Clear_Failures();
  if (request.period > 0) {
    // The figures take the period as written. The field reads back only a decimal point, so
    // under a decimal comma a fraction there would be cut: it holds the nearest whole number,
    // which is what the time shift takes of a fraction in every locale.
    session.Main_Frame.Period = Real_To_Text(std::nearbyint(request.period));
    session.Main_Frame.Period_Tag = session.Main_Frame.Period;
  }

  if (!session.Open_Trajectory(File_System::Absolute_Path(request.report)) ||
      platform.Failures() > 0)
    return Exit_Failed;
  if (!request.reference.isEmpty() &&
      (!session.Open_Reference(request.reference) || platform.Failures() > 0))
    return Exit_Failed;
  // The per-sample arrays only for the file: at 10M samples they are 320 MB.
  const std::optional<Flight_Analysis> analysis =
      request.period > 0
          ? session.Analyse_Trajectory(request.period, session.Main_Frame.Standard_Graph == 1,
                                       session.File_Name, !samples.isEmpty())
          : session.Analyse_Trajectory(!samples.isEmpty());
  if (!analysis || platform.Failures() > 0) return Exit_Failed;
  if (!samples.isEmpty() &&
      (!session.Save_Analysis_Samples(*analysis, samples) || platform.Failures() > 0))
    return Exit_Failed;
  out << Report_Text(analysis->Figures);
  out.flush();
  return Exit_Ok;
}
