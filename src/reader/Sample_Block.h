#pragma once
// The samples one piece of a file gave, held until they are moved into the series. A large block
// is mapped from the system on its own, so that letting it go gives its memory back at once: the
// series fill while the blocks empty, and the two never add up to twice the samples.
#include <cstddef>

class Sample_Block {
public:
  Sample_Block() = default;
  // Room for `lines` samples; raises out of memory (7) when there is none.
  explicit Sample_Block(size_t lines);
  ~Sample_Block() { Release(); }
  Sample_Block(Sample_Block&& other) noexcept { *this = static_cast<Sample_Block&&>(other); }
  Sample_Block& operator=(Sample_Block&& other) noexcept;
  Sample_Block(const Sample_Block&) = delete;
  Sample_Block& operator=(const Sample_Block&) = delete;

  double* X() const { return values_; }
  double* Y() const { return values_ + lines_; }
  double* Z() const { return values_ + 2 * lines_; }
  void Release();

private:
  double* values_ = nullptr;
  size_t lines_ = 0;
  size_t bytes_ = 0;
  bool mapped_ = false;
};
