/*
 * Keeps the drawn picture and the cursor line apart. A new description or size redraws the picture
 * and renews the axes, while a cursor move asks for a repaint of the columns it leaves and enters.
 * Painting and repaint requests take the line's place from the same function, which reads the axes
 * of the last drawing.
 */
#include "analysis/Analysis_Plot.h"

#include <QPaintEvent>
#include <QPainter>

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
  // A widget without area keeps its description undrawn; the resize that gives it one draws it.
  if (Scale_Width() < 1 || Scale_Height() < 1) return;
  axes_ = Draw_Time_Plot(*this, description_);
  drawn_ = true;
  Refresh();
}

std::optional<int> Analysis_Plot::Cursor_Column() const {
  if (!drawn_ || !cursor_time_ || (description_.Values.empty() && description_.Overlays.empty()))
    return std::nullopt;
  return axes_.Column(*cursor_time_);
}

void Analysis_Plot::Set_Cursor_Time(std::optional<double> seconds) {
  if (seconds == cursor_time_) return;
  // Taken before the assignment because Cursor_Column reads cursor_time_; two times within one
  // column cost no repaint.
  const std::optional<int> before = Cursor_Column();
  cursor_time_ = seconds;
  const std::optional<int> after = Cursor_Column();
  if (before == after) return;
  Update_Column(before);
  Update_Column(after);
}

void Analysis_Plot::Update_Column(std::optional<int> column) {
  if (column) update(QRect(*column, axes_.Top, 1, axes_.Height));
}

void Analysis_Plot::paintEvent(QPaintEvent* event) {
  Canvas::paintEvent(event);
  const std::optional<int> column = Cursor_Column();
  if (!column) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.fillRect(QRect(*column, axes_.Top, 1, axes_.Height), To_QColor(Cursor_Color));
}
