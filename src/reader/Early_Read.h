#pragma once
// A trajectory read begun before anything asks for it: a run without a window knows its file from
// the command line, so the read can go on while the application starts and the settings are
// read. The first load of the same file in the same number format takes the result instead of
// reading again; anything else reads as always. Only regular files are read early (a FIFO would
// lose what it gave to a read nobody takes), and only long ones: for a short file the thread
// costs more than it hides. Several files may be read early at once (a run's further flights
// beside its trajectory), each once.
#include <QString>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "reader/Trajectory_Reader.h"

class Early_Read {
public:
  // Starts reading path (as the session names it: absolute) when it is a regular file of at least
  // min_bytes; decimal is the separator the load will use; on `threads` threads (0: as many as
  // help), fewer for each of several files read at once, each thread holding a piece's buffer.
  Early_Read(const QString& path, char decimal, qint64 min_bytes, int threads = 0);
  // A read nobody took is stopped and waited for; its memory goes back.
  ~Early_Read();
  Early_Read(const Early_Read&) = delete;
  Early_Read& operator=(const Early_Read&) = delete;

  bool Started() const { return thread_.joinable() || taken_; }

  // The early read of path in the decimal separator, waited for, once; nothing when there is
  // none that matches (another file, another separator, already taken, none started).
  static std::optional<Read_Result> Take(const QString& path, char decimal);

private:
  const QString path_;
  const char decimal_;
  const int threads_;
  std::atomic<bool> cancel_{false};
  Read_Result result_;
  bool taken_ = false;
  std::thread thread_;
};
