#include "settings/Ini_Text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#include "platform/Run_Error.h"

namespace {
const QByteArray Utf8_Mark = "\xEF\xBB\xBF";
const char* const Ansi_Code_Page = "windows-1251";

bool Has_Line_Break(QStringView text) {
  return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool Is_Utf8_Text(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString ignored = utf8.decode(bytes.startsWith(Utf8_Mark) ? bytes.mid(3) : bytes);
  return !utf8.hasError();
}
}  // namespace

Ini_Text::Ini_Text(const QByteArray& bytes) {
  utf8_ = Is_Utf8_Text(bytes);
  bool end_seen = false;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes.at(i);
    if (c != '\r' && c != '\n') continue;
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
  if (start < n) lines_.push_back(Line{bytes.mid(start), QByteArray()});
}

QString Ini_Text::Decode(const QByteArray& bytes) const {
  if (utf8_) {
    // fromUtf8 would drop a U+FEFF that opens a value; the file's own mark never reaches here.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
  }
  QStringDecoder ansi(Ansi_Code_Page);
  return ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
}

QByteArray Ini_Text::Body_As_Utf8(size_t index) const {
  const QByteArray& body = lines_[index].body;
  // A byte-order mark stays one: decoded in the code page it would become letters before the
  // first section's name.
  if (index == 0 && body.startsWith(Utf8_Mark)) return Utf8_Mark + Decode(body.mid(3)).toUtf8();
  return Decode(body).toUtf8();
}

QByteArray Ini_Text::Encode(const QString& text) {
  if (!utf8_) {
    QStringEncoder ansi(Ansi_Code_Page);
    if (ansi.isValid()) {
      const QByteArray bytes = ansi.encode(text);
      // A character the code page lacks would come back as "?": rather than lose it, the whole
      // file moves to UTF-8, which every reader of ours takes for what it is.
      if (!ansi.hasError() && Decode(bytes) == text) return bytes;
    }
    for (size_t i = 0; i < lines_.size(); ++i) lines_[i].body = Body_As_Utf8(i);
    utf8_ = true;
  }
  return text.toUtf8();
}

Ini_Text::Parsed Ini_Text::Parse(qsizetype index) const {
  const QByteArray& body = lines_[static_cast<size_t>(index)].body;
  const qsizetype offset = (index == 0 && body.startsWith(Utf8_Mark)) ? 3 : 0;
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

bool Ini_Text::Same_Name(const QByteArray& bytes, QStringView name) const {
  return Decode(bytes).compare(name, Qt::CaseInsensitive) == 0;
}

qsizetype Ini_Text::Find_Section(QStringView section) const {
  const qsizetype count = static_cast<qsizetype>(lines_.size());
  for (qsizetype i = 0; i < count; ++i) {
    const Parsed parsed = Parse(i);
    if (parsed.kind == Kind::Section && Same_Name(parsed.name, section)) return i;
  }
  return -1;
}

std::optional<QString> Ini_Text::Value(QStringView section, QStringView key) const {
  const qsizetype header = Find_Section(section.trimmed());
  if (header < 0) return std::nullopt;
  const qsizetype count = static_cast<qsizetype>(lines_.size());
  for (qsizetype i = header + 1; i < count; ++i) {
    const Parsed parsed = Parse(i);
    if (parsed.kind == Kind::Section) break;
    if (parsed.kind == Kind::Key && Same_Name(parsed.name, key.trimmed()))
      return Decode(lines_[static_cast<size_t>(i)].body.mid(parsed.equals + 1).trimmed());
  }
  return std::nullopt;
}

void Ini_Text::Terminate_Last_Line() {
  if (!lines_.empty() && lines_.back().end.isEmpty()) lines_.back().end = line_end_;
}

void Ini_Text::Set_Value(const QString& section_in, const QString& key_in, const QString& value) {
  const QString section = section_in.trimmed();
  const QString key = key_in.trimmed();
  if (section.isEmpty() || Has_Line_Break(section) || section.contains(QLatin1Char(']')))
    Raise(Error_Number::Invalid_Argument);
  if (key.isEmpty() || Has_Line_Break(key) || key.contains(QLatin1Char('=')) ||
      key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#')) ||
      key.startsWith(QLatin1Char('[')))
    Raise(Error_Number::Invalid_Argument);
  if (Has_Line_Break(value)) Raise(Error_Number::Invalid_Argument);

  // Encoding may move the file to UTF-8; deciding that for all three parts at once keeps them in
  // one encoding.
  Encode(section + key + value);
  const QByteArray section_bytes = Encode(section);
  const QByteArray key_bytes = Encode(key);
  const QByteArray value_bytes = Encode(value);

  const qsizetype header = Find_Section(section);
  if (header < 0) {
    Terminate_Last_Line();
    lines_.push_back(Line{'[' + section_bytes + ']', line_end_});
    lines_.push_back(Line{key_bytes + '=' + value_bytes, line_end_});
    return;
  }
  qsizetype last_entry = header;
  const qsizetype count = static_cast<qsizetype>(lines_.size());
  for (qsizetype i = header + 1; i < count; ++i) {
    const Parsed parsed = Parse(i);
    if (parsed.kind == Kind::Section) break;
    if (parsed.kind == Kind::Key && Same_Name(parsed.name, key)) {
      // A value that stays the same keeps its line exactly as it was, spacing and all.
      QByteArray& body = lines_[static_cast<size_t>(i)].body;
      if (body.mid(parsed.equals + 1).trimmed() != value_bytes)
        body = body.left(parsed.equals + 1) + value_bytes;
      return;
    }
    if (parsed.kind == Kind::Key || parsed.kind == Kind::Other) last_entry = i;
  }
  Line& before = lines_[static_cast<size_t>(last_entry)];
  if (before.end.isEmpty()) before.end = line_end_;
  lines_.insert(lines_.begin() + last_entry + 1, Line{key_bytes + '=' + value_bytes, line_end_});
}

QByteArray Ini_Text::Bytes() const {
  QByteArray bytes;
  for (const Line& line : lines_) bytes += line.body + line.end;
  // A file read in the code page whose last non-UTF-8 bytes an edit replaced would be read as UTF-8
  // next time, and its other non-ASCII values would change meaning: it moves to UTF-8 whole.
  if (!utf8_ && Is_Utf8_Text(bytes) &&
      std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; })) {
    QByteArray converted;
    for (size_t i = 0; i < lines_.size(); ++i) converted += Body_As_Utf8(i) + lines_[i].end;
    return converted;
  }
  return bytes;
}
