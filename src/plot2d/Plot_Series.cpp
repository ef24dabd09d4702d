/*
 * Keeps one invariant for reading: source_ points at outside values or at copy_, or is null, and
 * then the size is time_size_ and At works each entry out from first_drawn_.
 */
#include "plot2d/Plot_Series.h"

#include "platform/Run_Error.h"
#include "plot2d/Sample_Times.h"

void Plot_Series::Refer_To(const Series& loaded) {
  // Swapping with an empty temporary gives up the old copy's storage as well as its values.
  Series().swap(copy_);
  // Only the address is kept, so the loaded series must outlive its use here.
  source_ = &loaded;
  time_size_ = 0;
}

void Plot_Series::Copy_Of(const Series& loaded) {
  copy_ = loaded;
  source_ = &copy_;
  time_size_ = 0;
}

void Plot_Series::Time_Steps(int32_t last_index, int32_t first_drawn, bool as_copy) {
  first_drawn_ = first_drawn;
  // Widened before adding 1, so the largest last_index cannot overflow; -1 gives an empty series.
  const int64_t size = static_cast<int64_t>(last_index) + 1;
  if (!as_copy) {
    Series().swap(copy_);
    source_ = nullptr;
    time_size_ = size < 0 ? 0 : size;
    return;
  }
  copy_.assign(static_cast<size_t>(size < 0 ? 0 : size), 0.0);
  // With last_index 5 and first_drawn 2 the entries are 0, 0, 0, 1, 2, 3; a negative first_drawn
  // starts at entry 0, already above zero.
  for (int64_t n = first_drawn < 0 ? 0 : first_drawn; n < size; ++n)
    copy_[static_cast<size_t>(n)] = static_cast<double>(n - first_drawn);
  source_ = &copy_;
  time_size_ = 0;
}

void Plot_Series::Time_Steps(const Sample_Times& times, int32_t last_index, int32_t first_drawn) {
  first_drawn_ = first_drawn;
  const int64_t size = static_cast<int64_t>(last_index) + 1;
  copy_.assign(static_cast<size_t>(size < 0 ? 0 : size), 0.0);
  for (int64_t n = first_drawn < 0 ? 0 : first_drawn; n < size; ++n)
    copy_[static_cast<size_t>(n)] = times.Steps(n);
  source_ = &copy_;
  time_size_ = 0;
}

void Plot_Series::Clear() {
  Series().swap(copy_);
  source_ = nullptr;
  time_size_ = 0;
  first_drawn_ = 0;
}

int64_t Plot_Series::Size() const {
  return source_ ? static_cast<int64_t>(source_->size()) : time_size_;
}

double Plot_Series::At(int64_t index) const {
  if (index < 0 || index >= Size()) Raise(Error_Number::Subscript_Out_Of_Range);
  if (source_) return (*source_)[static_cast<size_t>(index)];
  // Must give the same numbers as the filled copy in Time_Steps.
  return index >= first_drawn_ ? static_cast<double>(index - first_drawn_) : 0.0;
}
