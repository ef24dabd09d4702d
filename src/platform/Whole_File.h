#pragma once
// A file written crash-safely: the bytes go to a new hidden file in the target's folder, every one
// of them checked, and that file takes the target's place only once it is whole and on the disk.
// A failure, or an object let go before it is put in place, removes the new file and leaves the
// target as it was.
#include <QString>
#include <cstddef>

class Whole_File {
public:
  // Errors are run-time errors: 76 no such folder, 52 a name too long, 75 a folder, FIFO, device
  // or socket at the path (never replaced), 70 a file or folder that takes no writing, 61 no room
  // for a new file. A symbolic link at the path is replaced itself, never written through.
  explicit Whole_File(const QString& path);
  ~Whole_File();
  Whole_File(Whole_File&& other) noexcept;
  Whole_File& operator=(Whole_File&& other) noexcept;
  Whole_File(const Whole_File&) = delete;
  Whole_File& operator=(const Whole_File&) = delete;

  // 61 a full disk, 57 another failure of the device.
  void Write(const char* data, size_t size);
  void Write(const QByteArray& bytes);
  // Every byte on the disk and the new file closed; not yet in place.
  void Finish();
  // The finished file in the target's place.
  void Put_In_Place();
  void Commit() {
    Finish();
    Put_In_Place();
  }
  const QString& Path() const { return path_; }

private:
  QString path_;
  QByteArray temporary_;  // the new file's name, empty once in place or gone
  int fd_ = -1;
  size_t written_ = 0;
  void Discard() noexcept;
  [[noreturn]] void Fail(int error);
};
