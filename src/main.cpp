#include <QApplication>
#include <csignal>

#include "app/Main_Form.h"
#include "platform/Qt_Platform.h"

int main(int argc, char** argv) {
  // Past a file-size limit the system would end the program on the spot; ignored, the write fails
  // instead, says so, and the file being replaced stays as it was.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  Qt_Platform platform;
  Set_Platform(&platform);
  Main_Form window;
  window.Start();
  const int code = app.exec();
  Set_Platform(nullptr);
  return code;
}
