#include "plot2d/Overview_Flights.h"

#include <cmath>
#include <limits>

#include "platform/Run_Error.h"

Overview_Description Description_For_Flight(const Overview_Description& trajectory,
                                            const Overview_Flight& flight) {
  if (!flight.X || !flight.Y || !flight.Z) Raise(Error_Number::Object_Not_Set);
  if (!(flight.Period_Ratio > 0) || !std::isfinite(flight.Period_Ratio))
    Raise(Error_Number::Invalid_Argument);
  Overview_Description d = trajectory;
  const size_t size = flight.X->size();
  if (size > size_t(std::numeric_limits<int32_t>::max())) Raise(Error_Number::Overflow);
  d.Last_Index = static_cast<int32_t>(size) - 1;
  d.Deviation_Points = flight.Deviation_Points;
  if (flight.Aproximation_Coefficient > 0)
    d.Aproximation_Coefficient = flight.Aproximation_Coefficient;
  for (const int k : {7, 9, 11}) d.Scale_Factor[size_t(k)] *= flight.Period_Ratio;
  d.Standard = false;
  d.Standard_Last_Index = 0;
  d.Color_Graph = d.Color_Segment = flight.Color;
  // A further flight runs in its own period: the trajectory's times are not its.
  d.Flight_Times.reset();
  d.Reference_Times.reset();
  d.Trajectory_Hidden = false;  // the flight's own segments are drawn whether the trajectory is
  return d;
}

void Draw_Overview_Flights(const Overview_Description& trajectory,
                           std::span<const Overview_Flight> flights,
                           const std::array<Raster*, 6>& pictures,
                           const std::array<bool, 6>& marked) {
  static const Series none;
  for (const Overview_Flight& flight : flights) {
    // Checked before the series are taken: a flight without them raises here.
    const Overview_Description d = Description_For_Flight(trajectory, flight);
    Overview_Segments segments(d, *flight.X, *flight.Y, *flight.Z, none, none, none);
    segments.Draw_Trajectory(pictures, marked);
  }
}
