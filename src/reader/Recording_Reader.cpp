/*
 * Reads a recording, from a file or from bytes in memory, into series of coordinates and, when it
 * has them, times. The first bytes give the layout, a column choice may change it, and a line plan
 * made from it drives the parse in pieces; after that the outcome is turned into a status, file
 * line numbers and a message. Text without a header goes to the plain reader instead, unless bad
 * lines are to be skipped. The reads on a planned layout run inside one guard that turns
 * exceptions into an error in the result and empties the series.
 */
#include "reader/Recording_Reader.h"

#include <QRegularExpression>
#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "platform/Parallel.h"
#include "platform/Regional_Numbers.h"
#include "reader/Early_Read.h"
#include "reader/File_Reading.h"
#include "reader/Piece_Reader.h"

namespace {

using namespace Reader_Internals;

// Preview, file read and in-memory read all detect the layout from a head of this size at most, so
// that they judge the same bytes alike.
constexpr size_t Head_Bytes = Layout_Head_Bytes;
// Line numbers the note on skipped lines names.
constexpr int64_t Named_Skipped_Lines = 10;

const QString No_Columns = QStringLiteral(
    "Первая строка похожа на заголовок, но столбцы координат в ней не найдены; их можно указать "
    "(--columns t,x,y,z).");

// What one parse gives before it is told to the user.
struct Parsed {
  Parse_Outcome outcome;
  std::vector<Skipped_Run> skipped;
  int64_t header_lines = 0;
};

// The plain layout, as a plan reads it when bad lines are skipped.
Recording_Layout Plain_Layout(std::string_view head, char regional) {
  Recording_Layout layout;
  layout.Separator = ';';
  layout.Decimal = regional;
  layout.Columns = 3;
  layout.Position = {0, 1, 2};
  // A UTF-8 byte order mark takes three bytes and would otherwise stand in front of the first
  // number. A head shorter than that compares unequal and starts at 0.
  layout.Data_Begin = head.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  return layout;
}

enum class Settled { Read, Wrong_Choice, Unknown_Columns };

// The layout to read with, into result.Layout (none for the plain one). Wrong_Choice: result.error
// says why the choice does not fit. Unknown_Columns: a header whose position columns are not
// known, in result.Layout for a chooser.
Settled Settle_Layout(std::string_view head, const Recording_Options& options, char regional,
                      Recording_Result& result, Recording_Layout& layout) {
  // Without a detected header, options.Columns is not looked at and result.Layout is not touched,
  // so a caller that tries again has to clear it first.
  std::optional<Recording_Layout> detected = Detect_Recording_Layout(head, regional);
  if (!detected) {
    layout = Plain_Layout(head, regional);
    return Settled::Read;
  }
  if (options.Columns) {
    if (const auto wrong = Apply_Column_Choice(*detected, *options.Columns, head)) {
      result.error = Run_Error(Error_Number::Invalid_Argument, *wrong);
      return Settled::Wrong_Choice;
    }
  }
  result.Layout = detected;
  layout = *detected;
  return detected->Complete() ? Settled::Read : Settled::Unknown_Columns;
}

// A header not understood is a first line that is not a sample, as a plain file's would be: the
// plain reader's message for line 1, and what would help.
void Tell_Unknown_Columns(const QString& path, Recording_Result& result) {
  result.status = Read_Status::Damaged;
  result.bad_line = 1;
  result.message = Bad_Line_Message(path, 1) + QLatin1Char(' ') + No_Columns;
}

template <class Text, class Accept>
Parsed Parse_With(const Text& text, std::string_view head, const Recording_Layout& layout,
                  bool header, const Recording_Options& options, Recording_Result& result,
                  int threads, size_t piece_size, const Read_Control* control, Accept&& accept,
                  std::optional<int64_t> time_origin = std::nullopt) {
  Line_Plan plan = Plan_For(layout, options.Skip_Bad_Lines);
  // The origin is fixed before the text is cut, so that every piece counts its times from the same
  // second. Given by the caller it is taken as is; otherwise it comes from the text at the start
  // of the data, if the head reaches that far.
  if (time_origin) {
    plan.time_origin = *time_origin;
  } else if (layout.Data_Begin < head.size()) {
    const std::string_view first = head.substr(layout.Data_Begin);
    plan.time_origin = Time_Origin_Of(plan, first.data(), first.data() + first.size());
  }
  result.Time_Origin = plan.time_origin;
  Parsed parsed;
  parsed.header_lines = header ? 1 : 0;
  const auto lines = [&plan](const char* p, const char* end, bool at_data_end, size_t limit,
                             double* const* out, const std::atomic<size_t>* first_stop,
                             size_t index, std::vector<Skipped_Run>& skipped) {
    return Parse_Recording_Lines(plan, p, end, at_data_end, limit, out, first_stop, index, skipped);
  };
  // A text that ends inside its header has no data: nothing is read past it.
  const size_t begin = std::min(layout.Data_Begin, text.size());
  // The number of targets is a template argument, hence the two calls. Without a time column T is
  // not a target and stays empty.
  if (plan.timed) {
    Series* const targets[4] = {&result.X, &result.Y, &result.Z, &result.T};
    parsed.outcome = Parse_Pieces<4>(text, begin, targets, threads, piece_size, control, accept,
                                     lines, &parsed.skipped, plan.skip_bad);
  } else {
    Series* const targets[3] = {&result.X, &result.Y, &result.Z};
    parsed.outcome = Parse_Pieces<3>(text, begin, targets, threads, piece_size, control, accept,
                                     lines, &parsed.skipped, plan.skip_bad);
  }
  return parsed;
}

void Tell(const QString& path, const Parsed& parsed, Recording_Result& result) {
  for (const Skipped_Run& run : parsed.skipped)
    result.Skipped.push_back({run.first + 1 + parsed.header_lines, run.count});
  if (parsed.outcome.bad_line != 0) {
    result.status = Read_Status::Damaged;
    result.bad_line = parsed.outcome.bad_line + parsed.header_lines;
    result.message = Bad_Line_Message(path, result.bad_line);
    return;
  }
  result.status = Read_Status::Whole;
  if (!result.Skipped.empty()) result.message = Skipped_Lines_Message(path, result.Skipped);
}

// T, Time_Origin, Layout and Skipped keep their defaults: a plain read has no times, no header and
// no lines left out.
Recording_Result From_Plain(Read_Result&& plain) {
  Recording_Result result;
  result.status = plain.status;
  result.X = std::move(plain.X);
  result.Y = std::move(plain.Y);
  result.Z = std::move(plain.Z);
  result.bad_line = plain.bad_line;
  result.message = std::move(plain.message);
  result.error = std::move(plain.error);
  return result;
}

// Swapping with an empty temporary hands it the old samples, which go when it dies. Status, error
// and Layout are left alone: Guarded sets the first two before it calls this, and a repeated read
// resets Layout itself.
void Let_Go(Recording_Result& result) {
  for (Series* s : {&result.X, &result.Y, &result.Z, &result.T}) Series().swap(*s);
  result.bad_line = 0;
  result.message.clear();
  result.Skipped.clear();
}

// The read as the plain reader's, its failures told the same way.
template <class Body>
Recording_Result Guarded(Body&& body) {
  // The body returns true when its result stands, Damaged with its good samples included. False
  // means that it has already put the reason into result.error; it then ends as Failed, like an
  // exception.
  Recording_Result result;
  try {
    if (body(result)) return result;
  } catch (const Read_Cancelled&) {
    // Read_Cancelled is not a std::exception, so it needs its own handler; std::bad_alloc is one,
    // so it has to be caught ahead of the general case.
    result.status = Read_Status::Cancelled;
  } catch (const Run_Error& error) {
    result.error = error;
  } catch (const std::bad_alloc&) {
    result.error = Run_Error(Error_Number::Out_Of_Memory);
  } catch (const std::exception& other) {
    result.error = Run_Error(Error_Number::Invalid_Argument, QString::fromUtf8(other.what()));
  }
  if (result.status != Read_Status::Cancelled) result.status = Read_Status::Failed;
  Let_Go(result);
  return result;
}

}  // namespace

