#pragma once
// Colours are 32-bit values laid out blue * 65536 + green * 256 + red.
#include <QColor>
#include <cstdint>

constexpr int32_t Rgb(int red, int green, int blue) { return blue * 65536 + green * 256 + red; }

// The system's menu colour: the background of read-only boxes until a colour tick whitens them.
constexpr int32_t Menu_Color = Rgb(240, 240, 240);

inline QColor To_QColor(int32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
inline QRgb To_QRgb(int32_t color) {
  return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
