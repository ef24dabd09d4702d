/*
 * Tells the layout of a recording from the start of its text, and applies a user's own choice of
 * columns. Lines_Of cuts the text into a header and sample lines; names are reduced to a bare form
 * plus unit and looked up as roles, and the sampled values then confirm or cast doubt on what the
 * names suggest. Both entry points fill a Recording_Layout step by step, and the order matters:
 * separator and column count first, then the decimal separator, then the time's form, since each
 * step reads fields with what was settled before. Lines and fields are views into the caller's
 * `head`, so it must outlive them.
 */
#include "reader/Recording_Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Regional_Numbers.h"
#include "reader/Recording_Fields.h"
#include "reader/Time_Text.h"

namespace {

using Recording_Fields::Split_Fields;

// Lines looked at to tell the layout.
constexpr int Sample_Lines = 32;

const QString Doubt_No_Position = QStringLiteral("Не найдены столбцы координат");
const QString Doubt_Two_Positions = QStringLiteral("В файле несколько наборов координат");
const QString Doubt_Repeated = QStringLiteral("Несколько столбцов с одним назначением");
const QString Doubt_Two_Times = QStringLiteral("Несколько столбцов времени");
const QString Doubt_Time_Unit = QStringLiteral("Единица времени не указана");
const QString Doubt_Time_Values = QStringLiteral("Столбец времени не читается");
const QString Doubt_Decimal = QStringLiteral("Десятичный разделитель неясен");
const QString Doubt_Values = QStringLiteral("Значения координат не читаются");

// What a name says of its column; None means the name is in no table entry. Date is kept apart
// from Time because it serves only beside a time-of-day column.
enum class Role { None, Time, Date, X, Y, Z, East, North, Up, Latitude, Longitude, Altitude };

struct Named_Role {
  const char16_t* name;
  Role role;
};

// Matched against what Parse_Name returns, so an entry must be in lower case, with "_" for blanks
// and hyphens, and must not end in "_" and a unit: that ending is cut before the lookup and the
// entry would never match.
constexpr Named_Role Role_Names[] = {
    {u"t", Role::Time},
    {u"time", Role::Time},
    {u"timestamp", Role::Time},
    {u"время", Role::Time},
    {u"datetime", Role::Time},
    {u"date_time", Role::Time},
    {u"utc", Role::Time},
    {u"time_utc", Role::Time},
    {u"utc_time", Role::Time},
    {u"gps_time", Role::Time},
    {u"time_boot", Role::Time},
    {u"метка_времени", Role::Time},
    {u"date", Role::Date},
    {u"дата", Role::Date},
    {u"utc_date", Role::Date},
    {u"gps_date", Role::Date},
    {u"x", Role::X},
    {u"pos_x", Role::X},
    {u"position_x", Role::X},
    {u"y", Role::Y},
    {u"pos_y", Role::Y},
    {u"position_y", Role::Y},
    {u"z", Role::Z},
    {u"pos_z", Role::Z},
    {u"position_z", Role::Z},
    {u"e", Role::East},
    {u"east", Role::East},
    {u"восток", Role::East},
    {u"n", Role::North},
    {u"north", Role::North},
    {u"север", Role::North},
    {u"u", Role::Up},
    {u"up", Role::Up},
    {u"вверх", Role::Up},
    {u"lat", Role::Latitude},
    {u"latitude", Role::Latitude},
    {u"широта", Role::Latitude},
    {u"lon", Role::Longitude},
    {u"lng", Role::Longitude},
    {u"long", Role::Longitude},
    {u"longitude", Role::Longitude},
    {u"долгота", Role::Longitude},
    {u"alt", Role::Altitude},
    {u"altitude", Role::Altitude},
    {u"height", Role::Altitude},
    {u"h", Role::Altitude},
    {u"высота", Role::Altitude},
    {u"elevation", Role::Altitude},
    {u"ele", Role::Altitude},
    {u"alt_msl", Role::Altitude},
    {u"alt_hae", Role::Altitude},
};

// Units a name may end with after "_", or hold in brackets; time units say the time's form.
struct Named_Unit {
  const char16_t* name;
  Time_Form time;  // None for a unit of length or angle
};
// Letters that look alike are separate entries because the comparison is by character: Latin "m"
// and Cyrillic "м", Latin "s" and Cyrillic "с", and the two characters in use for micro.
constexpr Named_Unit Unit_Names[] = {
    {u"s", Time_Form::Seconds},
    {u"sec", Time_Form::Seconds},
    {u"с", Time_Form::Seconds},
    {u"сек", Time_Form::Seconds},
    {u"ms", Time_Form::Milliseconds},
    {u"msec", Time_Form::Milliseconds},
    {u"мс", Time_Form::Milliseconds},
    {u"us", Time_Form::Microseconds},
    {u"usec", Time_Form::Microseconds},
    {u"µs", Time_Form::Microseconds},
    {u"μs", Time_Form::Microseconds},
    {u"мкс", Time_Form::Microseconds},
    {u"m", Time_Form::None},
    {u"м", Time_Form::None},
    {u"deg", Time_Form::None},
    {u"град", Time_Form::None},
    {u"°", Time_Form::None},
    {u"km", Time_Form::None},
};

// Three answers: nullopt for text that is no unit, Time_Form::None for a unit of length or angle,
// otherwise the time's form. Callers cut a suffix off a name only when the answer is not nullopt.
std::optional<Time_Form> Unit_Of(QStringView unit) {
  for (const Named_Unit& u : Unit_Names)
    if (unit == QStringView(u.name)) return u.time;
  return std::nullopt;
}

struct Parsed_Name {
  QString bare;
  Time_Form unit = Time_Form::None;  // a time unit named with it
};

// Strips units in a fixed order: brackets, comma, last "_", then glued to "time". So "Alt [m]"
// gives "alt", "Время, с" gives "время" with Seconds, and "time_boot_ms" gives "time_boot" with
// Milliseconds. The name is in lower case from the start, as the tables need.
Parsed_Name Parse_Name(const QString& written) {
  Parsed_Name out;
  QString name = written.trimmed().toLower();
  // A unit in brackets: "alt [m]", "time (ms)", "t{s}".
  for (const auto& [open, close] : {std::pair{u'[', u']'}, {u'(', u')'}, {u'{', u'}'}}) {
    const qsizetype at = name.indexOf(QChar(open));
    if (at < 0) continue;
    const qsizetype end = name.indexOf(QChar(close), at);
    // An unclosed bracket runs to the end of the name: "time [ms" still gives the unit "ms".
    const QString unit = name.mid(at + 1, end < 0 ? -1 : end - at - 1).trimmed();
    if (const auto form = Unit_Of(unit)) out.unit = *form;
    // The bracket goes even when its text is no known unit, and what follows it stays:
    // "alt[m]_msl" becomes "alt_msl".
    name = (name.left(at) + (end < 0 ? QString() : name.mid(end + 1))).trimmed();
  }
  // A unit after a comma, as Russian headers write it: "Время, с".
  if (const qsizetype comma = name.lastIndexOf(QChar(u',')); comma > 0) {
    if (const auto form = Unit_Of(QStringView(name).mid(comma + 1).trimmed())) {
      // A unit of length or angle is cut off too, but does not wipe out a time unit found earlier.
      if (*form != Time_Form::None) out.unit = *form;
      name = name.left(comma).trimmed();
    }
  }
  // Must come before the search for "_", so that "time ms" and "time-ms" are read like "time_ms",
  // and "position-x" finds "position_x" in the table.
  name.replace(QChar(u' '), QChar(u'_'));
  name.replace(QChar(u'-'), QChar(u'_'));
  // A unit after the last "_": "time_us", "alt_m"; or glued to "time": "timeus".
  const qsizetype underscore = name.lastIndexOf(QChar(u'_'));
  // Above 0, not at it, so that a name beginning with its only "_" is never cut to nothing. In
  // "pos_x" the ending is no unit and the name stays whole.
  if (underscore > 0) {
    if (const auto form = Unit_Of(QStringView(name).mid(underscore + 1))) {
      out.unit = *form == Time_Form::None ? out.unit : *form;
      name.truncate(underscore);
    }
  }
  // The longer word comes first because "time" begins it too: "timestampms" tried against "time"
  // would leave "stampms", which is no unit. Plain "timestamp" passes both tries unchanged.
  for (const char16_t* base : {u"timestamp", u"time"}) {
    const QString start = QString::fromUtf16(base);
    if (name.startsWith(start) && name.size() > start.size()) {
      if (const auto form = Unit_Of(QStringView(name).mid(start.size()));
          form && *form != Time_Form::None) {
        out.unit = *form;
        name = start;
      }
      break;
    }
  }
  out.bare = name;
  return out;
}

Role Role_Of(const QString& bare) {
  for (const Named_Role& r : Role_Names)
    if (bare == QStringView(r.name)) return r.role;
  return Role::None;
}

// Tries both decimal separators, as this is asked of the header before the file's own is known:
// "1.5" and "1,5" both count as values.
bool Is_Number(std::string_view field) {
  double value;
  const char* const first = field.data();
  const char* const last = first + field.size();
  return Parse_Real(first, last, '.', value) || Parse_Real(first, last, ',', value);
}

bool Is_Date_Time(std::string_view field) {
  Time_Text::Moment m;
  return Time_Text::Parse_Date_Time(field.data(), field.data() + field.size(), m);
}
bool Is_Date(std::string_view field) {
  Time_Text::Moment m;
  return Time_Text::Parse_Date(field.data(), field.data() + field.size(), m);
}
bool Is_Clock(std::string_view field) {
  Time_Text::Moment m;
  return Time_Text::Parse_Clock(field.data(), field.data() + field.size(), m);
}

bool Has_Letter(std::string_view field) {
  return std::any_of(field.begin(), field.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to UTF-8 characters outside ASCII, so a header in Cyrillic counts
    // as having letters. The cast comes first because char may be signed, and such bytes would
    // then compare as negative.
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
  });
}

