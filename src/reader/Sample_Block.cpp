#include "reader/Sample_Block.h"

#include <sys/mman.h>

#include <limits>
#include <new>

#include "platform/Run_Error.h"

namespace {
// Below this a block comes from the heap: mapping costs more than such a block holds, and the
// blocks of this size are few next to the samples of a long file.
constexpr size_t Mapped_From = size_t(16) << 10;
}  // namespace

Sample_Block::Sample_Block(size_t lines) {
  if (lines == 0) return;
  if (lines > std::numeric_limits<size_t>::max() / (3 * sizeof(double)))
    Raise(Error_Number::Out_Of_Memory);
  bytes_ = 3 * sizeof(double) * lines;
  if (bytes_ >= Mapped_From) {
    void* const memory =
        ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) Raise(Error_Number::Out_Of_Memory);
    values_ = static_cast<double*>(memory);
    mapped_ = true;
  } else {
    values_ = static_cast<double*>(::operator new(bytes_));
  }
  lines_ = lines;
}

Sample_Block& Sample_Block::operator=(Sample_Block&& other) noexcept {
  if (this != &other) {
    Release();
    values_ = other.values_;
    lines_ = other.lines_;
    bytes_ = other.bytes_;
    mapped_ = other.mapped_;
    other.values_ = nullptr;
    other.lines_ = other.bytes_ = 0;
    other.mapped_ = false;
  }
  return *this;
}

void Sample_Block::Release() {
  if (!values_) return;
  if (mapped_)
    ::munmap(values_, bytes_);
  else
    ::operator delete(values_);
  values_ = nullptr;
  lines_ = bytes_ = 0;
  mapped_ = false;
}
