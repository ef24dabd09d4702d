#pragma once
// A main window on a screen of 1600 x 1200, whatever the headless platform's own screen is, whose
// full-screen and 3D windows are closed after each test.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <gtest/gtest.h>

#include "desktop/Client_Area.h"
#include "fullview/Full_Form.h"
#include "support/Main_Form_Fixture.h"

class Large_Screen_Fixture : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Available_Geometry_Override = [](const QWidget*) { return QRect(0, 0, 1600, 1200); };
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* full = qobject_cast<Full_Form*>(w)) full->close();
    if (form) form->Close_Form_3D();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Available_Geometry_Override = nullptr;
    Main_Form_Fixture::TearDown();
  }
  static void Show_Large(QWidget* window) {
    window->show();
    window->resize(1600, 1200);
    QApplication::processEvents();
  }
  static void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window);
  }
};
