#pragma once
// Work shared out over threads for the drawing routines: a few tasks, each run once, the calling
// thread among the workers. A task's failure is rethrown on the calling thread after the join, the
// first in task order, so the caller reports it as if the tasks had run one after the other.
//
// The helpers are threads kept from one drawing to the next: a rotation draws sixty times a
// second, and starting threads anew each time costs more than some of the tasks. A share of the
// work no helper has taken yet when the calling thread is done with its own is taken back and done
// there, so the tasks always finish, however busy the helpers are.
#include <condition_variable>
#include <exception>
#include <functional>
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
};

struct Helper_Share {
  std::function<void()> run;
  Helper_Group* group = nullptr;
};

// Queues shares for the helper threads, which are started at the first call; each share a helper
// takes, it runs and then counts done in its group.
void Hand_To_Helpers(const std::vector<Helper_Share*>& shares);
// Takes back the shares no helper has taken yet, and returns them: the caller runs them.
std::vector<Helper_Share*> Take_Back_From_Helpers(const std::vector<Helper_Share*>& shares);

// Runs task(i) for i = 0 to count - 1: on at most `threads` threads (1: all here, in order).
template <class Task>
void Run_Tasks(int count, int threads, Task&& task) {
  if (count <= 0) return;
  if (threads > count) threads = count;
  std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
  const auto run = [&](int i) {
    try {
      task(i);
    } catch (...) {
      failures[static_cast<size_t>(i)] = std::current_exception();
    }
  };
  if (threads <= 1) {
    for (int i = 0; i < count; ++i) run(i);
  } else {
    // Worker w takes tasks w, w + threads, ...: the count is small and the tasks alike.
    const auto worker = [&](int w) {
      for (int i = w; i < count; i += threads) run(i);
    };
    Helper_Group group;
    group.outstanding = threads - 1;
    std::vector<Helper_Share> shares(static_cast<size_t>(threads - 1));
    std::vector<Helper_Share*> handed;
    for (int w = 1; w < threads; ++w) {
      Helper_Share& share = shares[static_cast<size_t>(w - 1)];
      share.run = [&worker, w] { worker(w); };
      share.group = &group;
      handed.push_back(&share);
    }
    Hand_To_Helpers(handed);
    worker(0);
    const std::vector<Helper_Share*> left = Take_Back_From_Helpers(handed);
    for (Helper_Share* share : left) share->run();
    if (!left.empty()) group.Done(static_cast<int>(left.size()));
    group.Wait();
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}
