#pragma once
// A FIFO at a path the program reads, and a watchdog for the reading: a reader that waits on the
// FIFO for a writer that never comes makes the test fail, not hang.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

inline bool Make_Fifo(const QString& path) {
  return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Runs body on a thread and waits for it; true when it ended within the time. A body still waiting
// on the FIFO then is set free by a writer that opens the FIFO and closes it at once, so that the
// test can go on (and report the hang).
inline bool Ends_Without_Waiting_On(const QString& fifo, const std::function<void()>& body) {
  std::packaged_task<void()> task(body);
  std::future<void> done = task.get_future();
  std::thread runner(std::move(task));
  const bool in_time = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  runner.join();
  done.get();
  return in_time;
}
