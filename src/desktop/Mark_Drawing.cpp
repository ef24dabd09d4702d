/*
 * Draws time lines and sample rings straight into the caller's image: each function first has Near
 * turn away positions that are not finite or lie too far off, then sets its pen and, for a label
 * that is not empty, the shared small font.
 */
#include "desktop/Mark_Drawing.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <cmath>

QColor Mark_A_Colour() { return QColor(0, 110, 230); }
QColor Mark_B_Colour() { return QColor(220, 0, 120); }
QColor Event_Colour() { return QColor(200, 110, 0); }

namespace {
QFont Label_Font() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(10);
  return font;
}
// Far off the image a coordinate would overflow the painter's integers: nothing to draw there.
bool Near(double value, int size) {
  // The 50-pixel margin keeps a mark centred just off the image whose ring or label still reaches
  // into it.
  return std::isfinite(value) && value > -50 && value < size + 50;
}
}  // namespace

void Draw_Time_Mark(QImage& image, double x, const QColor& colour, const QString& label, int row,
                    bool dashed) {
  if (!Near(x, image.width())) return;
  QPainter painter(&image);
  QPen pen(colour);
  pen.setWidth(1);
  if (dashed) pen.setStyle(Qt::DashLine);
  painter.setPen(pen);
  const int column = int(std::lround(x));
  painter.drawLine(column, 0, column, image.height() - 1);
  if (label.isEmpty()) return;
  painter.setFont(Label_Font());
  // The y is the text's baseline: row 0 sits at 11 and row 2 at 33, a step that clears the
  // 10-pixel font.
  painter.drawText(column + 2, 11 + 11 * row, label);
}

void Draw_Sample_Mark(QImage& image, double x, double y, const QColor& colour,
                      const QString& label) {
  if (!Near(x, image.width()) || !Near(y, image.height())) return;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(colour);
  pen.setWidth(2);
  painter.setPen(pen);
  const QPointF at(x, y);
  painter.drawEllipse(at, 5, 5);
  if (label.isEmpty()) return;
  painter.setFont(Label_Font());
  painter.drawText(QPointF(x + 7, y - 4), label);
}
