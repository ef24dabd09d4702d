#include "desktop/Window_Places.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "desktop/Client_Area.h"

std::vector<QRect> Screen_Areas(const QWidget* window) {
  if (Available_Geometry_Override) return {Available_Geometry_Override(window)};
  std::vector<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens())
    if (!screen->availableGeometry().isEmpty()) areas.push_back(screen->availableGeometry());
  return areas;
}

QRect Fitted_Place(const Window_Place& place, const std::vector<QRect>& areas, QSize frame) {
  const QRect wanted(place.X, place.Y, place.Width, place.Height);
  if (areas.empty()) return wanted;
  // The area the place overlaps most; one it misses altogether goes to the first.
  QRect area = areas.front();
  int64_t best = 0;
  for (const QRect& a : areas) {
    const QRect common = a.intersected(wanted);
    const int64_t size = common.isEmpty() ? 0 : int64_t(common.width()) * common.height();
    if (size > best) {
      best = size;
      area = a;
    }
  }
  const int frame_width = std::clamp(frame.width(), 0, area.width() / 2);
  const int frame_height = std::clamp(frame.height(), 0, area.height() / 2);
  const int width = std::clamp(place.Width, 1, std::max(area.width() - frame_width, 1));
  const int height = std::clamp(place.Height, 1, std::max(area.height() - frame_height, 1));
  const int x = std::clamp(place.X, area.left(), area.left() + area.width() - width - frame_width);
  const int y = std::clamp(place.Y, area.top(), area.top() + area.height() - height - frame_height);
  return QRect(x, y, width, height);
}

std::optional<Window_Place> Place_Of(const QWidget* window) {
  if (!window || !window->isVisible()) return std::nullopt;
  const bool maximised = window->isMaximized() || window->isFullScreen();
  const QRect normal = window->normalGeometry();
  if (maximised && !normal.isEmpty())
    return Window_Place{normal.x(), normal.y(), normal.width(), normal.height(), true};
  // The frame's corner, as a move puts it back, and the inside's size, as a resize does.
  return Window_Place{window->x(), window->y(), window->width(), window->height(), maximised};
}

namespace {
QSize Frame_Of(const QWidget* window) {
  return (window->frameGeometry().size() - window->size()).expandedTo(QSize(0, 0));
}

void Fit_Window(QWidget* window, const Window_Place& place, QSize frame) {
  const QRect fitted = Fitted_Place(place, Screen_Areas(window), frame);
  if (!Available_Geometry_Override) {
    for (QScreen* screen : QGuiApplication::screens())
      if (screen->availableGeometry().contains(fitted.center())) window->setScreen(screen);
  }
  if (window->isMaximized() && !place.Maximised) window->showNormal();
  window->resize(fitted.size());
  window->move(fitted.topLeft());
  if (place.Maximised && window->isVisible()) window->showMaximized();
}
}  // namespace

void Put_In_Place(QWidget* window, const Window_Place& place) {
  // The frame's own width and height beyond the inside, so that the title bar stays on the
  // screen too. A window shown a moment ago is not framed yet: the program's other windows have
  // the same window manager's frame; failing that, it is fitted again once it is framed.
  QSize frame = Frame_Of(window);
  const bool framed = !frame.isNull();
  if (!framed)
    for (const QWidget* other : QApplication::topLevelWidgets())
      if (other != window && other->isVisible() && !Frame_Of(other).isNull()) {
        frame = Frame_Of(other);
        break;
      }
  Fit_Window(window, place, frame);
  if (framed || !frame.isNull() || Available_Geometry_Override || place.Maximised ||
      !window->isVisible())
    return;
  QTimer::singleShot(300, window, [window, place] {
    const QSize now = Frame_Of(window);
    if (now.isNull() || window->isMaximized()) return;
    const QRect whole = window->frameGeometry();
    for (const QRect& area : Screen_Areas(window))
      if (area.contains(whole)) return;  // already wholly on a screen
    Fit_Window(window, place, now);
  });
}
