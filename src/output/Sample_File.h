#pragma once
// The per-sample file of a flight's analysis, beside the trajectory: a header line
// "t;X;Y;Z;v;a;d;e", then one line per sample taken, the fields separated by ';' as in the
// trajectory files, the numbers in the regional format the fields show (Real_To_Text), a field
// left empty where its quantity is undefined at that sample, CR LF line ends.
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "compute/Flight_Analysis.h"

extern const QString Sample_File_Suffix;  // " - анализ.csv"

// "<folder>/<trajectory name with extension> - анализ.csv"; the name is the trajectory's listed
// name, or the last part of its path when it is not listed.
QString Sample_File_Name(const QString& trajectory_path, const QString& trajectory_title);

// A number exactly as Real_To_Text writes it with the given decimal separator.
void Append_Real(double value, char decimal, std::string& out);

// Lines for elements [begin, end) of the analysis; track holds the whole trajectory (sample
// First + k is element k).
void Append_Sample_Lines(const Flight_Analysis& analysis, const Flight_Track& track, int64_t begin,
                         int64_t end, char decimal, std::string& out);

struct Sample_File_Control {
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(double)> progress;  // from the calling thread
};

// Writes the whole file crash-safely: the lines go to a new file in the same folder that replaces
// path only once complete, so a failure or a cancel leaves what was there. The lines are composed
// on several threads. Errors are run-time errors: 76 no such folder, 52 a name too long, 70 a
// folder that takes no file, 75 a folder, FIFO or device at path (never replaced), 61 a full disk,
// 57 another failure of the device, 9 a track shorter than the analysis. False when cancelled
// (nothing written).
bool Write_Sample_File(const Flight_Analysis& analysis, const Flight_Track& track,
                       const QString& path, char decimal,
                       const Sample_File_Control* control = nullptr);
