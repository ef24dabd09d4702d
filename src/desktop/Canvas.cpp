#include "desktop/Canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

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

void Canvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), Picture(), event->rect());
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  emit Mouse_Down(Mouse_Button_Number(event->button()), event->position().x(),
                  event->position().y());
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
  emit Mouse_Up(Mouse_Button_Number(event->button()), event->position().x(), event->position().y());
}
