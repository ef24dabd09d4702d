#pragma once
// The arithmetic of the two 3D projections, kept apart from any window so it can be checked with
// plain numbers: offsets are pixels from the picture's centre, right and up.
#include <array>
#include <cmath>
#include <cstdint>

#include "compute/Limits_Record.h"

// Degrees per radian, as the window converts its angle fields.
constexpr double Degrees_Per_Radian = 57.2957795130823;

struct Offset {
  double right = 0;
  double up = 0;
};

// The sines and cosines of one drawing, computed once for all its samples.
struct GV_View {
  double sin_g, cos_g, sin_v, cos_v;
  static GV_View From(double G, double V);
};

// A point already multiplied by the scale: the horizontal plane X-Z is turned about Y by G, then
// tilted by V.
inline Offset Project_GV(const GV_View& view, double x, double y, double z) {
  return {view.cos_g * x - view.sin_g * z,
          (view.sin_g * x + view.cos_g * z) * view.sin_v + view.cos_v * y};
}

// The six half-axis ends in the order +X, +Y, +Z, -X, -Y, -Z; each half-axis is as long as the
// largest value on its side of the origin, times the scale.
enum Half_Axis { Plus_X, Plus_Y, Plus_Z, Minus_X, Minus_Y, Minus_Z };
std::array<Offset, 6> GV_Axis_Ends(const GV_View& view, const Limits_Record& limits, double scale);

// Which half-axes are drawn, from the range of that coordinate.
inline bool Negative_Half_Axis_Drawn(double max, double min) { return max <= 0 || min < 0; }
inline bool Positive_Half_Axis_Drawn(double max, double min) { return max >= 0 || min > 0; }

// A spherical-view label is printed only when its point lies more than 20 pixels from the centre.
bool GV_Label_Printed(double label_x, double label_y, double centre_x, double centre_y);

// The fixed oblique projection of the isometric view: cos and sin of -45 degrees, held in single
// precision as the view has always used them.
constexpr double IZO_C = static_cast<float>(0.70710676908493042);
constexpr double IZO_S = static_cast<float>(-0.70710676908493042);

// A turn about axis Nos (1 X, 2 Y, 3 Z) by the angle a, then the oblique projection.
struct IZO_View {
  int16_t nos;
  double sin_a, cos_a;
  static IZO_View From(int16_t Nos, double Ang_X, double Ang_Y, double Ang_Z);
};

inline Offset Project_IZO(const IZO_View& view, double x, double y, double z) {
  double tx = x, ty = y, tz = z;
  switch (view.nos) {
    case 1:
      ty = view.cos_a * y - view.sin_a * z;
      tz = view.sin_a * y + view.cos_a * z;
      break;
    case 2:
      tx = view.cos_a * x - view.sin_a * z;
      tz = view.sin_a * x + view.cos_a * z;
      break;
    case 3:
      tx = view.cos_a * x - view.sin_a * y;
      ty = view.sin_a * x + view.cos_a * y;
      break;
    default: break;
  }
  return {IZO_C * tx - IZO_S * ty, (IZO_C * tx + IZO_S * ty) * 0.5 + tz};
}

// Where an offset lands on the picture: W / 2 + p + shift left, H / 2 - q + shift top.
struct Screen_Frame {
  double width, height;
  int32_t shift_left, shift_top;
  double X(double right) const { return width / 2 + right + shift_left; }
  double Y(double up) const { return height / 2 - up + shift_top; }
  double Centre_X() const { return width / 2 + shift_left; }
  double Centre_Y() const { return height / 2 + shift_top; }
};

// A screen coordinate rounded to a whole pixel, halves to even; beyond 32 bits (or not a number)
// it is an overflow, error 6. The drawing loop runs this twice per sample, so the common case stays
// inline.
[[noreturn]] void Raise_Pixel_Overflow(double coordinate);
inline int32_t Pixel_Of(double coordinate) {
  // Adding and taking away 1.5 * 2^52 rounds to a whole number, halves to even, in the processor's
  // default rounding, without a library call; it is exact for every value this far inside 32 bits.
  if (coordinate > -2147483648.0 && coordinate < 2147483647.0) {
    constexpr double Shifter = 6755399441055744.0;
    return static_cast<int32_t>((coordinate + Shifter) - Shifter);
  }
  const double r = std::nearbyint(coordinate);
  if (r >= -2147483648.0 && r <= 2147483647.0) return static_cast<int32_t>(r);
  Raise_Pixel_Overflow(coordinate);
}
