/*
 * Turns a stretch of the trajectory's time into figures for the trajectory and each shown flight,
 * all in one order. The constructor pairs every analysis with its track, its clock offset and an
 * index built over the samples whose deviation is known. The queries then map times to sample
 * numbers and ask that index. Flights with file times take the times as they come, the others add
 * their offset first.
 */
#include "session/Flights_Intervals.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "compute/Sample_Clock.h"
#include "platform/Run_Error.h"
#include "session/Trajectory_Session.h"

namespace {
// Where d is known: from the first sample that has it to the last. A flight paired with the
// reference by time meets it only over the times they share, which may begin late.
std::pair<int64_t, int64_t> Deviation_Span(const Flight_Analysis& analysis) {
  const Sample_Array& d = analysis.Samples.Deviation;
  const int64_t n = int64_t(d.size());
  // The end is one past the last finite value, and gaps in between stay inside. With First 10 and
  // deviations NaN, 2, NaN, 3, NaN the span is {11, 14}; with no finite value both ends meet and
  // the span is empty.
  int64_t begin = 0;
  while (begin < n && !std::isfinite(d[size_t(begin)])) ++begin;
  int64_t end = n;
  while (end > begin && !std::isfinite(d[size_t(end - 1)])) --end;
  return {analysis.First + begin, analysis.First + end};
}

// The samples taken nearest the two times, those held within the flight's own times; nothing
// when the stretch lies wholly outside them.
std::optional<std::pair<int64_t, int64_t>> Nearest_Samples(const Flight_Analysis& analysis,
                                                           double from_s, double to_s) {
  const std::span<const double> times = analysis.Samples.Times.View();
  if (times.empty() || std::isnan(from_s) || std::isnan(to_s)) return {};
  if (from_s > to_s) std::swap(from_s, to_s);
  // Clamped to the recorded times: with times 10 to 20, a stretch 5 to 12 becomes 10 to 12, while
  // 25 to 30 gives lo 25 and hi 20, which the next test turns away.
  const double lo = std::max(from_s, times.front()), hi = std::min(to_s, times.back());
  if (!(lo <= hi)) return {};
  // Nearest counts within the analysed times, so First is added to get the flight's own sample
  // number.
  return std::pair{analysis.First + Sample_Clock::Nearest(times, lo),
                   analysis.First + Sample_Clock::Nearest(times, hi)};
}
}  // namespace

Flights_Intervals::Flights_Intervals(const Trajectory_Session& session,
                                     std::vector<Flight_Analysis> analyses, double period_ms,
                                     int threads) {
  // The tracks in Analyse_All_Flights's order: the trajectory, then the shown flights.
  std::vector<Flight_Track> tracks{
      Flight_Track{session.State().Data_X, session.State().Data_Y, session.State().Data_Z}};
  std::vector<double> offsets{0};
  const bool timed = !session.Flight_Times().empty();
  std::vector<bool> own_times{timed};
  const Flight_Set& set = session.Flights();
  // The trajectory's first sample drawn is the moment every flight's own first drawn sample
  // stands at.
  const double trajectory_start = double(session.State().Deviation_Points) * period_ms / 1000.0;
  for (size_t i = 0; i < set.Size(); ++i) {
    // Hidden flights get no slot, so from here on k counts shown flights and differs from i once
    // one is hidden.
    if (!set.Entries[i].Shown) continue;
    const Flight_Series& s = *set.Samples[i];
    tracks.push_back(Flight_Track{s.X, s.Y, s.Z});
    own_times.push_back(timed && s.Track.T.size() == s.X.size());
    // Both first drawn samples are put at the same moment. A flight starting at sample 30 with a
    // 500 ms period starts at 15 s; beside a trajectory starting at 10 s its offset is 5, so
    // trajectory time 12 is 17 on its clock.
    offsets.push_back(double(set.First_Sample(i)) * set.Entries[i].Period_Ms / 1000.0 -
                      trajectory_start);
  }
  // The pairing is by position alone, so a differing count must stop here, before any analysis is
  // moved.
  if (analyses.size() != tracks.size()) Raise(Error_Number::Subscript_Out_Of_Range);
  // Sized once, before any index is built: an index points into the analysis beside it, and
  // growing the vector later would move that analysis away.
  flights_.resize(analyses.size());
  for (size_t k = 0; k < analyses.size(); ++k) {
    Flight& f = flights_[k];
    f.analysis = std::move(analyses[k]);
    f.offset_s = offsets[k];
    f.index.emplace(f.analysis, tracks[k], Deviation_Span(f.analysis), threads);
    f.file_times = own_times[k] && f.index->Timed();
  }
}

std::vector<Interval_Figures> Flights_Intervals::Between(double from_s, double to_s) const {
  std::vector<Interval_Figures> result(flights_.size());
  for (size_t k = 0; k < flights_.size(); ++k) {
    const Flight& f = flights_[k];
    // A flight on its own times, beside a trajectory on its own: the moments are file times.
    if (const auto samples = f.file_times ? f.index->Samples_Within(from_s, to_s)
                                          : Samples_Between(from_s + f.offset_s, to_s + f.offset_s,
                                                            f.analysis.Samples.Step_S,
                                                            f.index->First(), f.index->Last()))
      result[k] = f.index->Figures(samples->first, samples->second);
  }
  return result;
}

// Differs from Between only for flights with file times: the marks' ends snap to the nearest
// samples, so even a stretch that falls between two samples still finds one.
std::vector<Interval_Figures> Flights_Intervals::Between_Marks(double from_s, double to_s,
                                                               double file_from_s,
                                                               double file_to_s) const {
  std::vector<Interval_Figures> result(flights_.size());
  for (size_t k = 0; k < flights_.size(); ++k) {
    const Flight& f = flights_[k];
    if (const auto samples = f.file_times ? Nearest_Samples(f.analysis, file_from_s, file_to_s)
                                          : Samples_Between(from_s + f.offset_s, to_s + f.offset_s,
                                                            f.analysis.Samples.Step_S,
                                                            f.index->First(), f.index->Last()))
      result[k] = f.index->Figures(samples->first, samples->second);
  }
  return result;
}

std::vector<std::vector<Event_Segment>> Flights_Intervals::Segments(
    std::span<const double> event_times_s) const {
  std::vector<std::vector<Event_Segment>> result(flights_.size());
  std::vector<double> shifted(event_times_s.size());
  for (size_t k = 0; k < flights_.size(); ++k) {
    const Flight& f = flights_[k];
    const double offset_s = f.file_times ? 0.0 : f.offset_s;
    // The buffer is shared by all flights and wholly rewritten for each, always from the unshifted
    // times, so offsets do not add up.
    for (size_t e = 0; e < shifted.size(); ++e) shifted[e] = event_times_s[e] + offset_s;
    result[k] = Segments_Between_Events(*f.index, shifted, f.analysis.Samples.Step_S);
    for (Event_Segment& s : result[k]) {
      // The event's own time is copied back by its number rather than by subtracting the offset,
      // which could leave a rounding difference between flights.
      s.From_S = event_times_s[size_t(s.From_Event)];
      s.To_S = event_times_s[size_t(s.To_Event)];
    }
  }
  return result;
}

// Has to skip hidden flights just as the constructor does, or names and figures would no longer
// line up.
std::vector<QString> Flights_Intervals::Names(const Trajectory_Session& session) {
  std::vector<QString> names{QFileInfo(session.State().File_Name).fileName()};
  for (const Flight_Entry& entry : session.Flights().Entries)
    if (entry.Shown) names.push_back(QFileInfo(entry.Path).fileName());
  return names;
}