// A header: two fields or more with a name, none of them a value.
bool Is_Header(const std::vector<std::string_view>& fields) {
  int named = 0;
  bool letter = false;
  for (const std::string_view field : fields) {
    if (field.empty()) continue;
    if (Is_Number(field) || Is_Date_Time(field) || Is_Date(field) || Is_Clock(field)) return false;
    ++named;
    letter = letter || Has_Letter(field);
  }
  // The letter may be in one field alone, but a row of signs such as "#;%" is refused. Empty
  // fields were passed over and do not count towards the two.
  return named >= 2 && letter;
}

struct Text_Lines {
  std::string_view first;
  size_t data_begin = 0;
  std::vector<std::string_view>
      data;  // the lines after it, up to Sample_Lines, empty ones left out
};

Text_Lines Lines_Of(std::string_view head) {
  Text_Lines lines;
  // The byte-order mark is stepped over, or it would become part of the first column's name and
  // spoil its lookup. Positions still count from the start of `head`, so data_begin includes it.
  size_t at = head.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  bool first = true;
  while (at < head.size() && static_cast<int>(lines.data.size()) < Sample_Lines) {
    const size_t stop = std::min(head.find_first_of("\r\n", at), head.size());
    const std::string_view line = head.substr(at, stop - at);
    size_t next = stop;
    // "\r\n" is one line end, and a lone "\r" or "\n" is one too. For "t;x\r\n1;2" the header
    // stops at 3 and the data begins at 5.
    if (next < head.size()) next += head.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    if (first) {
      lines.first = line;
      lines.data_begin = next;
      first = false;
    } else if (!line.empty() && (stop < head.size() || head.size() < Layout_Head_Bytes)) {
      // A last line without its line end may be cut by the head's end, unless the head is all.
      lines.data.push_back(line);
    }
    at = next;
  }
  return lines;
}

