#pragma once
// The load's read of a trajectory file with what it says: a failed read reported under
// "Read_Data", a damaged one in a message box. The trajectory's load and a flight's take it alike.
#include <QString>

#include "reader/Trajectory_Reader.h"

Read_Result Read_Reported(const QString& file);
