// The session's tests run without Qt Widgets: an offscreen QGuiApplication, as the picture runs
// have, and test-mode standard paths.
#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "platform/Fonts.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QGuiApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  Install_Font_Substitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
