// Waiting for background work with the windows alive: they repaint and their timers run, but the
// user's input reaches only the progress dialog, so nothing starts a second load or closes the
// program under the one in progress.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/Qt_Platform.h"

const QString Progress_Cancel_Text = QStringLiteral("Отмена");

namespace {

// Short work ends within this without anything shown, so a small file loads without a flicker.
constexpr int Quiet_Wait_Ms = 50;
constexpr int Poll_Ms = 20;
constexpr int Progress_Steps = 1000;

// Swallows the user's input to every window but the one allowed.
class Input_Blocker : public QObject {
public:
  Input_Blocker() { qApp->installEventFilter(this); }
  ~Input_Blocker() override { qApp->removeEventFilter(this); }
  void Allow(QWidget* window) { allowed_ = window; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        if (Is_Allowed(watched)) return false;
        event->ignore();
        return true;
      case QEvent::Close:
        // The user closing a window; the program's own closes go through.
        if (!event->spontaneous() || Is_Allowed(watched)) return false;
        event->ignore();
        return true;
      default:
        return false;
    }
  }

private:
  bool Is_Allowed(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && allowed_ && (widget == allowed_ || allowed_->isAncestorOf(widget));
  }
  QWidget* allowed_ = nullptr;
};

// The work's thread and what it tells the waiting one.
class Work_Thread {
public:
  explicit Work_Thread(Background_Work& work) {
    try {
      thread_ = std::thread([this, &work] {
        work.Run([this](double fraction) { fraction_.store(fraction, std::memory_order_relaxed); });
        const std::lock_guard lock(mutex_);
        ended_ = true;
        ended_signal_.notify_all();
      });
    } catch (const std::system_error&) {
      // No thread to be had: the work runs here, and the windows wait with it.
      work.Run({});
      ended_ = true;
    }
  }
  ~Work_Thread() {
    if (thread_.joinable()) thread_.join();
  }
  bool Wait_Ended(int ms) {
    std::unique_lock lock(mutex_);
    return ended_signal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ended_; });
  }
  double Fraction() const { return fraction_.load(std::memory_order_relaxed); }

private:
  std::mutex mutex_;
  std::condition_variable ended_signal_;
  bool ended_ = false;
  std::atomic<double> fraction_{0.0};
  std::thread thread_;
};

// The wait cursor, for as long as the wait.
struct Wait_Cursor {
  Wait_Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Wait_Cursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void Qt_Platform::Wait_For(Background_Work& work, const QString& text) {
  QElapsedTimer clock;
  clock.start();
  Work_Thread thread(work);
  if (thread.Wait_Ended(Quiet_Wait_Ms)) return;

  const Wait_Cursor cursor;
  Input_Blocker blocker;
  std::unique_ptr<QProgressDialog> dialog;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(Poll_Ms);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (thread.Wait_Ended(0)) {
      loop.quit();
      return;
    }
    if (!dialog && clock.elapsed() >= Progress_Delay_Ms) {
      // Not modal: a modal one would run events inside setValue; the blocker keeps the rest deaf.
      dialog = std::make_unique<QProgressDialog>(text, Progress_Cancel_Text, 0, Progress_Steps,
                                                 QApplication::activeWindow());
      dialog->setWindowTitle(Program_Title());
      dialog->setAutoClose(false);
      dialog->setAutoReset(false);
      dialog->setMinimumDuration(0);
      // The dialog hides itself; the work ends within a piece of the file.
      QObject::connect(dialog.get(), &QProgressDialog::canceled, [&work] { work.Cancel(); });
      blocker.Allow(dialog.get());
      dialog->show();
    }
    if (dialog) {
      const int value = static_cast<int>(thread.Fraction() * Progress_Steps);
      if (value > dialog->value()) dialog->setValue(value);
    }
  });
  poll.start();
  loop.exec();
}
