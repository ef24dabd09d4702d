// The settings text on arbitrary bytes: reading a file and writing it back untouched gives the same
// bytes; a write that is refused changes nothing; a write that is taken changes one line or adds
// one or two, and every other line keeps its bytes exactly, whatever encodings the file mixes;
// after the writes, the file read afresh gives every written value and every other key's old value.
#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/Run_Error.h"
#include "settings/Ini_Text.h"

namespace {

// Names the broken property before stopping, so a crash report says which one it was.
#define Check(condition) \
  ((condition)           \
       ? void()          \
       : (std::fprintf(stderr, "failed: %s (line %d)\n", #condition, __LINE__), std::abort()))

// Names and values to write: the program's own, other cases, blanks, Cyrillic (in and out of the
// ANSI code page), and ones the format must refuse.
const char* const Sections[] = {"Program_Settings",
                                "Graph_Settings",
                                "graph_settings",
                                " Printer ",
                                "Раздел",
                                "",
                                "A]B",
                                "x\ny",
                                "[Nested",
                                "S"};
const char* const Keys[] = {
    "InitDir", "Text_Period", "check_full_axes", "Ключ", "", "a=b", ";c", "#c", "[k",
    " k ",     "k\r",         "Window_Left"};
const char* const Values[] = {"",     "C:\\data", "  padded  ", "Данные",      "€Ђ",
                              "中文", "😀",        "a;b=c",      "[x]",         "x\ny",
                              "1,5",  "\t",       "=",          "\xC2\xA0nbsp"};

struct Name_Pair {
  QString section;
  QString key;
};

bool Same_Name(const QString& a, const QString& b) {
  return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The (section, key) pairs the bytes hold, found without the text's own parser; only plain ASCII
// names, so that their meaning does not depend on the file's encoding.
std::vector<Name_Pair> Pairs_In(const QByteArray& bytes) {
  std::vector<Name_Pair> pairs;
  QByteArray section;
  const auto ascii = [](const QByteArray& name) {
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
      return c > ' ' && static_cast<unsigned char>(c) < 127;
    });
  };
  // A byte-order mark opens the text; it is no part of the first line.
  QByteArray normalized = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
  normalized.replace('\r', '\n');
  for (const QByteArray& raw : normalized.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.startsWith('[') && line.contains(']')) {
      section = line.mid(1, line.indexOf(']') - 1).trimmed();
    } else if (const qsizetype equals = line.indexOf('='); equals > 0 && !section.isEmpty()) {
      const QByteArray key = line.left(equals).trimmed();
      if (ascii(section) && ascii(key) && !key.startsWith(';') && !key.startsWith('#'))
        pairs.push_back({QString::fromLatin1(section), QString::fromLatin1(key)});
    }
    if (pairs.size() == 32) break;
  }
  return pairs;
}

// What a written value reads back as: the file keeps no blanks around a value.
QString Stored(const QString& value) {
  qsizetype first = 0, last = value.size();
  const auto blank = [](QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
  };
  while (first < last && blank(value[first])) ++first;
  while (last > first && blank(value[last - 1])) --last;
  return value.mid(first, last - first);
}

struct Raw_Line {
  QByteArray body;
  QByteArray end;
  bool operator==(const Raw_Line&) const = default;
};

// The lines of the bytes, split here rather than by the text under test: at CR LF, LF or a lone CR.
std::vector<Raw_Line> Lines_Of(const QByteArray& bytes) {
  std::vector<Raw_Line> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    const qsizetype length = crlf ? 2 : 1;
    lines.push_back({bytes.mid(start, i - start), bytes.mid(i, length)});
    i += length - 1;
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back({bytes.mid(start), {}});
  return lines;
}

// One write changed one place: either one line replaced, or one or two lines added (a key, or a
// section and its key) where the line before them may have gained the line end it lacked. All the
// lines around that place are the old ones, byte for byte.
void Check_One_Place_Changed(const QByteArray& old_bytes, const QByteArray& new_bytes) {
  const std::vector<Raw_Line> before = Lines_Of(old_bytes);
  const std::vector<Raw_Line> after = Lines_Of(new_bytes);
  const size_t n = before.size();
  const size_t m = after.size();
  Check(m >= n && m - n <= 2);
  size_t prefix = 0;
  while (prefix < n && before[prefix] == after[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < n - prefix && before[n - 1 - suffix] == after[m - 1 - suffix]) ++suffix;
  const size_t old_changed = n - prefix - suffix;
  Check(old_changed <= 1);
  if (old_changed == 0) return;
  if (m == n) {
    // A changed value: the key's line, never a blank one, keeps its line end. (A line added
    // whose line end joined the next line's would pass for a replaced blank line otherwise.)
    Check(!before[prefix].body.trimmed().isEmpty() && before[prefix].end == after[prefix].end);
    return;
  }
  // Lines were added and one old line differs: it may only have gained its line end.
  Check(before[prefix].end.isEmpty() && !after[prefix].end.isEmpty() &&
        before[prefix].body == after[prefix].body);
}

struct Write {
  QString section, key, value;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // The choices come from the input's end, the file from what is left, so a plain INI file is a
  // good seed as it is.
  std::vector<Write> writes(input.ConsumeIntegralInRange<size_t>(0, 3));
  for (Write& write : writes) {
    write.section = QString::fromUtf8(
        Sections[input.ConsumeIntegralInRange<size_t>(0, std::size(Sections) - 1)]);
    write.key =
        QString::fromUtf8(Keys[input.ConsumeIntegralInRange<size_t>(0, std::size(Keys) - 1)]);
    write.value =
        QString::fromUtf8(Values[input.ConsumeIntegralInRange<size_t>(0, std::size(Values) - 1)]);
  }
  if (!writes.empty() && input.ConsumeBool())
    writes.back().value = QString::fromUtf8(input.ConsumeRandomLengthString(300));
  const std::vector<uint8_t> rest = input.ConsumeRemainingBytes<uint8_t>();
  const QByteArray file(reinterpret_cast<const char*>(rest.data()),
                        static_cast<qsizetype>(rest.size()));

  Ini_Text ini(file);
  Check(ini.Bytes() == file);

  const std::vector<Name_Pair> pairs = Pairs_In(file);
  std::vector<std::optional<QString>> before;
  for (const Name_Pair& pair : pairs) before.push_back(ini.Value(pair.section, pair.key));

  std::vector<Write> accepted;
  for (const Write& write : writes) {
    const QByteArray unchanged = ini.Bytes();
    try {
      ini.Set_Value(write.section, write.key, write.value);
    } catch (const Run_Error& error) {
      Check(error.number() == Error_Number::Invalid_Argument);
      Check(ini.Bytes() == unchanged);
      continue;
    }
    const std::optional<QString> now = ini.Value(write.section, write.key);
    Check(now && *now == Stored(write.value));
    Check_One_Place_Changed(unchanged, ini.Bytes());
    accepted.erase(std::remove_if(accepted.begin(), accepted.end(),
                                  [&](const Write& old) {
                                    return Same_Name(old.section, write.section) &&
                                           Same_Name(old.key, write.key);
                                  }),
                   accepted.end());
    accepted.push_back(write);
  }

  // The file as the next run reads it.
  const Ini_Text again(ini.Bytes());
  for (const Write& write : accepted) {
    const std::optional<QString> read = again.Value(write.section, write.key);
    Check(read && *read == Stored(write.value));
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    const bool overwritten = std::any_of(accepted.begin(), accepted.end(), [&](const Write& w) {
      return Same_Name(w.section, pairs[i].section) && Same_Name(w.key, pairs[i].key);
    });
    if (!overwritten) Check(again.Value(pairs[i].section, pairs[i].key) == before[i]);
  }
  return 0;
}
