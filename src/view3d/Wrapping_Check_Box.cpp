/*
 * Paints the indicator and the wrapped caption separately, placing the text in the width the
 * style's indicator leaves free, and takes clicks anywhere in the widget.
 */
#include "view3d/Wrapping_Check_Box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

Wrapping_Check_Box::Wrapping_Check_Box(const QString& text, QWidget* parent)
    : QCheckBox(text, parent) {}

void Wrapping_Check_Box::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  QStyleOptionButton box = option;
  box.rect = indicator;
  // Centred beside the whole caption: height 40 and indicator 16 give a top of 12.
  box.rect.moveTop((height() - indicator.height()) / 2);
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);
  // QRect::right() is the last pixel inside, so three pixels stay clear.
  const int text_left = indicator.right() + 4;
  const QRect text_rect(text_left, 0, width() - text_left, height());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(text_rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
}

bool Wrapping_Check_Box::hitButton(const QPoint& position) const {
  return rect().contains(position);
}
