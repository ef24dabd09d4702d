#include "platform/Raster.h"

#include <cstring>

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/Colors.h"

Raster::Raster(int index) : index_(index) {
  image_ = QImage(1, 1, QImage::Format_RGB32);
  image_.fill(Qt::black);
}

void Raster::Set_Picture_Size(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (image_.width() == width && image_.height() == height) return;
  if (Drawing_Record* record = Record()) {
    // Shrinking keeps the top left corner only: the record is cut by the replay's clip.
    record->Resize(width, height, To_QRgb(back_color_));
  }
  QImage grown(width, height, QImage::Format_RGB32);
  grown.fill(To_QRgb(back_color_));
  if (image_.format() == QImage::Format_RGB32) {
    // What the painter does with an opaque picture of the same format: the overlap copied.
    const int columns = std::min(width, image_.width()), rows = std::min(height, image_.height());
    for (int row = 0; row < rows; ++row)
      std::memcpy(grown.scanLine(row), image_.constScanLine(row),
                  static_cast<size_t>(columns) * sizeof(quint32));
  } else {
    QPainter painter(&grown);
    painter.drawImage(0, 0, image_);
  }
  image_ = std::move(grown);
}

void Raster::Cls() {
  image_.fill(To_QRgb(back_color_));
  if (Drawing_Record* record = Record())
    record->Clear(image_.width(), image_.height(), To_QRgb(back_color_));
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

// The same two in 64 bits, for arguments below 2^28 whose products stay below 2^62.
int64_t Ceiling_Quotient(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return q * d < n ? q + 1 : q;
}
int64_t First_Step_At_Least_64(int64_t a, int64_t major, int64_t minor) {
  return Ceiling_Quotient(major * (2 * a - 1), 2 * minor);
}
int64_t Last_Step_At_Most_64(int64_t b, int64_t major, int64_t minor) {
  return Ceiling_Quotient(major * (2 * b + 1), 2 * minor) - 1;
}
}  // namespace

void Thin_Line_Clipped(const Scan_Lines& lines, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       QRgb rgb) {
  const int64_t w = lines.width, h = lines.height;
  // Wholly beside the picture: zoomed-in plots hand over many of these.
  if (std::max(x1, x2) < 0 || std::min<int64_t>(x1, x2) >= w || std::max(y1, y2) < 0 ||
      std::min<int64_t>(y1, y2) >= h)
    return;
  const int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  // Work in (u, v): u along the major axis, v along the minor one.
  const int64_t u0 = x_major ? x1 : y1, v0 = x_major ? y1 : x1;
  const int64_t du = x_major ? dx : dy, dv = x_major ? dy : dx;
  const int64_t u_size = x_major ? w : h, v_size = x_major ? h : w;
  const int64_t major = std::llabs(du), minor = std::llabs(dv);
  const int64_t su = du < 0 ? -1 : 1, sv = dv < 0 ? -1 : 1;
  // Ends within 2^28 of the picture keep every product below 2^62: 64 bits are exact there.
  constexpr int64_t Near = int64_t(1) << 28;
  const bool near = std::llabs(u0) < Near && std::llabs(v0) < Near && major < Near &&
                    minor < Near && w < Near && h < Near;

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
  } else if (near) {
    first = std::max(first, First_Step_At_Least_64(f_low, major, minor));
    last = std::min(last, Last_Step_At_Most_64(f_high, major, minor));
  } else {
    first = std::max(first, First_Step_At_Least(f_low, major, minor));
    last = std::min(last, Last_Step_At_Most(f_high, major, minor));
  }
  if (first > last) return;

  QRgb* const bits = lines.bits;
  const int64_t stride = lines.stride;
  // f(i) = floor((2 i minor + major) / (2 major)), carried as quotient and remainder.
  const int64_t two_major = 2 * std::max<int64_t>(major, 1), two_minor = 2 * minor;
  int64_t f, rem;
  if (near) {
    const int64_t n0 = first * two_minor + major;
    f = n0 / two_major;
    rem = n0 % two_major;
  } else {
    const Wide n0 = static_cast<Wide>(first) * two_minor + major;
    f = static_cast<int64_t>(n0 / two_major);
    rem = static_cast<int64_t>(n0 % two_major);
  }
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

Scan_Lines Raster::Lines() {
  if (Drawing_Record* record = Record()) record->Mark_Incomplete();
  return Recorded_Lines();
}

void Raster::Start_Recording() { record_.record = std::make_unique<Drawing_Record>(); }

Scan_Lines Raster::Recorded_Lines() {
  return {reinterpret_cast<QRgb*>(image_.bits()),
          image_.bytesPerLine() / static_cast<int64_t>(sizeof(QRgb)), image_.width(),
          image_.height()};
}

