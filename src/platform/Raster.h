#pragma once
// A raster picture with a persistent image and the pen state the drawing routines use: what is
// drawn stays until the picture is cleared. No widget: a picture can be drawn on any thread.
// Coordinates are pixels, x right from the left edge, y down from the top edge.
#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

enum class Line_Style { Solid, Dot };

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

  const QImage& Picture() const { return image_; }
  QImage& Picture() { return image_; }

  Liner_Memo_Record& Memo() { return memo_; }

private:
  void Thin_Solid_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb rgb);
  void Wide_Solid_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb rgb);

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
};
