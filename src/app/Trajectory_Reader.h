#pragma once
// The trajectory file: one sample a line, "X;Y;Z" in the regional number format. Lines end with
// CR LF, LF or a lone CR; a UTF-8 byte-order mark at the start is skipped.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "state/Public_Variables.h"

struct Parse_Outcome {
  int64_t good_lines = 0;
  int64_t bad_line = 0;  // 1-based number of the first bad line; 0 when every line was good
};

// Parses a whole file's bytes, appending the good samples to x, y, z in field order and stopping at
// the first bad line. Large texts are split into line-aligned pieces parsed in parallel.
Parse_Outcome Parse_Trajectory(const char* data, size_t size, char decimal_separator, Series& x,
                               Series& y, Series& z);

// The same with the text split into the given number of pieces (1: one pass on this thread).
Parse_Outcome Parse_Trajectory_In_Pieces(const char* data, size_t size, char decimal_separator,
                                         Series& x, Series& y, Series& z, int pieces);

// Reads one field, blanks and tabs around it allowed; true and the value when it is a number of
// the regional format. Gives bit for bit the value of Parse_Real, only faster on common fields.
bool Parse_Field(const char* first, const char* last, char decimal_separator, double& value);

// Reads the file into the series from index Vars.Counter on and advances Vars.Counter by the
// number of good lines. True when the whole file was read; a bad line is reported to the user with
// its number, the good samples before it kept.
bool Read_Data(const QString& FileName, Series& Array_X, Series& Array_Y, Series& Array_Z);
