#include "reader/Early_Read.h"

#include <QFile>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace {
// The reads begun early in this process, one a file and separator; guarded by its lock.
std::mutex Current_Lock;
std::vector<Early_Read*> Current;
}  // namespace

Early_Read::Early_Read(const QString& path, char decimal, qint64 min_bytes, int threads)
    : path_(path), decimal_(decimal), threads_(threads) {
  struct stat file {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &file) != 0 ||
      !S_ISREG(file.st_mode) || file.st_size < min_bytes)
    return;
  {
    const std::lock_guard<std::mutex> lock(Current_Lock);
    // One at a time of a file: the first asked for keeps it.
    for (const Early_Read* other : Current)
      if (other->path_ == path_ && other->decimal_ == decimal_) return;
    Current.push_back(this);
  }
  try {
    thread_ = std::thread([this] {
      const Read_Control control{&cancel_, {}};
      result_ = Read_Trajectory_In_Format(path_, decimal_, &control, threads_);
    });
  } catch (const std::system_error&) {
    // No thread to spare: the load reads the file itself, as without this.
    const std::lock_guard<std::mutex> lock(Current_Lock);
    std::erase(Current, this);
  }
}

Early_Read::~Early_Read() {
  {
    const std::lock_guard<std::mutex> lock(Current_Lock);
    std::erase(Current, this);
  }
  cancel_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

std::optional<Read_Result> Early_Read::Take(const QString& path, char decimal) {
  const std::lock_guard<std::mutex> lock(Current_Lock);
  const auto found = std::find_if(Current.begin(), Current.end(), [&](const Early_Read* e) {
    return e->path_ == path && e->decimal_ == decimal;
  });
  if (found == Current.end()) return std::nullopt;
  Early_Read* const early = *found;
  if (early->taken_ || !early->thread_.joinable()) return std::nullopt;
  early->thread_.join();
  early->taken_ = true;
  return std::move(early->result_);
}
