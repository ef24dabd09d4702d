#include "platform/Parallel.h"

#include <sched.h>

#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <deque>
#include <new>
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

bool Helper_Group::Wait_For_Ms(int ms) {
  std::unique_lock lock(mutex);
  return finished.wait_for(lock, std::chrono::milliseconds(ms),
                           [this] { return outstanding == 0; });
}

namespace {

// As many helpers as processors: the drawing's caller works beside all but one of them, and work
// the wait started on a helper (the read) still finds one helper for each other processor when it
// shares out in turn.
int Wanted_Helpers() { return std::max(1, Usable_Processors()); }

// Our own helper threads, waiting for shares while the program runs. They are started as the
// shares need them, up to one per processor: a small job (six picture files, a three-line
// trajectory) starts no more threads than it has shares.
class Own_Helpers {
public:
  Own_Helpers() : limit_(Wanted_Helpers()) {}
  ~Own_Helpers() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  int Count() const { return limit_; }

  bool Hand(const std::vector<Helper_Share*>& shares) {
    {
      const std::lock_guard lock(mutex_);
      try {
        // Added at the end of a deque: all of them or, on failure, none.
        queue_.insert(queue_.end(), shares.begin(), shares.end());
      } catch (const std::bad_alloc&) {
        return false;
      }
      const size_t waiting = queue_.size();
      while (threads_.size() < static_cast<size_t>(limit_) && idle_ + starting_ < waiting) {
        try {
          threads_.emplace_back([this] { Serve(); });
          ++starting_;
        } catch (const std::exception&) {
          break;  // fewer helpers: the callers do the shares nobody takes
        }
      }
      if (threads_.empty()) {
        queue_.erase(queue_.end() - static_cast<std::ptrdiff_t>(shares.size()), queue_.end());
        return false;
      }
    }
    if (shares.size() == 1)
      wake_.notify_one();
    else
      wake_.notify_all();
    return true;
  }

  std::vector<Helper_Share*> Take_Back(const std::vector<Helper_Share*>& shares) {
    std::vector<Helper_Share*> left;
    left.reserve(shares.size());
    const std::lock_guard lock(mutex_);
    for (Helper_Share* share : shares) {
      const auto queued = std::find(queue_.begin(), queue_.end(), share);
      if (queued == queue_.end()) continue;
      queue_.erase(queued);
      left.push_back(share);
    }
    return left;
  }

private:
  void Serve() {
    std::unique_lock lock(mutex_);
    --starting_;
    for (;;) {
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      --idle_;
      if (queue_.empty()) return;
      Helper_Share* share = queue_.front();
      queue_.pop_front();
      lock.unlock();
      // Taken off the queue, the share is this thread's: its caller waits for it.
      share->run();
      lock.lock();
    }
  }

  const int limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Helper_Share*> queue_;
  size_t idle_ = 0;      // helpers waiting for a share
  size_t starting_ = 0;  // helpers started that have not reached their wait yet
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Qt's pool of the same size, its threads kept while the program runs.
class Qt_Helpers {
public:
  Qt_Helpers() {
    pool_.setMaxThreadCount(Wanted_Helpers());
    pool_.setExpiryTimeout(-1);
  }
  int Count() const { return pool_.maxThreadCount(); }
  bool Hand(const std::vector<Helper_Share*>& shares) {
    for (Helper_Share* share : shares) pool_.start(share);
    return true;
  }
  std::vector<Helper_Share*> Take_Back(const std::vector<Helper_Share*>& shares) {
    std::vector<Helper_Share*> left;
    for (Helper_Share* share : shares)
      if (pool_.tryTake(share)) left.push_back(share);
    return left;
  }

private:
  QThreadPool pool_;
};

std::atomic<Helper_Pool> chosen_pool{Helper_Pool::Own};

Own_Helpers& Own() {
  static Own_Helpers helpers;
  return helpers;
}

Qt_Helpers& Qt_Pool() {
  static Qt_Helpers helpers;
  return helpers;
}

bool Qt_Pool_Chosen() {
  return chosen_pool.load(std::memory_order_relaxed) == Helper_Pool::Qt_Pool;
}

}  // namespace

void Use_Helper_Pool(Helper_Pool pool) { chosen_pool.store(pool, std::memory_order_relaxed); }

int Helper_Count() { return Qt_Pool_Chosen() ? Qt_Pool().Count() : Own().Count(); }

bool Hand_To_Helpers(const std::vector<Helper_Share*>& shares) {
  return Qt_Pool_Chosen() ? Qt_Pool().Hand(shares) : Own().Hand(shares);
}

std::vector<Helper_Share*> Take_Back_From_Helpers(const std::vector<Helper_Share*>& shares) {
  return Qt_Pool_Chosen() ? Qt_Pool().Take_Back(shares) : Own().Take_Back(shares);
}

Helper_Start::Helper_Start(std::function<void()> work) {
  share_.work = [this, work = std::move(work)] {
    try {
      work();
    } catch (...) {
      failure_ = std::current_exception();  // read by the caller once the group says done
    }
  };
  share_.group = &group_;
  group_.outstanding = 1;
  handed_ = Hand_To_Helpers({&share_});
  // No helper to be had: the work runs here at once, and the caller waits with it.
  if (!handed_) share_.run();
}

Helper_Start::~Helper_Start() {
  Run_Here_If_Untaken();
  group_.Wait();
}

bool Helper_Start::Wait_Ended(int ms) { return group_.Wait_For_Ms(ms); }

bool Helper_Start::Run_Here_If_Untaken() {
  if (!handed_) return false;
  handed_ = false;
  if (Take_Back_From_Helpers({&share_}).empty()) return false;
  share_.run();
  return true;
}
