/*
 * Maps address space for a series' samples, then trims it to the count that was read and passes it
 * to the series without copying. The object owns the mapping until Hand_Over or Release, and a
 * move empties its source, so it is unmapped once. Sizes come from Series_Memory throughout, so
 * that the series can take the mapping over as its own.
 */
#include "reader/Sample_Reservation.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>

#include "platform/Run_Error.h"

namespace {

constexpr size_t Huge_Page = size_t(2) << 20;

}  // namespace

Sample_Reservation::Sample_Reservation(size_t samples) {
  if (samples == 0) return;
  // The two huge pages held back leave room for the rounding and the alignment added below.
  if (samples > (std::numeric_limits<size_t>::max() - 2 * Huge_Page) / sizeof(double))
    Raise(Error_Number::Out_Of_Memory);
  const size_t bytes = Series_Memory::Mapped_Bytes(samples * sizeof(double));
  const size_t length = Series_Memory::Mapping_Length(samples * sizeof(double));
  // Long room starts on a huge page, so that the system can fill it a huge page at a time.
  const bool huge = bytes >= 2 * Huge_Page;
  // One huge page more than needed lets the start move up to a boundary. Mapped at 3 MiB, the room
  // starts at 4 MiB, and the spare 1 MiB at either end is unmapped.
  const size_t mapped = huge ? length + Huge_Page : length;
  void* const memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (memory == MAP_FAILED) Raise(Error_Number::Out_Of_Memory);
  auto* const first = static_cast<char*>(memory);
  char* start = first;
  if (huge) {
    const auto at = reinterpret_cast<uintptr_t>(first);
    start = first + ((at + Huge_Page - 1) / Huge_Page * Huge_Page - at);
    if (start != first) ::munmap(first, static_cast<size_t>(start - first));
    char* const end = start + length;
    if (end != first + mapped) ::munmap(end, static_cast<size_t>(first + mapped - end));
#ifdef MADV_HUGEPAGE
    ::madvise(start, bytes, MADV_HUGEPAGE);
#endif
  }
  Series_Memory::Guard_End(start, samples * sizeof(double));
  values_ = reinterpret_cast<double*>(start);
  capacity_ = samples;
  bytes_ = bytes;
}

Sample_Reservation& Sample_Reservation::operator=(Sample_Reservation&& other) noexcept {
  if (this != &other) {
    Release();
    values_ = other.values_;
    capacity_ = other.capacity_;
    bytes_ = other.bytes_;
    other.values_ = nullptr;
    other.capacity_ = other.bytes_ = 0;
  }
  return *this;
}

void Sample_Reservation::Hand_Over(Series& series, size_t count) {
  if (count > capacity_) Raise(Error_Number::Subscript_Out_Of_Range);
  if (count == 0) {
    Series().swap(series);
    Release();
    return;
  }
  // The pages past the good samples (written by pieces read past a bad line) go back now.
  const size_t keep = Series_Memory::Mapped_Bytes(count * sizeof(double));
  if (keep < bytes_) {
    // The guard moves down with the end: the old one is lifted, and a guard's length stays mapped
    // past the kept bytes.
    Series_Memory::Unguard_End(values_, capacity_ * sizeof(double));
    ::munmap(reinterpret_cast<char*>(values_) + keep + Series_Memory::Guard_Length(),
             bytes_ - keep);
    bytes_ = keep;
    capacity_ = count;
  }
  // The series owns the mapping from here; clearing values_ keeps Release from unmapping it.
  Adopt_Series_Memory(series, values_, count);
  values_ = nullptr;
  capacity_ = bytes_ = 0;
}

void Sample_Reservation::Release() {
  if (!values_) return;
  Series_Memory::Unmap(values_, capacity_ * sizeof(double));
  values_ = nullptr;
  capacity_ = bytes_ = 0;
}
