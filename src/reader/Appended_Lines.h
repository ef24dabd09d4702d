#pragma once
// A trajectory file that is still being written: each look reads only the bytes added since the
// last one and hands over the samples of the lines they complete. A last line without its line end
// waits for it; a file that shrank or was replaced by another (another inode), or is gone, is
// told apart so the caller can read it again or stop.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/Run_Error.h"
#include "platform/Series.h"
#include "reader/Recording_Layout.h"

enum class Append_Status {
  Nothing_New,  // no new complete line
  Appended,     // new samples (and possibly a new value for the last, unfinished one)
  Restart,      // shrunk or replaced: only a read from the start tells what it holds
  Vanished,     // no file at the path
  Damaged,      // an appended line is not a sample: the good ones before it are handed over
  Failed        // the file could not be read
};

struct Append_Result {
  Append_Status status = Append_Status::Nothing_New;
  // The samples to add. When Replace_Last is set, the first of them replaces the series' last
  // sample: the line it came from had no line end yet when it was loaded (Damaged with no sample:
  // that line turned out bad, and the last sample goes).
  Series X, Y, Z;
  Series T;  // a recording with a time column (Read_As): the new samples' times, s
  bool Replace_Last = false;
  int64_t Bad_Line = 0;            // Damaged: its 1-based number in the whole file
  QString Message;                 // Damaged: the reader's text for it
  std::optional<Run_Error> Error;  // Failed
};

class Appended_Lines {
public:
  // Takes up the file as a whole read of it left it: `samples` samples, read from the file as it
  // is now. Reads at most the file's last line to see whether it was finished. False (with the
  // error) when the file cannot be looked at.
  // unfinished_in_series false: the series hold the complete lines only, and an unfinished last
  // line is waited for.
  bool Start(const QString& path, int64_t samples, std::optional<Run_Error>& error,
             bool unfinished_in_series = true);
  // The bytes added since the last look, in the regional number format (decimal). Each look first
  // reads again the last bytes already seen: a file rewritten in place, even one that grew since,
  // no longer holds them, and is read again from the start (Restart).
  Append_Result Read_New(char decimal);
  // From now on the added lines are a recording's with this layout, below its header line, their
  // times counted from time_origin as its load counted them (the decimal given to Read_New is
  // then not used). Start takes the plain layout up again.
  void Read_As(const Recording_Layout& layout, int64_t time_origin);

  bool Started() const { return started_; }
  // Samples the series holds by this reader's count: the complete lines and an unfinished one.
  int64_t Samples() const { return lines_ + (partial_loaded_ ? 1 : 0); }
  const QString& Path() const { return path_; }
  // Bytes taken up as complete lines so far.
  int64_t Consumed() const { return consumed_; }

private:
  // How much of what was seen each look reads again, and how much of what was added it reads at
  // once.
  static constexpr int64_t Tail_Bytes = 4096;
  static constexpr int64_t Piece_Bytes = int64_t(32) << 20;

  QString path_;
  bool started_ = false;
  uint64_t device_ = 0, inode_ = 0;
  int64_t consumed_ = 0;   // bytes up to the end of the last complete line
  int64_t size_seen_ = 0;  // the file's size at the last look
  int64_t lines_ = 0;      // complete lines up to consumed_
  // The series holds a sample for the unfinished line after consumed_.
  bool partial_loaded_ = false;
  // The last complete line ended in a CR, which an LF may still follow.
  bool after_cr_ = false;
  // The last bytes seen before size_seen_, from tail_from_ on.
  QByteArray tail_;
  int64_t tail_from_ = 0;

  // A recording with a header: its layout and time origin, and the header's line, which the line
  // numbers count.
  std::optional<Recording_Layout> layout_;
  int64_t time_origin_ = 0;
  int64_t header_lines_ = 0;

  bool Still_Holds_Tail(int fd) const;
  bool Keep_Tail(int fd);
};
