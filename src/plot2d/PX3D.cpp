/*
 * Turns view angles in radians into the factors the header's inline projections use, and places
 * the axis ends to match them.
 */
#include "plot2d/PX3D.h"

#include "platform/Run_Error.h"
#include "platform/Whole_Numbers.h"

GV_View GV_View::From(double G, double V) {
  return {std::sin(G), std::cos(G), std::sin(V), std::cos(V)};
}

std::array<Offset, 6> GV_Axis_Ends(const GV_View& v, const Limits_Record& limits, double k) {
  const double mx = std::fabs(limits.Max_X) * k, my = std::fabs(limits.Max_Y) * k,
               mz = std::fabs(limits.Max_Z) * k;
  const double nx = std::fabs(limits.Min_X) * k, ny = std::fabs(limits.Min_Y) * k,
               nz = std::fabs(limits.Min_Z) * k;
  std::array<Offset, 6> ends;
  // Each end is Project_GV of a point on one axis with the zero terms dropped, so the two must
  // change together. Max_X = -3 with k = 10 still gives +X a length of 30.
  ends[Plus_X] = {v.cos_g * mx, v.sin_g * mx * v.sin_v};
  ends[Plus_Y] = {0, v.cos_v * my};
  ends[Plus_Z] = {-mz * v.sin_g, v.cos_g * mz * v.sin_v};
  ends[Minus_X] = {-v.cos_g * nx, -v.sin_g * nx * v.sin_v};
  ends[Minus_Y] = {0, -v.cos_v * ny};
  ends[Minus_Z] = {nz * v.sin_g, -v.cos_g * nz * v.sin_v};
  return ends;
}

bool GV_Label_Printed(double label_x, double label_y, double centre_x, double centre_y) {
  return std::hypot(label_x - centre_x, label_y - centre_y) > 20;
}

IZO_View IZO_View::From(int16_t Nos, double Ang_X, double Ang_Y, double Ang_Z) {
  // Any other Nos takes angle 0, and Project_IZO then leaves the point unturned.
  const double a = Nos == 1 ? Ang_X : Nos == 2 ? Ang_Y : Nos == 3 ? Ang_Z : 0.0;
  return {Nos, std::sin(a), std::cos(a)};
}

void Raise_Pixel_Overflow(double coordinate) {
  To_Int32(coordinate);  // raises the overflow with its usual description
  // Keeps the [[noreturn]] promise should the conversion return.
  Raise(Error_Number::Overflow);
}
