#include "platform/Drawing_Record.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>

namespace {
uint64_t Packed(int32_t x, int32_t y) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

// The points of one pixel column visited in a row shrink to the first, the lowest and the highest
// in the order they came, and the last: the path still covers the column from its lowest to its
// highest point and enters and leaves it where it did.
std::vector<QPoint> Columns_Shrunk(const std::vector<QPoint>& points) {
  std::vector<QPoint> kept;
  kept.reserve(points.size());
  const auto keep = [&](const QPoint& p) {
    if (kept.empty() || kept.back() != p) kept.push_back(p);
  };
  size_t i = 0;
  while (i < points.size()) {
    size_t end = i + 1;
    while (end < points.size() && points[end].x() == points[i].x()) ++end;
    if (end - i <= 4) {
      for (size_t j = i; j < end; ++j) keep(points[j]);
    } else {
      size_t low = i, high = i;
      for (size_t j = i; j < end; ++j) {
        if (points[j].y() < points[low].y()) low = j;
        if (points[j].y() > points[high].y()) high = j;
      }
      keep(points[i]);
      keep(points[std::min(low, high)]);
      keep(points[std::max(low, high)]);
      keep(points[end - 1]);
    }
    i = end;
  }
  return kept;
}

QColor Inverted(QRgb color, QRgb mask) { return QColor::fromRgb((color ^ mask) | 0xff000000u); }
}  // namespace

void Drawing_Record::Clear(int width, int height, QRgb background) {
  items_.clear();
  drawn_.clear();
  stroke_open_ = false;
  pen_set_ = false;
  width_ = width;
  height_ = height;
  complete_ = true;
  cleared_ = true;
  items_.emplace_back(Recorded_Fill{QRect(0, 0, width, height), background});
}

void Drawing_Record::Resize(int width, int height, QRgb background) {
  Finish_Stroke();
  // What lay beyond the old edges is the background colour now.
  if (width > width_)
    items_.emplace_back(Recorded_Fill{QRect(width_, 0, width - width_, height), background});
  if (height > height_)
    items_.emplace_back(Recorded_Fill{QRect(0, height_, width, height - height_), background});
  width_ = width;
  height_ = height;
}

void Drawing_Record::Segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb color, int width,
                             bool dotted) {
  if (!pen_set_ || color != pen_color_ || width != pen_width_ || dotted != pen_dotted_) {
    Finish_Stroke();
    drawn_.clear();
    pen_color_ = color;
    pen_width_ = width;
    pen_dotted_ = dotted;
    pen_set_ = true;
  }
  // Wholly beside the picture, even with its width: no pixel to keep.
  const int64_t beside = width + 2;
  if (std::max(x1, x2) < -beside || std::min<int64_t>(x1, x2) > width_ + beside ||
      std::max(y1, y2) < -beside || std::min<int64_t>(y1, y2) > height_ + beside) {
    Finish_Stroke();
    return;
  }
  if (dotted) {
    // Each dotted segment starts its own dot pattern.
    Finish_Stroke();
    items_.emplace_back(Recorded_Stroke{color, width, true, {QPoint(x1, y1), QPoint(x2, y2)}});
    return;
  }
  if (!drawn_.insert({Packed(x1, y1), Packed(x2, y2)}).second) {
    Finish_Stroke();
    return;
  }
  if (stroke_open_) {
    auto& stroke = std::get<Recorded_Stroke>(items_.back());
    if (stroke.points.back() == QPoint(x1, y1)) {
      stroke.points.emplace_back(x2, y2);
      return;
    }
    Finish_Stroke();
  }
  items_.emplace_back(Recorded_Stroke{color, width, false, {QPoint(x1, y1), QPoint(x2, y2)}});
  stroke_open_ = true;
}

void Drawing_Record::Text(QPointF baseline, const QString& text, const QFont& font, QRgb color) {
  Finish_Stroke();
  // Text covers what was drawn before it: a repeat after it is no repeat.
  pen_set_ = false;
  items_.emplace_back(Recorded_Text{baseline, text, font, color});
}

void Drawing_Record::Finish_Stroke() {
  if (!stroke_open_) return;
  stroke_open_ = false;
  auto& stroke = std::get<Recorded_Stroke>(items_.back());
  stroke.points = Columns_Shrunk(stroke.points);
}

const std::vector<Drawing_Record::Item>& Drawing_Record::Items() {
  Finish_Stroke();
  return items_;
}

int64_t Drawing_Record::Points() {
  int64_t points = 0;
  for (const Item& item : Items())
    if (const auto* stroke = std::get_if<Recorded_Stroke>(&item))
      points += static_cast<int64_t>(stroke->points.size());
  return points;
}

void Drawing_Record::Replay(QPainter& painter, QRgb invert_mask) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setClipRect(QRect(0, 0, width_, height_));
  // Pixel positions name pixels; lines run through their centres, half a unit in.
  painter.translate(0.5, 0.5);
  painter.setBrush(Qt::NoBrush);
  // Strokes of one pen in a row go out as one path: a vector device writes the pen once.
  QPainterPath run;
  QPen run_pen;
  const auto flush = [&] {
    if (run.isEmpty()) return;
    painter.setPen(run_pen);
    painter.drawPath(run);
    run = QPainterPath();
  };
  for (const Item& item : Items()) {
    if (const auto* fill = std::get_if<Recorded_Fill>(&item)) {
      flush();
      painter.fillRect(QRectF(fill->area).translated(-0.5, -0.5),
                       Inverted(fill->color, invert_mask));
    } else if (const auto* stroke = std::get_if<Recorded_Stroke>(&item)) {
      QPen pen(Inverted(stroke->color, invert_mask));
      // A 1-pixel line is a hairline: one device pixel wide at any zoom, which readers draw as
      // the raster's single pixel where a line of width 1 on pixel centres may come out as two.
      pen.setWidth(stroke->width > 1 ? stroke->width : 0);
      // A 1-pixel line lights both end pixels; a wide one has round ends, as the raster's.
      pen.setCapStyle(stroke->width > 1 || stroke->dotted ? Qt::RoundCap : Qt::SquareCap);
      pen.setJoinStyle(stroke->width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
      if (stroke->dotted) pen.setStyle(Qt::DotLine);
      if (pen != run_pen || stroke->dotted) flush();
      run_pen = pen;
      const std::vector<QPoint>& points = stroke->points;
      run.moveTo(points[0]);
      // A single point is a segment of no length, which the square or round cap still draws.
      if (points.size() == 1) run.lineTo(points[0]);
      for (size_t i = 1; i < points.size(); ++i) run.lineTo(points[i]);
    } else {
      flush();
      const auto& text = std::get<Recorded_Text>(item);
      painter.setFont(text.font);
      painter.setPen(Inverted(text.color, invert_mask));
      painter.drawText(text.baseline - QPointF(0.5, 0.5), text.text);
    }
  }
  flush();
}
