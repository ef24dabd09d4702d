/*
 * Turns a series' size into its last index.
 */
#include "platform/Series.h"

#include "platform/Run_Error.h"

int32_t Last_Index_Of(const Series& series) {
  // Without this test, size() - 1 would wrap and come back as -1.
  if (series.empty()) Raise(Error_Number::Subscript_Out_Of_Range);
  return static_cast<int32_t>(series.size() - 1);
}
