#pragma once
// A loaded coordinate series: one value per sample, index 0 first.
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// A long series is mapped from the system on its own and given back to it whole when let go, so
// that a reader can fill a mapping of its own in parallel and hand it over as the series
// (Adopt_Series_Memory) instead of copying every sample into a fresh allocation.
namespace Series_Memory {

// The address sanitizer watches the heap's blocks, not the mappings taken from the system: in a
// build under it a mapping ends in a page of its own, and that page with whatever lies past the
// series in its last page is marked out of bounds, so that a read or write past the end is caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Watched = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Watched = true;
#else
inline constexpr bool Watched = false;
#endif
#else
inline constexpr bool Watched = false;
#endif

// From this size on a series is a mapping of its own; below it, the heap's.
inline constexpr size_t Mapped_From = size_t(1) << 20;

inline size_t Page_Size() {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

// The bytes `bytes` take in whole pages.
inline size_t Mapped_Bytes(size_t bytes) {
  const size_t page = Page_Size();
  return (bytes + page - 1) / page * page;
}

// The page a watched mapping ends in; none otherwise.
inline size_t Guard_Length() { return Watched ? Page_Size() : 0; }

// The length of the mapping that holds `bytes`: whole pages, and the guard page.
inline size_t Mapping_Length(size_t bytes) { return Mapped_Bytes(bytes) + Guard_Length(); }

// Marks the mapping past its first `bytes` out of bounds for the sanitizer (nothing without it).
inline void Guard_End(void* memory, size_t bytes) {
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(memory) + bytes, Mapping_Length(bytes) - bytes);
}

// Takes the marks off again, before the mapping goes back to the system (a later one may come at
// the same place). Only what Guard_End marked: clearing more would touch the sanitizer's own
// memory for the whole series.
inline void Unguard_End(void* memory, size_t bytes) {
  ASAN_UNPOISON_MEMORY_REGION(static_cast<char*>(memory) + bytes, Mapping_Length(bytes) - bytes);
}

inline void* Map(size_t bytes) {
  void* const memory = ::mmap(nullptr, Mapping_Length(bytes), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  Guard_End(memory, bytes);
  return memory;
}

inline void Unmap(void* memory, size_t bytes) {
  Unguard_End(memory, bytes);
  ::munmap(memory, Mapping_Length(bytes));
}

// A mapping waiting to become the next series allocation of exactly its size on this thread.
struct Handover {
  void* memory = nullptr;
  size_t bytes = 0;
};
inline thread_local Handover pending;

}  // namespace Series_Memory

// Grows a series without writing zeros into the new samples: a series is grown to be filled, and
// a long one comes as the system's fresh pages, zero already, so a pass of zeros would only cost
// time and place every page on the growing thread. The filling threads touch their own parts first.
// Every other construction (a value, a copy) is the standard one.
template <class T>
struct Series_Allocator : std::allocator<T> {
  using value_type = T;
  Series_Allocator() noexcept = default;
  template <class U>
  Series_Allocator(const Series_Allocator<U>&) noexcept {}
  template <class U>
  struct rebind {
    using other = Series_Allocator<U>;
  };

  T* allocate(size_t n) {
    if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    const size_t bytes = n * sizeof(T);
    if (bytes < Series_Memory::Mapped_From) return std::allocator<T>::allocate(n);
    Series_Memory::Handover& handed = Series_Memory::pending;
    if (handed.memory && handed.bytes == bytes) {
      T* const memory = static_cast<T*>(handed.memory);
      handed = {};
      return memory;
    }
    return static_cast<T*>(Series_Memory::Map(bytes));
  }
  void deallocate(T* memory, size_t n) noexcept {
    if (n * sizeof(T) < Series_Memory::Mapped_From)
      std::allocator<T>::deallocate(memory, n);
    else
      Series_Memory::Unmap(memory, n * sizeof(T));
  }

  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Arguments>
  void construct(U* place, Arguments&&... arguments) {
    ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
  }
};

template <class T, class U>
bool operator==(const Series_Allocator<T>&, const Series_Allocator<U>&) noexcept {
  return true;
}

// Growing it (resize, the count constructor) leaves the new values unset: fill what you grow, or
// give the value (assign(n, 0.0), resize(n, 0.0)).
using Series = std::vector<double, Series_Allocator<double>>;

// Makes series the `count` samples already written at memory, a mapping of exactly
// Series_Memory::Mapping_Length(count * sizeof(double)) bytes (from mmap, or shrunk to that). A
// long series owns the mapping from then on; a short one is copied to the heap and the mapping let
// go. What series held before is let go. Should it throw (no memory for the copy), the mapping is
// still the caller's.
inline void Adopt_Series_Memory(Series& series, double* memory, size_t count) {
  const size_t bytes = count * sizeof(double);
  if (bytes < Series_Memory::Mapped_From) {
    Series copy(memory, memory + count);
    series.swap(copy);
    if (memory) Series_Memory::Unmap(memory, bytes);
    return;
  }
  struct Clear {
    ~Clear() { Series_Memory::pending = {}; }
  } clear;
  Series adopted;
  Series_Memory::Guard_End(memory, bytes);
  Series_Memory::pending = {memory, bytes};
  // An empty series asks once for exactly its new capacity, and is handed the mapping.
  adopted.reserve(count);
  // Growing writes nothing (Series_Allocator), so the samples already there stay.
  adopted.resize(count);
  series.swap(adopted);
}

// The last index of a series; an empty series has none (subscript out of range, error 9).
int32_t Last_Index_Of(const Series& series);