// A wide solid line is the set of pixels whose centres lie closer than half the width to the
// segment between the end pixels' centres: round ends, and exactly the width across a straight
// line. Filled row by row; the centre line is nudged a little so that a pixel centre exactly on
// the edge counts on one side only.
void Wide_Line(const Scan_Lines& lines, int width, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               QRgb rgb) {
  const int w = lines.width, h = lines.height;
  const double r = width / 2.0, r2 = r * r;
  // Clip to the picture grown by more than the radius: what is cut off cannot reach the picture.
  double ax = x1, ay = y1, bx = x2, by = y2, cut = 0;
  const double margin = r + 2.0;
  if (!Clip(ax, ay, bx, by, -margin, -margin, w - 1 + margin, h - 1 + margin, cut)) return;
  // Unequal nudges, so that no line with whole-number ends runs along the nudge.
  constexpr double Nudge_X = 0.5 + 1.0 / 1024, Nudge_Y = 0.5 + 0.618 / 1024;
  ax += Nudge_X;
  ay += Nudge_Y;
  bx += Nudge_X;
  by += Nudge_Y;
  const double dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
  const double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 0;

  QRgb* const bits = lines.bits;
  const int64_t stride = lines.stride;
  const int row_first = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - r)) - 1);
  const int row_last = std::min(h - 1, static_cast<int>(std::ceil(std::max(ay, by) + r)));
  constexpr double Inf = std::numeric_limits<double>::infinity();
  for (int j = row_first; j <= row_last; ++j) {
    const double yc = j + 0.5;
    // The row's cut through the shape is one interval: the union of its cuts through the two end
    // discs and the band between them.
    double lo = Inf, hi = -Inf;
    for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      const double e = yc - cy, q = r2 - e * e;
      if (q > 0) {
        const double half = std::sqrt(q);
        lo = std::min(lo, cx - half);
        hi = std::max(hi, cx + half);
      }
    }
    if (length > 0) {
      // Along the segment: 0 <= (x - ax) ux + ey uy <= length; across: |ey ux - (x - ax) uy| < r.
      const double ey = yc - ay;
      double left = -Inf, right = Inf;
      bool empty = false;
      if (ux != 0) {
        const double s0 = -ey * uy / ux, s1 = (length - ey * uy) / ux;
        left = std::max(left, std::min(s0, s1));
        right = std::min(right, std::max(s0, s1));
      } else if (ey * uy < 0 || ey * uy > length) {
        empty = true;
      }
      if (uy != 0) {
        const double q0 = (ey * ux - r) / uy, q1 = (ey * ux + r) / uy;
        left = std::max(left, std::min(q0, q1));
        right = std::min(right, std::max(q0, q1));
      } else if (std::fabs(ey * ux) >= r) {
        empty = true;
      }
      if (!empty && left < right) {
        lo = std::min(lo, ax + left);
        hi = std::max(hi, ax + right);
      }
    }
    if (!(lo < hi)) continue;
    // Pixels i with lo < i + 0.5 < hi.
    const int first = std::max(0, static_cast<int>(std::floor(lo - 0.5)) + 1);
    const int last = std::min(w - 1, static_cast<int>(std::ceil(hi - 0.5)) - 1);
    QRgb* row = bits + j * stride;
    for (int i = first; i <= last; ++i) row[i] = rgb;
  }
}

void Raster::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) {
  // A segment wholly beside the picture, even with its line width, leaves no pixel: zoomed-in
  // plots hand over many of them.
  const int64_t beside = draw_width_ + 2;
  if (std::max(x1, x2) < -beside || std::min(x1, x2) > image_.width() + beside ||
      std::max(y1, y2) < -beside || std::min(y1, y2) > image_.height() + beside)
    return;
  if (Drawing_Record* record = Record())
    record->Segment(x1, y1, x2, y2, To_QRgb(color), draw_width_, draw_style_ != Line_Style::Solid);
  if (draw_style_ == Line_Style::Solid) {
    if (draw_width_ <= 1)
      Thin_Line(Recorded_Lines(), x1, y1, x2, y2, To_QRgb(color));
    else
      Wide_Line(Recorded_Lines(), draw_width_, x1, y1, x2, y2, To_QRgb(color));
    return;
  }
  // Dotted lines go through the painter; clip first so huge coordinates stay exact, and shift the
  // dot pattern by what the clip cut off so dots stay where the whole line has them.
  double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2, cut = 0;
  const double margin = draw_width_ + 2.0;
  if (!Clip(fx1, fy1, fx2, fy2, -margin, -margin, image_.width() + margin, image_.height() + margin,
            cut))
    return;
  QPainter painter(&image_);
  QPen pen(To_QColor(color));
  pen.setWidth(draw_width_);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setStyle(Qt::DotLine);
  const double length = std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
  pen.setDashOffset(std::fmod(cut * length / draw_width_, 3.0));  // dot 1, gap 2
  painter.setPen(pen);
  if (fx1 == fx2 && fy1 == fy2)
    painter.drawPoint(QPointF(fx1 + 0.5, fy1 + 0.5));
  else
    painter.drawLine(QPointF(fx1 + 0.5, fy1 + 0.5), QPointF(fx2 + 0.5, fy2 + 0.5));
}

void Raster::Print(const QString& text) {
  QPainter painter(&image_);
  painter.setFont(font_);
  painter.setPen(To_QColor(fore_color_));
  const QFontMetrics metrics(font_);
  const QPointF baseline(current_x_, current_y_ + metrics.ascent());
  painter.drawText(baseline, text);
  if (Drawing_Record* record = Record()) record->Text(baseline, text, font_, To_QRgb(fore_color_));
  current_x_ = 0;
  current_y_ += metrics.height();
}
