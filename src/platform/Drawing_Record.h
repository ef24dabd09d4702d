#pragma once
// What a picture received, kept as drawing primitives (fills, strokes, texts) so that the same
// picture can be drawn again on a vector device. Strokes are kept small as they come: a segment
// that repeats one already drawn in the same pen since the pen last changed is left out (it would
// change no pixel), and the points a polyline visits in one pixel column shrink to the first, the
// lowest, the highest and the last, which light the same pixels.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <variant>
#include <vector>

class QPainter;

struct Recorded_Fill {
  QRect area;
  QRgb color;
};
struct Recorded_Stroke {
  QRgb color;
  int width;
  bool dotted;
  std::vector<QPoint> points;  // a polyline through pixel positions
};
struct Recorded_Text {
  QPointF baseline;
  QString text;
  QFont font;
  QRgb color;
};

class Drawing_Record {
public:
  using Item = std::variant<Recorded_Fill, Recorded_Stroke, Recorded_Text>;

  // A cleared picture of this size: everything recorded before is forgotten.
  void Clear(int width, int height, QRgb background);
  // The picture grew to this size, the new part in the background colour.
  void Resize(int width, int height, QRgb background);
  void Segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb color, int width, bool dotted);
  void Text(QPointF baseline, const QString& text, const QFont& font, QRgb color);
  // Pixels were written that the record does not hold: it no longer stands for the picture.
  void Mark_Incomplete() { complete_ = false; }
  // Whether the record holds everything drawn since the picture was last cleared.
  bool Complete() const { return complete_ && cleared_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The items, the last stroke's columns shrunk too.
  const std::vector<Item>& Items();
  // Points kept over all strokes.
  int64_t Points();

  // Draws everything on the painter at pixel positions, every colour exclusive-ored with
  // invert_mask (0xFFFFFF: the colour-inverted picture the saves write).
  void Replay(QPainter& painter, QRgb invert_mask);

private:
  void Finish_Stroke();

  std::vector<Item> items_;
  int width_ = 0, height_ = 0;
  bool complete_ = true;
  bool cleared_ = false;
  // The open stroke is items_.back() while this is set.
  bool stroke_open_ = false;
  // Segments drawn in the current pen, as packed end points.
  struct Key_Hash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& k) const {
      return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
  };
  std::unordered_set<std::pair<uint64_t, uint64_t>, Key_Hash> drawn_;
  QRgb pen_color_ = 0;
  int pen_width_ = 0;
  bool pen_dotted_ = false;
  bool pen_set_ = false;
};

// A holder for a picture's record that a copy of the picture does not share: the copy is a new
// picture and records nothing.
struct Record_Slot {
  std::unique_ptr<Drawing_Record> record;
  Record_Slot() = default;
  Record_Slot(const Record_Slot&) {}
  Record_Slot& operator=(const Record_Slot&) {
    record.reset();
    return *this;
  }
  Record_Slot(Record_Slot&&) noexcept = default;
  Record_Slot& operator=(Record_Slot&&) noexcept = default;
};