// The column's values on the sampled lines that have every field.
std::vector<std::string_view> Column_Values(const Text_Lines& lines, char separator, int columns,
                                            int column) {
  std::vector<std::string_view> values;
  for (const std::string_view line : lines.data) {
    const auto fields = Split_Fields(line, separator);
    // Lines with another number of fields are left out, which keeps the index in range; the n-th
    // value is therefore not always from the n-th line.
    if (static_cast<int>(fields.size()) == columns) values.push_back(fields[column]);
  }
  return values;
}

// Counts the fields that read as numbers with a comma and those with a point. Needs
// layout.Separator and layout.Columns already set.
char Decimal_Of(const Text_Lines& lines, const Recording_Layout& layout, char regional,
                bool& doubtful) {
  doubtful = false;
  // The comma already parts the fields, so the point is left for decimals.
  if (layout.Separator == ',') return '.';
  int commas = 0, points = 0;
  for (const std::string_view line : lines.data) {
    const auto fields = Split_Fields(line, layout.Separator);
    if (static_cast<int>(fields.size()) != layout.Columns) continue;
    for (int c = 0; c < layout.Columns; ++c) {
      const std::string_view f = fields[c];
      // Dates and times of day have points and commas of their own.
      if (Is_Date_Time(f) || Is_Date(f) || Is_Clock(f)) continue;
      double value;
      const bool comma =
          f.find(',') != f.npos && Parse_Real(f.data(), f.data() + f.size(), ',', value);
      const bool point =
          f.find('.') != f.npos && Parse_Real(f.data(), f.data() + f.size(), '.', value);
      commas += comma;
      points += point;
    }
  }
  if (commas == 0 && points == 0) return regional;
  // Both kinds seen is a doubt, yet the more frequent one is still returned, and a tie gives the
  // point: three fields like "1,5" and one like "2.5" give ',' with the doubt set.
  doubtful = commas != 0 && points != 0;
  return commas > points ? ',' : '.';
}

