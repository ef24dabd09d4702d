#pragma once
// An INI file held as its own lines, so that setting one key rewrites only that key's line and
// every other byte (comments, blank lines, unknown keys, odd lines, CR LF or LF) stays as the file
// had it.
//
// Lookup rules, shared by reading and writing so both always agree on which line a key is:
// section and key names compare case-insensitively; the first "[section]" of a name counts, and in
// it the first "key=" line; names and values are trimmed of blanks; lines starting with ";" or "#"
// are comments.
//
// Values are text in the ANSI code page, and a file may hold lines of several programs: each line
// is read in its own encoding, UTF-8 when its bytes are valid UTF-8 (what programs on Linux write),
// windows-1251 otherwise (what the Russian ANSI code page writes). So a line nobody changes keeps
// both its bytes and its meaning, whatever the other lines hold. A changed value is written in the
// encoding its line already uses, a new line in the file's main encoding; where that encoding
// cannot hold the text, or its bytes would read as something else, the line is written in UTF-8.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class Ini_Text {
public:
  // An empty file: UTF-8, LF line ends.
  Ini_Text() = default;
  explicit Ini_Text(const QByteArray& bytes);

  // The trimmed value, or nullopt when the section or the key is missing.
  std::optional<QString> Value(QStringView section, QStringView key) const;
  // The same value's bytes as the file holds them, before any decoding.
  std::optional<QByteArray> Raw_Value(QStringView section, QStringView key) const;

  // Sets the key, adding the section at the end of the file or the key after the section's last
  // entry when missing. Raises error 5 for a name or value that would not stay one line of its
  // kind (line breaks anywhere, "]" in a section, "=" in a key, an empty name).
  // utf8: the line is written in UTF-8 whatever the file's encoding (a file name, whose bytes must
  // name that file and no other).
  void Set_Value(const QString& section, const QString& key, const QString& value,
                 bool utf8 = false);

  // Every key of the first section of the name, in the file's order, with its trimmed value; a key
  // met again in the section is left out (the first one counts, as for Value). Empty when the
  // section is missing. One pass over the file, however many keys.
  std::vector<std::pair<QString, QString>> Entries(QStringView section) const;
  // The names of the sections, in the file's order.
  QStringList Sections() const;
  // Adds the section with these entries at the end of the file in one pass, for long lists where
  // a Set_Value each would look the section up each time. Raises error 5 for what Set_Value
  // refuses, for a key given twice and for a section the file already has; nothing is added then.
  void Append_Section(const QString& section,
                      const std::vector<std::pair<QString, QString>>& entries);

  QByteArray Bytes() const;
  // The line end new lines get: the file's first one, LF for a file without any.
  const QByteArray& Line_End() const { return line_end_; }

private:
  struct Line {
    QByteArray body;  // without its line end
    QByteArray end;   // "\r\n", "\n", "\r" or empty for a last line without one
  };
  enum class Kind { Blank, Comment, Section, Key, Other };
  struct Parsed {
    Kind kind = Kind::Other;
    QByteArray name;        // section or key name, trimmed
    qsizetype equals = -1;  // position of "=" in the body of a key line
  };

  struct Key_Place {
    qsizetype line = 0;
    qsizetype equals = 0;
  };
  std::optional<Key_Place> Find_Key(QStringView section, QStringView key) const;
  QByteArray Value_Bytes(const Key_Place& place) const;

  Parsed Parse(qsizetype index) const;
  // Raises error 5 for names or a value that would not stay one line of their kind.
  static void Check_Entry(const QString& section, const QString& key, const QString& value);
  // Where the line's text starts: after the file's byte-order mark on the first line.
  qsizetype Text_Start(qsizetype index) const;
  // Some of a line's bytes, decoded in that line's encoding.
  QString Decode_Bytes(qsizetype index, const QByteArray& bytes) const;
  bool Same_Name(qsizetype index, const QByteArray& bytes, QStringView name) const;
  // Index of the first header of the section, or -1.
  qsizetype Find_Section(QStringView section) const;
  void Terminate_Last_Line();
  // The line end of a line inserted before next, chosen so that it never joins next's own.
  QByteArray End_Before(std::vector<Line>::const_iterator next) const;
  // A line's text as bytes: in windows-1251 when asked and that reads back as the same text,
  // otherwise in UTF-8.
  QByteArray Encode_Line(const QString& text, bool utf8) const;

  std::vector<Line> lines_;
  // The file's main encoding, the one new lines get: windows-1251 when more of its non-ASCII
  // lines are in it than in UTF-8; UTF-8 otherwise (also for a file with a UTF-8 byte-order mark
  // or with no non-ASCII line at all).
  bool main_utf8_ = true;
  QByteArray line_end_ = "\n";
};
