/*
 * Answers questions about stretches of one analysed flight: the figures between two moments, the
 * figures between consecutive events, and the tab-separated text that reports them. Moments arrive
 * in seconds, are checked against the samples taken and become a first and a last sample, for
 * which the index gives the figures. Between and Measure share that index, built when one of them
 * first needs it. Events are read without it and measured later in the same Segments value.
 */
#include "session/Session_Intervals.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "compute/Flight_Analysis.h"
#include "platform/Error_Guard.h"
#include "platform/Parallel.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "report/Interval_Report.h"
#include "session/Trajectory_Session.h"

namespace {
// As the command line writes a time: a decimal point, as short as reads back the same.
QString Seconds_Text(double seconds) {
  // Without a format to_chars writes the shortest text that reads back as the same double,
  // whatever the locale. That is at most 24 characters, so the buffer cannot run out and the error
  // code is not looked at.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  return QString::fromLatin1(buffer, written.ptr - buffer);
}

// Within the samples taken, to the millionth of a step Samples_Between allows: a time typed in
// decimal is rarely a step's multiple in binary, and the last sample's own time must count.
bool Within_Flight(double seconds, const Flight_Analysis& analysis) {
  // A recording with a time column: within its first and last time taken, to a billionth.
  if (const Sample_Array& times = analysis.Samples.Times; !times.empty()) {
    // The slack grows with the time asked for: 1e-9 s up to one second, 5e-6 s at 5000 s.
    const double slack = 1e-9 * std::max(1.0, std::fabs(seconds));
    return seconds >= times[0] - slack && seconds <= times[times.size() - 1] + slack;
  }
  const double step = analysis.Samples.Step_S;
  // A zero step cannot be divided by; only the moment 0 then counts as inside.
  if (step == 0) return seconds == 0;
  constexpr double Slack = 1e-6;
  // With a step of 0.1 s, 0.3 / 0.1 comes out as 2.9999999999999996, which a bare comparison with
  // a first sample of 3 would refuse.
  const double at = seconds / step;
  return at >= double(analysis.First) - Slack && at <= double(analysis.Last) + Slack;
}
}  // namespace

Session_Intervals::Session_Intervals(const Trajectory_Session& session,
                                     const Flight_Analysis& analysis)
    : session_(session), analysis_(analysis) {}

const Interval_Index* Session_Intervals::Index() {
  // A build that fails leaves index_ empty, so the caller gets null and the next question tries
  // again.
  if (!index_) {
    Guarded(QStringLiteral("Interval_Index"), [&] {
      // The reference's length in samples, 0 without one; widened to 64 bits before the 1 is
      // added, so the sum cannot overflow.
      const int64_t reference = session_.State().Standard_X.empty()
                                    ? 0
                                    : int64_t(session_.State().Standard_Last_Index) + 1;
      index_.emplace(
          analysis_,
          Flight_Track{session_.State().Data_X, session_.State().Data_Y, session_.State().Data_Z},
          reference, Usable_Processors());
    });
  }
  return index_ ? &*index_ : nullptr;
}

