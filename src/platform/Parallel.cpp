#include "platform/Parallel.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

int Usable_Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? static_cast<int>(count) : 1;
}

namespace {

// The helper threads: one fewer than the processors, waiting for shares while the program runs.
class Helpers {
public:
  Helpers() {
    const int count = std::max(1, Usable_Processors() - 1);
    try {
      for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Serve(); });
    } catch (const std::system_error&) {
      // Fewer helpers: the callers do the shares nobody takes.
    }
  }
  ~Helpers() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  std::vector<Helper_Share*> Take_Back(const std::vector<Helper_Share*>& shares) {
    std::vector<Helper_Share*> left;
    const std::lock_guard lock(mutex_);
    for (Helper_Share* share : shares) {
      const auto queued = std::find(queue_.begin(), queue_.end(), share);
      if (queued == queue_.end()) continue;
      queue_.erase(queued);
      left.push_back(share);
    }
    return left;
  }

  void Hand(const std::vector<Helper_Share*>& shares) {
    {
      const std::lock_guard lock(mutex_);
      queue_.insert(queue_.end(), shares.begin(), shares.end());
    }
    if (shares.size() == 1)
      wake_.notify_one();
    else
      wake_.notify_all();
  }

private:
  void Serve() {
    for (;;) {
      Helper_Share* share = nullptr;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        share = queue_.front();
        queue_.pop_front();
      }
      // Taken off the queue, the share is this thread's: its caller waits for it.
      share->run();
      share->group->Done(1);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Helper_Share*> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

Helpers& The_Helpers() {
  static Helpers helpers;
  return helpers;
}

}  // namespace

void Hand_To_Helpers(const std::vector<Helper_Share*>& shares) { The_Helpers().Hand(shares); }

std::vector<Helper_Share*> Take_Back_From_Helpers(const std::vector<Helper_Share*>& shares) {
  return The_Helpers().Take_Back(shares);
}
