#pragma once
// A per-sample result array of the flight analysis. Its memory is left unset when allocated: the
// analysis writes every element from the thread that computes it, so the pages are first touched
// in parallel instead of being cleared on one thread beforehand (a tenth of a second at 10M).
#include <cstddef>
#include <memory>
#include <span>

class Sample_Array {
public:
  Sample_Array() = default;
  explicit Sample_Array(size_t size) : values_(new double[size]), size_(size), capacity_(size) {}

  // Makes the array size elements long, keeping its memory when it is large enough: an analysis
  // run again on the same flight then touches no new page (the kernel clears each new page, which
  // costs more than the analysis itself). The elements are left unset.
  void Reset(size_t size) {
    if (size > capacity_) *this = Sample_Array(size);
    size_ = size;
  }
  void Clear() { size_ = 0; }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  double* data() { return values_.get(); }
  const double* data() const { return values_.get(); }
  double& operator[](size_t k) { return values_[k]; }
  double operator[](size_t k) const { return values_[k]; }
  std::span<const double> View() const { return {values_.get(), size_}; }

private:
  std::unique_ptr<double[]> values_;
  size_t size_ = 0, capacity_ = 0;
};
