#pragma once
// Reads a trajectory as the program's callers do: the reader's message or error shown to the
// user, and the series it gives (the good samples before a bad line too) taken into x, y, z.
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "reader/Trajectory_Reader.h"

// True when the whole file was read. A cancelled read leaves x, y, z as they were.
inline bool Read_As_Caller(const QString& path, Series& x, Series& y, Series& z) {
  Read_Result read = Read_Trajectory_Waiting(path);
  if (read.status == Read_Status::Cancelled) return false;
  if (read.status == Read_Status::Failed) Report_Error(QStringLiteral("Read_Data"), *read.error);
  if (read.status == Read_Status::Damaged) Msg_Box(read.message, Message_Buttons::Ok);
  x = std::move(read.X);
  y = std::move(read.Y);
  z = std::move(read.Z);
  return read.status == Read_Status::Whole;
}
