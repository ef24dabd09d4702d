/*
 * Splits a settings file's bytes into lines that keep their own line ends, then answers lookups
 * and makes edits on those lines. The constructor settles the line end and the encoding that added
 * lines take by default. No parse result is stored: Parse classifies a line afresh whenever a
 * search passes it, so an edit to lines_ has no index to keep in step. Find_Section gives the
 * starting point, and key searches walk from there to the next header. Bytes joins the lines
 * again, so a line no edit has touched comes back byte for byte.
 */
#include "settings/Ini_Text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QSet>
#include <algorithm>

#include "platform/Run_Error.h"

namespace {
// Its length is the 3 that Text_Start returns; the two must agree.
const QByteArray Utf8_Mark = "\xEF\xBB\xBF";
const char* const Ansi_Code_Page = "windows-1251";

bool Has_Line_Break(QStringView text) {
  return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool Is_Ascii(const QByteArray& bytes) {
  return std::none_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
}

bool Valid_Utf8(const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end an error: a lone D0 byte is refused instead of
  // being held back for a next call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoder runs only when its result is turned into a QString, so hasError() has nothing to
  // report before this assignment.
  const QString ignored = utf8.decode(bytes);
  return !utf8.hasError();
}

QString Decode(const QByteArray& bytes, bool utf8) {
  if (utf8) {
    // fromUtf8 would drop a U+FEFF that opens a value; the file's own mark never reaches here.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
  }
  QStringDecoder ansi(Ansi_Code_Page);
  // Latin-1 gives every byte some character, so a line can still be read where Qt does not offer
  // the code page; Encode_Line then falls back to UTF-8.
  return ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
}

// The text a line's bytes stand for, each line on its own: so the meaning of a line never depends
// on what the other lines hold.
QString Decode_Line(const QByteArray& bytes) { return Decode(bytes, Valid_Utf8(bytes)); }
}  // namespace

Ini_Text::Ini_Text(const QByteArray& bytes) {
  bool end_seen = false;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes.at(i);
    if (c != '\r' && c != '\n') continue;
    // CR LF counts as one end: in "a\r\nb" the CR at 1 gives a length of 2, and the next line
    // starts at 3.
    const qsizetype end_length = (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n') ? 2 : 1;
    Line line{bytes.mid(start, i - start), bytes.mid(i, end_length)};
    if (!end_seen) {
      line_end_ = line.end;
      end_seen = true;
    }
    lines_.push_back(std::move(line));
    i += end_length - 1;
    start = i + 1;
  }
  // Text after the last line end becomes a line with an empty end. A file that closes with a line
  // end gets no extra empty line, so Bytes() returns exactly the input.
  if (start < n) lines_.push_back(Line{bytes.mid(start), QByteArray()});

  if (bytes.startsWith(Utf8_Mark)) return;  // a UTF-8 file says so
  qsizetype utf8_lines = 0;
  qsizetype ansi_lines = 0;
  for (const Line& line : lines_) {
    if (Is_Ascii(line.body)) continue;
    ++(Valid_Utf8(line.body) ? utf8_lines : ansi_lines);
  }
  // A tie goes to UTF-8: one line of each kind keeps it, two windows-1251 lines against one UTF-8
  // line do not.
  main_utf8_ = ansi_lines <= utf8_lines;
}

qsizetype Ini_Text::Text_Start(qsizetype index) const {
  return index == 0 && lines_.front().body.startsWith(Utf8_Mark) ? 3 : 0;
}

// The whole line decides the encoding, not the fragment passed in: a few bytes of a windows-1251
// line could be valid UTF-8 when taken alone. So bytes must come from the line at index.
QString Ini_Text::Decode_Bytes(qsizetype index, const QByteArray& bytes) const {
  const QByteArray& body = lines_[static_cast<size_t>(index)].body;
  return Decode(bytes, Valid_Utf8(body.mid(Text_Start(index))));
}

// The round trip through Decode_Line catches bytes that would change meaning: "Р°" is D0 B0 in
// windows-1251, which read as UTF-8 is the single letter "а", so such a line is written in UTF-8.
QByteArray Ini_Text::Encode_Line(const QString& text, bool utf8) const {
  if (!utf8) {
    QStringEncoder ansi(Ansi_Code_Page);
    if (ansi.isValid()) {
      const QByteArray bytes = ansi.encode(text);
      // A letter the code page lacks would come back as "?", and code-page bytes that happen to
      // form UTF-8 would be read as UTF-8 next time: either way the line goes in UTF-8 instead.
      if (!ansi.hasError() && Decode_Line(bytes) == text) return bytes;
    }
  }
  return text.toUtf8();
}

// The order of the tests decides what an odd line is: "=5" stays Other because it has no name, and
// "[abc=1", lacking a "]", is a key named "[abc". The position of "=" counts from the start of the
// body, mark included, so callers can cut the body with it directly: "  Key = 5" gives the name
// "Key" and position 6.
Ini_Text::Parsed Ini_Text::Parse(qsizetype index) const {
  const QByteArray& body = lines_[static_cast<size_t>(index)].body;
  const qsizetype offset = Text_Start(index);
  const QByteArray text = body.mid(offset).trimmed();
  Parsed parsed;
  if (text.isEmpty()) {
    parsed.kind = Kind::Blank;
  } else if (text.startsWith(';') || text.startsWith('#')) {
    parsed.kind = Kind::Comment;
  } else if (text.startsWith('[') && text.contains(']')) {
    parsed.kind = Kind::Section;
    parsed.name = text.mid(1, text.indexOf(']') - 1).trimmed();
  } else if (const qsizetype equals = body.indexOf('=', offset); equals >= 0) {
    parsed.name = body.mid(offset, equals - offset).trimmed();
    if (!parsed.name.isEmpty()) {
      parsed.kind = Kind::Key;
      parsed.equals = equals;
    }
  }
  return parsed;
}

bool Ini_Text::Same_Name(qsizetype index, const QByteArray& bytes, QStringView name) const {
  return Decode_Bytes(index, bytes).compare(name, Qt::CaseInsensitive) == 0;
}

// Expects a trimmed name: the names from Parse are trimmed, and the comparison forgives only case.
qsizetype Ini_Text::Find_Section(QStringView section) const {
  const qsizetype count = static_cast<qsizetype>(lines_.size());
  for (qsizetype i = 0; i < count; ++i) {
    const Parsed parsed = Parse(i);
    if (parsed.kind == Kind::Section && Same_Name(i, parsed.name, section)) return i;
  }
  return -1;
}

std::optional<QString> Ini_Text::Value(QStringView section, QStringView key) const {
  const std::optional<Key_Place> place = Find_Key(section, key);
  if (!place) return std::nullopt;
  return Decode_Bytes(place->line, Value_Bytes(*place));
}

std::optional<QByteArray> Ini_Text::Raw_Value(QStringView section, QStringView key) const {
  const std::optional<Key_Place> place = Find_Key(section, key);
  if (!place) return std::nullopt;
  return Value_Bytes(*place);
}

std::optional<Ini_Text::Key_Place> Ini_Text::Find_Key(QStringView section, QStringView key) const {
  const qsizetype header = Find_Section(section.trimmed());
  if (header < 0) return std::nullopt;
  const qsizetype count = static_cast<qsizetype>(lines_.size());
  for (qsizetype i = header + 1; i < count; ++i) {
    const Parsed parsed = Parse(i);
    if (parsed.kind == Kind::Section) break;
    if (parsed.kind == Kind::Key && Same_Name(i, parsed.name, key.trimmed()))
      return Key_Place{i, parsed.equals};
  }
  return std::nullopt;
}

// Only the first "=" separates key from value, so "A=b=c" has the value "b=c".
QByteArray Ini_Text::Value_Bytes(const Key_Place& place) const {
  return lines_[static_cast<size_t>(place.line)].body.mid(place.equals + 1).trimmed();
}

// Without this, a section added after a last line "A=1" that has no line end would read back as
// "A=1[B]", part of the value.
void Ini_Text::Terminate_Last_Line() {
  if (!lines_.empty() && lines_.back().end.isEmpty()) lines_.back().end = line_end_;
}

// Expects names already trimmed. Each refused character would make the line read back as something
// else: a section "a]b" would come back as "a", and a key "a=b" with the value 1 as the key "a"
// with the value "b=1".
void Ini_Text::Check_Entry(const QString& section, const QString& key, const QString& value) {
  if (section.isEmpty() || Has_Line_Break(section) || section.contains(QLatin1Char(']')))
    Raise(Error_Number::Invalid_Argument);
  if (key.isEmpty() || Has_Line_Break(key) || key.contains(QLatin1Char('=')) ||
      key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#')) ||
      key.startsWith(QLatin1Char('[')))
    Raise(Error_Number::Invalid_Argument);
  if (Has_Line_Break(value)) Raise(Error_Number::Invalid_Argument);
}

void Ini_Text::Set_Value(const QString& section_in, const QString& key_in, const QString& value,
                         bool utf8_value) {
  const QString section = section_in.trimmed();
  const QString key = key_in.trimmed();
  Check_Entry(section, key, value);

  const qsizetype header = Find_Section(section);
  if (header < 0) {
    Terminate_Last_Line();
    lines_.push_back(Line{Encode_Line('[' + section + ']', main_utf8_), line_end_});
    lines_.push_back(Line{Encode_Line(key + '=' + value, main_utf8_ || utf8_value), line_end_});
    return;
  }
  // Starts at the header, so an empty section gets its key right below it. Blank lines and
  // comments do not move it: after "x=1", a blank line and "[B]", a new key goes directly below
  // "x=1".
  qsizetype last_entry = header;
  const qsizetype count = static_cast<qsizetype>(lines_.size());
  for (qsizetype i = header + 1; i < count; ++i) {
    const Parsed parsed = Parse(i);
    if (parsed.kind == Kind::Section) break;
    if (parsed.kind == Kind::Key && Same_Name(i, parsed.name, key)) {
      QByteArray& body = lines_[static_cast<size_t>(i)].body;
      // A value that stays the same keeps its line exactly as it was, spacing and all.
      const QByteArray old_value = body.mid(parsed.equals + 1).trimmed();
      // A file name equal as text but stored in windows-1251 is still rewritten, because
      // utf8_value asks for its bytes to be UTF-8.
      if (Decode_Bytes(i, old_value) == value && (!utf8_value || Valid_Utf8(old_value))) return;
      // The key as the line spells it, then the new value, in the line's own encoding.
      const qsizetype start = Text_Start(i);
      const QByteArray text = body.mid(start);
      // An ASCII line shows no encoding of its own, so it takes the file's main one.
      const bool utf8 = utf8_value || (Is_Ascii(text) ? main_utf8_ : Valid_Utf8(text));
      // Everything up to "=" is kept, but blanks after it are not: "Key = 5" set to 7 becomes "Key
      // =7". The mark is left out here and put back in front of the encoded text.
      const QString line_text = Decode_Bytes(i, body.mid(start, parsed.equals + 1 - start)) + value;
      body = body.left(start) + Encode_Line(line_text, utf8);
      return;
    }
    if (parsed.kind == Kind::Key || parsed.kind == Kind::Other) last_entry = i;
  }
  // This reference must be done with before the insert below, which may move the lines.
  Line& before = lines_[static_cast<size_t>(last_entry)];
  if (before.end.isEmpty()) before.end = line_end_;
  const auto next = lines_.begin() + last_entry + 1;
  lines_.insert(next,
                Line{Encode_Line(key + '=' + value, main_utf8_ || utf8_value), End_Before(next)});
}

std::vector<std::pair<QString, QString>> Ini_Text::Entries(QStringView section) const {
  std::vector<std::pair<QString, QString>> entries;
  const qsizetype header = Find_Section(section.trimmed());
  if (header < 0) return entries;
  QSet<QString> seen;
  const qsizetype count = static_cast<qsizetype>(lines_.size());
  for (qsizetype i = header + 1; i < count; ++i) {
    const Parsed parsed = Parse(i);
    if (parsed.kind == Kind::Section) break;
    if (parsed.kind != Kind::Key) continue;
    QString key = Decode_Bytes(i, parsed.name);
    // Folding makes the set agree with the case-insensitive lookup: after "Key=1", a line "KEY=2"
    // is skipped.
    const QString folded = key.toCaseFolded();
    if (seen.contains(folded)) continue;
    seen.insert(folded);
    entries.emplace_back(
        std::move(key),
        Decode_Bytes(i, lines_[static_cast<size_t>(i)].body.mid(parsed.equals + 1).trimmed()));
  }
  return entries;
}

QStringList Ini_Text::Sections() const {
  QStringList names;
  const qsizetype count = static_cast<qsizetype>(lines_.size());
  for (qsizetype i = 0; i < count; ++i) {
    const Parsed parsed = Parse(i);
    // A header that occurs twice is listed twice, though lookups see only the first.
    if (parsed.kind == Kind::Section) names << Decode_Bytes(i, parsed.name);
  }
  return names;
}

void Ini_Text::Append_Section(const QString& section_in,
                              const std::vector<std::pair<QString, QString>>& entries) {
  const QString section = section_in.trimmed();
  // New lines gather here and reach lines_ only after every check has passed, so a refused entry
  // leaves the file's lines unchanged.
  std::vector<Line> added;
  added.reserve(entries.size() + 1);
  QSet<QString> seen;
  // "k" is merely a key that passes, so this call tests the section name even when entries is
  // empty.
  Check_Entry(section, QStringLiteral("k"), QString());
  if (Find_Section(section) >= 0) Raise(Error_Number::Invalid_Argument);
  added.push_back(Line{Encode_Line('[' + section + ']', main_utf8_), line_end_});
  for (const auto& [key_in, value] : entries) {
    const QString key = key_in.trimmed();
    Check_Entry(section, key, value);
    const QString folded = key.toCaseFolded();
    if (seen.contains(folded)) Raise(Error_Number::Invalid_Argument);
    seen.insert(folded);
    added.push_back(Line{Encode_Line(key + '=' + value, main_utf8_), line_end_});
  }
  Terminate_Last_Line();
  lines_.insert(lines_.end(), std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
}

QByteArray Ini_Text::End_Before(std::vector<Line>::const_iterator next) const {
  // A lone CR followed by a blank LF line would read back as one CR LF, losing that blank line:
  // the new line takes the LF its neighbour uses instead.
  if (line_end_ == "\r" && next != lines_.end() && next->body.isEmpty() && next->end == "\n")
    return "\n";
  return line_end_;
}

QByteArray Ini_Text::Bytes() const {
  QByteArray bytes;
  for (const Line& line : lines_) bytes += line.body + line.end;
  return bytes;
}
