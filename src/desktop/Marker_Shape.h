#pragma once
// The current-sample marker: a filled circle floating over a canvas, not part of its picture.
#include <QWidget>
#include <cstdint>

class Marker_Shape : public QWidget {
  Q_OBJECT
public:
  explicit Marker_Shape(QWidget* parent = nullptr);

  int32_t Fill_Color() const { return fill_color_; }
  void Set_Fill_Color(int32_t color);
  int32_t Border_Color() const { return border_color_; }
  // Position as single-precision reals in the parent's pixels.
  void Move_To(float left, float top);
  float Left() const { return left_; }
  float Top() const { return top_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int32_t fill_color_;
  int32_t border_color_;
  float left_ = 0;
  float top_ = 0;
};