int64_t Recording_Result::Skipped_Count() const {
  int64_t count = 0;
  for (const Skipped_Lines& run : Skipped) count += run.count;
  return count;
}

int64_t Recording_Result::Line_Of_Sample(int64_t i) const {
  int64_t line = i + 1 + (Layout ? 1 : 0);
  for (const Skipped_Lines& run : Skipped) {
    if (run.first > line) break;
    line += run.count;
  }
  return line;
}

QString Skipped_Lines_Message(const QString& file_name, const std::vector<Skipped_Lines>& skipped) {
  int64_t count = 0;
  QStringList named;
  // The count takes in every run, the names stop at the limit. Runs of 2 lines from 3 and 12 from
  // 9 give the count 14 and the names 3, 4 and 9 to 16, and the ellipsis follows because 14 > 10.
  for (const Skipped_Lines& run : skipped) {
    count += run.count;
    for (int64_t k = 0; k < run.count && named.size() < Named_Skipped_Lines; ++k)
      named << QString::number(run.first + k);
  }
  QString text = QStringLiteral("В файле \"") + file_name +
                 QStringLiteral("\" пропущены поврежденные строки: ") + QString::number(count) +
                 QStringLiteral(" (") +
                 (count == 1 ? QStringLiteral("строка ") : QStringLiteral("строки ")) +
                 named.join(QStringLiteral(", "));
  if (count > named.size()) text += QStringLiteral(", …");
  return text + QStringLiteral(").");
}

