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
// t0 receives the fraction of the segment cut off at its start.
bool Clip(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax,
          double ymax, double& t0) {
  const double dx = x2 - x1, dy = y2 - y1;
  double t1 = 1.0;
  t0 = 0.0;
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

using Wide = __int128;

// Smallest i with floor((2 i minor + major) / (2 major)) >= a, for major >= minor > 0.
int64_t First_Step_At_Least(int64_t a, int64_t major, int64_t minor) {
  // 2 i minor + major >= 2 a major  <=>  i >= major (2a - 1) / (2 minor)
  const Wide n = static_cast<Wide>(major) * (2 * static_cast<Wide>(a) - 1);
  const Wide d = 2 * static_cast<Wide>(minor);
  Wide q = n / d;
  if (q * d < n) ++q;  // ceiling (the quotient truncates toward zero)
  return static_cast<int64_t>(std::clamp<Wide>(q, INT64_MIN / 4, INT64_MAX / 4));
}

// Largest i with floor((2 i minor + major) / (2 major)) <= b, for major >= minor > 0.
int64_t Last_Step_At_Most(int64_t b, int64_t major, int64_t minor) {
  // 2 i minor + major < 2 (b + 1) major  <=>  i < major (2b + 1) / (2 minor)
  const Wide n = static_cast<Wide>(major) * (2 * static_cast<Wide>(b) + 1);
  const Wide d = 2 * static_cast<Wide>(minor);
  Wide q = n / d;
  if (q * d < n) ++q;
  return static_cast<int64_t>(std::clamp<Wide>(q - 1, INT64_MIN / 4, INT64_MAX / 4));
}
}  // namespace

// The pixels of a 1-pixel line from (x1, y1) to (x2, y2), both ends included: along the major
// axis every step i lights one pixel, displaced on the minor axis by i * minor / major rounded
// (halves toward the end point). The steps that fall inside the picture are found by arithmetic,
// so a segment that reaches far outside lights exactly the pixels it would on an endless picture.
void Canvas::Thin_Solid_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb rgb) {
  const int64_t w = image_.width(), h = image_.height();
  const int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  // Work in (u, v): u along the major axis, v along the minor one.
  const int64_t u0 = x_major ? x1 : y1, v0 = x_major ? y1 : x1;
  const int64_t du = x_major ? dx : dy, dv = x_major ? dy : dx;
  const int64_t u_size = x_major ? w : h, v_size = x_major ? h : w;
  const int64_t major = std::llabs(du), minor = std::llabs(dv);
  const int64_t su = du < 0 ? -1 : 1, sv = dv < 0 ? -1 : 1;

  // Steps whose u lies inside: u0 + su i in [0, u_size - 1].
  int64_t first = 0, last = major;
  if (su > 0) {
    first = std::max(first, -u0);
    last = std::min(last, u_size - 1 - u0);
  } else {
    first = std::max(first, u0 - (u_size - 1));
    last = std::min(last, u0);
  }
  // Minor displacement f(i) must keep v0 + sv f(i) in [0, v_size - 1].
  const int64_t f_low = sv > 0 ? -v0 : v0 - (v_size - 1);
  const int64_t f_high = sv > 0 ? v_size - 1 - v0 : v0;
  if (minor == 0) {
    if (f_low > 0 || f_high < 0) return;
  } else {
    first = std::max(first, First_Step_At_Least(f_low, major, minor));
    last = std::min(last, Last_Step_At_Most(f_high, major, minor));
  }
  if (first > last) return;

  auto* bits = reinterpret_cast<QRgb*>(image_.bits());
  const int64_t stride = image_.bytesPerLine() / static_cast<int64_t>(sizeof(QRgb));
  // f(i) = floor((2 i minor + major) / (2 major)), carried as quotient and remainder.
  const int64_t two_major = 2 * std::max<int64_t>(major, 1), two_minor = 2 * minor;
  const Wide n0 = static_cast<Wide>(first) * two_minor + major;
  int64_t f = static_cast<int64_t>(n0 / two_major);
  int64_t rem = static_cast<int64_t>(n0 % two_major);
  int64_t u = u0 + su * first;
  int64_t v = v0 + sv * f;
  const int64_t step_u = x_major ? su : su * stride, step_v = x_major ? sv * stride : sv;
  int64_t offset = x_major ? v * stride + u : u * stride + v;
  for (int64_t i = first; i <= last; ++i) {
    // The range arithmetic keeps every step inside; the test guards the memory all the same.
    if (static_cast<uint64_t>(u) < static_cast<uint64_t>(u_size) &&
        static_cast<uint64_t>(v) < static_cast<uint64_t>(v_size))
      bits[offset] = rgb;
    u += su;
    offset += step_u;
    rem += two_minor;
    if (rem >= two_major) {
      rem -= two_major;
      v += sv;
      offset += step_v;
    }
  }
}

long g_lines = 0, g_zero = 0;
void Canvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) {
  ++g_lines; if (x1==x2&&y1==y2) ++g_zero;
  if (draw_width_ <= 1 && draw_style_ == Line_Style::Solid) {
    Thin_Solid_Line(x1, y1, x2, y2, To_QRgb(color));
    return;
  }
  // Wide or dotted lines go through the painter; clip first so huge coordinates stay exact, and
  // shift the dot pattern by what the clip cut off so dots stay where the whole line has them.
  double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2, cut = 0;
  const double margin = draw_width_ + 2.0;
  if (!Clip(fx1, fy1, fx2, fy2, -margin, -margin, image_.width() + margin,
            image_.height() + margin, cut))
    return;
  QPainter painter(&image_);
  QPen pen(To_QColor(color));
  pen.setWidth(draw_width_);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  if (draw_style_ == Line_Style::Dot) {
    pen.setStyle(Qt::DotLine);
    const double length = std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
    pen.setDashOffset(std::fmod(cut * length / draw_width_, 3.0));  // dot 1, gap 2
  }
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
