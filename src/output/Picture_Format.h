#pragma once
// The kinds of picture file the saves write: colour-inverted BMP as always, PNG with exactly the
// BMP's pixels, and SVG and PDF drawn as lines and text from the picture's record.
#include <QString>
#include <optional>

#include "platform/Picture_Format_Kind.h"

// "bmp", "png", "svg", "pdf": the file name's extension, the command line's and Settings.ini's
// word.
QString Format_Extension(Picture_Format format);
// The format a word names, in any case; none for another word.
std::optional<Picture_Format> Format_Named(const QString& word);
