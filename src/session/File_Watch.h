#pragma once
// Tells when a followed file may have changed: the file system's own notices where it gives
// them (inotify on local disks), on the file and on its folder, so that a file replaced by a
// rename or created again is seen too, and a steady look at a fixed interval where it gives none
// (network mounts). Both only say "look again": what changed is read by whoever is told.
#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>
#include <functional>

class File_Watch {
public:
  // changed runs on the watch's thread (the one it was built on), never inside Watch.
  explicit File_Watch(std::function<void()> changed, int poll_ms = 500);
  void Watch(const QString& path);
  void Stop();
  bool Watching() const { return !path_.isEmpty(); }
  // Notices come in bursts: they are gathered into one look after this many milliseconds.
  static constexpr int Gather_Ms = 20;

private:
  void Notice();
  void Rewatch();

  std::function<void()> changed_;
  QString path_;
  QFileSystemWatcher watcher_;
  QTimer poll_, gather_;
};
