#include "plot2d/Overview_Flights.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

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

namespace {
const Series None;

// The flights' drawings, when every flight may take the quick way: a flight refused (raising
// when drawn) or averaged (its block means are worked out as its drawing is set up) gives none.
std::vector<std::unique_ptr<Overview_Segments>> Quick_Drawings(
    const Overview_Description& trajectory, std::span<const Overview_Flight> flights) {
  std::vector<std::unique_ptr<Overview_Segments>> drawings;
  std::vector<Overview_Description> descriptions;
  descriptions.reserve(flights.size());
  for (const Overview_Flight& flight : flights) {
    try {
      descriptions.push_back(Description_For_Flight(trajectory, flight));
    } catch (const Run_Error&) {
      return {};
    }
    const Overview_Description& d = descriptions.back();
    if (d.Aproximation_Coefficient < 1 || (d.Average && d.Aproximation_Coefficient > 1)) return {};
  }
  for (size_t i = 0; i < flights.size(); ++i) {
    const Overview_Flight& flight = flights[i];
    drawings.push_back(std::make_unique<Overview_Segments>(descriptions[i], *flight.X, *flight.Y,
                                                           *flight.Z, None, None, None));
  }
  return drawings;
}

bool Draw_Together(Overview_Segments* first, const Overview_Description& trajectory,
                   std::span<const Overview_Flight> flights, const std::array<Raster*, 6>& pictures,
                   const std::array<bool, 6>& marked) {
  const auto drawings = Quick_Drawings(trajectory, flights);
  if (drawings.empty()) return false;
  std::vector<Overview_Segments*> in_order;
  if (first) in_order.push_back(first);
  for (const auto& drawing : drawings) in_order.push_back(drawing.get());
  return Overview_Segments::Draw_Trajectories_Together(in_order, pictures, marked);
}
}  // namespace

void Draw_Overview_Flights(const Overview_Description& trajectory,
                           std::span<const Overview_Flight> flights,
                           const std::array<Raster*, 6>& pictures,
                           const std::array<bool, 6>& marked) {
  // All in one pass shared out by segments over the flights, rather than a pass of each: a pass
  // has its own start, picture copies and layers, which ten flights would pay ten times. Should
  // a flight not take the quick way, they are drawn in turn instead, which raises where the
  // first error lies.
  if (flights.empty() || Draw_Together(nullptr, trajectory, flights, pictures, marked)) return;
  for (const Overview_Flight& flight : flights) {
    // Checked before the series are taken: a flight without them raises here.
    const Overview_Description d = Description_For_Flight(trajectory, flight);
    Overview_Segments segments(d, *flight.X, *flight.Y, *flight.Z, None, None, None);
    segments.Draw_Trajectory(pictures, marked);
  }
}

bool Draw_Trajectory_And_Flights(Overview_Segments& segments,
                                 const Overview_Description& trajectory,
                                 std::span<const Overview_Flight> flights,
                                 const std::array<Raster*, 6>& pictures,
                                 const std::array<bool, 6>& marked) {
  return !flights.empty() && Draw_Together(&segments, trajectory, flights, pictures, marked);
}