// The form of a numeric time column from its values: fractions mean seconds; whole numbers say
// nothing for sure, and their step guesses.
Time_Form Unit_From_Values(const std::vector<std::string_view>& values, char decimal,
                           bool& doubtful) {
  std::vector<double> numbers;
  bool whole = true;
  for (const std::string_view v : values) {
    double x;
    if (!Parse_Real(v.data(), v.data() + v.size(), decimal, x)) continue;
    numbers.push_back(x);
    whole = whole && x == std::floor(x);
  }
  doubtful = false;
  // Fractions, or too few numbers to have a step, give seconds without a doubt.
  if (!whole || numbers.size() < 2) return Time_Form::Seconds;
  std::vector<double> steps;
  // Repeated and falling times give no step, so they cannot pull the median down.
  for (size_t i = 1; i < numbers.size(); ++i)
    if (numbers[i] > numbers[i - 1]) steps.push_back(numbers[i] - numbers[i - 1]);
  if (steps.empty()) return Time_Form::Seconds;
  // Takes the median step, so that a gap in the recording does not decide. Times 0, 20, 40, 1000
  // give steps 20, 20, 960; index 3 / 2 = 1 holds 20, which means milliseconds. A median of 10000
  // would mean microseconds.
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  const double step = steps[steps.size() / 2];
  doubtful = true;
  if (step >= 1000) return Time_Form::Microseconds;
  return Time_Form::Milliseconds;
}

// Keeps the first reason only: once Certain is false, later doubts leave the text as it is. The
// order of the checks thus decides which reason is shown.
void Doubt(Recording_Layout& layout, const QString& why) {
  if (layout.Certain) layout.Doubt = why;
  layout.Certain = false;
}

