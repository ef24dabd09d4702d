#pragma once
// A button whose caption wraps onto a second line when it is wider than the button.
#include <QPushButton>

class Wrapping_Push_Button : public QPushButton {
  Q_OBJECT
public:
  Wrapping_Push_Button(const QString& text, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
};
