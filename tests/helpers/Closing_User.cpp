// Loaded into the real program by a test (LD_PRELOAD), it plays a user who closes the main window
// once the program is up and presses OK on every message box, writing each box's text to standard
// output first. The program itself stays as shipped: it starts, runs its shut-down and exits.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

void Answer_Message_Boxes() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (!box || !box->isVisible()) continue;
    std::printf("message: %s\n", box->text().toUtf8().constData());
    std::fflush(stdout);
    box->done(QMessageBox::Ok);
  }
}

void Start_Playing() {
  // The boxes are modal: their own event loop runs this timer too.
  auto* answerer = new QTimer(qApp);
  QObject::connect(answerer, &QTimer::timeout, qApp, &Answer_Message_Boxes);
  answerer->start(50);
  QTimer::singleShot(500, qApp, [] { QApplication::closeAllWindows(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Start_Playing)
