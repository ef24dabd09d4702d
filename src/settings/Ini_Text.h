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
// Values are text in the ANSI code page: a file whose bytes are valid UTF-8 is read and written as
// UTF-8, any other file as windows-1251, so a value taken from a Windows-made file goes back as the
// same bytes.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class Ini_Text {
 public:
  // An empty file: UTF-8, LF line ends.
  Ini_Text() = default;
  explicit Ini_Text(const QByteArray& bytes);

  // The trimmed value, or nullopt when the section or the key is missing.
  std::optional<QString> Value(QStringView section, QStringView key) const;

  // Sets the key, adding the section at the end of the file or the key after the section's last
  // entry when missing. Raises error 5 for a name or value that would not stay one line of its
  // kind (line breaks anywhere, "]" in a section, "=" in a key, an empty name).
  void Set_Value(const QString& section, const QString& key, const QString& value);

  QByteArray Bytes() const;
  bool Is_Utf8() const { return utf8_; }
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

  Parsed Parse(qsizetype index) const;
  QString Decode(const QByteArray& bytes) const;
  QByteArray Encode(const QString& text);
  // A line's body re-encoded from the code page to UTF-8.
  QByteArray Body_As_Utf8(size_t index) const;
  bool Same_Name(const QByteArray& bytes, QStringView name) const;
  // Index of the first header of the section, or -1.
  qsizetype Find_Section(QStringView section) const;
  void Terminate_Last_Line();

  std::vector<Line> lines_;
  bool utf8_ = true;
  QByteArray line_end_ = "\n";
};
