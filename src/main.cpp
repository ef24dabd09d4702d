#include <QApplication>

#include "app/Main_Form.h"
#include "platform/Qt_Platform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Qt_Platform platform;
  Set_Platform(&platform);
  Main_Form window;
  window.Start();
  const int code = app.exec();
  Set_Platform(nullptr);
  return code;
}
