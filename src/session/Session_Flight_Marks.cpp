// The markers' and the events' figures of every shown flight at once.
#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "compute/Event_Segments.h"
#include "compute/Interval_Figures.h"
#include "platform/Error_Guard.h"
#include "platform/Parallel.h"
#include "session/Flights_Intervals.h"
#include "session/Trajectory_Session.h"

namespace {
// What the flights' figures depend on: made again once any of it differs.
struct Flights_Key {
  struct Flight {
    // Held, not only compared: while the cache keeps them no later flight's samples can come at
    // their address and pass for them (the index points into them).
    std::shared_ptr<const Flight_Series> samples;
    double shift_s = 0, period_ms = 0;
    bool operator==(const Flight&) const = default;
  };
  const double* data = nullptr;
  const double* reference = nullptr;
  int64_t last = -1, reference_last = -1, first = 0;
  double period = 0;
  bool with_reference = false;
  std::optional<size_t> compared;
  std::vector<Flight> flights;  // the shown ones
  bool operator==(const Flights_Key&) const = default;
};

Flights_Key Key_Of(const Trajectory_Session& s, double period_ms, bool with_reference) {
  Flights_Key key;
  key.data = s.State().Data_X.data();
  key.last = s.State().Last_Index;
  key.first = s.State().Deviation_Points;
  key.period = period_ms;
  key.with_reference = with_reference;
  if (with_reference) {
    key.reference = s.State().Standard_X.data();
    key.reference_last = s.State().Standard_Last_Index;
  }
  key.compared = s.Compared_Analysis_Index();
  const Flight_Set& set = s.Flights();
  for (size_t i = 0; i < set.Size(); ++i)
    if (set.Entries[i].Shown)
      key.flights.push_back({set.Samples[i], set.Entries[i].Shift_S, set.Entries[i].Period_Ms});
  return key;
}
}  // namespace

struct Interval_Marks::Flights_Cache {
  Flights_Key key;
  std::optional<Flights_Intervals> intervals;
};

const Flights_Intervals* Trajectory_Session::Marks_Flights(double period_ms, bool with_reference) {
  if (Data_X.empty() || Last_Index < 0 || !(period_ms > 0)) return nullptr;
  with_reference = with_reference && Reference_Loaded && !Standard_X.empty();
  Flights_Key key = Key_Of(*this, period_ms, with_reference);
  if (key.flights.empty()) return nullptr;
  Interval_Marks::Flights_Cache* cache = marks_.Flights_Figures_Cache.get();
  if (cache && cache->key == key) return cache->intervals ? &*cache->intervals : nullptr;
  // Kept also when the analysis fails or is cancelled, so that a drag does not ask again at each
  // move; the next change of samples, clocks, period or reference asks afresh.
  auto fresh = std::make_shared<Interval_Marks::Flights_Cache>();
  fresh->key = std::move(key);
  marks_.Flights_Figures_Cache = fresh;
  std::optional<std::vector<Flight_Analysis>> analyses =
      Analyse_All_Flights(period_ms, with_reference, Compared_Analysis_Index(), true);
  if (!analyses) return nullptr;
  Guarded(QStringLiteral("Interval_Index"), [&] {
    fresh->intervals.emplace(*this, std::move(*analyses), period_ms, Usable_Processors());
  });
  return fresh->intervals ? &*fresh->intervals : nullptr;
}

std::optional<std::vector<Interval_Figures>> Trajectory_Session::Marked_Flights_Figures(
    double period_ms, bool with_reference) {
  const int32_t a = Mark_Sample(Mark::A), b = Mark_Sample(Mark::B);
  if (a == 0 || b == 0) return std::nullopt;
  const Flights_Intervals* flights = Marks_Flights(period_ms, with_reference);
  if (!flights) return std::nullopt;
  // The markers' moments on the trajectory's clock, as an event's time is.
  const double step = period_ms / 1000.0;
  const std::span<const double> times = Flight_Times();
  if (times.size() < size_t(std::max(a, b)))
    return flights->Between(double(a - 1) * step, double(b - 1) * step);
  // A recording with a time column: the markers stand at its samples' own times.
  return flights->Between_Marks(double(a - 1) * step, double(b - 1) * step, times[size_t(a - 1)],
                                times[size_t(b - 1)]);
}

std::optional<std::vector<std::vector<Event_Segment>>>
Trajectory_Session::Event_Segment_Flights_Figures(double period_ms, bool with_reference) {
  const Flights_Intervals* flights = Marks_Flights(period_ms, with_reference);
  if (!flights) return std::nullopt;
  std::vector<double> times;
  times.reserve(marks_.Events.size());
  for (const Flight_Event& event : marks_.Events) times.push_back(event.Time_S);
  std::optional<std::vector<std::vector<Event_Segment>>> result;
  Guarded(QStringLiteral("Segments_Between_Events"), [&] { result = flights->Segments(times); });
  return result;
}
