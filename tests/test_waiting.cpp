// The user and the platform's wait for long work, on the offscreen display: every way a person
// cancels reaches the progress dialog as the window system delivers it (to the dialog's top-level
// window first), and stops the work at once; the windows behind stay deaf meanwhile.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "desktop/Qt_Platform.h"
#include "support/Busy_Helpers.h"
#include "support/Waiting_Work.h"

namespace {

QPushButton* Cancel_Button(QProgressDialog& dialog) {
  const auto buttons = dialog.findChildren<QPushButton*>();
  return buttons.size() == 1 ? buttons.front() : nullptr;
}

// A click as the window system delivers it: to the top-level window, in its coordinates.
void Click(QWidget& widget) {
  QTest::mouseClick(widget.window()->windowHandle(), Qt::LeftButton, {},
                    widget.mapTo(widget.window(), widget.rect().center()));
}

struct User_Cancel {
  const char* name;
  std::function<void(QProgressDialog&)> act;
};

const User_Cancel User_Cancels[] = {
    {"Click_On_Cancel", [](QProgressDialog& d) { Click(*Cancel_Button(d)); }},
    {"Escape", [](QProgressDialog& d) { QTest::keyClick(d.windowHandle(), Qt::Key_Escape); }},
    {"Space_On_The_Focused_Button",
     [](QProgressDialog& d) { QTest::keyClick(d.windowHandle(), Qt::Key_Space); }},
    {"Return", [](QProgressDialog& d) { QTest::keyClick(d.windowHandle(), Qt::Key_Return); }},
    // What the window manager's close button and Alt+F4 send: a close from the window system.
    {"Window_Manager_Close", [](QProgressDialog& d) { d.windowHandle()->close(); }},
};

void PrintTo(const User_Cancel& cancel, std::ostream* out) { *out << cancel.name; }

class Qt_Waiting_User : public testing::TestWithParam<User_Cancel> {};

TEST_P(Qt_Waiting_User, Cancels_The_Running_Work_While_The_Window_Behind_Stays_Deaf) {
  Qt_Platform platform;
  QWidget window;
  window.resize(300, 200);
  QPushButton button(QStringLiteral("x"), &window);
  button.setGeometry(20, 20, 100, 30);
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
  window.show();
  window.activateWindow();
  button.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  Until_Cancelled work;
  QPointer<QProgressDialog> seen;
  bool focused_button = false;
  bool dialog_active = false;
  bool shown_again = false;
  int clicks_while_waiting = -1;
  bool window_closed = false;
  QElapsedTimer clock;
  qint64 acted_at = -1;
  QTimer user;
  user.setInterval(25);
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (seen) {
      shown_again = shown_again || seen->isVisible();
      return;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QProgressDialog*>(top);
      if (!dialog || !dialog->isVisible() || !QTest::qWaitForWindowExposed(dialog)) continue;
      seen = dialog;
      // The window behind: a click, a key on its focused button and a close, all dropped. The
      // window manager activates a window clicked; the dialog must come back over it.
      window.activateWindow();
      QCoreApplication::processEvents();
      Click(button);
      QTest::keyClick(window.windowHandle(), Qt::Key_Space);
      window.windowHandle()->close();
      QCoreApplication::processEvents();
      window_closed = !window.isVisible();
      clicks_while_waiting = clicks;
      dialog_active = QApplication::activeWindow() == dialog;

      QPushButton* cancel = Cancel_Button(*dialog);
      ASSERT_NE(cancel, nullptr);
      focused_button = QApplication::focusWidget() == cancel;
      acted_at = clock.elapsed();
      GetParam().act(*dialog);
      return;
    }
  });
  clock.start();
  user.start();
  platform.Wait_For(work, QStringLiteral("Загрузка файла \"a.csv\""));
  const qint64 returned_at = clock.elapsed();
  user.stop();

  ASSERT_GE(acted_at, 0) << "no progress dialog came up";
  EXPECT_TRUE(work.cancelled) << "the work ran to its end";
  // The work looks at its flag every 10 ms; it would run for 20 s without the cancel.
  EXPECT_LT(returned_at - acted_at, 2000);
  EXPECT_TRUE(dialog_active) << "a click behind brings the dialog back on top";
  EXPECT_TRUE(focused_button) << "the dialog takes the keys";
  EXPECT_FALSE(shown_again) << "a cancelled dialog stays hidden while the work ends";
  EXPECT_TRUE(seen.isNull()) << "the dialog goes with the wait";
  EXPECT_EQ(clicks_while_waiting, 0);
  EXPECT_FALSE(window_closed);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // After the wait the window hears again.
  Click(button);
  EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, Qt_Waiting_User, testing::ValuesIn(User_Cancels),
                         [](const testing::TestParamInfo<User_Cancel>& info) {
                           return std::string(info.param.name);
                         });

// Every helper busy: the work is not left queued behind them, the wait runs it here to its end.
// (No window: the thread sanitizer follows it.)
TEST(Qt_Waiting, Parallel_Work_No_Helper_Can_Take_Runs_Here_To_Its_End) {
  Busy_Helpers busy;
  ASSERT_TRUE(busy.All_Busy());
  class Slow_Work : public Background_Work {
  public:
    void Run(const std::function<void(double)>&) override {
      ran_on = QThread::currentThread();
      QThread::msleep(120);  // past the quiet wait
      ended = true;
    }
    void Cancel() override {}
    QThread* ran_on = nullptr;
    bool ended = false;
  } work;
  Qt_Platform platform;
  platform.Wait_For(work, QStringLiteral("Загрузка файла \"a.csv\""));
  EXPECT_TRUE(work.ended);
  EXPECT_EQ(work.ran_on, QThread::currentThread());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
