#pragma once
// The figures of stretches of the session's analysed flight: between two moments, and between
// consecutive events of an events file, with the report's blocks for them. A run reaches the
// report's texts here, as it reaches everything else through the session.
#include <QString>
#include <optional>
#include <vector>

#include "compute/Event_Segments.h"
#include "compute/Interval_Figures.h"
#include "compute/Interval_Index.h"
#include "platform/Flight_Event.h"

struct Trajectory_Session;
struct Flight_Analysis;

class Session_Intervals {
public:
  // The segments between an events file's events, with the events they name.
  struct Segments {
    std::vector<Flight_Event> Events;
    std::vector<Event_Segment> Stretches;
  };

  // Over the session's trajectory and reference as they were analysed. The analysis must have
  // kept its per-sample arrays; it and the session's series must outlive this, unchanged. The
  // index the figures come from is built at the first question.
  Session_Intervals(const Trajectory_Session& session, const Flight_Analysis& analysis);

  // The figures of the samples taken between from_s and to_s, in seconds from the trajectory's
  // first sample, or in the file's own time for a recording with a time column (an end not given
  // is the flight's). Nothing, after one message through the
  // platform, when a time lies outside the samples taken or comes before the other.
  std::optional<Interval_Figures> Between(std::optional<double> from_s, std::optional<double> to_s);
  // The events of the file at path (its times in the regional number format), without figures
  // yet: read before the analysis, so that a bad file costs no wait. Nothing, after the file's one
  // message, when it cannot be read.
  static std::optional<Segments> Read_Events(const QString& path);
  // The figures of the segments between the events' consecutive ones; false after a message.
  bool Measure(Segments& segments);

  // The report's blocks for them.
  static QString Report_Text(const Interval_Figures& figures);
  static QString Report_Text(const Segments& segments);
  // Several flights' stretches (the trajectory first) as the report of several files prints them:
  // each flight's block begins "Flight_k<TAB>File<TAB>name<TAB>", every line with "Flight_k<TAB>".
  static QString Report_Text(const std::vector<Interval_Figures>& flights,
                             const std::vector<QString>& names);
  // One flight's block of text in that form.
  static QString Flight_Block(size_t k, const QString& name, const QString& block);

private:
  const Interval_Index* Index();

  const Trajectory_Session& session_;
  const Flight_Analysis& analysis_;
  std::optional<Interval_Index> index_;
};
