#pragma once
// Work shared out over threads for the drawing routines: a few tasks, each run once, the calling
// thread among the workers. A task's failure is rethrown on the calling thread after the join, the
// first in task order, so the caller reports it as if the tasks had run one after the other.
#include <exception>
#include <system_error>
#include <thread>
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
    std::vector<std::jthread> workers;
    int started = 1;
    try {
      for (; started < threads; ++started) workers.emplace_back(worker, started);
    } catch (const std::system_error&) {
      // No thread to be had: this one takes the tasks the missing workers would have run.
    }
    worker(0);
    for (int w = started; w < threads; ++w) worker(w);
  }  // the workers join here
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}
