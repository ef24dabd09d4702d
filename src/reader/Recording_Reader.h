#pragma once
// Recordings as loggers write them: a header line naming the columns, a time column, other columns
// beside the position. A file without a header is the plain "X;Y;Z" file and is read by
// Read_Trajectory exactly as always; with a header its layout is told from the first lines
// (Recording_Layout) or chosen, and its lines are read in pieces on every core as the plain file
// is, into the position's three series and, with a time column, the times in seconds.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Run_Error.h"
#include "platform/Series.h"
#include "reader/Recording_Layout.h"
#include "reader/Trajectory_Reader.h"

struct Recording_Options {
  // Lines that do not read are left out and counted; off, the first stops the read as always.
  bool Skip_Bad_Lines = false;
  // The columns as "--columns" gives them ("t,x,y,z", names or numbers); none: as detected.
  std::optional<QString> Columns;
};

// A run of lines left out: `count` lines from the file's line `first` (1-based) on.
struct Skipped_Lines {
  int64_t first = 0, count = 0;
};

struct Recording_Result {
  Read_Status status = Read_Status::Failed;
  // The position: X, Y, Z; E, N, U; or latitude, longitude (degrees) and altitude (metres), as
  // Layout->Kind says. Whole: every good sample; Damaged: the good samples before the bad line.
  Series X, Y, Z;
  // Seconds, one a sample, with a time column; empty without one. A date form counts from
  // Time_Origin; a number is the file's own time in seconds.
  Series T;
  int64_t Time_Origin = 0;  // whole seconds since 1970 (UTC), or since midnight for a time of day
  std::optional<Recording_Layout> Layout;  // none: the plain layout
  int64_t bad_line = 0;                    // Damaged: the file's 1-based line
  QString message;  // Damaged: the text the user reads today; Whole with skipped lines: the note
  std::optional<Run_Error> error;      // Failed (a column choice that does not fit the file too)
  std::vector<Skipped_Lines> Skipped;  // in order
  int64_t Skipped_Count() const;
  // The file's 1-based line of sample i (header and skipped lines counted).
  int64_t Line_Of_Sample(int64_t i) const;
};

// What a chooser of columns shows: the layout told (none: the plain layout) and the first lines.
struct Recording_Preview {
  std::optional<Recording_Layout> Layout;
  QStringList Lines;
  std::optional<Run_Error> error;
};

Recording_Preview Preview_Recording(const QString& path, int lines = 20);

// Reads the file on `threads` threads (0: as many as the process may run on). A file without a
// header and without Skip_Bad_Lines is Read_Trajectory's read, its result as it gives it.
// regional_decimal: the user's decimal separator, 0 for the regional format of this thread.
Recording_Result Read_Recording(const QString& path, const Recording_Options& options = {},
                                const Read_Control* control = nullptr, int threads = 0,
                                char regional_decimal = 0);

// The same on bytes in memory, cut into `pieces` pieces (for the tests and the fuzzing of the
// cuts).
Recording_Result Parse_Recording_In_Pieces(const char* data, size_t size,
                                           const Recording_Options& options, char regional_decimal,
                                           int pieces);

// Lines added to a recording after its load (no header among them), read with the layout and the
// time origin the load found, so that their times count from the same second. Damaged: bad_line
// is the line's number among these lines, 1-based.
Recording_Result Parse_Added_Recording_Lines(const char* data, size_t size,
                                             const Recording_Layout& layout, int64_t time_origin);

// The note on skipped lines: how many, and the first line numbers.
QString Skipped_Lines_Message(const QString& file_name, const std::vector<Skipped_Lines>& skipped);
