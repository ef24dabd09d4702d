#pragma once
// The trajectory file: one sample a line, "X;Y;Z" in the regional number format. Lines end with
// CR LF, LF or a lone CR; a UTF-8 byte-order mark at the start is skipped.
//
// The reader shows nothing and keeps nothing: it takes a path and gives back three series with
// the outcome, and its caller tells the user. The same reader serves the trajectory and the
// reference.
#include <QString>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/Run_Error.h"
#include "platform/Series.h"

// What the caller of a long read holds on to: a flag that stops the read soon after it is set, and
// a report of the fraction done (0 to 1). Both are looked at once a piece of the file, from
// whichever reading thread has the piece, so the report must be cheap and must not throw.
struct Read_Control {
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(double)> progress;
};

enum class Read_Status { Whole, Damaged, Failed, Cancelled };

struct Read_Result {
  Read_Status status = Read_Status::Failed;
  Series X, Y, Z;        // Whole: every sample; Damaged: the good samples before the bad line;
                         // Failed / Cancelled: empty (and their memory given back)
  int64_t bad_line = 0;  // Damaged: 1-based number of the first bad line
  QString message;       // Damaged: the exact text the user reads today (with the separator hint)
  std::optional<Run_Error> error;  // Failed: the error the caller reports under "Read_Data"
};

// Reads the file on `threads` threads (0: as many as the process may run on), in the user's
// regional number format. Opens what the system opens for the path as given. A file that changes
// while it is read is read again; one that keeps changing fails.
Read_Result Read_Trajectory(const QString& path, const Read_Control* control = nullptr,
                            int threads = 0);

// The text the user reads when a line of the file is bad (n, 1-based, counts every line).
QString Bad_Line_Message(const QString& file_name, int64_t line);

// Read_Trajectory in the given decimal separator instead of the regional one, for a read on another
// thread than the one whose regional format counts.
Read_Result Read_Trajectory_In_Format(const QString& path, char decimal_separator,
                                      const Read_Control* control = nullptr, int threads = 0);

// The text the user reads while a trajectory file loads.
QString Reading_Text(const QString& FileName);

// Runs Read_Trajectory as Background_Work through The_Platform().Wait_For(work, Reading_Text(path))
// so the windows stay alive and "Отмена" works; on a platform without windows it runs here.
// complete_lines: a last line without its line end is left out (a writer is still at it), unless
// it is longer than any good line.
Read_Result Read_Trajectory_Waiting(const QString& path, bool complete_lines = false);

// No line of three numbers is longer: a double written out to its last exact digit takes under
// 800 characters, so three of them with blanks to spare fit many times over. A longer line is
// damaged as soon as this much of it is seen, so that a file with no line end in gigabytes is
// judged without holding them.
inline constexpr size_t Longest_Trajectory_Line = size_t(64) << 10;

// The outcome of parsing bytes in memory.
struct Parse_Outcome {
  int64_t good_lines = 0;
  int64_t bad_line = 0;       // 1-based number of the first bad line; 0 when every line was good
  size_t bad_line_start = 0;  // byte offset of that line in the text, when there is one
};

// Parses a whole text's bytes, appending the good samples to x, y, z in field order and stopping
// at the first bad line. The text is cut into the given number of pieces, parsed on as many
// threads as there are pieces and processors (1: one pass on this thread).
Parse_Outcome Parse_Trajectory_In_Pieces(const char* data, size_t size, char decimal_separator,
                                         Series& x, Series& y, Series& z, int pieces);

// Reads one field, blanks and tabs around it allowed; true and the value when it is a number of
// the regional format. Gives bit for bit the value of Parse_Real, only faster on common fields.
bool Parse_Field(const char* first, const char* last, char decimal_separator, double& value);

// The decimal separator a damaged line seems to be written with: the other one of '.' and ','
// when the line (without its line end) reads as three numbers with it; 0 otherwise.
char Other_Decimal_Separator_Of(std::string_view line, char decimal_separator);

// The sentence added to the damaged-line message when the file's separator is not the regional one.
QString Separator_Hint(char file_separator, char regional_separator);
