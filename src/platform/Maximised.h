#pragma once
// Shows a window maximised. It is filled to the screen's free area first, because without a window
// manager "maximised" alone changes nothing.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

inline void Show_Maximised(QWidget* window) {
  if (!window->isVisible()) {
    const QScreen* display = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (display) window->setGeometry(display->availableGeometry());
  }
  window->showMaximized();
}
