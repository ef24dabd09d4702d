#include "reader/Early_Read.h"

#include <QFile>
#include <sys/stat.h>

#include <system_error>
#include <utility>

namespace {
// The one read begun early in this process, if any; guarded by its lock.
std::mutex Current_Lock;
Early_Read* Current = nullptr;
}  // namespace

Early_Read::Early_Read(const QString& path, char decimal, qint64 min_bytes)
    : path_(path), decimal_(decimal) {
  struct stat file {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &file) != 0 ||
      !S_ISREG(file.st_mode) || file.st_size < min_bytes)
    return;
  {
    const std::lock_guard<std::mutex> lock(Current_Lock);
    if (Current) return;  // one at a time: the first asked for keeps it
    Current = this;
  }
  try {
    thread_ = std::thread([this] {
      const Read_Control control{&cancel_, {}};
      result_ = Read_Trajectory_In_Format(path_, decimal_, &control);
    });
  } catch (const std::system_error&) {
    // No thread to spare: the load reads the file itself, as without this.
    const std::lock_guard<std::mutex> lock(Current_Lock);
    Current = nullptr;
  }
}

Early_Read::~Early_Read() {
  {
    const std::lock_guard<std::mutex> lock(Current_Lock);
    if (Current == this) Current = nullptr;
  }
  cancel_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

std::optional<Read_Result> Early_Read::Take(const QString& path, char decimal) {
  const std::lock_guard<std::mutex> lock(Current_Lock);
  Early_Read* const early = Current;
  if (!early || early->taken_ || early->path_ != path || early->decimal_ != decimal ||
      !early->thread_.joinable())
    return std::nullopt;
  early->thread_.join();
  early->taken_ = true;
  return std::move(early->result_);
}
