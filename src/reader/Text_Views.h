#pragma once
// Where the reader's text comes from: bytes in memory, or a file read a piece at a time with
// pread, so that no more than the pieces in hand is ever in memory.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <vector>

#include "platform/Run_Error.h"

namespace Reader_Internals {

// The text changed under the read (cut short, or a line found cut): the read starts again.
struct Text_Changed {};
// Thrown from a reading thread once the caller asked the read to stop.
struct Read_Cancelled {};

struct Text_View {
  const char* bytes;  // the byte at `offset`
  size_t offset, end;
  bool at_data_end;
};

// The text in memory: every view is the text itself, to its end.
class Memory_Text {
public:
  Memory_Text(const char* data, size_t size) : data_(data), size_(size) {}
  size_t size() const { return size_; }
  Text_View Read(size_t from, size_t, std::vector<char>&) const {
    return {data_ + from, from, size_, true};
  }

private:
  const char* data_;
  size_t size_;
};

// The text of an open file of the size it had when the read began.
class File_Text {
public:
  File_Text(int fd, size_t size) : fd_(fd), size_(size) {}
  size_t size() const { return size_; }
  // The bytes [from, to) into buffer, to the size the file had. A file that ends sooner has been
  // cut since: what it held is gone, so nothing read of it stands (Text_Changed).
  Text_View Read(size_t from, size_t to, std::vector<char>& buffer) const {
    to = std::min(to, size_);
    if (buffer.size() < to - from) buffer.resize(to - from);
    size_t got = 0;
    while (from + got < to) {
      const ssize_t n =
          ::pread(fd_, buffer.data() + got, to - from - got, static_cast<off_t>(from + got));
      if (n < 0) {
        if (errno == EINTR) continue;
        Raise(Error_Number::Device_Io);
      }
      if (n == 0) throw Text_Changed{};
      got += static_cast<size_t>(n);
    }
    return {buffer.data(), from, to, to == size_};
  }

private:
  int fd_;
  size_t size_;
};

}  // namespace Reader_Internals
