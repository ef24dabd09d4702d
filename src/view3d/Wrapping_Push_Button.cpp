/*
 * Lets the style draw the button without its caption, then writes the caption over it, wrapped and
 * centred in the style's contents area.
 */
#include "view3d/Wrapping_Push_Button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

Wrapping_Push_Button::Wrapping_Push_Button(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {}

void Wrapping_Push_Button::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  // Cleared after the copy is taken, or the style would draw the caption too, beneath the wrapped
  // one.
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
}
