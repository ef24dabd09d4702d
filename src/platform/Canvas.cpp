#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Colors.h"

int Mouse_Button_Number(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

Canvas::Canvas(int index, QWidget* parent) : QWidget(parent), index_(index) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  image_ = QImage(1, 1, QImage::Format_RGB32);
  image_.fill(Qt::black);
}

void Canvas::Set_Picture_Size(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (image_.width() == width && image_.height() == height) return;
  QImage grown(width, height, QImage::Format_RGB32);
  grown.fill(To_QRgb(back_color_));
  QPainter painter(&grown);
  painter.drawImage(0, 0, image_);
  painter.end();
  image_ = std::move(grown);
}

void Canvas::resizeEvent(QResizeEvent*) { Set_Picture_Size(width(), height()); }

void Canvas::Cls() {
  image_.fill(To_QRgb(back_color_));
  current_x_ = 0;
  current_y_ = 0;
  memo_ = Liner_Memo_Record{};
}

namespace {
// Liang-Barsky clipping of a segment to [xmin, xmax] x [ymin, ymax]; false when nothing is left.
bool Clip(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax,
          double ymax) {
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
    } else {
      const double t = q[i] / p[i];
      if (p[i] < 0.0) {
        if (t > t1) return false;
        t0 = std::max(t0, t);
      } else {
        if (t < t0) return false;
        t1 = std::min(t1, t);
      }
    }
  }
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}
}  // namespace

void Canvas::Thin_Solid_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb rgb) {
  const int w = image_.width(), h = image_.height();
  int64_t ax = x1, ay = y1, bx = x2, by = y2;
  const bool inside = ax >= 0 && ax < w && bx >= 0 && bx < w && ay >= 0 && ay < h && by >= 0 &&
                      by < h;
  if (!inside) {
    double fx1 = ax, fy1 = ay, fx2 = bx, fy2 = by;
    if (!Clip(fx1, fy1, fx2, fy2, 0.0, 0.0, w - 1.0, h - 1.0)) return;
    ax = std::lround(fx1);
    ay = std::lround(fy1);
    bx = std::lround(fx2);
    by = std::lround(fy2);
  }
  // Bresenham on the picture's rows: one store per pixel, no painter set-up.
  auto* bits = reinterpret_cast<QRgb*>(image_.bits());
  const qsizetype stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  int64_t dx = std::llabs(bx - ax), dy = -std::llabs(by - ay);
  const int64_t sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int64_t err = dx + dy;
  for (;;) {
    if (ax >= 0 && ax < w && ay >= 0 && ay < h) bits[ay * stride + ax] = rgb;
    if (ax == bx && ay == by) break;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += sx;
    }
    if (e2 <= dx) {
      err += dx;
      ay += sy;
    }
  }
}

void Canvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) {
  if (draw_width_ <= 1 && draw_style_ == Line_Style::Solid) {
    Thin_Solid_Line(x1, y1, x2, y2, To_QRgb(color));
    return;
  }
  // Wide or dotted lines go through the painter; clip first so huge coordinates stay exact.
  double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
  const double margin = draw_width_ + 2.0;
  if (!Clip(fx1, fy1, fx2, fy2, -margin, -margin, image_.width() + margin,
            image_.height() + margin))
    return;
  QPainter painter(&image_);
  QPen pen(To_QColor(color));
  pen.setWidth(draw_width_);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  if (draw_style_ == Line_Style::Dot) pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  if (fx1 == fx2 && fy1 == fy2)
    painter.drawPoint(QPointF(fx1 + 0.5, fy1 + 0.5));
  else
    painter.drawLine(QPointF(fx1 + 0.5, fy1 + 0.5), QPointF(fx2 + 0.5, fy2 + 0.5));
}

void Canvas::Print(const QString& text) {
  QPainter painter(&image_);
  painter.setFont(font_);
  painter.setPen(To_QColor(fore_color_));
  const QFontMetrics metrics(font_);
  painter.drawText(QPointF(current_x_, current_y_ + metrics.ascent()), text);
  current_x_ = 0;
  current_y_ += metrics.height();
}

void Canvas::Refresh() { update(); }

void Canvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), image_, event->rect());
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  emit Mouse_Down(Mouse_Button_Number(event->button()), event->position().x(),
                  event->position().y());
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
  emit Mouse_Up(Mouse_Button_Number(event->button()), event->position().x(),
                event->position().y());
}