Recording_Preview Preview_Recording(const QString& path, int lines) {
  Recording_Preview preview;
  try {
    const File_Descriptor file(Open_Regular_File(path));
    const std::string head = Head_Of(file.get(), Head_Bytes);
    preview.Layout = Detect_Recording_Layout(head, Regional_Decimal_Separator());
    const QString text = QString::fromUtf8(head.data(), static_cast<qsizetype>(head.size()));
    // The pair comes first in the pattern: otherwise a CR LF line end would split twice and leave
    // an empty line between.
    QStringList all = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The last piece may be cut by the head's end.
    if (head.size() == Head_Bytes && !all.isEmpty()) all.removeLast();
    preview.Lines = all.mid(0, lines);
  } catch (const Run_Error& error) {
    preview.error = error;
  }
  return preview;
}

Recording_Result Read_Recording(const QString& path, const Recording_Options& options,
                                const Read_Control* control, int threads, char regional_decimal) {
  // Settled once, so that detection, the parse and the plain reader all use the same separator.
  const char regional = regional_decimal != 0 ? regional_decimal : Regional_Decimal_Separator();
  std::optional<Recording_Result> plain;
  Recording_Result result = Guarded([&](Recording_Result& out) {
    Return_Freed_Series_To_The_System();
    const File_Descriptor file(Open_Regular_File(path));
    {
      const std::string head = Head_Of(file.get(), Head_Bytes);
      if (!options.Skip_Bad_Lines && !Detect_Recording_Layout(head, regional)) {
        // Only a mark that the plain reader is to be used. Its value is never read; the plain read
        // itself runs after the guard, when this descriptor is closed.
        plain.emplace();
        return true;
      }
    }
    std::string head;
    bool header = false;
    const std::optional<Parsed> parsed = Read_Open_File(
        file, threads,
        [&](const File_Text& text, int use, const auto& accept) {
          // Each attempt reads the head afresh, since a file that changed may have another header.
          // Layout is cleared because a plain layout would leave the previous attempt's in place.
          head = Head_Of(file.get(), Head_Bytes);
          Recording_Layout layout;
          out.Layout.reset();
          switch (Settle_Layout(head, options, regional, out, layout)) {
            // An empty optional already stands for unknown columns, so a wrong choice leaves by
            // exception and Guarded stores the error.
            case Settled::Wrong_Choice: throw *out.error;
            case Settled::Unknown_Columns: return std::optional<Parsed>();
            case Settled::Read: break;
          }
          header = out.Layout.has_value();
          return std::optional<Parsed>(Parse_With(text, head, layout, header, options, out, use,
                                                  Piece_Size, control, accept));
        },
        [&] { Let_Go(out); });
    if (parsed)
      Tell(path, *parsed, out);
    else
      Tell_Unknown_Columns(path, out);
    return true;
  });
  // Read as always, on the reader of the plain file; a run that began reading it early takes
  // that read, which is otherwise held unused to the end and the file read twice.
  if (plain) {
    if (std::optional<Read_Result> early = Early_Read::Take(path, regional))
      return From_Plain(std::move(*early));
    return From_Plain(Read_Trajectory_In_Format(path, regional, control, threads));
  }
  return result;
}

