#pragma once
// Work shared out over threads for the drawing routines: a few tasks, each run once, the calling
// thread among the workers. A task's failure is rethrown on the calling thread after the join, the
// first in task order, so the caller reports it as if the tasks had run one after the other.
//
// The helpers are Qt's pool threads, kept from one drawing to the next: a rotation draws sixty
// times a second, and starting threads anew each time would cost more than some of the tasks.
// A worker the pool cannot start at once is run here instead, so the tasks always finish.
#include <QThreadPool>

#include <exception>
#include <latch>
#include <vector>

// The processors this process may run on (1 when the system does not say).
int Usable_Processors();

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
    std::latch done(threads - 1);
    std::vector<int> here;
    QThreadPool& pool = *QThreadPool::globalInstance();
    for (int w = 1; w < threads; ++w) {
      const bool started = pool.tryStart([&worker, &done, w] {
        worker(w);
        done.count_down();
      });
      if (!started) {
        here.push_back(w);
        done.count_down();
      }
    }
    worker(0);
    for (const int w : here) worker(w);
    done.wait();
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}
