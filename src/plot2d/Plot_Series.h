#pragma once
// A series as the last full-screen redraw left it: the loaded values themselves, a working copy
// that the averaging filter changed, or the time steps n - first drawn sample of a time axis.
#include <cstdint>

#include "platform/Series.h"

struct Sample_Times;

class Plot_Series {
public:
  // The loaded values, read in place: without the averaging filter nothing writes to them.
  void Refer_To(const Series& loaded);
  // A working copy for the averaging filter to write into.
  void Copy_Of(const Series& loaded);
  // Entry n is n - first_drawn from first_drawn on and 0 below, for n = 0 .. last_index; computed
  // on reading unless the averaging filter needs a copy to write into.
  void Time_Steps(int32_t last_index, int32_t first_drawn, bool as_copy);
  // The same for samples at times of their own: entry n is where the time plots put sample n,
  // from first_drawn on (0 below), always as a copy.
  void Time_Steps(const Sample_Times& times, int32_t last_index, int32_t first_drawn);
  void Clear();

  // The value at index; subscript out of range (error 9) outside 0 .. Size() - 1.
  double At(int64_t index) const;
  int64_t Size() const;

  // The values as an array, or null for computed time steps.
  const double* Values() const { return source_ ? source_->data() : nullptr; }
  int32_t First_Drawn() const { return first_drawn_; }
  // The working copy (empty unless Copy_Of or Time_Steps with as_copy made one).
  Series& Working() { return copy_; }

private:
  const Series* source_ = nullptr;
  Series copy_;
  int64_t time_size_ = 0;
  int32_t first_drawn_ = 0;
};
