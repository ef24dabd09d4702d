#pragma once
// Window layouts are designed in twips: 15 twips are one pixel at 96 dots per inch.
#include <QWidget>
#include <cmath>

inline int Twips(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

inline void Place(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}
