/*
 * Sorts the positions of the events by time, not the times themselves, so each segment can name
 * its two events as the caller numbered them; n usable times give n - 1 segments.
 */
#include "compute/Event_Segments.h"

#include <algorithm>
#include <cmath>

std::vector<Event_Segment> Segments_Between_Events(const Interval_Index& index,
                                                   std::span<const double> event_times_s,
                                                   double step_s) {
  std::vector<int64_t> order;
  order.reserve(event_times_s.size());
  for (size_t k = 0; k < event_times_s.size(); ++k)
    if (!std::isnan(event_times_s[k])) order.push_back(static_cast<int64_t>(k));
  // NaN had to go first: it compares false with everything, which breaks the ordering the sort
  // requires.
  std::stable_sort(order.begin(), order.end(), [&](int64_t p, int64_t q) {
    return event_times_s[size_t(p)] < event_times_s[size_t(q)];
  });
  std::vector<Event_Segment> segments;
  for (size_t k = 1; k < order.size(); ++k) {
    Event_Segment s;
    s.From_Event = order[k - 1];
    s.To_Event = order[k];
    s.From_S = event_times_s[size_t(s.From_Event)];
    s.To_S = event_times_s[size_t(s.To_Event)];
    const auto samples =
        index.Timed() ? index.Samples_Within(s.From_S, s.To_S)
                      : Samples_Between(s.From_S, s.To_S, step_s, index.First(), index.Last());
    // Without samples the segment is still listed, its Figures left at their default.
    if (samples) s.Figures = index.Figures(samples->first, samples->second);
    segments.push_back(s);
  }
  return segments;
}
