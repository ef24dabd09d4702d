#pragma once
// The colour map of a quantity, perceptually even: 256 colours on a helix in CIELAB, lightness
// rising evenly from 40 to 95 while the hue turns from 285 degrees (blue) through cyan and green
// to 110 degrees (a pale yellow-green) at a constant chroma of 33, the largest that stays within
// sRGB along the whole helix. Steps of equal value are then steps of equal colour difference
// (CIE 1976), and the lightness alone orders the colours, also for readers who confuse hues or
// see the picture printed in grey. The map avoids red and strong yellow, which mark the time
// range and the reference, and starts light enough to be seen on the black background.
#include <QRgb>
#include <array>
#include <cstdint>

namespace Colour_Map {

constexpr int Size = 256;
constexpr double Lightness_Low = 40, Lightness_High = 95;
constexpr double Hue_Low_Degrees = 285, Hue_High_Degrees = 110;
constexpr double Chroma = 33;

struct Lab {
  double L, a, b;
};

// Entry n of the map in CIELAB (D65 white), n from 0 to Size - 1.
Lab Lab_At(int n);
// CIELAB to 8-bit sRGB, each channel rounded and held within 0 to 255.
QRgb Lab_To_Srgb(const Lab& lab);
// 8-bit sRGB back to CIELAB, for checking the map.
Lab Srgb_To_Lab(QRgb rgb);

// The map's entries in the program's colour layout (blue * 65536 + green * 256 + red).
const std::array<int32_t, Size>& Colours();

// The entry for a value t from 0 (the low end) to 1: nearest entry, t held within 0 and 1.
inline int Entry_For(double t) {
  const double scaled = t * (Size - 1) + 0.5;
  if (!(scaled > 0)) return 0;  // a NaN too
  if (scaled >= Size - 1) return Size - 1;
  return static_cast<int>(scaled);
}

}  // namespace Colour_Map
