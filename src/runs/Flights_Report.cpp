#include "runs/Flights_Report.h"

#include <QStringList>
#include <charconv>

#include "platform/File_System.h"
#include "platform/Console_Platform.h"
#include "platform/Regional_Numbers.h"
#include "runs/Report_Run.h"
#include "session/Trajectory_Session.h"

namespace {
// Shortest text that reads back to the same double, with a decimal point whatever the locale.
QString Exact_Text(double value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, written.ptr - buffer);
}
}  // namespace

QString Flights_Report_Text(const QStringList& names, const std::vector<Flight_Analysis>& analyses,
                            const std::vector<std::optional<Time_Alignment>>& offsets) {
  const bool several = analyses.size() > 1;
  QString text;
  for (size_t k = 0; k < analyses.size(); ++k) {
    QString block;
    if (several && k < size_t(names.size()))
      block +=
          QStringLiteral("File\t") + names[qsizetype(k)] + QLatin1Char('\t') + QLatin1Char('\n');
    block += Report_Text(analyses[k].Figures);
    if (k < offsets.size() && offsets[k]) {
      const Time_Alignment& found = *offsets[k];
      const bool known = found.Verdict == Alignment_Verdict::Found && found.Offset_S;
      block += QStringLiteral("Time_Offset\t") + (known ? Exact_Text(*found.Offset_S) : QString()) +
               QStringLiteral("\ts\n");
      block += QStringLiteral("Time_Offset_Verdict\t") +
               QString::fromLatin1(Alignment_Verdict_Key(found.Verdict)) + QStringLiteral("\t\n");
    }
    if (!several) {
      text += block;
      continue;
    }
    const QString prefix = QStringLiteral("Flight_%1\t").arg(k + 1);
    for (const QString& line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      text += prefix + line + QLatin1Char('\n');
  }
  return text;
}

std::optional<QString> Flights_Report(Trajectory_Session& session, const Command_Line& request,
                                      double period_ms, Console_Platform& platform) {
  const int failures_before = platform.Failures();
  const double shift = Text_To_Real_Opt(session.State().Main_Frame.Deviation_Time).value_or(0);
  for (const QString& path : request.flights)
    if (!session.Add_Flight(File_System::Absolute_Path(path), shift, period_ms) ||
        platform.Failures() > failures_before) {
      // The load's own message may not name the file: among several, say which.
      platform.Message_Box(
          QStringLiteral("Полет %1 не добавлен; показатели не выведены.").arg(path),
          Message_Buttons::Ok, QString());
      return std::nullopt;
    }
  const std::optional<std::vector<Flight_Analysis>> analyses =
      session.Analyse_All_Flights(period_ms, session.State().Main_Frame.Standard_Graph == 1);
  if (!analyses || platform.Failures() > failures_before) return std::nullopt;
  std::vector<std::optional<Time_Alignment>> offsets;
  if (request.align) {
    offsets = session.Find_Time_Offsets(period_ms);
    if (offsets.empty() || platform.Failures() > failures_before) return std::nullopt;
  }
  return Flights_Report_Text(QStringList{request.report} + request.flights, *analyses, offsets);
}
