/*
 * Maps picture formats to their words and back. Format_Named searches the same words
 * Format_Extension returns, so the two directions cannot disagree.
 */
#include "output/Picture_Format.h"

#include <array>

namespace {
constexpr std::array<Picture_Format, 4> Formats = {Picture_Format::Bmp, Picture_Format::Png,
                                                   Picture_Format::Svg, Picture_Format::Pdf};
}

QString Format_Extension(Picture_Format format) {
  switch (format) {
    case Picture_Format::Png: return QStringLiteral("png");
    case Picture_Format::Svg: return QStringLiteral("svg");
    case Picture_Format::Pdf: return QStringLiteral("pdf");
    case Picture_Format::Bmp: break;
  }
  return QStringLiteral("bmp");
}

std::optional<Picture_Format> Format_Named(const QString& word) {
  // "PNG" matches "png" here, while "jpg" or an empty word matches nothing and yields none.
  for (Picture_Format format : Formats)
    if (word.compare(Format_Extension(format), Qt::CaseInsensitive) == 0) return format;
  return std::nullopt;
}
