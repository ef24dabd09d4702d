// The read-out beside the plots, for a window that opens after the cursor moved there.
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"

std::optional<QString> Trajectory_Session::Cursor_Read_Out(int axis) const {
  const Series* series[] = {&Data_X, &Data_Y, &Data_Z};
  if (axis < 0 || axis > 2) return std::nullopt;
  const Series& values = *series[axis];
  if (View_Index < 0 || static_cast<size_t>(View_Index) >= values.size()) return std::nullopt;
  return Read_Out_Head(axis) + Real_To_Text(values[static_cast<size_t>(View_Index)]);
}
