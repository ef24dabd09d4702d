#pragma once
// Geographic positions (latitude and longitude in degrees, altitude in metres above the WGS-84
// ellipsoid) as local East, North, Up metres about an origin, and back. The transformation is the
// exact one, through the earth-centred frame, not a flat-earth approximation: a position 100 km
// away comes back to within a micrometre.
#include <cstdint>
#include <optional>
#include <span>

struct Geodetic_Point {
  double Latitude = 0, Longitude = 0, Altitude = 0;
};

struct Local_Point {
  double East = 0, North = 0, Up = 0;
};

Local_Point To_Local(const Geodetic_Point& origin, const Geodetic_Point& point);
Geodetic_Point From_Local(const Geodetic_Point& origin, const Local_Point& point);

// Turns three series of latitude, longitude and altitude into East, North and Up in place, about
// the first sample, which it returns; on `threads` threads. A latitude beyond ±90° or a value that
// is not finite leaves the series as they were and gives that sample's index in bad_sample.
struct Local_Conversion {
  Geodetic_Point Origin;
  std::optional<int64_t> Bad_Sample;
};
Local_Conversion Convert_To_Local(std::span<double> latitude_east,
                                  std::span<double> longitude_north, std::span<double> altitude_up,
                                  int threads = 1);