// The time's form for the chosen time column (and date column) from its name and values.
void Settle_Time(Recording_Layout& layout, const Text_Lines& lines, Time_Form named_unit) {
  // Starts afresh because Apply_Column_Choice runs this on a layout that was settled before.
  layout.Time = Time_Form::None;
  if (layout.Time_Column < 0) return;
  const auto values = Column_Values(lines, layout.Separator, layout.Columns, layout.Time_Column);
  if (values.empty()) {
    // With no usable sample line, the unit in the name decides, and seconds stand in for a missing
    // one.
    layout.Time = named_unit != Time_Form::None ? named_unit : Time_Form::Seconds;
    return;
  }
  // The first sampled value alone decides between date-time, time of day and number; the others
  // serve only to guess a number's unit.
  const std::string_view v = values.front();
  if (Is_Date_Time(v)) {
    layout.Time = Time_Form::Date_Time;
    // A date-time carries its own date, so a separate date column is let go.
    layout.Date_Column = -1;
  } else if (Is_Clock(v)) {
    layout.Time = layout.Date_Column >= 0 ? Time_Form::Date_And_Clock : Time_Form::Clock;
  } else if (Is_Number(v)) {
    layout.Date_Column = -1;
    if (named_unit != Time_Form::None) {
      layout.Time = named_unit;
    } else {
      bool doubtful;
      // Reads the values with layout.Decimal, which must therefore be settled before this call.
      layout.Time = Unit_From_Values(values, layout.Decimal, doubtful);
      if (doubtful) Doubt(layout, Doubt_Time_Unit);
    }
  } else {
    Doubt(layout, Doubt_Time_Values);
    // A column that reads in none of the forms is dropped, leaving the layout without a time.
    layout.Time_Column = -1;
    layout.Date_Column = -1;
  }
}

// The roles must match in this very order. Mixed, unnamed or reordered columns count as Cartesian.
Position_Kind Kind_Of(const std::array<Role, 3>& roles) {
  if (roles == std::array{Role::Latitude, Role::Longitude, Role::Altitude})
    return Position_Kind::Geographic;
  if (roles == std::array{Role::East, Role::North, Role::Up}) return Position_Kind::Local;
  return Position_Kind::Cartesian;
}

// Two lists in step with the header: index c in both is column c, counted from 0.
struct Named_Columns {
  std::vector<Parsed_Name> names;
  std::vector<Role> roles;
};

Named_Columns Name_Columns(const QStringList& written) {
  Named_Columns out;
  for (const QString& name : written) {
    out.names.push_back(Parse_Name(name));
    out.roles.push_back(Role_Of(out.names.back().bare));
  }
  return out;
}

// Columns come in ascending order, so front() is the leftmost; empty when no name has the role.
std::vector<int> Columns_With(const Named_Columns& named, Role role) {
  std::vector<int> found;
  for (size_t c = 0; c < named.roles.size(); ++c)
    if (named.roles[c] == role) found.push_back(static_cast<int>(c));
  return found;
}

void Check_Values(Recording_Layout& layout, const Text_Lines& lines) {
  // An incomplete Position holds -1, which must not reach Column_Values as an index.
  if (!layout.Complete()) return;
  for (const int column : layout.Position)
    for (const std::string_view v :
         Column_Values(lines, layout.Separator, layout.Columns, column)) {
      double value;
      // One unreadable value on the sampled lines is enough for a doubt; the columns themselves
      // stay as chosen.
      if (!Parse_Real(v.data(), v.data() + v.size(), layout.Decimal, value)) {
        Doubt(layout, Doubt_Values);
        return;
      }
    }
}

}  // namespace

// The same reduction as for the header's names, so that a typed name and a written one can be
// compared.
QString Bare_Column_Name(const QString& name) { return Parse_Name(name).bare; }

