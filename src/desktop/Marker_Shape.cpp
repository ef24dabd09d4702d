/*
 * Keeps a circle's colours and exact position: paintEvent draws from the stored colours, while
 * Move_To stores the floats and moves the widget to the nearest whole pixel.
 */
#include "desktop/Marker_Shape.h"

#include <QPainter>
#include <cmath>

#include "platform/Colors.h"

Marker_Shape::Marker_Shape(QWidget* parent)
    : QWidget(parent), fill_color_(Rgb(0, 192, 0)), border_color_(Rgb(0, 192, 0)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(8, 8);
}

void Marker_Shape::Set_Fill_Color(int32_t color) {
  if (color == fill_color_) return;
  fill_color_ = color;
  update();
}

void Marker_Shape::Move_To(float left, float top) {
  left_ = left;
  top_ = top;
  // Positions far outside the canvas are kept as numbers but the widget is parked at the limit.
  const auto clamp = [](float v) {
    // NaN and infinities go to 0, as lround has no usable result for them.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::fmax(-100000.0f, std::fmin(100000.0f, v))));
  };
  move(clamp(left), clamp(top));
}

void Marker_Shape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(To_QColor(border_color_), 1));
  painter.setBrush(To_QColor(fill_color_));
  // Half a pixel in, the pen stays inside: at 8 by 8 the edge runs from 0.5 to 7.5 and its line
  // covers 0 to 8.
  painter.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}
