/*
 * Converts between geographic positions and local metres, one point at a time or whole series in
 * place. Each conversion goes through a frame from Frame_At: To_Local and From_Local build one per
 * call, while Convert_To_Local builds one that its tasks share read-only. The series version
 * depends on its order: check every sample, keep the first as origin, then overwrite.
 */
#include "compute/Local_Geodesy.h"

#include <GeographicLib/LocalCartesian.hpp>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Parallel.h"

namespace {

// Samples a task converts: many, since one conversion is a few hundred nanoseconds.
constexpr int64_t Block = 1 << 16;

GeographicLib::LocalCartesian Frame_At(const Geodetic_Point& origin) {
  return GeographicLib::LocalCartesian(origin.Latitude, origin.Longitude, origin.Altitude,
                                       GeographicLib::Geocentric::WGS84());
}

// Longitude has only to be finite, and a latitude of exactly 90 or -90 passes.
bool Usable(double latitude, double longitude, double altitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && std::isfinite(altitude) &&
         std::fabs(latitude) <= 90;
}

}  // namespace

Local_Point To_Local(const Geodetic_Point& origin, const Geodetic_Point& point) {
  Local_Point out;
  Frame_At(origin).Forward(point.Latitude, point.Longitude, point.Altitude, out.East, out.North,
                           out.Up);
  return out;
}

Geodetic_Point From_Local(const Geodetic_Point& origin, const Local_Point& point) {
  Geodetic_Point out;
  Frame_At(origin).Reverse(point.East, point.North, point.Up, out.Latitude, out.Longitude,
                           out.Altitude);
  return out;
}

Local_Conversion Convert_To_Local(std::span<double> latitude_east,
                                  std::span<double> longitude_north, std::span<double> altitude_up,
                                  int threads) {
  Local_Conversion result;
  const auto n = static_cast<int64_t>(
      std::min({latitude_east.size(), longitude_north.size(), altitude_up.size()}));
  if (n == 0) return result;
  // A pass of its own before any write: checked while converting, a bad sample could turn up after
  // others were already overwritten.
  for (int64_t i = 0; i < n; ++i)
    if (!Usable(latitude_east[i], longitude_north[i], altitude_up[i])) {
      result.Bad_Sample = i;
      return result;
    }
  // Copied before the tasks start, since they overwrite sample 0 too.
  result.Origin = {latitude_east[0], longitude_north[0], altitude_up[0]};
  const GeographicLib::LocalCartesian frame = Frame_At(result.Origin);
  // Rounded up: 65537 samples make two blocks, the second holding one sample.
  const int blocks = static_cast<int>((n + Block - 1) / Block);
  Run_Tasks(blocks, std::max(1, threads), [&](int b) {
    const int64_t from = int64_t(b) * Block, to = std::min(n, from + Block);
    for (int64_t i = from; i < to; ++i)
      frame.Forward(latitude_east[i], longitude_north[i], altitude_up[i], latitude_east[i],
                    longitude_north[i], altitude_up[i]);
  });
  return result;
}
