#pragma once
// Background work for the tests of the platform's wait: work that runs until it is cancelled (at
// most 20 s, so that a wait that never cancels fails the test instead of hanging it), and work
// that ends at once.
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>

#include "platform/Platform.h"

class Until_Cancelled : public Background_Work {
public:
  void Run(const std::function<void(double)>& report) override {
    ran_on = QThread::currentThread();
    QElapsedTimer clock;
    clock.start();
    for (int step = 0; !cancel_ && clock.elapsed() < 20'000; ++step) {
      if (report) report(std::min(0.9, step / 100.0));
      QThread::msleep(10);
    }
    cancelled = cancel_.load();
  }
  void Cancel() override { cancel_ = true; }
  std::atomic<QThread*> ran_on{nullptr};
  std::atomic<bool> cancelled{false};

private:
  std::atomic<bool> cancel_{false};
};

class Quick_Work : public Background_Work {
public:
  void Run(const std::function<void(double)>&) override { ran = true; }
  void Cancel() override {}
  std::atomic<bool> ran{false};
};
