/*
 * Registers substitute families for two font names and builds fonts whose size is fixed in pixels.
 */
#include "platform/Fonts.h"

#include <QStringList>
#include <cmath>

void Install_Font_Substitutes() {
  QFont::insertSubstitutions(
      QStringLiteral("Times New Roman"),
      QStringList() << QStringLiteral("Liberation Serif") << QStringLiteral("DejaVu Serif"));
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      QStringList() << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans"));
}

QFont Designed_Font(const QString& family, double points, bool bold) {
  QFont font(family);
  // Rounded to whole pixels: 12 points give 16, and 10 points (13.33) give 13.
  font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
  font.setBold(bold);
  return font;
}
