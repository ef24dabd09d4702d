// The reader of recordings with a header on arbitrary bytes, in both regional formats: it must
// never fault; reading in one pass and in pieces must agree on the samples, bit for bit, on the
// times, the skipped lines and the first bad line; and skipping bad lines must keep every line
// it does not skip: the samples before the first bad line are those of the read that stops there.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "reader/Recording_Reader.h"

namespace {

bool Same_Series(const Series& a, const Series& b, size_t count) {
  if (a.size() < count || b.size() < count) return false;
  for (size_t i = 0; i < count; ++i)
    if (std::bit_cast<uint64_t>(a[i]) != std::bit_cast<uint64_t>(b[i])) return false;
  return true;
}

bool Same_Samples(const Recording_Result& a, const Recording_Result& b) {
  return a.X.size() == b.X.size() && a.T.size() == b.T.size() &&
         Same_Series(a.X, b.X, a.X.size()) && Same_Series(a.Y, b.Y, a.Y.size()) &&
         Same_Series(a.Z, b.Z, a.Z.size()) && Same_Series(a.T, b.T, a.T.size());
}

#define Check(condition) \
  ((condition)           \
       ? void()          \
       : (std::fprintf(stderr, "failed: %s (line %d)\n", #condition, __LINE__), std::abort()))

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const char* data = reinterpret_cast<const char*>(bytes);
  const int pieces = 2 + static_cast<int>(size % 7);
  // The layout alone, and a choice of columns taken from the input's last bytes.
  for (const char decimal : {',', '.'}) {
    std::optional<Recording_Layout> layout =
        Detect_Recording_Layout(std::string_view(data, size), decimal);
    if (layout) {
      Check(layout->Columns == layout->Names.size());
      Check(layout->Data_Begin <= size);
      for (const int c : layout->Position) Check(c < layout->Columns);
      Check(layout->Time_Column < layout->Columns);
      const size_t tail = std::min<size_t>(size, 12);
      Apply_Column_Choice(*layout, QString::fromLatin1(data + size - tail, qsizetype(tail)),
                          std::string_view(data, size));
    }
    for (const bool skip : {false, true}) {
      Recording_Options options;
      options.Skip_Bad_Lines = skip;
      const Recording_Result one = Parse_Recording_In_Pieces(data, size, options, decimal, 1);
      const Recording_Result many = Parse_Recording_In_Pieces(data, size, options, decimal, pieces);
      Check(one.status == many.status);
      Check(Same_Samples(one, many));
      Check(one.bad_line == many.bad_line);
      Check(one.Skipped_Count() == many.Skipped_Count());
      Check(one.Skipped.size() == many.Skipped.size());
      for (size_t k = 0; k < one.Skipped.size(); ++k)
        Check(one.Skipped[k].first == many.Skipped[k].first &&
              one.Skipped[k].count == many.Skipped[k].count);
      Check(one.X.size() == one.Y.size() && one.Y.size() == one.Z.size());
      Check(one.T.empty() || one.T.size() == one.X.size());
      if (skip) {
        // Only a header whose position is not known stops a read that skips bad lines.
        Check(one.status != Read_Status::Damaged ||
              (one.bad_line == 1 && one.Layout && !one.Layout->Complete()));
        // The read that stops at the first bad line is the start of the one that skips it.
        const Recording_Result stopped =
            Parse_Recording_In_Pieces(data, size, Recording_Options{}, decimal, 1);
        if (stopped.status == Read_Status::Damaged && one.status == Read_Status::Whole &&
            stopped.Layout.has_value() == one.Layout.has_value()) {
          Check(!one.Skipped.empty());
          Check(one.Skipped.front().first == stopped.bad_line);
          Check(Same_Series(one.X, stopped.X, stopped.X.size()));
          Check(Same_Series(one.T, stopped.T, stopped.T.size()));
        }
      }
    }
  }
  return 0;
}
