// The trajectory reader on arbitrary bytes, in both decimal formats: it must never fault, and the
// one-pass reading, the reading in pieces and a plain line-by-line model of the format must agree
// on the samples, bit for bit, and on the first bad line.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "reader/Trajectory_Reader.h"
#include "platform/Regional_Numbers.h"

namespace {

struct Model_Result {
  Parse_Outcome outcome;
  Series x, y, z;
};

// Lines end at CR LF, LF or CR; a line is three ';'-separated fields, each one Parse_Real accepts.
Model_Result Model(std::string_view text, char decimal) {
  Model_Result result;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int64_t line = 0;
  while (!text.empty()) {
    ++line;
    const size_t stop = std::min(text.find('\n'), text.find('\r'));
    const std::string_view body = text.substr(0, stop);
    double values[3];
    int fields = 0;
    bool good = true;
    size_t from = 0;
    for (;;) {
      const size_t semicolon = body.find(';', from);
      const std::string_view field = body.substr(from, semicolon - from);
      if (fields < 3)
        good =
            good && Parse_Real(field.data(), field.data() + field.size(), decimal, values[fields]);
      ++fields;
      if (semicolon == std::string_view::npos) break;
      from = semicolon + 1;
    }
    if (!good || fields != 3) {
      result.outcome = {line - 1, line};
      return result;
    }
    result.x.push_back(values[0]);
    result.y.push_back(values[1]);
    result.z.push_back(values[2]);
    if (stop == std::string_view::npos) break;
    text.remove_prefix(text.compare(stop, 2, "\r\n") == 0 ? stop + 2 : stop + 1);
  }
  result.outcome = {line, 0};
  return result;
}

bool Same_Series(const Series& a, const Series& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<uint64_t>(a[i]) != std::bit_cast<uint64_t>(b[i])) return false;
  return true;
}

// Names the broken property before stopping, so a crash report says which one it was.
#define Check(condition) \
  ((condition)           \
       ? void()          \
       : (std::fprintf(stderr, "failed: %s (line %d)\n", #condition, __LINE__), std::abort()))

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const char* data = reinterpret_cast<const char*>(bytes);
  // Piece counts up to 8 put cuts after every kind of line end the input happens to have.
  const int pieces = 2 + static_cast<int>(size % 7);
  for (const char decimal : {',', '.'}) {
    const Model_Result expected = Model(std::string_view(data, size), decimal);
    for (const int count : {1, pieces}) {
      // The series are extended, not cleared: a sample already there must stay in front.
      Series x{-1.0}, y{-2.0}, z{-3.0};
      const Parse_Outcome outcome = Parse_Trajectory_In_Pieces(data, size, decimal, x, y, z, count);
      Check(outcome.good_lines == expected.outcome.good_lines);
      Check(outcome.bad_line == expected.outcome.bad_line);
      Check(x.size() == y.size() && y.size() == z.size());
      Check(x.front() == -1.0 && y.front() == -2.0 && z.front() == -3.0);
      x.erase(x.begin());
      y.erase(y.begin());
      z.erase(z.begin());
      Check(Same_Series(x, expected.x) && Same_Series(y, expected.y) && Same_Series(z, expected.z));
    }
  }
  return 0;
}
