/*
 * Two timers lead to changed_: the poll calls it at each interval, while a watcher's notice starts
 * a single-shot timer that renews the watches and then calls it. An empty path_ means stopped, and
 * Notice and Rewatch then do nothing.
 */
#include "session/File_Watch.h"

#include <QFileInfo>

File_Watch::File_Watch(std::function<void()> changed, int poll_ms) : changed_(std::move(changed)) {
  poll_.setInterval(poll_ms);
  gather_.setSingleShot(true);
  gather_.setInterval(Gather_Ms);
  QObject::connect(&poll_, &QTimer::timeout, [this] { changed_(); });
  QObject::connect(&gather_, &QTimer::timeout, [this] {
    Rewatch();
    changed_();
  });
  QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, [this] { Notice(); });
  QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] { Notice(); });
}

void File_Watch::Watch(const QString& path) {
  Stop();
  path_ = path;
  Rewatch();
  poll_.start();
}

void File_Watch::Stop() {
  path_.clear();
  poll_.stop();
  gather_.stop();
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
}

void File_Watch::Notice() {
  // A running timer is not restarted, so steady notices cannot put the look off: those at 0, 5 and
  // 15 ms give one look at about 20 ms.
  if (!path_.isEmpty() && !gather_.isActive()) gather_.start();
}

// A file replaced by a rename is another inode, which the watcher no longer follows: the path is
// taken up again after every notice.
void File_Watch::Rewatch() {
  if (path_.isEmpty()) return;
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (QFileInfo::exists(path_)) watcher_.addPath(path_);
  const QString folder = QFileInfo(path_).absolutePath();
  if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
}
