/*
 * Keeps one description and paints it into the canvas again when a new one is set or the widget is
 * resized, both through Redraw.
 */
#include "analysis/Analysis_Plot.h"

#include "platform/Colors.h"
#include "platform/Fonts.h"

Analysis_Plot::Analysis_Plot(int index, QWidget* parent) : Canvas(index, parent) {
  Set_Back_Color(Rgb(0, 0, 0));
  Set_Fore_Color(Rgb(255, 255, 255));
  Set_Canvas_Font(Designed_Font(QStringLiteral("Times New Roman"), 9.6));
  setMinimumSize(320, 140);
}

void Analysis_Plot::Set_Description(const Time_Plot_Description& description) {
  description_ = description;
  Redraw();
}

void Analysis_Plot::resizeEvent(QResizeEvent* event) {
  Canvas::resizeEvent(event);
  Redraw();
}

void Analysis_Plot::Redraw() {
  // The canvas may have no area yet; the resize that gives it one draws the kept description.
  if (Scale_Width() < 1 || Scale_Height() < 1) return;
  Draw_Time_Plot(*this, description_);
  Refresh();
}
