#pragma once
// A check box whose caption wraps onto several lines inside its designed width, as the 3D window's
// narrow column needs; the whole box is the click area.
#include <QCheckBox>

class Wrapping_Check_Box : public QCheckBox {
  Q_OBJECT
public:
  Wrapping_Check_Box(const QString& text, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;
};
