#pragma once
// The figures of a stretch, and of the segments between events, for every shown flight at once:
// each flight's own samples at the same times, its period and shift applied, as the cursor finds
// a flight's sample at its time. A time is the trajectory's, in seconds from its sample 0, as the
// markers, the events and --from/--to give it.
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "compute/Event_Segments.h"
#include "compute/Flight_Analysis.h"
#include "compute/Interval_Figures.h"
#include "compute/Interval_Index.h"

struct Trajectory_Session;

class Flights_Intervals {
public:
  // analyses: from the session's Analyse_All_Flights with the per-sample arrays kept, in its
  // order (the trajectory, then each shown flight); period_ms is the trajectory's, as analysed.
  // The session's series must outlive this, unchanged. Raises as Interval_Index does.
  Flights_Intervals(const Trajectory_Session& session, std::vector<Flight_Analysis> analyses,
                    double period_ms, int threads);
  // Each index points into its flight's analysis here.
  Flights_Intervals(const Flights_Intervals&) = delete;
  Flights_Intervals& operator=(const Flights_Intervals&) = delete;
  Flights_Intervals(Flights_Intervals&&) = default;

  size_t Size() const { return flights_.size(); }
  const Flight_Analysis& Analysis(size_t flight) const { return flights_[flight].analysis; }
  // Seconds to add to a trajectory's time to have the same moment on the flight's own clock.
  double Offset_S(size_t flight) const { return flights_[flight].offset_s; }

  // Each flight's samples whose times lie within [from_s, to_s] (either order; file times for
  // the flights on their own times beside a trajectory on its own); a flight with none there has
  // figures with no samples (B < A).
  std::vector<Interval_Figures> Between(double from_s, double to_s) const;
  // The markers' stretch: the moments as above for the flights on their periods, and as the
  // trajectory's file times (file_from_s, file_to_s) for the flights on their own times, whose
  // ends are then their samples nearest those times, as the cursor finds a flight's sample.
  std::vector<Interval_Figures> Between_Marks(double from_s, double to_s, double file_from_s,
                                              double file_to_s) const;
  // Each flight's segments between consecutive events (times as above; a flight on its own times
  // takes them as file times); their From_S and To_S are the events' own times, the same for
  // every flight.
  std::vector<std::vector<Event_Segment>> Segments(std::span<const double> event_times_s) const;

  // The shown flights' file names, the trajectory first, in the order of the figures.
  static std::vector<QString> Names(const Trajectory_Session& session);

private:
  struct Flight {
    Flight_Analysis analysis;
    double offset_s = 0;
    // Both it and the trajectory have a time for each sample: they meet at the same file time.
    bool file_times = false;
    std::optional<Interval_Index> index;
  };
  std::vector<Flight> flights_;
};
