#pragma once
// The fields of one line of a recording with a header: split at the separator and trimmed of
// blanks, or, for the separator ' ', the runs of blanks and tabs between them.
#include <string_view>
#include <vector>

namespace Recording_Fields {

inline bool Is_Blank(char c) { return c == ' ' || c == '\t'; }

// Without the blanks around it, and without its quotes when it is quoted.
inline std::string_view Trimmed(std::string_view field) {
  while (!field.empty() && Is_Blank(field.front())) field.remove_prefix(1);
  while (!field.empty() && Is_Blank(field.back())) field.remove_suffix(1);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
    field = field.substr(1, field.size() - 2);
  return field;
}

inline std::vector<std::string_view> Split_Fields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  if (separator == ' ') {
    size_t at = 0;
    for (;;) {
      while (at < line.size() && Is_Blank(line[at])) ++at;
      if (at == line.size()) break;
      size_t end = at;
      while (end < line.size() && !Is_Blank(line[end])) ++end;
      fields.push_back(Trimmed(line.substr(at, end - at)));
      at = end;
    }
    return fields;
  }
  size_t at = 0;
  for (;;) {
    const size_t stop = line.find(separator, at);
    fields.push_back(Trimmed(line.substr(at, stop == line.npos ? line.npos : stop - at)));
    if (stop == line.npos) break;
    at = stop + 1;
  }
  return fields;
}

}  // namespace Recording_Fields
