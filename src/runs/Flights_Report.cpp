/*
 * Adds further flights to a session, analyses them together and turns the results into
 * tab-separated text. The order matters: flights are added first, then analysed, then searched for
 * offsets, and only then cut into stretches or segments. Names, figures, offsets and segments
 * travel as parallel lists matched by index, the trajectory at index 0. A step fails by its own
 * result or by raising the platform's failure count above its value at the start, and either ends
 * the run without text.
 */
#include "runs/Flights_Report.h"

#include <QStringList>
#include <charconv>
#include <limits>

#include "platform/File_System.h"
#include "platform/Console_Platform.h"
#include "platform/Regional_Numbers.h"
#include "platform/Error_Guard.h"
#include "platform/Parallel.h"
#include "runs/Report_Run.h"
#include "session/Flights_Intervals.h"
#include "session/Session_Intervals.h"
#include "session/Trajectory_Session.h"

namespace {
// Shortest text that reads back to the same double, with a decimal point whatever the locale.
QString Exact_Text(double value) {
  // The longest shortest form of a double, such as -1.7976931348623157e+308, takes 24 characters,
  // so 32 always suffice and the error code needs no check.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, written.ptr - buffer);
}
}  // namespace

QString Flights_Report_Text(const QStringList& names, const std::vector<Flight_Analysis>& analyses,
                            const std::vector<std::optional<Time_Alignment>>& offsets) {
  std::vector<QString> figures;
  figures.reserve(analyses.size());
  for (const Flight_Analysis& analysis : analyses) figures.push_back(Report_Text(analysis.Figures));
  return Flights_Report_Text(names, figures, offsets, {});
}

QString Flights_Report_Text(const QStringList& names, const std::vector<QString>& figures,
                            const std::vector<std::optional<Time_Alignment>>& offsets,
                            const std::vector<QString>& segments) {
  // A single flight keeps the plain form: no File line and no prefix.
  const bool several = figures.size() > 1;
  QString text;
  for (size_t k = 0; k < figures.size(); ++k) {
    QString block;
    // The lists may be shorter than figures: a flight without an entry simply lacks that part.
    if (several && k < size_t(names.size()))
      block +=
          QStringLiteral("File\t") + names[qsizetype(k)] + QLatin1Char('\t') + QLatin1Char('\n');
    block += figures[k];
    if (k < offsets.size() && offsets[k]) {
      const Time_Alignment& found = *offsets[k];
      // Both the verdict and a value are required; otherwise the field stays empty but keeps its
      // tabs, so the columns do not shift.
      const bool known = found.Verdict == Alignment_Verdict::Found && found.Offset_S;
      block += QStringLiteral("Time_Offset\t") + (known ? Exact_Text(*found.Offset_S) : QString()) +
               QStringLiteral("\ts\n");
      block += QStringLiteral("Time_Offset_Verdict\t") +
               QString::fromLatin1(Alignment_Verdict_Key(found.Verdict)) + QStringLiteral("\t\n");
    }
    if (k < segments.size()) block += segments[k];
    if (!several) {
      text += block;
      continue;
    }
    // The index counts from 0 and the label from 1, so k = 0 gives "Flight_1". Skipping empty
    // parts keeps the block's final newline from producing a line with a prefix alone.
    const QString prefix = QStringLiteral("Flight_%1\t").arg(k + 1);
    for (const QString& line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      text += prefix + line + QLatin1Char('\n');
  }
  return text;
}

std::optional<QString> Flights_Report(Trajectory_Session& session, const Command_Line& request,
                                      double period_ms, Console_Platform& platform,
                                      const std::vector<Flight_Event>* events,
                                      const QStringList& flight_names) {
  const int failures_before = platform.Failures();
  // A shift that does not read as a number counts as 0.
  const double shift = Text_To_Real_Opt(session.State().Main_Frame.Deviation_Time).value_or(0);
  // The first file that fails ends the loop; flights added before it are not removed here.
  for (const QString& path : request.flights)
    if (!session.Add_Flight(File_System::Absolute_Path(path), shift, period_ms) ||
        platform.Failures() > failures_before) {
      // The load's own message may not name the file: among several, say which.
      platform.Message_Box(
          QStringLiteral("Полет %1 не добавлен; показатели не выведены.").arg(path),
          Message_Buttons::Ok, QString());
      return std::nullopt;
    }
  const bool stretch = request.report_from || request.report_to;
  const bool segmented = events && !events->empty();
  std::optional<std::vector<Flight_Analysis>> analyses = session.Analyse_All_Flights(
      period_ms, session.State().Main_Frame.Standard_Graph == 1, {}, stretch || segmented);
  if (!analyses || platform.Failures() > failures_before) return std::nullopt;
  std::vector<std::optional<Time_Alignment>> offsets;
  if (request.align) {
    // An empty list means failure here, not "no offsets found".
    offsets = session.Find_Time_Offsets(period_ms);
    if (offsets.empty() || platform.Failures() > failures_before) return std::nullopt;
  }
  const QStringList names =
      flight_names.isEmpty() ? QStringList{request.report} + request.flights : flight_names;
  if (!stretch && !segmented) return Flights_Report_Text(names, *analyses, offsets);

  std::vector<QString> figures, segments;
  // Either this loop or the stretch below fills figures, never both, so each flight keeps one
  // block.
  if (!stretch)
    for (const Flight_Analysis& analysis : *analyses)
      figures.push_back(Report_Text(analysis.Figures));
  // This must come before the analyses are moved away below, as it reads the first of them.
  if (stretch) {
    // The trajectory's times are checked as for one file, with its messages.
    Session_Intervals trajectory(session, analyses->front());
    if (!trajectory.Between(request.report_from, request.report_to) ||
        platform.Failures() > failures_before)
      return std::nullopt;
  }
  std::optional<Flights_Intervals> flights;
  // The analyses are given up here and must not be read afterwards. If the construction does not
  // complete, flights stays empty, which the next check catches.
  Guarded(QStringLiteral("Interval_Index"),
          [&] { flights.emplace(session, std::move(*analyses), period_ms, Usable_Processors()); });
  if (!flights || platform.Failures() > failures_before) return std::nullopt;
  if (stretch) {
    // An end not given becomes infinite: with only --from 10 the stretch asked for is 10 to
    // +infinity.
    constexpr double Far = std::numeric_limits<double>::infinity();
    for (const Interval_Figures& f :
         flights->Between(request.report_from.value_or(-Far), request.report_to.value_or(Far)))
      figures.push_back(Session_Intervals::Report_Text(f));
  }
  if (segmented) {
    std::vector<double> times;
    for (const Flight_Event& event : *events) times.push_back(event.Time_S);
    // One entry per flight, each paired with the same events.
    for (const std::vector<Event_Segment>& found : flights->Segments(times))
      segments.push_back(
          Session_Intervals::Report_Text(Session_Intervals::Segments{*events, found}));
  }
  return Flights_Report_Text(names, figures, offsets, segments);
}
