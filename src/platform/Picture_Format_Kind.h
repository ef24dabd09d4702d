#pragma once
// The kinds of picture file as a plain value: a window asks whether a save draws a vector record
// without knowing how the files are written.
enum class Picture_Format { Bmp, Png, Svg, Pdf };

inline bool Is_Vector(Picture_Format format) {
  return format == Picture_Format::Svg || format == Picture_Format::Pdf;
}
