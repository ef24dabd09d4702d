#pragma once
// Further flights on the six overview plots, over the trajectory and the reference: each through
// its own samples from its own first sample, on its own clock, in its own colour. With no further
// flight nothing is drawn, so one flight's pictures are what they always were.
#include <array>
#include <cstdint>
#include <span>

#include "platform/Raster.h"
#include "platform/Series.h"
#include "plot2d/Overview_Segments.h"

struct Overview_Flight {
  const Series* X = nullptr;
  const Series* Y = nullptr;
  const Series* Z = nullptr;
  int32_t Deviation_Points = 0;  // its first sample drawn, from its own time shift
  // Its period over the trajectory's: a sample step of its own spans this many of the time
  // plots' steps.
  double Period_Ratio = 1;
  int16_t Aproximation_Coefficient = 0;  // its own K; 0 takes the trajectory's
  int32_t Color = 0;
};

// What flight is drawn from: the trajectory's plots, scales and origins, with the flight's first
// sample, length, step and colour, its time scales stretched by its period, no reference and no
// marked range (the marked range is the trajectory's; a flight is all in its colour).
Overview_Description Description_For_Flight(const Overview_Description& trajectory,
                                            const Overview_Flight& flight);

// Draws the flights, in order, on the marked plots: each as Overview_Segments draws the
// trajectory. Errors are run-time errors for the caller to report, raised at the first flight
// that has one; the flights before it are drawn.
void Draw_Overview_Flights(const Overview_Description& trajectory,
                           std::span<const Overview_Flight> flights,
                           const std::array<Raster*, 6>& pictures,
                           const std::array<bool, 6>& marked);

// The trajectory's segments (drawn by `segments`, of the description `trajectory`) and then the
// flights', in one pass shared out by segments over them all, as Draw_Trajectory and then
// Draw_Overview_Flights draw them: when every one of them takes the quick way and fits (see
// Overview_Segments::Draw_Trajectories_Together). True then; otherwise false, nothing drawn, for
// the caller to draw them one after the other.
bool Draw_Trajectory_And_Flights(Overview_Segments& segments,
                                 const Overview_Description& trajectory,
                                 std::span<const Overview_Flight> flights,
                                 const std::array<Raster*, 6>& pictures,
                                 const std::array<bool, 6>& marked);
