#pragma once
// The trajectory file: one sample a line, "X;Y;Z" in the regional number format. Lines end with
// CR LF, LF or a lone CR; a UTF-8 byte-order mark at the start is skipped.
#include <QString>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/Series.h"

struct Parse_Outcome {
  int64_t good_lines = 0;
  int64_t bad_line = 0;  // 1-based number of the first bad line; 0 when every line was good
  size_t bad_line_start = 0;  // byte offset of that line in the text, when there is one
  bool cancelled = false;     // stopped by the caller: nothing was added to the series
};

// What the caller of a long read holds on to: a flag that stops the read soon after it is set, and
// a report of the fraction done (0 to 1). Both are looked at once a piece of the file, from
// whichever reading thread has the piece, so the report must be cheap and must not throw.
struct Read_Control {
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(double)> progress;
};

// Parses a whole file's bytes, appending the good samples to x, y, z in field order and stopping at
// the first bad line. The text is cut into the given number of pieces, parsed on as many threads
// as there are pieces and processors (1: one pass on this thread).
Parse_Outcome Parse_Trajectory_In_Pieces(const char* data, size_t size, char decimal_separator,
                                         Series& x, Series& y, Series& z, int pieces);

// Reads the file at path the same way, on the given number of threads (0: as many as the process
// may run on), without holding the whole file in memory. A file that cannot be read raises the
// run-time error Read_Data reports. Only a regular file is read: a pipe or a device is refused.
Parse_Outcome Read_Trajectory_File(const QString& path, char decimal_separator, Series& x,
                                   Series& y, Series& z, int threads = 0,
                                   const Read_Control* control = nullptr);

// Reads one field, blanks and tabs around it allowed; true and the value when it is a number of
// the regional format. Gives bit for bit the value of Parse_Real, only faster on common fields.
bool Parse_Field(const char* first, const char* last, char decimal_separator, double& value);

// The decimal separator a damaged line seems to be written with: the other one of '.' and ','
// when the line (without its line end) reads as three numbers with it; 0 otherwise.
char Other_Decimal_Separator_Of(std::string_view line, char decimal_separator);

// The sentence added to the damaged-line message when the file's separator is not the regional one.
QString Separator_Hint(char file_separator, char regional_separator);

enum class Read_Status { Whole, Damaged, Failed, Cancelled };

// The text the user reads while a trajectory file loads.
QString Reading_Text(const QString& FileName);

// Reads the file into the series from index Counter on and advances Counter by the
// number of good lines. A bad line is reported to the user with its number, the good samples
// before it kept; a failure is reported naming Read_Data. The file is read on a thread of its own
// while the platform keeps the windows alive, and the user may cancel: the series and Counter are
// then as they were.
Read_Status Read_Data_Status(const QString& FileName, Series& Array_X, Series& Array_Y,
                             Series& Array_Z, int32_t& Counter);
// The same; true when the whole file was read.
bool Read_Data(const QString& FileName, Series& Array_X, Series& Array_Y, Series& Array_Z,
               int32_t& Counter);
