#pragma once
// Parsing the lines of a recording with a header into the position's three series and the times,
// by a plan made once from its layout: what each column is, the separator, the decimal separator
// and how a time becomes seconds. Bad lines stop the parse, or are skipped and noted.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "reader/Field_Scan.h"
#include "reader/Line_Parsing.h"
#include "reader/Recording_Layout.h"
#include "reader/Time_Text.h"

namespace Reader_Internals {

// Lines skipped in a piece: `count` lines from the piece's line `first` (0-based) on.
struct Skipped_Run {
  int64_t first = 0, count = 0;
};

struct Line_Plan {
  enum Field : uint8_t {
    Skip,
    Value_X,
    Value_Y,
    Value_Z,
    Time_Number,
    Time_Date_Time,
    Time_Clock,
    Date
  };
  std::vector<uint8_t> fields;  // one a column
  char separator = ';';
  char decimal = '.';
  double time_divisor = 1;  // a number of the time column over it is seconds
  int64_t time_origin = 0;  // the whole second the text's times count from
  bool timed = false;       // a fourth series, the times
  uint8_t time_kind = Time_Number;
  bool skip_bad = false;
};

// The plan for a layout; time_origin is set by the caller (the first line's time).
inline Line_Plan Plan_For(const Recording_Layout& layout, bool skip_bad) {
  Line_Plan plan;
  plan.fields.assign(static_cast<size_t>(layout.Columns), Line_Plan::Skip);
  for (int k = 0; k < 3; ++k)
    plan.fields[static_cast<size_t>(layout.Position[k])] =
        static_cast<uint8_t>(Line_Plan::Value_X + k);
  plan.separator = layout.Separator;
  plan.decimal = layout.Decimal;
  plan.skip_bad = skip_bad;
  plan.timed = layout.Time != Time_Form::None && layout.Time_Column >= 0;
  if (plan.timed) {
    auto& time = plan.fields[static_cast<size_t>(layout.Time_Column)];
    plan.time_kind = Line_Plan::Time_Number;
    switch (layout.Time) {
      case Time_Form::Milliseconds:
        time = Line_Plan::Time_Number;
        plan.time_divisor = 1e3;
        break;
      case Time_Form::Microseconds:
        time = Line_Plan::Time_Number;
        plan.time_divisor = 1e6;
        break;
      case Time_Form::Date_Time: time = plan.time_kind = Line_Plan::Time_Date_Time; break;
      case Time_Form::Date_And_Clock:
        time = plan.time_kind = Line_Plan::Time_Clock;
        plan.fields[static_cast<size_t>(layout.Date_Column)] = Line_Plan::Date;
        break;
      case Time_Form::Clock: time = plan.time_kind = Line_Plan::Time_Clock; break;
      default: time = Line_Plan::Time_Number; break;
    }
  }
  return plan;
}

namespace Recording_Detail {

inline bool Is_Line_End(char c) { return c == '\n' || c == '\r'; }

// The end of the field at p: the separator, a line end or the end.
template <char Separator>
inline const char* Field_End(const char* p, const char* end) {
  if constexpr (Separator == ' ') {
    while (p != end && !Is_Blank(*p) && !Is_Line_End(*p)) ++p;
  } else {
    while (p != end && *p != Separator && !Is_Line_End(*p)) ++p;
  }
  return p;
}

struct Line_Values {
  double value[4];
  Time_Text::Moment date{}, clock{};
};

// One field of kind `field` at p; p is left at the byte after it.
template <char Separator>
[[gnu::always_inline]] inline bool Read_Field(uint8_t field, const char*& p, const char* end,
                                              char decimal, Line_Values& v) {
  if constexpr (Separator == ' ') {
    while (p != end && Is_Blank(*p)) ++p;
  }
  // A field in quotes, as some exports write every field: read without them.
  const char* open = p;
  if constexpr (Separator != ' ') {
    while (open != end && Is_Blank(*open)) ++open;
  }
  if (open != end && *open == '"') [[unlikely]] {
    p = open;
    const char* const stop = Field_End<Separator>(p, end);
    const char* last = stop;
    while (last != p + 1 && Is_Blank(last[-1])) --last;
    bool good = last - p >= 2 && last[-1] == '"';
    const char* q = p + 1;
    --last;
    p = stop;
    if (!good) return false;
    if (field >= Line_Plan::Value_X && field <= Line_Plan::Time_Number)
      return Scan_Field(q, last, decimal, v.value[field - Line_Plan::Value_X]) && q == last;
    switch (field) {
      case Line_Plan::Time_Date_Time: good = Time_Text::Parse_Date_Time(q, last, v.clock); break;
      case Line_Plan::Time_Clock: good = Time_Text::Parse_Clock(q, last, v.clock); break;
      case Line_Plan::Date: good = Time_Text::Parse_Date(q, last, v.date); break;
      default: break;
    }
    return good;
  }
  if (field >= Line_Plan::Value_X && field <= Line_Plan::Time_Number) {
    double& target = v.value[field - Line_Plan::Value_X];
    if constexpr (Separator == ';' || Separator == ',') {
      return Scan_Field(p, end, decimal, target);
    } else {
      // Blanks and tabs would be taken for the number's own: the field is cut first.
      const char* const stop = Field_End<Separator>(p, end);
      const char* q = p;
      const bool good = Scan_Field(q, stop, decimal, target) && q == stop;
      p = stop;
      return good;
    }
  }
  const char* const stop = Field_End<Separator>(p, end);
  bool good = true;
  switch (field) {
    case Line_Plan::Time_Date_Time: good = Time_Text::Parse_Date_Time(p, stop, v.clock); break;
    case Line_Plan::Time_Clock: good = Time_Text::Parse_Clock(p, stop, v.clock); break;
    case Line_Plan::Date: good = Time_Text::Parse_Date(p, stop, v.date); break;
    default: break;
  }
  p = stop;
  return good;
}

template <char Separator>
[[gnu::always_inline]] inline bool Read_Line(const Line_Plan& plan, const char*& p, const char* end,
                                             Line_Values& v) {
  const size_t columns = plan.fields.size();
  const uint8_t* const fields = plan.fields.data();
  for (size_t c = 0;; ++c) {
    if (!Read_Field<Separator>(fields[c], p, end, plan.decimal, v)) return false;
    if (c + 1 == columns) break;
    if constexpr (Separator == ' ') {
      if (p == end || !Is_Blank(*p)) return false;
    } else {
      if (p == end || *p != Separator) return false;
      ++p;
    }
  }
  if constexpr (Separator == ' ') {
    while (p != end && Is_Blank(*p)) ++p;
  }
  return true;
}

// The line's time in seconds from the plan's origin.
[[gnu::always_inline]] inline double Time_Of(const Line_Plan& plan, const Line_Values& v) {
  if (plan.time_kind == Line_Plan::Time_Number) [[likely]]
    return plan.time_divisor == 1 ? v.value[3] : v.value[3] / plan.time_divisor;
  return static_cast<double>(v.date.Seconds + v.clock.Seconds - plan.time_origin) +
         v.clock.Fraction;
}

template <char Separator>
inline Lines_Result Parse_Lines_As(const Line_Plan& plan, const char* p, const char* end,
                                   bool at_data_end, size_t limit, double* const* out,
                                   const std::atomic<size_t>* first_stop, size_t index,
                                   std::vector<Skipped_Run>& skipped) {
  size_t n = 0;     // samples written
  size_t line = 0;  // lines taken
  double* const x = out[0];
  double* const y = out[1];
  double* const z = out[2];
  double* const t = plan.timed ? out[3] : nullptr;
  while (line < limit) {
    if (p == end) return {n, at_data_end ? Piece_End::Ended : Piece_End::Changed};
    const char* const start = p;
    Line_Values v;
    bool good = Read_Line<Separator>(plan, p, end, v);
    if (good && p - start > static_cast<ptrdiff_t>(Longest_Trajectory_Line)) good = false;
    if (good) {
      if (p != end) {
        if (*p == '\n') {
          ++p;
        } else if (*p == '\r') {
          ++p;
          if (p != end && *p == '\n') ++p;
        } else {
          good = false;
        }
      } else if (!at_data_end) {
        return {n, Piece_End::Changed};
      }
    }
    if (!good) {
      // A line cut by the end of what was read is judged once it is longer than any good one.
      if (!at_data_end && !Has_Line_End(start, end) &&
          end - start <= static_cast<ptrdiff_t>(Longest_Trajectory_Line))
        return {n, Piece_End::Changed};
      if (!plan.skip_bad) return {n, Piece_End::Bad_Line, start};
      const int64_t here = static_cast<int64_t>(line);
      if (!skipped.empty() && skipped.back().first + skipped.back().count == here)
        ++skipped.back().count;
      else
        skipped.push_back({here, 1});
      p = start;
      while (p != end && !Is_Line_End(*p)) ++p;
      if (p != end && *p++ == '\r' && p != end && *p == '\n') ++p;
      ++line;
      continue;
    }
    x[n] = v.value[0];
    y[n] = v.value[1];
    z[n] = v.value[2];
    if (t) t[n] = Time_Of(plan, v);
    ++n;
    ++line;
    if (first_stop && (line & 4095) == 0 && first_stop->load(std::memory_order_relaxed) < index)
      return {n, Piece_End::Skipped};
  }
  return {n, Piece_End::Whole};
}

}  // namespace Recording_Detail

// Parses up to `limit` lines from p into out[0..2] (and out[3], the times, when the plan is timed),
// as Parse_Lines does for the plain layout. Skipped lines go to `skipped`; the result's lines are
// the samples written.
inline Lines_Result Parse_Recording_Lines(const Line_Plan& plan, const char* p, const char* end,
                                          bool at_data_end, size_t limit, double* const* out,
                                          const std::atomic<size_t>* first_stop, size_t index,
                                          std::vector<Skipped_Run>& skipped) {
  using namespace Recording_Detail;
  switch (plan.separator) {
    case ',':
      return Parse_Lines_As<','>(plan, p, end, at_data_end, limit, out, first_stop, index, skipped);
    case '\t':
      return Parse_Lines_As<'\t'>(plan, p, end, at_data_end, limit, out, first_stop, index,
                                  skipped);
    case ' ':
      return Parse_Lines_As<' '>(plan, p, end, at_data_end, limit, out, first_stop, index, skipped);
    default:
      return Parse_Lines_As<';'>(plan, p, end, at_data_end, limit, out, first_stop, index, skipped);
  }
}

}  // namespace Reader_Internals

namespace Reader_Internals {

// The whole second the times of a date form count from: the first line's that reads, so that the
// times keep their fraction's digits. 0 for a time in numbers, or when no line in [line, end)
// reads.
inline int64_t Time_Origin_Of(const Line_Plan& plan, const char* line, const char* end) {
  if (!plan.timed || plan.time_kind == Line_Plan::Time_Number) return 0;
  while (line != end) {
    Recording_Detail::Line_Values v;
    const char* p = line;
    bool good;
    switch (plan.separator) {
      case ',': good = Recording_Detail::Read_Line<','>(plan, p, end, v); break;
      case '\t': good = Recording_Detail::Read_Line<'\t'>(plan, p, end, v); break;
      case ' ': good = Recording_Detail::Read_Line<' '>(plan, p, end, v); break;
      default: good = Recording_Detail::Read_Line<';'>(plan, p, end, v); break;
    }
    if (good && (p == end || Recording_Detail::Is_Line_End(*p)))
      return v.date.Seconds + v.clock.Seconds;
    while (line != end && !Recording_Detail::Is_Line_End(*line)) ++line;
    while (line != end && Recording_Detail::Is_Line_End(*line)) ++line;
  }
  return 0;
}

}  // namespace Reader_Internals
