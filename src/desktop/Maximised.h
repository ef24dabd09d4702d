#pragma once
// Shows a window maximised. It is filled to the screen's free area first, because without a window
// manager "maximised" alone changes nothing.
#include <QWidget>

#include "desktop/Client_Area.h"

inline void Show_Maximised(QWidget* window) {
  if (!window->isVisible()) {
    const QRect area = Available_Geometry(window);
    if (!area.isEmpty()) window->setGeometry(area);
  }
  window->showMaximized();
}
