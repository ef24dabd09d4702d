#pragma once
// Room for one series' samples while a file is parsed: address space for as many samples as the
// file could hold, taken without charging memory for it. A page becomes memory only once a reading
// thread writes a sample there, so room for lines that turn out bad costs nothing, and each page is
// first touched by the thread that fills it. Once the read is through, the room shrinks to the good
// samples and becomes the series itself, with no copy.
#include <cstddef>

#include "platform/Series.h"

class Sample_Reservation {
public:
  Sample_Reservation() = default;
  // Room for `samples` samples; raises out of memory (7) when the system has no such room.
  explicit Sample_Reservation(size_t samples);
  ~Sample_Reservation() { Release(); }
  Sample_Reservation(Sample_Reservation&& other) noexcept {
    *this = static_cast<Sample_Reservation&&>(other);
  }
  Sample_Reservation& operator=(Sample_Reservation&& other) noexcept;
  Sample_Reservation(const Sample_Reservation&) = delete;
  Sample_Reservation& operator=(const Sample_Reservation&) = delete;

  double* data() const { return values_; }
  size_t capacity() const { return capacity_; }

  // Makes series the first `count` samples (count <= capacity); the room past them goes back to
  // the system at once. The reservation is empty afterwards.
  void Hand_Over(Series& series, size_t count);
  void Release();

private:
  double* values_ = nullptr;
  size_t capacity_ = 0;
  size_t bytes_ = 0;  // of the mapping, less the guard page when watched
};
