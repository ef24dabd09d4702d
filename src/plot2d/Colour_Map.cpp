/*
 * Builds the colour table by walking a helix in CIELAB and converting each point through XYZ and
 * linear RGB to 8-bit sRGB. Colours runs Lab_At and Lab_To_Srgb once per entry and keeps the
 * result; Srgb_To_Lab goes the opposite way, undoing each stage in reverse order. The helper pairs
 * for the Lab curve and the gamma must stay inverses of each other, or the two directions
 * disagree.
 */
#include "plot2d/Colour_Map.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Colors.h"

namespace Colour_Map {

namespace {

// D65 white in XYZ.
constexpr double White_X = 0.95047, White_Y = 1.0, White_Z = 1.08883;
constexpr double Epsilon = 6.0 / 29.0;

// Both branches meet at t = 6/29 with the value 216/24389, which is the threshold Lab_F tests from
// the other side.
double Lab_F_Inverse(double t) {
  return t > Epsilon ? t * t * t : 3 * Epsilon * Epsilon * (t - 4.0 / 29.0);
}
double Lab_F(double t) {
  return t > Epsilon * Epsilon * Epsilon ? std::cbrt(t) : t / (3 * Epsilon * Epsilon) + 4.0 / 29.0;
}
double To_Gamma(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}
double From_Gamma(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}
// A colour outside sRGB can give a negative or too large channel; it is clamped before scaling, so
// the result stays within 0 to 255.
int Channel(double linear) {
  return static_cast<int>(std::lround(std::clamp(To_Gamma(linear), 0.0, 1.0) * 255));
}

}  // namespace

Lab Lab_At(int n) {
  // Entry 51 has t = 0.2, so lightness 51 and hue 250 degrees.
  const double t = static_cast<double>(n) / (Size - 1);
  const double hue =
      (Hue_Low_Degrees + (Hue_High_Degrees - Hue_Low_Degrees) * t) * std::numbers::pi / 180;
  return {Lightness_Low + (Lightness_High - Lightness_Low) * t, Chroma * std::cos(hue),
          Chroma * std::sin(hue)};
}

QRgb Lab_To_Srgb(const Lab& lab) {
  const double fy = (lab.L + 16) / 116, fx = fy + lab.a / 500, fz = fy - lab.b / 200;
  const double x = White_X * Lab_F_Inverse(fx), y = White_Y * Lab_F_Inverse(fy),
               z = White_Z * Lab_F_Inverse(fz);
  const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
  const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
  const double b = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
  return qRgb(Channel(r), Channel(g), Channel(b));
}

Lab Srgb_To_Lab(QRgb rgb) {
  const double r = From_Gamma(qRed(rgb) / 255.0), g = From_Gamma(qGreen(rgb) / 255.0),
               b = From_Gamma(qBlue(rgb) / 255.0);
  // Each row sums to the white point's coordinate, so white gives three ratios of about 1, hence L
  // near 100 and a and b near 0.
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  const double fx = Lab_F(x / White_X), fy = Lab_F(y / White_Y), fz = Lab_F(z / White_Z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

const std::array<int32_t, Size>& Colours() {
  static const std::array<int32_t, Size> colours = [] {
    std::array<int32_t, Size> table{};
    for (int n = 0; n < Size; ++n) {
      const QRgb rgb = Lab_To_Srgb(Lab_At(n));
      table[static_cast<size_t>(n)] = Rgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }
    return table;
  }();
  return colours;
}

}  // namespace Colour_Map