Recording_Result Parse_Recording_In_Pieces(const char* data, size_t size,
                                           const Recording_Options& options, char regional,
                                           int pieces) {
  const std::string_view head(data, std::min(size, Head_Bytes));
  if (!options.Skip_Bad_Lines && !Detect_Recording_Layout(head, regional)) {
    Read_Result plain;
    const Parse_Outcome outcome =
        Parse_Trajectory_In_Pieces(data, size, regional, plain.X, plain.Y, plain.Z, pieces);
    // A bad_line of 0 means that no line stopped the parse.
    plain.status = outcome.bad_line != 0 ? Read_Status::Damaged : Read_Status::Whole;
    plain.bad_line = outcome.bad_line;
    if (outcome.bad_line != 0) plain.message = Bad_Line_Message(QString(), outcome.bad_line);
    return From_Plain(std::move(plain));
  }
  return Guarded([&](Recording_Result& out) {
    pieces = std::max(pieces, 1);
    // Rounded up, so that the asked number of pieces covers the text: 10 bytes in 4 pieces gives
    // 13 / 4 = 3, cut as 3, 3, 3 and 1. Pieces is raised to 1 first as it is the divisor, and
    // empty text still gets a piece size of 1.
    const size_t piece =
        std::max<size_t>(1, (size + static_cast<size_t>(pieces) - 1) / static_cast<size_t>(pieces));
    // Under 64 KiB one thread does all the pieces; above it, threads exceed neither the pieces nor
    // the usable processors.
    const int threads =
        size < (size_t(64) << 10) ? 1 : std::min(pieces, std::max(1, Usable_Processors()));
    Recording_Layout layout;
    switch (Settle_Layout(head, options, regional, out, layout)) {
      case Settled::Wrong_Choice: return false;
      case Settled::Unknown_Columns: Tell_Unknown_Columns(QString(), out); return true;
      case Settled::Read: break;
    }
    const Parsed parsed =
        Parse_With(Memory_Text(data, size), head, layout, out.Layout.has_value(), options, out,
                   threads, piece, nullptr, [](size_t, const auto&) {});
    Tell(QString(), parsed, out);
    return true;
  });
}

Recording_Result Parse_Added_Recording_Lines(const char* data, size_t size,
                                             const Recording_Layout& layout, int64_t time_origin) {
  return Guarded([&](Recording_Result& out) {
    // No header among them: the data begins at once.
    Recording_Layout lines = layout;
    // Data_Begin is an offset into the original file; kept, it would drop the first bytes of the
    // added lines. The result still carries the layout as given.
    lines.Data_Begin = 0;
    out.Layout = layout;
    // The empty head is enough because the origin is passed in. Default options stop at the first
    // bad line, and with header false its number counts among these lines alone.
    const Parsed parsed = Parse_With(
        Memory_Text(data, size), std::string_view(), lines, false, Recording_Options{}, out, 1,
        std::max<size_t>(size, 1), nullptr, [](size_t, const auto&) {}, time_origin);
    Tell(QString(), parsed, out);
    return true;
  });
}
