#pragma once
// Reading a file whole for the readers: opened as the system resolves the path, only a regular
// file, and read again when it changes under the read.
#include <QString>
#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/Run_Error.h"
#include "reader/Text_Views.h"

namespace Reader_Internals {

// Pieces are taken from a queue: small enough that a slow core holds the end back by little, large
// enough that a piece's read and its bookkeeping cost next to nothing.
inline constexpr size_t Piece_Size = size_t(256) << 10;
// A file rewritten or cut while it is read is read again, up to this many times in all.
inline constexpr int Read_Attempts = 4;

class File_Descriptor {
public:
  explicit File_Descriptor(int fd) : fd_(fd) {}
  File_Descriptor(const File_Descriptor&) = delete;
  File_Descriptor& operator=(const File_Descriptor&) = delete;
  ~File_Descriptor();
  int get() const { return fd_; }

private:
  int fd_;
};

// Opens the path as the system resolves it, and only a regular file. Opened without blocking and
// judged on the descriptor itself: a pipe put in place of the file must not hang the program, and
// nothing checked by name beforehand can differ from what is read.
int Open_Regular_File(const QString& path);

// What tells a file changed: its size and the time of its last write.
struct File_Stamp {
  off_t size = 0;
  struct timespec written {};
  bool operator==(const File_Stamp& other) const {
    return size == other.size && written.tv_sec == other.written.tv_sec &&
           written.tv_nsec == other.written.tv_nsec;
  }
};
File_Stamp Stamp_Of(int fd);

// The line at offset (up to a few kilobytes, without its line end), read while the file is still
// open: it is what was judged, even if the file is replaced afterwards.
std::string Line_At(int fd, size_t offset);
// Up to `bytes` bytes from the start.
std::string Head_Of(int fd, size_t bytes);

// Large blocks go straight back to the system when freed. Otherwise glibc raises its threshold
// after the first large free, and the series of one load stay in the heap after the next.
void Return_Freed_Series_To_The_System();

// Threads for a file of `size` bytes: one below a megabyte, else as many as the process may use.
int Reader_Threads(size_t size);

[[noreturn]] void Raise_Changed_While_Read();

// Where the file's last line end is followed by a line still being written: the size up to that
// line end. A last line longer than longest_line is left in, to be judged.
size_t Complete_Lines_Size(int fd, size_t size, size_t longest_line);

// Reads the open file by attempt(text, threads, accept) -> Parse_Outcome, where accept is the
// check Parse_Pieces takes before it hands the series over: the file must hold what was read when
// the read began, and the samples must be countable. A recording still being written only grows;
// what it held at the start is read as it was, when its bytes are still there. One that shrank, or
// changed at the same size, is read again after reset(), which empties the series.
// complete_lines: a last line without its line end is left out (a writer is still at it), unless
// it is longer than longest_line.
template <class Attempt, class Reset>
auto Read_Open_File(const File_Descriptor& file, int threads, Attempt&& attempt, Reset&& reset,
                    bool complete_lines = false, size_t longest_line = 0) {
  for (int round = 0; round < Read_Attempts; ++round) {
    const File_Stamp before = Stamp_Of(file.get());
    const auto size = static_cast<size_t>(std::max<off_t>(before.size, 0));
    if (size == 0) {
      // Files of the system's own (under /proc) say 0 and hold more; a read tells them apart.
      if (!Head_Of(file.get(), 1).empty()) continue;  // grown since, or not a plain file
    }
    try {
      const auto accept = [&](size_t good, const auto& unchanged) {
        const File_Stamp now = Stamp_Of(file.get());
        if (!(now == before) && (now.size <= before.size || !unchanged())) throw Text_Changed{};
        if (good > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
          Raise(Error_Number::Overflow);
      };
      const size_t text_size =
          complete_lines ? Complete_Lines_Size(file.get(), size, longest_line) : size;
      return attempt(File_Text(file.get(), text_size),
                     threads > 0 ? threads : Reader_Threads(text_size), accept);
    } catch (const Text_Changed&) {
      reset();
    }
  }
  Raise_Changed_While_Read();
}

}  // namespace Reader_Internals
