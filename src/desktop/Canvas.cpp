#include "desktop/Canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

int Mouse_Button_Number(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

Canvas::Canvas(int index, QWidget* parent) : QWidget(parent), Raster(index) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas::resizeEvent(QResizeEvent*) { Set_Picture_Size(width(), height()); }

void Canvas::Refresh() { update(); }

void Canvas::Set_Overlay(std::function<bool()> wanted, std::function<void(QImage&)> overlay) {
  wanted_ = std::move(wanted);
  overlay_ = std::move(overlay);
  update();
}

void Canvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (!overlay_ || !wanted_ || !wanted_()) {
    shown_ = QImage();  // its memory back while nothing is drawn over the picture
    painter.drawImage(event->rect().topLeft(), Picture(), event->rect());
    return;
  }
  // The copy keeps its memory from one showing to the next while the size stays.
  const QImage& picture = Picture();
  if (shown_.size() != picture.size() || shown_.format() != picture.format())
    shown_ = picture.copy();
  else
    std::copy_n(picture.constBits(), picture.sizeInBytes(), shown_.bits());
  overlay_(shown_);
  painter.drawImage(event->rect().topLeft(), shown_, event->rect());
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  emit Mouse_Down(Mouse_Button_Number(event->button()), event->position().x(),
                  event->position().y());
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
  emit Mouse_Up(Mouse_Button_Number(event->button()), event->position().x(), event->position().y());
}