std::optional<Recording_Layout> Detect_Recording_Layout(std::string_view head,
                                                        char regional_decimal) {
  const Text_Lines lines = Lines_Of(head);
  if (lines.first.empty()) return std::nullopt;
  // The first separator that splits the header into two or more fields and every sampled line
  // into as many.
  std::optional<char> separator;
  // The comma comes after ';' because it may be the decimal separator: "t;x;y;z" over
  // "0;1,5;2,5;3,5" is settled by ';' with four fields each. The blank comes last, as names may
  // hold blanks themselves.
  for (const char candidate : {';', '\t', ',', ' '}) {
    const auto fields = Split_Fields(lines.first, candidate);
    if (fields.size() < 2 || !Is_Header(fields)) continue;
    // True when there are no sample lines, so a header alone is settled by the first separator
    // that makes it one.
    const bool all = std::all_of(lines.data.begin(), lines.data.end(), [&](std::string_view l) {
      return Split_Fields(l, candidate).size() == fields.size();
    });
    if (all) {
      separator = candidate;
      break;
    }
    // Only the first such candidate is kept, and a later one that fits every line still replaces
    // it.
    if (!separator) separator = candidate;  // the best there is, should none fit every line
  }
  if (!separator) return std::nullopt;

  Recording_Layout layout;
  layout.Separator = *separator;
  layout.Data_Begin = lines.data_begin;
  for (const std::string_view field : Split_Fields(lines.first, layout.Separator))
    layout.Names << QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
  layout.Columns = static_cast<int>(layout.Names.size());
  const Named_Columns named = Name_Columns(layout.Names);

  // The time: a column named so, or else the first whose values are date-times.
  const std::vector<int> times = Columns_With(named, Role::Time);
  const std::vector<int> dates = Columns_With(named, Role::Date);
  Time_Form named_unit = Time_Form::None;
  if (!times.empty()) {
    layout.Time_Column = times.front();
    named_unit = named.names[times.front()].unit;
    if (times.size() > 1) Doubt(layout, Doubt_Two_Times);
  } else {
    for (int c = 0; c < layout.Columns && layout.Time_Column < 0; ++c) {
      const auto values = Column_Values(lines, layout.Separator, layout.Columns, c);
      // Only a date-time is telling enough without a name: a column of plain numbers could be
      // anything.
      if (!values.empty() && Is_Date_Time(values.front())) layout.Time_Column = c;
    }
  }
  if (!dates.empty()) layout.Date_Column = dates.front();
  // The decimal separator first from the fields that are not dates, then the time's form.
  bool doubtful = false;
  // Must follow the separator and the column count, and come before Settle_Time and Check_Values,
  // which read numbers with it.
  layout.Decimal = Decimal_Of(lines, layout, regional_decimal, doubtful);
  if (doubtful) Doubt(layout, Doubt_Decimal);
  Settle_Time(layout, lines, named_unit);

  // The position: one complete set of names.
  struct Set {
    std::array<Role, 3> roles;
    Position_Kind kind;
  };
  const Set sets[] = {
      {{Role::X, Role::Y, Role::Z}, Position_Kind::Cartesian},
      {{Role::East, Role::North, Role::Up}, Position_Kind::Local},
      {{Role::Latitude, Role::Longitude, Role::Altitude}, Position_Kind::Geographic}};
  int complete = 0;
  for (const Set& set : sets) {
    std::array<int, 3> columns{};
    bool whole = true;
    for (int k = 0; k < 3; ++k) {
      const std::vector<int> found = Columns_With(named, set.roles[k]);
      if (found.empty()) {
        whole = false;
        break;
      }
      if (found.size() > 1) Doubt(layout, Doubt_Repeated);
      columns[k] = found.front();
    }
    if (!whole) continue;
    // The first complete set in the order of `sets` wins. A file with x, y, z and lat, lon, alt is
    // taken as Cartesian, and the second set only adds a doubt.
    if (++complete == 1) {
      layout.Position = columns;
      layout.Kind = set.kind;
    } else {
      Doubt(layout, Doubt_Two_Positions);
    }
  }
  if (complete == 0) {
    // A guess for the one who chooses: the first three columns that hold numbers.
    Doubt(layout, Doubt_No_Position);
    int k = 0;
    for (int c = 0; c < layout.Columns && k < 3; ++c) {
      if (c == layout.Time_Column || c == layout.Date_Column) continue;
      const auto values = Column_Values(lines, layout.Separator, layout.Columns, c);
      double value;
      // A column without sampled values is accepted as well, so a file with only a header still
      // gets a proposal.
      if (values.empty() ||
          Parse_Real(values.front().data(), values.front().data() + values.front().size(),
                     layout.Decimal, value))
        layout.Position[k++] = c;
    }
    // Fewer than three finds are discarded as a whole, so that Complete() is false rather than
    // Position half filled.
    if (k < 3) layout.Position = {-1, -1, -1};
  }
  Check_Values(layout, lines);
  return layout;
}

