#pragma once
// How a recording with a header line is laid out: its separator and decimal separator, which
// column holds the time and in what form, and which three hold the position. A file whose first
// line is not a header has no layout: it is the plain "X;Y;Z" file, read as always.
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

enum class Time_Form {
  None,  // no time column: samples are a period apart, as in a plain file
  Seconds,
  Milliseconds,
  Microseconds,
  Date_Time,       // ISO 8601 date-times in one column
  Date_And_Clock,  // a date column and a time-of-day column
  Clock            // a time of day alone
};

enum class Position_Kind {
  Cartesian,  // X, Y, Z in metres
  Local,      // E, N, U in metres
  Geographic  // latitude, longitude (degrees), altitude (metres)
};

struct Recording_Layout {
  char Separator = ';';  // ';', ',', '\t', or ' ' for runs of blanks
  char Decimal = '.';
  int Columns = 0;       // fields on every line
  QStringList Names;     // the header's fields as written (trimmed)
  int Time_Column = -1;  // -1: none; with Date_And_Clock, the time-of-day column
  int Date_Column = -1;  // Date_And_Clock only
  Time_Form Time = Time_Form::None;
  // The position's columns in the order X, Y, Z (or E, N, U, or latitude, longitude, altitude).
  std::array<int, 3> Position{-1, -1, -1};
  Position_Kind Kind = Position_Kind::Cartesian;
  // Set when the columns cannot be told for certain; Doubt then says why, for the one who chooses.
  bool Certain = true;
  QString Doubt;
  // Bytes of the header line with its line end (a byte-order mark included): data begins there.
  size_t Data_Begin = 0;

  bool Complete() const { return Position[0] >= 0 && Position[1] >= 0 && Position[2] >= 0; }
};

// The first bytes of a file that tell its layout: a header and the lines after it.
inline constexpr size_t Layout_Head_Bytes = size_t(64) << 10;

// The layout of a text whose first bytes (up to Layout_Head_Bytes; fewer: the whole text) are
// `head`, when its first
// line is a header: two fields or more, none of them a number or a date-time, one with a letter.
// nullopt: no header, the plain layout. regional_decimal serves when the numbers do not tell the
// decimal separator (whole numbers only).
std::optional<Recording_Layout> Detect_Recording_Layout(std::string_view head,
                                                        char regional_decimal);

// A choice of columns as the command line gives it: "t,x,y,z" or "x,y,z", each a header name (any
// case, units in brackets left off) or a 1-based column number. Sets the layout's time and
// position columns and makes it certain; the time's form and the position's kind follow from the
// columns chosen. An error text (nothing changed) when the choice names no such column, repeats
// one, or has not three or four items.
std::optional<QString> Apply_Column_Choice(Recording_Layout& layout, const QString& choice,
                                           std::string_view head);

// The name of a header field without its unit and in lower case: "Alt [m]" -> "alt".
QString Bare_Column_Name(const QString& name);
