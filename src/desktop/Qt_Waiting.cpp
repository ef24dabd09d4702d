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
#include <QWindow>
#include <atomic>
#include <memory>

#include "platform/Parallel.h"
#include "desktop/Qt_Platform.h"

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
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) Raise_Allowed();
        event->ignore();
        return true;
      case QEvent::Close:
        // The user closing a window; the program's own closes go through.
        if (!event->spontaneous() || Is_Allowed(watched)) return false;
        event->ignore();
        return true;
      default: return false;
    }
  }

private:
  // A click on a window behind has the window manager raise that window over the dialog; the
  // dialog comes back on top, as a modal one would, so that "Отмена" stays in sight.
  void Raise_Allowed() {
    if (!allowed_) return;
    QWidget* const dialog = allowed_;
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
          if (!dialog->isVisible()) return;
          dialog->raise();
          dialog->activateWindow();
        },
        Qt::QueuedConnection);
  }
  bool Is_Allowed(QObject* watched) const {
    if (!allowed_) return false;
    // The user's clicks, keys and closes reach the top-level window first, and its widgets only
    // through it: the dialog's window, and what it opens over itself, must hear them.
    if (auto* window = qobject_cast<QWindow*>(watched)) {
      const QWindow* own = allowed_->windowHandle();
      for (; own && window; window = window->transientParent())
        if (window == own) return true;
      return false;
    }
    // A shortcut (the dialog's Escape) belongs to the widget it was made for.
    QObject* object = watched;
    while (object && !object->isWidgetType()) object = object->parent();
    auto* widget = static_cast<QWidget*>(object);
    return widget && (widget == allowed_ || allowed_->isAncestorOf(widget));
  }
  QWidget* allowed_ = nullptr;
};

// The work on a helper thread, and the fraction done it reports to the waiting one.
class Work_Start {
public:
  explicit Work_Start(Background_Work& work)
      : start_([this, &work] {
          work.Run(
              [this](double fraction) { fraction_.store(fraction, std::memory_order_relaxed); });
        }) {}
  bool Wait_Ended(int ms) { return start_.Wait_Ended(ms); }
  // No helper free to take the work: it runs here, and the windows wait with it.
  bool Run_Here_If_Untaken() { return start_.Run_Here_If_Untaken(); }
  double Fraction() const { return fraction_.load(std::memory_order_relaxed); }
  // Work that breaks its promise not to throw fails on the waiting thread, not on a helper.
  void Rethrow_Failure() const {
    if (start_.Failure()) std::rethrow_exception(start_.Failure());
  }

private:
  std::atomic<double> fraction_{0.0};
  Helper_Start start_;  // last: it ends the work before the fraction goes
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
  Work_Start started(work);
  if (started.Wait_Ended(Quiet_Wait_Ms)) return started.Rethrow_Failure();

  const Wait_Cursor cursor;
  if (started.Run_Here_If_Untaken()) return started.Rethrow_Failure();
  Input_Blocker blocker;
  std::unique_ptr<QProgressDialog> dialog;
  bool cancelled = false;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(Poll_Ms);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (started.Wait_Ended(0)) {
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
      // The button, the close and Alt+F4 cancel; Escape rejects, whose close does not say so.
      const auto cancel = [&] {
        if (cancelled) return;
        cancelled = true;
        work.Cancel();
        // The work ends within a piece of the file; till then the wait cursor stays.
        dialog->hide();
      };
      QObject::connect(dialog.get(), &QProgressDialog::canceled, cancel);
      QObject::connect(dialog.get(), &QDialog::rejected, cancel);
      blocker.Allow(dialog.get());
      dialog->show();
    }
    // A cancelled dialog would show itself again at its next value.
    if (dialog && !cancelled) {
      const int value = static_cast<int>(started.Fraction() * Progress_Steps);
      if (value > dialog->value()) dialog->setValue(value);
    }
  });
  poll.start();
  loop.exec();
  if (dialog) {
    // Off the screen now: destroyed alone, the window would stay there, deaf, until the caller
    // next runs the event loop, after its drawing.
    dialog->hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  started.Rethrow_Failure();
}