// Expects a layout from Detect_Recording_Layout and the same `head`. Every check on the choice
// comes before the first change to the layout, so an error leaves it as it was; nullopt means
// success.
std::optional<QString> Apply_Column_Choice(Recording_Layout& layout, const QString& choice,
                                           std::string_view head) {
  // A header name with a comma in it cannot be given whole: for "Время, с" the choice must say
  // "время" or the column's number.
  const QStringList items = choice.split(QChar(u','));
  if (items.size() != 3 && items.size() != 4)
    return QStringLiteral("Столбцы указываются так: t,x,y,z или x,y,z");
  const Named_Columns named = Name_Columns(layout.Names);
  std::vector<int> columns;
  for (const QString& written : items) {
    const QString item = written.trimmed();
    bool number = false;
    const int index = item.toInt(&number);
    int found = -1;
    if (number) {
      // Numbers count from 1, columns from 0: "2" is index 1. "0" or a number above Columns leaves
      // `found` at -1 and ends in the error below.
      if (index >= 1 && index <= layout.Columns) found = index - 1;
    } else {
      const QString bare = Bare_Column_Name(item);
      for (int c = 0; c < layout.Columns; ++c) {
        // Matches the name as written or its bare form, so both "Alt [m]" and "alt" find that
        // column. If "alt_m" stands beside it, "alt" fits two columns and is refused.
        if (layout.Names[c].compare(item, Qt::CaseInsensitive) != 0 && named.names[c].bare != bare)
          continue;
        if (found >= 0)
          return QStringLiteral("Имя «") + item + QStringLiteral("» носят несколько столбцов");
        found = c;
      }
    }
    if (found < 0) return QStringLiteral("В файле нет столбца «") + item + QStringLiteral("»");
    if (std::find(columns.begin(), columns.end(), found) != columns.end())
      return QStringLiteral("Столбец «") + item + QStringLiteral("» указан дважды");
    columns.push_back(found);
  }
  const Text_Lines lines = Lines_Of(head);
  // Where the position begins in the list: with four items the first is the time, so X, Y, Z are
  // items 1 to 3.
  const size_t first = columns.size() == 4 ? 1 : 0;
  layout.Certain = true;
  layout.Doubt.clear();
  layout.Time_Column = first == 1 ? columns[0] : -1;
  layout.Date_Column = -1;
  if (layout.Time_Column >= 0) {
    const std::vector<int> dates = Columns_With(named, Role::Date);
    // The date column comes from the header's names, not from the choice. It is provisional:
    // Settle_Time uses it if the chosen time turns out to be a time of day.
    if (!dates.empty() && dates.front() != layout.Time_Column) layout.Date_Column = dates.front();
  }
  std::array<Role, 3> roles{};
  for (int k = 0; k < 3; ++k) {
    layout.Position[k] = columns[first + k];
    roles[k] = named.roles[columns[first + k]];
  }
  layout.Kind = Kind_Of(roles);
  Settle_Time(layout, lines,
              layout.Time_Column >= 0 ? named.names[layout.Time_Column].unit : Time_Form::None);
  // Chosen by name: a doubt about the unit stays with the values, not with the choice.
  layout.Certain = true;
  layout.Doubt.clear();
  // Keeps the rule that Date_Column is set only with Date_And_Clock, also where Settle_Time
  // returned early for want of values.
  if (layout.Date_Column >= 0 && layout.Time != Time_Form::Date_And_Clock) layout.Date_Column = -1;
  return std::nullopt;
}