std::optional<Interval_Figures> Session_Intervals::Between(std::optional<double> from_s,
                                                           std::optional<double> to_s) {
  const double step = analysis_.Samples.Step_S;
  // Comes before the ends are worked out, since without samples there is no span to name in a
  // message.
  if (analysis_.Count() == 0) {
    Msg_Box(QStringLiteral("В полете нет ни одного отсчета: показатели промежутка не определены."));
    return std::nullopt;
  }
  // The times taken: the file's own with a time column.
  const Sample_Array& times = analysis_.Samples.Times;
  const bool timed = !times.empty();
  // Without a time column a moment is the sample's number times the step: samples 100 to 500 at
  // 0.01 s span 1 s to 5 s.
  const double first_s = timed ? times[0] : double(analysis_.First) * step;
  const double last_s = timed ? times[times.size() - 1] : double(analysis_.Last) * step;
  const QString span = QStringLiteral("отсчеты полета - от %1 до %2 с.")
                           .arg(Seconds_Text(first_s), Seconds_Text(last_s));
  // The start is checked before the end, and the first time outside returns at once, so one
  // message appears even when both are wrong.
  for (const auto& [time, name] :
       {std::pair{from_s, QStringLiteral("Начало")}, std::pair{to_s, QStringLiteral("Конец")}}) {
    if (time && !Within_Flight(*time, analysis_)) {
      Msg_Box(QStringLiteral("%1 промежутка, %2 с, вне полета: ").arg(name, Seconds_Text(*time)) +
              span);
      return std::nullopt;
    }
  }
  if (from_s && to_s && *to_s < *from_s) {
    Msg_Box(QStringLiteral("Конец промежутка, %1 с, раньше его начала, %2 с.")
                .arg(Seconds_Text(*to_s), Seconds_Text(*from_s)));
    return std::nullopt;
  }
  // Asked for only once the times have passed, so that a mistyped time does not cost the building
  // of the index.
  const Interval_Index* index = Index();
  if (!index) return std::nullopt;
  int64_t a = analysis_.First, b = analysis_.Last;
  if (from_s || to_s) {
    const auto samples =
        timed ? index->Samples_Within(from_s.value_or(first_s), to_s.value_or(last_s))
              : Samples_Between(from_s.value_or(double(a) * step), to_s.value_or(double(b) * step),
                                step, a, b);
    // Between two samples: the stretch holds none, and its figures are all undefined.
    if (!samples) return Interval_Figures{};
    a = samples->first;
    b = samples->second;
  }
  return index->Figures(a, b);
}

std::optional<Session_Intervals::Segments> Session_Intervals::Read_Events(const QString& path) {
  Segments result;
  // The file's own message says what is wrong and where; nothing else is read from it.
  bool read = false;
  Guarded(QStringLiteral("Read_Event_File"), [&] {
    try {
      result.Events = Read_Event_File(path, Regional_Decimal_Separator());
      read = true;
    } catch (const Run_Error& error) {
      // An error without a text has nothing to show here and goes on to the guard around this
      // block.
      if (error.description().isEmpty()) throw;
      Msg_Box(error.description());
    }
  });
  if (!read) return std::nullopt;
  return result;
}

bool Session_Intervals::Measure(Segments& segments) {
  const Interval_Index* index = Index();
  if (!index) return false;
  std::vector<double> times;
  times.reserve(segments.Events.size());
  for (const Flight_Event& event : segments.Events) times.push_back(event.Time_S);
  return Guarded(QStringLiteral("Segments_Between_Events"), [&] {
    // Assigned only when the call returns, so a failure leaves Stretches as they were.
    segments.Stretches = Segments_Between_Events(*index, times, analysis_.Samples.Step_S);
  });
}

QString Session_Intervals::Report_Text(const Interval_Figures& figures) {
  return Interval_Report_Text(figures);
}

QString Session_Intervals::Report_Text(const Segments& segments) {
  return Segment_Report_Text(segments.Stretches, segments.Events);
}

QString Session_Intervals::Flight_Block(size_t k, const QString& name, const QString& block) {
  const QString prefix = QStringLiteral("Flight_%1\t").arg(k + 1);
  QString text = prefix + QStringLiteral("File\t") + name + QStringLiteral("\t\n");
  // Empty parts are skipped, so the line break that ends a block does not add a line holding the
  // prefix alone.
  for (const QString& line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    text += prefix + line + QLatin1Char('\n');
  return text;
}

QString Session_Intervals::Report_Text(const std::vector<Interval_Figures>& flights,
                                       const std::vector<QString>& names) {
  QString text;
  // Stops at the shorter list: figures without a name, or a name without figures, get no block.
  for (size_t k = 0; k < flights.size() && k < names.size(); ++k)
    text += Flight_Block(k, names[k], Report_Text(flights[k]));
  return text;
}
