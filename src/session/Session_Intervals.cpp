#include "session/Session_Intervals.h"

#include <charconv>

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
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  return QString::fromLatin1(buffer, written.ptr - buffer);
}

// Within the samples taken, to the millionth of a step Samples_Between allows: a time typed in
// decimal is rarely a step's multiple in binary, and the last sample's own time must count.
bool Within_Flight(double seconds, const Flight_Analysis& analysis) {
  const double step = analysis.Samples.Step_S;
  if (step == 0) return seconds == 0;
  constexpr double Slack = 1e-6;
  const double at = seconds / step;
  return at >= double(analysis.First) - Slack && at <= double(analysis.Last) + Slack;
}
}  // namespace

Session_Intervals::Session_Intervals(const Trajectory_Session& session,
                                     const Flight_Analysis& analysis)
    : session_(session), analysis_(analysis) {}

const Interval_Index* Session_Intervals::Index() {
  if (!index_) {
    Guarded(QStringLiteral("Interval_Index"), [&] {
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
  if (analysis_.Count() == 0) {
    Msg_Box(QStringLiteral("В полете нет ни одного отсчета: показатели промежутка не определены."));
    return std::nullopt;
  }
  const QString span = QStringLiteral("отсчеты полета - от %1 до %2 с.")
                           .arg(Seconds_Text(double(analysis_.First) * step),
                                Seconds_Text(double(analysis_.Last) * step));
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
  const Interval_Index* index = Index();
  if (!index) return std::nullopt;
  int64_t a = analysis_.First, b = analysis_.Last;
  if (from_s || to_s) {
    const auto samples = Samples_Between(from_s.value_or(double(a) * step),
                                         to_s.value_or(double(b) * step), step, a, b);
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
    segments.Stretches = Segments_Between_Events(*index, times, analysis_.Samples.Step_S);
  });
}

QString Session_Intervals::Report_Text(const Interval_Figures& figures) {
  return Interval_Report_Text(figures);
}

QString Session_Intervals::Report_Text(const Segments& segments) {
  return Segment_Report_Text(segments.Stretches, segments.Events);
}
