#pragma once
// A raster picture with a persistent image and the pen state the drawing routines use: what is
// drawn stays until the picture is cleared. No widget: a picture can be drawn on any thread.
// Coordinates are pixels, x right from the left edge, y down from the top edge.
#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

#include "platform/Drawing_Record.h"

enum class Line_Style { Solid, Dot };

// A picture's scan lines, for loops that draw many segments: looked up once, written directly.
struct Scan_Lines {
  QRgb* bits = nullptr;
  int64_t stride = 0;  // pixels from one line to the next
  int32_t width = 0, height = 0;
};

// The pixels of a 1-pixel solid line from (x1, y1) to (x2, y2), both ends included, clipped to the
// picture: along the major axis every step i lights one pixel, displaced on the minor axis by
// i * minor / major rounded (halves toward the end point). Any 32-bit ends light exactly the
// pixels they would on an endless picture.
void Thin_Line_Clipped(const Scan_Lines& lines, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       QRgb rgb);

// A solid line `width` pixels wide (above 1): the pixels whose centres lie closer than half the
// width to the segment between the end pixels' centres, so round ends and exactly the width
// across a straight line.
void Wide_Line(const Scan_Lines& lines, int width, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               QRgb rgb);

// The thin line again; a segment wholly inside the picture, the common case, is walked here
// without any clipping arithmetic.
inline void Thin_Line(const Scan_Lines& lines, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      QRgb rgb) {
  const auto w = static_cast<uint32_t>(lines.width), h = static_cast<uint32_t>(lines.height);
  if (!(static_cast<uint32_t>(x1) < w && static_cast<uint32_t>(x2) < w &&
        static_cast<uint32_t>(y1) < h && static_cast<uint32_t>(y2) < h)) {
    Thin_Line_Clipped(lines, x1, y1, x2, y2, rgb);
    return;
  }
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const bool x_major = ax >= ay;
  const int64_t major = x_major ? ax : ay, minor = x_major ? ay : ax;
  const int64_t step_x = dx < 0 ? -1 : 1, step_y = dy < 0 ? -lines.stride : lines.stride;
  const int64_t step_major = x_major ? step_x : step_y, step_minor = x_major ? step_y : step_x;
  // f(i) = floor((2 i minor + major) / (2 major)), carried as its remainder.
  const int64_t two_major = 2 * (major > 0 ? major : 1), two_minor = 2 * minor;
  int64_t rem = major;
  QRgb* pixel = lines.bits + int64_t(y1) * lines.stride + x1;
  for (int64_t i = 0; i <= major; ++i) {
    *pixel = rgb;
    pixel += step_major;
    rem += two_minor;
    if (rem >= two_major) {
      rem -= two_major;
      pixel += step_minor;
    }
  }
}

// The segment routine's memory of the last segment it drew on this picture.
struct Liner_Memo_Record {
  int32_t X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Color = 0;
  bool valid = false;
};

class Raster {
public:
  explicit Raster(int index);

  int Index() const { return index_; }
  const QString& Tag() const { return tag_; }
  void Set_Tag(const QString& tag) { tag_ = tag; }

  int Scale_Width() const { return image_.width(); }
  int Scale_Height() const { return image_.height(); }
  void Set_Picture_Size(int width, int height);

  int32_t Back_Color() const { return back_color_; }
  void Set_Back_Color(int32_t color) { back_color_ = color; }
  int32_t Fore_Color() const { return fore_color_; }
  void Set_Fore_Color(int32_t color) { fore_color_ = color; }
  const QFont& Canvas_Font() const { return font_; }
  void Set_Canvas_Font(const QFont& font) { font_ = font; }

  int Draw_Width() const { return draw_width_; }
  void Set_Draw_Width(int width) { draw_width_ = width < 1 ? 1 : width; }
  Line_Style Draw_Style() const { return draw_style_; }
  void Set_Draw_Style(Line_Style style) { draw_style_ = style; }

  double Current_X() const { return current_x_; }
  double Current_Y() const { return current_y_; }
  void Set_Current(double x, double y) {
    current_x_ = x;
    current_y_ = y;
  }

  // Fills the picture with the background colour, puts the text position at (0, 0) and forgets
  // the last segment drawn.
  void Cls();
  // A straight line from (x1, y1) to (x2, y2), end point included, in the current width and style;
  // whatever falls outside the picture is clipped.
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color);
  // One line of text at the text position in the fore colour; the position moves to the start of
  // the next text line.
  void Print(const QString& text);

  // The scan lines to draw on directly; valid until the picture is resized or replaced. What is
  // written there escapes a record: one being kept stops standing for the picture.
  Scan_Lines Lines();
  // The scan lines for a writer that hands every segment it draws to Record() itself.
  Scan_Lines Recorded_Lines();

  // Keeps, from the next Cls on, what is drawn as primitives (platform/Drawing_Record.h), for a
  // vector copy of the picture; only what is drawn through Line, Print and Recorded_Lines' writers
  // is held. Null when no record is kept.
  void Start_Recording();
  void Stop_Recording() { record_.record.reset(); }
  Drawing_Record* Record() const { return record_.record.get(); }

  const QImage& Picture() const { return image_; }
  QImage& Picture() { return image_; }

  Liner_Memo_Record& Memo() { return memo_; }

private:
  int index_;
  QString tag_;
  QImage image_;
  int32_t back_color_ = 0;
  int32_t fore_color_ = 0xFFFFFF;
  QFont font_;
  int draw_width_ = 1;
  Line_Style draw_style_ = Line_Style::Solid;
  double current_x_ = 0;
  double current_y_ = 0;
  Liner_Memo_Record memo_;
  Record_Slot record_;
};
