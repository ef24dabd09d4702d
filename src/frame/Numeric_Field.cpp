#include "frame/Numeric_Field.h"

#include <QKeyEvent>
#include <QTimer>

#include "platform/Colors.h"

Numeric_Field::Numeric_Field(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  Set_Back_Color(Rgb(255, 255, 255));
}

void Numeric_Field::Set_Back_Color(int32_t color) {
  back_color_ = color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, To_QColor(color));
  palette.setColor(QPalette::Window, To_QColor(color));
  setPalette(palette);
}

void Numeric_Field::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // QLineEdit places the caret after the focus event; select once that is done.
  emit Got_Focus();
  QTimer::singleShot(0, this, [this] {
    if (hasFocus()) selectAll();
  });
}

void Numeric_Field::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  emit Lost_Focus();
}

void Numeric_Field::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Holding Enter must not queue up redraws: drop the auto-repeats.
    if (!event->isAutoRepeat()) emit Enter_Pressed();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}
