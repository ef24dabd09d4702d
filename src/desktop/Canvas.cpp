/*
 * Shows a Raster's picture in a widget and passes mouse events on as signals. Resizing the widget
 * resizes the picture. A paint either draws the picture directly or, when some overlay is wanted,
 * copies it to shown_, lets the overlays draw there in order and puts that copy on the screen.
 * Refresh and the overlay setters only schedule a paint, so the wanted functions are asked at
 * paint time.
 */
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
  // Qt leaves the background unerased, so paintEvent has to cover the exposed rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas::resizeEvent(QResizeEvent*) { Set_Picture_Size(width(), height()); }

void Canvas::Refresh() { update(); }

void Canvas::Set_Overlay(std::function<bool()> wanted, std::function<void(QImage&)> overlay) {
  wanted_ = std::move(wanted);
  overlay_ = std::move(overlay);
  update();
}

void Canvas::Add_Overlay(std::function<bool()> wanted, std::function<void(QImage&)> overlay) {
  more_overlays_.emplace_back(std::move(wanted), std::move(overlay));
  update();
}

void Canvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const bool first = overlay_ && wanted_ && wanted_();
  bool more = false;
  for (const auto& [wanted, overlay] : more_overlays_)
    more = more || (overlay && wanted && wanted());
  if (!first && !more) {
    shown_ = QImage();  // its memory back while nothing is drawn over the picture
    painter.drawImage(event->rect().topLeft(), Picture(), event->rect());
    return;
  }
  // The copy keeps its memory from one showing to the next while the size stays.
  const QImage& picture = Picture();
  // A new size or format needs a new buffer; otherwise the pixels overwrite the old one, which
  // also wipes what the overlays drew last time.
  if (shown_.size() != picture.size() || shown_.format() != picture.format())
    shown_ = picture.copy();
  else
    std::copy_n(picture.constBits(), picture.sizeInBytes(), shown_.bits());
  if (first) overlay_(shown_);
  for (const auto& [wanted, overlay] : more_overlays_)
    if (overlay && wanted && wanted()) overlay(shown_);
  painter.drawImage(event->rect().topLeft(), shown_, event->rect());
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  emit Mouse_Down(Mouse_Button_Number(event->button()), event->position().x(),
                  event->position().y());
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
  emit Mouse_Up(Mouse_Button_Number(event->button()), event->position().x(), event->position().y());
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
  // Left and middle held together give 1 + 4 = 5; other buttons add nothing.
  int buttons = 0;
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (event->buttons() & button) buttons += Mouse_Button_Number(button);
  emit Mouse_Move(buttons, event->position().x(), event->position().y());
  event->ignore();  // on to the parent, as a widget that takes no move passes it
}
