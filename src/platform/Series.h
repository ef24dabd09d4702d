#pragma once
// A loaded coordinate series: one value per sample, index 0 first.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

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

// The last index of a series; an empty series has none (subscript out of range, error 9).
int32_t Last_Index_Of(const Series& series);
