// One main for every test: an offscreen QApplication and test-mode standard paths, so no test needs
// a display or touches a real settings file.
#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
