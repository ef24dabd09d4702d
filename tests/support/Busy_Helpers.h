#pragma once
// Every helper thread of the parallel runner kept busy, for tests of what a caller does when no
// helper can take its work.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Parallel.h"

// Holds every helper until released (or 20 s, so that a fault cannot hang the test).
class Busy_Helpers {
public:
  Busy_Helpers() {
    for (int i = 0; i < Helper_Count(); ++i)
      starts_.push_back(std::make_unique<Helper_Start>([this] {
        std::unique_lock lock(mutex_);
        ++busy_;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
      }));
    std::unique_lock lock(mutex_);
    all_busy_ = changed_.wait_for(lock, std::chrono::seconds(20),
                                  [this] { return busy_ == Helper_Count(); });
  }
  ~Busy_Helpers() { Release(); }
  bool All_Busy() const { return all_busy_; }
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
    starts_.clear();
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int busy_ = 0;
  bool released_ = false;
  bool all_busy_ = false;
  std::vector<std::unique_ptr<Helper_Start>> starts_;
};
