#pragma once

#include <QByteArray>

#include <fcntl.h>
#include <unistd.h>

// A file whose name is raw bytes (not valid UTF-8, or another encoding), made with the system's
// calls because Qt cannot name it, and taken away again at the end of the scope: a temporary
// folder's own removal cannot see such a name and would leave the folder behind.
class Raw_Named_File {
public:
  Raw_Named_File(QByteArray path, const QByteArray& contents) : path_(std::move(path)) {
    const int fd = ::open(path_.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    made_ = ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
    ::close(fd);
  }
  ~Raw_Named_File() { ::unlink(path_.constData()); }
  Raw_Named_File(const Raw_Named_File&) = delete;
  Raw_Named_File& operator=(const Raw_Named_File&) = delete;

  // Whether the file was made with all of its contents.
  bool Made() const { return made_; }

private:
  QByteArray path_;
  bool made_ = false;
};
