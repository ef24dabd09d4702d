/*
 * Reads a trajectory into three series and hands back the outcome as a value. The direct entry
 * points and the background work all end in Read_In_Format, which calls Read_File and turns a bad
 * line, a cancellation or a caught error into fields of Read_Result. Read_Trajectory_Waiting first
 * asks for a read begun earlier, then gives a File_Read to the platform and takes its result after
 * the wait. The decimal separator is settled before the parsing and passed down as a character.
 * Parse_Trajectory_In_Pieces feeds bytes in memory to the same Parse_Text.
 */
#include "reader/Trajectory_Reader.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "reader/Early_Read.h"
#include "reader/File_Reading.h"
#include "reader/Piece_Reader.h"

namespace {

using namespace Reader_Internals;

// Reads the file into x, y, z, which are empty. Raises a run-time error, or Read_Cancelled.
Parse_Outcome Read_File(const QString& path, char decimal, Series& x, Series& y, Series& z,
                        int threads, std::string& bad_line_text, const Read_Control* control,
                        bool complete_lines) {
  Return_Freed_Series_To_The_System();
  const File_Descriptor file(Open_Regular_File(path));
  // The first callback parses the text it is given, the second empties the series. Parsing
  // appends, so samples of an abandoned attempt would stand before those of the next one if they
  // were not dropped.
  return Read_Open_File(
      file, threads,
      [&](const File_Text& text, int use, const auto& accept) {
        const Parse_Outcome outcome =
            Parse_Text(text, decimal, x, y, z, use, Piece_Size, control, accept);
        // Taken here because file lives only until this function returns, and the caller needs the
        // line's text for the separator hint.
        if (outcome.bad_line != 0) bad_line_text = Line_At(file.get(), outcome.bad_line_start);
        return outcome;
      },
      [&] {
        Series().swap(x);
        Series().swap(y);
        Series().swap(z);
      },
      complete_lines, Longest_Trajectory_Line);
}

Read_Result Read_In_Format(const QString& path, char decimal, const Read_Control* control,
                           int threads, bool complete_lines = false) {
  Read_Result result;
  // The order of the handlers matters: std::bad_alloc derives from std::exception, and after it
  // would be reported as an invalid argument.
  try {
    std::string bad_line_text;
    const Parse_Outcome outcome = Read_File(path, decimal, result.X, result.Y, result.Z, threads,
                                            bad_line_text, control, complete_lines);
    // Lines count from 1, so 0 can stand for no bad line.
    if (outcome.bad_line == 0) {
      result.status = Read_Status::Whole;
      return result;
    }
    result.status = Read_Status::Damaged;
    result.bad_line = outcome.bad_line;
    result.message = Bad_Line_Message(path, outcome.bad_line);
    if (const char other = Other_Decimal_Separator_Of(bad_line_text, decimal))
      result.message += QLatin1Char(' ') + Separator_Hint(other, decimal);
    return result;
  } catch (const Read_Cancelled&) {
    result.status = Read_Status::Cancelled;
  } catch (const Run_Error& error) {
    result.error = error;
  } catch (const std::bad_alloc&) {
    result.error = Run_Error(Error_Number::Out_Of_Memory);
  } catch (const std::exception& other) {
    result.error = Run_Error(Error_Number::Invalid_Argument, QString::fromUtf8(other.what()));
  }
  // What a read that did not finish filled goes back to the system, not to the caller.
  Series().swap(result.X);
  Series().swap(result.Y);
  Series().swap(result.Z);
  result.bad_line = 0;
  result.message.clear();
  return result;
}

// The read as the platform runs it, on a thread of the platform's choosing.
class File_Read : public Background_Work {
public:
  File_Read(const QString& path, char decimal, bool complete_lines)
      : path_(path), decimal_(decimal), complete_lines_(complete_lines) {}
  void Run(const std::function<void(double)>& report) override {
    // Borrows cancel_ and lives for this call, which is as long as the read needs it.
    const Read_Control control{&cancel_, report};
    result = Read_In_Format(path_, decimal_, &control, 0, complete_lines_);
  }
  // Relaxed order is enough, since the flag publishes no other data.
  void Cancel() override { cancel_.store(true, std::memory_order_relaxed); }

  // Filled by Run; to be taken once the wait is over.
  Read_Result result;

private:
  const QString path_;
  const char decimal_;
  const bool complete_lines_;
  std::atomic<bool> cancel_{false};
};

}  // namespace

QString Bad_Line_Message(const QString& file_name, int64_t line) {
  return QStringLiteral("Файл \"") + file_name + QStringLiteral("\" поврежден в строке ") +
         QString::number(line) +
         QStringLiteral(
             ": неверно указанные данные или данные отсутствуют. Для анализа файла "
             "желательно использовать Notepad++.");
}

Read_Result Read_Trajectory(const QString& path, const Read_Control* control, int threads) {
  return Read_In_Format(path, Regional_Decimal_Separator(), control, threads);
}

Read_Result Read_Trajectory_In_Format(const QString& path, char decimal_separator,
                                      const Read_Control* control, int threads) {
  return Read_In_Format(path, decimal_separator, control, threads);
}

QString Reading_Text(const QString& FileName) {
  return QStringLiteral("Загрузка файла \"") + FileName + QStringLiteral("\"");
}

Read_Result Read_Trajectory_Waiting(const QString& path, bool complete_lines) {
  // Taken here: the regional format belongs to the caller's thread.
  const char decimal = Regional_Decimal_Separator();
  // The same file read whole, begun while the run started.
  if (!complete_lines)
    if (std::optional<Read_Result> early = Early_Read::Take(path, decimal))
      return std::move(*early);
  File_Read read(path, decimal, complete_lines);
  // Running out of memory in the wait itself comes back as a failed result, like an error inside
  // the read.
  try {
    The_Platform().Wait_For(read, Reading_Text(path));
  } catch (const std::bad_alloc&) {
    Read_Result failed;
    failed.error = Run_Error(Error_Number::Out_Of_Memory);
    return failed;
  }
  // A member is not moved implicitly on return, so without std::move the result would be copied,
  // series included.
  return std::move(read.result);
}

Parse_Outcome Parse_Trajectory_In_Pieces(const char* data, size_t size, char decimal_separator,
                                         Series& x, Series& y, Series& z, int pieces) {
  // Zero or a negative count becomes one, which also keeps the division below from dividing by
  // zero.
  pieces = std::max(pieces, 1);
  // Rounded up, so that the size does not call for an extra piece: 10 bytes in 3 pieces give (10 +
  // 2) / 3 = 4, where 3 would leave a fourth. Empty text gets a size of 1.
  const size_t piece =
      std::max<size_t>(1, (size + static_cast<size_t>(pieces) - 1) / static_cast<size_t>(pieces));
  // Short texts are cut all the same, so that every cut is tried, but parsed on this thread.
  const int threads =
      size < (size_t(64) << 10) ? 1 : std::min(pieces, std::max(1, Usable_Processors()));
  // With no control this parse cannot be cancelled and reports no progress.
  return Parse_Text(Memory_Text(data, size), decimal_separator, x, y, z, threads, piece, nullptr,
                    [](size_t, const auto&) {});
}
