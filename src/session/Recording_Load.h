#pragma once
// Loading a recording as the program uses it: read with the windows alive and "Отмена" working, as
// a plain trajectory is; then geographic positions become East, North, Up metres about the first
// sample, a time that goes backwards or repeats stops the load with its line, and the gaps are
// found. A plain file comes out exactly as Read_Trajectory_Waiting gives it.
#include <QString>
#include <optional>
#include <vector>

#include "compute/Local_Geodesy.h"
#include "compute/Recording_Times.h"
#include "reader/Recording_Reader.h"

struct Loaded_Recording {
  // Whole; Damaged (a bad line, a time out of order or a position that is not one: Read.bad_line
  // names the line, Read.message says it); Failed; Cancelled.
  Recording_Result Read;
  std::optional<Geodetic_Point> Origin;  // a geographic recording: where E, N, U count from
  std::vector<Time_Gap> Gaps;            // with a time column
  std::optional<QString> Columns;        // the columns chosen for it, when they were

  Read_Status Status() const { return Read.status; }
};

// Reads as Read_Trajectory_Waiting does, through the platform's wait.
Loaded_Recording Load_Recording_Waiting(const QString& path, const Recording_Options& options = {});

// What follows the read, on its result (for a read made otherwise, and for the tests).
Loaded_Recording Finish_Recording(const QString& path, Recording_Result&& read, int threads = 1);

QString Time_Fault_Message(const QString& file_name, int64_t line, bool repeated);
QString Position_Fault_Message(const QString& file_name, int64_t line);
// The origin a report names: "Начало координат: широта 55,7558°, долгота 37,6173°, высота 150,2 м".
QString Origin_Text(const Geodetic_Point& origin);
