#pragma once
// The one runner of parallel work: the drawing routines' tasks, the reader's workers and the
// background work the platform's wait starts all go to the same helper threads, kept from one
// call to the next: a rotation draws sixty times a second, and starting threads anew each time
// costs more than some of the tasks.
//
// A caller hands shares of its work to the helpers and does one share itself. A share no helper
// has taken yet when the caller is done with its own is taken back and done there, so the work
// always finishes however busy the helpers are, also when a share itself shares out again.
#include <QRunnable>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The processors this process may run on (1 when the system does not say).
int Usable_Processors();

// The shares of one call handed to the helpers, and how many of them are still out.
struct Helper_Group {
  std::mutex mutex;
  std::condition_variable finished;
  int outstanding = 0;

  void Done(int shares) {
    const std::lock_guard lock(mutex);
    outstanding -= shares;
    // Under the lock: the caller cannot return, and free the group, before this returns.
    if (outstanding == 0) finished.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex);
    finished.wait(lock, [this] { return outstanding == 0; });
  }
  // True once every share is done, waiting at most ms for it.
  bool Wait_For_Ms(int ms);
};

// One share: a QRunnable, so that Qt's pool can run it as well as our own helpers (the benchmark
// compares the two). Whoever runs it counts it done in its group, as the last thing it does.
struct Helper_Share : QRunnable {
  Helper_Share() { setAutoDelete(false); }
  void run() override {
    work();
    group->Done(1);
  }
  std::function<void()> work;  // must not throw
  Helper_Group* group = nullptr;
};

// Queues shares for the helper threads, which are started at the first call; false when there
// is no helper to take them (nothing is queued then, and the caller runs them).
bool Hand_To_Helpers(const std::vector<Helper_Share*>& shares);
// Takes back the shares no helper has taken yet, and returns them: the caller runs them.
std::vector<Helper_Share*> Take_Back_From_Helpers(const std::vector<Helper_Share*>& shares);

// Which threads take the shares: ours, or a QThreadPool of the same size. Ours is the program's
// (see ARCHITECTURE.md for the figures); the other is there for the benchmark to compare. Switch
// only while no share is out.
enum class Helper_Pool { Own, Qt_Pool };
void Use_Helper_Pool(Helper_Pool pool);
// How many helper threads take shares.
int Helper_Count();

// Runs task(worker) once for each worker = 0 to workers - 1: worker 0 on this thread, the others
// on helpers, and those no helper has started by the time worker 0 ends here after it, in turn.
// So a worker must not wait for another; workers that share out a queue of pieces between them
// finish it whichever of them run. The first failure (in time) is rethrown here after the join.
template <class Task>
void Run_Workers(int workers, Task&& task) {
  std::exception_ptr failure;
  std::mutex failure_lock;
  const auto guarded = [&](int worker) {
    try {
      task(worker);
    } catch (...) {
      const std::lock_guard lock(failure_lock);
      if (!failure) failure = std::current_exception();
    }
  };
  if (workers <= 1) {
    guarded(0);
  } else {
    Helper_Group group;
    group.outstanding = workers - 1;
    const auto shares = std::make_unique<Helper_Share[]>(static_cast<size_t>(workers - 1));
    std::vector<Helper_Share*> handed;
    for (int w = 1; w < workers; ++w) {
      Helper_Share& share = shares[static_cast<size_t>(w - 1)];
      share.work = [&guarded, w] { guarded(w); };
      share.group = &group;
      handed.push_back(&share);
    }
    const bool out = Hand_To_Helpers(handed);
    guarded(0);
    const std::vector<Helper_Share*> left = out ? Take_Back_From_Helpers(handed) : handed;
    for (Helper_Share* share : left) share->run();
    group.Wait();
  }
  if (failure) std::rethrow_exception(failure);
}

// Runs task(i) for i = 0 to count - 1: on at most `threads` threads (1: all here, in order). The
// threads take the next task as each finishes one, so a helper that starts late takes fewer. A
// task's failure is rethrown here after the join, the first in task order, so the caller reports
// it as if the tasks had run one after the other.
template <class Task>
void Run_Tasks(int count, int threads, Task&& task) {
  if (count <= 0) return;
  threads = std::clamp(threads, 1, count);
  std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
  const auto run = [&](int i) {
    try {
      task(i);
    } catch (...) {
      failures[static_cast<size_t>(i)] = std::current_exception();
    }
  };
  if (threads == 1) {
    for (int i = 0; i < count; ++i) run(i);
  } else {
    std::atomic<int> next{0};
    Run_Workers(threads, [&](int) {
      for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) run(i);
    });
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

// Work started on a helper while the caller goes on with something else (the platform's wait
// keeps the windows alive meanwhile). It has always ended when this is destroyed: a start no
// helper took is run on the destroying thread.
class Helper_Start {
public:
  explicit Helper_Start(std::function<void()> work);
  ~Helper_Start();
  Helper_Start(const Helper_Start&) = delete;
  Helper_Start& operator=(const Helper_Start&) = delete;

  // True once the work has ended, waiting at most ms for it.
  bool Wait_Ended(int ms);
  // When no helper has taken the work yet, takes it back and runs it here, to its end; true when
  // it did. Otherwise it goes on where it runs.
  bool Run_Here_If_Untaken();
  // What the work threw, once it has ended; null when it ended normally.
  std::exception_ptr Failure() const { return failure_; }

private:
  std::exception_ptr failure_;
  Helper_Group group_;
  Helper_Share share_;
  bool handed_ = false;
};
