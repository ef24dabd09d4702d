/*
 * Runs the single-flight analysis over several flights in turn, measuring each against one shared
 * reference. Results keep the input order, so entry f belongs to flight f.
 */
#include "compute/Flights_Analysis.h"

#include "platform/Run_Error.h"

std::vector<Flight_Analysis> Analyse_Flights(const Flights_Input& input) {
  const std::optional<size_t> chosen = input.Reference_Flight;
  if (chosen && *chosen >= input.Flights.size()) Raise(Error_Number::Subscript_Out_Of_Range);
  // A chosen flight takes precedence over a separately supplied reference.
  const Timed_Flight* reference =
      chosen ? &input.Flights[*chosen] : (input.Reference ? &*input.Reference : nullptr);
  std::vector<Flight_Analysis> analyses;
  analyses.reserve(input.Flights.size());
  for (size_t f = 0; f < input.Flights.size(); ++f) {
    const Timed_Flight& flight = input.Flights[f];
    Flight_Input one;
    one.Trajectory = flight.Track;
    one.First = flight.First;
    one.Period_Ms = flight.Clock.Period_Ms;
    one.Threads = input.Threads;
    one.Keep_Samples = input.Keep_Samples;
    one.Path_Deviation = input.Path_Deviation;
    one.Cancel = input.Cancel;
    one.Times = flight.Times;
    one.Gaps = flight.Gaps;
    // The chosen flight is not compared with itself: its deviations stay absent instead of being
    // zero.
    if (reference && !(chosen && *chosen == f)) {
      one.Reference = reference->Track;
      one.Pairing = Time_Pairing::Between(flight.Clock, reference->Clock);
      // Its path as the plots draw it: from its own shift on.
      one.Reference_First = reference->First;
      // Without its own times a flight meets the reference through Pairing.
      if (!flight.Times.empty()) {
        one.Reference_Times = reference->Times;
        one.Reference_Gaps = reference->Gaps;
      }
    }
    analyses.push_back(Analyse_Flight(one));
    // The cancelled entry stays last: stopping in the second of five flights returns two entries.
    if (analyses.back().Cancelled) break;
  }
  return analyses;
}
