/*
 * Turns the values of a session into INI text and back, refusing with a run-time error what cannot
 * make the round trip. Writing goes through Session_Writer, which checks the values and appends
 * the sections in a fixed order, after which Write_Session_File hands the finished bytes to
 * Write_File_Safely. Reading takes bounded bytes to Session_Parser, which settles format,
 * completeness and decimal separator before it touches the rest. Both sides share the section
 * names, limits and checks below, so a change to one of these changes what is written and what is
 * accepted together.
 */
#include "settings/Session_File.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/File_System.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "settings/Ini_Text.h"
#include "settings/Safe_File.h"

namespace {

using Entries = std::vector<std::pair<QString, QString>>;

// The texts are matched to the members of File_Texts by position alone, so their order here must
// follow the struct's.
const File_Texts Session_Texts{
    QStringLiteral("Не найден файл сеанса: "),
    QStringLiteral("На месте файла сеанса папка: "),
    QStringLiteral("Не удалось открыть файл сеанса (это не обычный файл или он недоступен): "),
    QStringLiteral("Не удалось прочитать файл сеанса: "),
    QStringLiteral("Файл сеанса больше %1 МБ и не прочитан: "),
    QStringLiteral("Файл сеанса является символической ссылкой и не записан: "),
    QStringLiteral("Не удалось записать файл сеанса, прежний файл не изменён: ")};

// Must be the first section of a file; the parser takes anything else for a foreign file.
const QString Head = QStringLiteral("Trajelo_Session");
// Must be the last section, with Complete=1 in it; the parser reads its absence as a file cut
// short.
const QString End = QStringLiteral("Session_End");
const QString Reference_Section = QStringLiteral("Reference");
const QString Scales_Section = QStringLiteral("Scales");
const QString Events_Section = QStringLiteral("Events");
// The order is shared with the windows arrays in Session_Writer::Bytes and Session_Parser::Read,
// which are indexed alongside it. Entries from index 3 on get no section when their window has no
// controls, so a new name's position matters.
const QString Window_Sections[5] = {QStringLiteral("Main_Window"), QStringLiteral("Full_Window"),
                                    QStringLiteral("Window_3D"), QStringLiteral("Analysis_Window"),
                                    QStringLiteral("Flight_List_Window")};
// Compared with their case, unlike section names and keys: "gv" is refused in both directions.
const QString Modes[] = {QStringLiteral("GV"), QStringLiteral("IZO_X"), QStringLiteral("IZO_Y"),
                         QStringLiteral("IZO_Z")};

// Counted in UTF-16 units of the QString, not in bytes of the file; the same goes for
// Control_Value_Limit.
constexpr int Path_Limit = 4096;
constexpr int Control_Value_Limit = 254;
constexpr int64_t Largest_Sample = int64_t(1) << 53;
// The largest 32-bit signed value. The range is used symmetrically, so -2147483648 is refused and
// a permitted offset can be negated within 32 bits.
constexpr int64_t Largest_Offset = 2'147'483'647;
constexpr double Largest_Angle = 1e6;
constexpr double Largest_Scale = 1e9;

// Only "/" starts an absolute path here: Qt would take ":name" for one of its resources.
bool Is_Absolute(const QString& path) { return path.startsWith(QLatin1Char('/')); }

// The absolute path of a file named from the current folder.
QString Absolute_Of(const QString& path) {
  // A relative path depends on the process's current folder at the moment of the call.
  return File_System::Absolute_Path(
      Is_Absolute(path) ? path : File_System::Join(QDir::currentPath(), path));
}

QString Flight_Section(int k) { return QStringLiteral("Flight_%1").arg(k); }
// Takes an index from 0 and names the list from 1: i = 0 gives "Combo_Scale1".
QString Scale_Key(int i) { return QStringLiteral("Combo_Scale%1").arg(i + 1); }

// Raised for faults in what was read; Unwritable below is its counterpart for values that are to
// be written.
[[noreturn]] void Bad(const QString& what) { Raise(Error_Number::Type_Mismatch, what); }
[[noreturn]] void Unwritable(const QString& what) {
  Raise(Error_Number::Invalid_Argument, QStringLiteral("в файл сеанса не записать ") + what);
}

bool Has_Control(QStringView text) {
  // A tab passes, as it does not end a line. The Unicode line and paragraph separators U+2028 and
  // U+2029 are refused along with line breaks, since a value must stay on one line.
  for (const QChar c : text)
    if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F ||
        c == QChar(0x2028) || c == QChar(0x2029))
      return true;
  return false;
}

// A text that comes back from the file as it went in: one line, no blanks at its ends.
bool Keepable(QStringView text, int limit) {
  // An empty text passes, so callers for which empty is wrong test for that themselves. A tab
  // inside the text is kept, but one at an end fails the comparison with the trimmed text.
  return text.size() <= limit && !Has_Control(text) && text.trimmed() == text;
}

bool Valid_Name(const QString& name) {
  // One letter and up to 63 further characters. The parentheses are allowed as well as letters,
  // digits and underscores. The pattern is static so that it is compiled once, not for each
  // control.
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_()]{0,63}$"));
  return pattern.match(name).hasMatch();
}

bool Valid_Color(const QString& color) {
  static const QRegularExpression pattern(QStringLiteral("^#[0-9a-fA-F]{6}$"));
  return pattern.match(color).hasMatch();
}

bool Valid_Format_Name(const QString& name) {
  // The empty name matches too: it stands for no format given, and the writer then leaves the key
  // out.
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{0,16}$"));
  return pattern.match(name).hasMatch();
}

QString Exact(double value) {
  char buffer[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same double, with
  // a point whatever the locale: 45.5 becomes "45.5", not a longer run of digits. It adds no
  // terminating zero, hence the explicit length below.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, written.ptr - buffer);
}

std::optional<int64_t> Whole(QStringView text, int64_t low, int64_t high) {
  // Characters outside Latin-1 cannot become digits in this conversion, so such a text fails in
  // from_chars below.
  const QByteArray ascii = text.toLatin1();
  // Twenty characters hold the longest 64-bit value, "-9223372036854775808".
  if (ascii.isEmpty() || ascii.size() > 20) return {};
  int64_t value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // The end must be reached as well: for "12x" from_chars succeeds with 12 and stops at the "x",
  // which is refused here. Blanks in front and a leading "+" are refused by from_chars itself.
  if (error != std::errc() || end != ascii.data() + ascii.size()) return {};
  if (value < low || value > high) return {};
  return value;
}

std::optional<double> Real(QStringView text, double low, double high) {
  QByteArray ascii;
  for (const QChar c : text) {
    // Checked before narrowing to char, which would otherwise turn a character beyond ASCII into
    // some other byte that might read as part of a number.
    if (c.unicode() >= 128 || c.unicode() == 0) return {};
    ascii.append(char(c.unicode()));
  }
  double value = 0;
  // The point is fixed here because the session's own numbers are written by Exact, whatever
  // Decimal says about the controls' texts.
  if (!Parse_Real(ascii.constData(), ascii.constData() + ascii.size(), '.', value)) return {};
  if (value < low || value > high) return {};
  return value;
}

// A section's keys, case folded as the INI text compares them.
class Key_Values {
public:
  explicit Key_Values(const Entries& entries) {
    // Inserting an existing key replaces its value, so of two keys that differ in case alone the
    // later one counts.
    for (const auto& [key, value] : entries) values_.insert(key.toCaseFolded(), value);
  }
  std::optional<QString> Get(const QString& key) const {
    const auto found = values_.constFind(key.toCaseFolded());
    if (found == values_.constEnd()) return {};
    return *found;
  }

private:
  QHash<QString, QString> values_;
};

// --- writing ---

class Session_Writer {
public:
  // Keeps a reference to the values, which must outlive the writer. The session path is made
  // absolute first, so that its folder can serve as the base of the relative paths.
  Session_Writer(const Session_Values& values, const QString& session_path)
      : v_(values), folder_(File_System::Get_Parent_Folder_Name(Absolute_Of(session_path))) {}

  // Builds the sections in file order and raises at the first value that cannot be kept, so no
  // bytes are returned for a partly valid session. It fills the member ini_ as it goes, so a
  // writer serves one call.
  QByteArray Bytes() {
    if (v_.Flights.empty() || v_.Flights.size() > size_t(Session_Flight_Limit))
      Unwritable(QStringLiteral("число полётов ") + QString::number(v_.Flights.size()));
    // Decimal records the separator in use now, because the controls' texts go out as shown. The
    // parser needs it to bring "45,5" into a reader's format that has a point.
    Entries head = {{QStringLiteral("Format"), QString::number(Session_Format)},
                    {QStringLiteral("Decimal"), QString(QLatin1Char(Regional_Decimal_Separator()))},
                    {QStringLiteral("Flights"), QString::number(v_.Flights.size())}};
    if (!Valid_Format_Name(v_.Picture_Format))
      Unwritable(QStringLiteral("формат рисунков ") + v_.Picture_Format);
    if (!v_.Picture_Format.isEmpty()) head.push_back({"Picture_Format", v_.Picture_Format});
    Sample(head, "Cursor", v_.Cursor);
    Sample(head, "Marker_A", v_.Marker_A);
    Sample(head, "Marker_B", v_.Marker_B);
    if (v_.Full_Picture < 0 || v_.Full_Picture > 5)
      Unwritable(QStringLiteral("номер графика ") + QString::number(v_.Full_Picture));
    head.push_back({"Full_Picture", QString::number(v_.Full_Picture)});
    for (const auto& [key, offset] :
         {std::pair{"Offset_X", v_.Offset_X}, {"Offset_Y", v_.Offset_Y}}) {
      if (offset < -Largest_Offset || offset > Largest_Offset)
        Unwritable(QStringLiteral("сдвиг ") + QString::number(offset));
      head.push_back({QString::fromLatin1(key), QString::number(offset)});
    }
    Number(head, "Angle_G", v_.Angle_G, -Largest_Angle, Largest_Angle);
    Number(head, "Angle_V", v_.Angle_V, -Largest_Angle, Largest_Angle);
    Number(head, "Scale_3D", v_.Scale_3D, 0, Largest_Scale);
    if (!v_.Mode_3D.isEmpty()) {
      if (std::find(std::begin(Modes), std::end(Modes), v_.Mode_3D) == std::end(Modes))
        Unwritable(QStringLiteral("вид 3D ") + v_.Mode_3D);
      head.push_back({"Mode_3D", v_.Mode_3D});
    }
    Flag(head, "Skip_Bad_Lines", v_.Skip_Bad_Lines);
    if (v_.Compare_With) {
      // Bounded by the number of flights, as in the parser: with two flights 0, 1 and 2 pass, and
      // 3 would make a file that cannot be read back.
      if (*v_.Compare_With < 0 || *v_.Compare_With > int(v_.Flights.size()))
        Unwritable(QStringLiteral("номер полёта ") + QString::number(*v_.Compare_With));
      head.push_back({"Compare_With", QString::number(*v_.Compare_With)});
    }
    Number(head, "Playback_Speed", v_.Playback_Speed, 0, Largest_Scale);
    Flag(head, "Playback_Backwards", v_.Playback_Backwards);
    ini_.Append_Section(Head, head);

    for (size_t k = 0; k < v_.Flights.size(); ++k) {
      const Session_Flight& f = v_.Flights[k];
      Entries entries = Path_Entries(f.Path);
      if (f.Color) {
        if (!Valid_Color(*f.Color)) Unwritable(QStringLiteral("цвет ") + *f.Color);
        entries.push_back({"Color", *f.Color});
      }
      // Written even when empty, since the parser puts its defaults "0" and "1000" in place of a
      // missing key.
      entries.push_back({"Shift", Control_Text(f.Shift)});
      entries.push_back({"Period", Control_Text(f.Period)});
      // Written for hidden flights alone; the parser takes a flight without the key as shown.
      if (!f.Shown) entries.push_back({"Shown", QStringLiteral("0")});
      Columns(entries, f.Columns);
      ini_.Append_Section(Flight_Section(int(k) + 1), entries);
    }
    // The reference's columns go out with its path; without a reference they are not written.
    if (v_.Reference) {
      Entries entries = Path_Entries(*v_.Reference);
      Columns(entries, v_.Reference_Columns);
      ini_.Append_Section(Reference_Section, entries);
    }
    Entries scales;
    // Empty choices are left out and come back as empty texts, so nothing is lost by it.
    for (int i = 0; i < Session_Scale_Count; ++i)
      if (!v_.Scales[size_t(i)].isEmpty())
        scales.push_back({Scale_Key(i), Control_Text(v_.Scales[size_t(i)])});
    ini_.Append_Section(Scales_Section, scales);
    // Same order as Window_Sections; the loop below pairs the two by index.
    const std::vector<Session_Control>* windows[5] = {&v_.Main_Window, &v_.Full_Window,
                                                      &v_.Window_3D, &v_.Analysis_Window,
                                                      &v_.Flight_List_Window};
    for (int w = 0; w < 5; ++w) {
      if (w >= 3 && windows[w]->empty()) continue;  // a shut window: the file as it always was
      if (windows[w]->size() > size_t(Session_Control_Limit))
        Unwritable(QStringLiteral("столько полей окна"));
      Entries controls;
      for (const Session_Control& c : *windows[w]) {
        if (!Valid_Name(c.Name)) Unwritable(QStringLiteral("имя поля «") + c.Name + "»");
        controls.push_back({c.Name, Control_Text(c.Value)});
      }
      ini_.Append_Section(Window_Sections[w], controls);
    }
    if (v_.Events.size() > size_t(Event_Limit)) Unwritable(QStringLiteral("столько событий"));
    // Count lets the parser notice a missing event. The section is written with Count=0 too,
    // because the parser demands it. Events are numbered from 1, and their times use a point
    // regardless of Decimal.
    Entries events = {{"Count", QString::number(v_.Events.size())}};
    for (size_t k = 0; k < v_.Events.size(); ++k)
      events.push_back({QString::number(k + 1), Event_Line_Text(v_.Events[k], '.')});
    ini_.Append_Section(Events_Section, events);
    // Has to stay the last section appended: the parser refuses a file with anything after it.
    ini_.Append_Section(End, {{"Complete", "1"}});
    return ini_.Bytes();
  }

private:
  static void Sample(Entries& e, const char* key, const std::optional<int64_t>& sample) {
    // Absent and zero differ: sample 0 is written, an unset one leaves no key.
    if (!sample) return;
    if (*sample < 0 || *sample > Largest_Sample)
      Unwritable(QStringLiteral("номер отсчёта ") + QString::number(*sample));
    e.push_back({QString::fromLatin1(key), QString::number(*sample)});
  }
  static void Number(Entries& e, const char* key, const std::optional<double>& value, double low,
                     double high) {
    if (!value) return;
    // Written as a negated test so that NaN, for which both comparisons are false, is refused too;
    // "value < low || value > high" would let it through.
    if (!(*value >= low && *value <= high))
      Unwritable(QString::fromLatin1(key) + QStringLiteral(" = ") + Exact(*value));
    e.push_back({QString::fromLatin1(key), Exact(*value)});
  }
  static void Flag(Entries& e, const char* key, const std::optional<bool>& flag) {
    if (flag) e.push_back({QString::fromLatin1(key), QString::number(*flag ? 1 : 0)});
  }
  static void Columns(Entries& e, const std::optional<QString>& columns) {
    if (!columns) return;
    // A set but empty text is refused, because the parser treats an empty Columns key as damage;
    // no choice of columns is expressed by the absent optional.
    if (columns->isEmpty() || !Keepable(*columns, Control_Value_Limit))
      Unwritable(QStringLiteral("столбцы «") + *columns + "»");
    e.push_back({QStringLiteral("Columns"), *columns});
  }
  static QString Control_Text(const QString& text) {
    // Blanks at the ends are dropped rather than refused: " 45 " is kept as "45". A line break
    // inside the text still raises.
    const QString trimmed = text.trimmed();
    if (!Keepable(trimmed, Control_Value_Limit)) Unwritable(QStringLiteral("«") + text + "»");
    return trimmed;
  }
  Entries Path_Entries(const QString& path) const {
    // The empty path is caught before Absolute_Of, which would join it to the current folder and
    // so give it a meaning.
    const QString absolute = path.isEmpty() ? QString() : Absolute_Of(path);
    if (absolute.isEmpty() || !Keepable(absolute, Path_Limit))
      Unwritable(QStringLiteral("путь «") + path + "»");
    // For a session in /home/user/tests, /home/user/Standards/circle.csv becomes
    // ../Standards/circle.csv. The absolute path goes beside it as the parser's second choice.
    const QString relative = QDir(folder_).relativeFilePath(absolute);
    return {{"Path", relative}, {"Absolute_Path", absolute}};
  }

  const Session_Values& v_;
  QString folder_;
  Ini_Text ini_;
};

// --- reading ---

class Session_Parser {
public:
  Session_Parser(const QByteArray& bytes, const QString& session_path, char decimal)
      : ini_(bytes),
        folder_(File_System::Get_Parent_Folder_Name(Absolute_Of(session_path))),
        decimal_(decimal) {}

  // The order of the checks decides the message: the first section tells a foreign file, then the
  // format a newer one, then the end a cut one. The separator must be known before any control's
  // text is read. The result is moved out at the end, so a parser serves one call.
  Session_Read Read() {
    const QStringList sections = ini_.Sections();
    if (sections.isEmpty() || sections.first().compare(Head, Qt::CaseInsensitive) != 0)
      Bad(QStringLiteral("это не файл сеанса Trajelo"));
    const Key_Values head(ini_.Entries(Head));
    const QString format = head.Get("Format").value_or(QString());
    // A newer format is reported before anything else in the file is judged, as its layout may
    // differ. With format 1 current, "2" is called newer, while "abc" or "01" falls to the exact
    // comparison below and is called damaged.
    if (const auto number = Whole(format, 0, INT32_MAX); number && *number > Session_Format)
      Bad(QStringLiteral("файл сеанса более новой версии программы (формат %1)").arg(*number));
    if (format != QString::number(Session_Format))
      Damaged(QStringLiteral("формат «") + format + "»");
    // Both conditions count: a cut inside the last section loses Complete=1, and a section after
    // it means that the end is not the end.
    if (Key_Values(ini_.Entries(End)).Get("Complete") != QStringLiteral("1") ||
        sections.last().compare(End, Qt::CaseInsensitive) != 0)
      Bad(QStringLiteral("файл сеанса обрезан: нет его последнего раздела [Session_End]"));
    const QString file_decimal = head.Get("Decimal").value_or(QString());
    if (file_decimal != QStringLiteral(",") && file_decimal != QStringLiteral("."))
      Damaged(QStringLiteral("Decimal"));
    // Control depends on this; set it before the first call below.
    file_decimal_ = file_decimal.at(0).toLatin1();

    Session_Values& v = result_.Values;
    const auto flights = Whole(head.Get("Flights").value_or(QString()), 1, Session_Flight_Limit);
    if (!flights) Damaged(QStringLiteral("Flights"));
    // Sections Flight_1 to Flight_N must all be there, as Section raises for a gap; a section
    // numbered beyond Flights is not read.
    for (int k = 1; k <= *flights; ++k) {
      const Key_Values f(Section(Flight_Section(k)));
      Session_Flight flight;
      flight.Path = Path_Of(f, Flight_Section(k));
      if (const auto color = f.Get("Color")) {
        if (!Valid_Color(*color)) Damaged(Flight_Section(k) + QStringLiteral(": Color"));
        flight.Color = *color;
      }
      // A flight written by hand without its clock takes the fields' designed values.
      flight.Shift = Control(f.Get("Shift").value_or(QStringLiteral("0")), Flight_Section(k));
      flight.Period = Control(f.Get("Period").value_or(QStringLiteral("1000")), Flight_Section(k));
      // Any text other than exactly "0" leaves the flight shown.
      flight.Shown = f.Get("Shown").value_or(QStringLiteral("1")) != QStringLiteral("0");
      flight.Columns = Columns_Of(f, Flight_Section(k));
      v.Flights.push_back(flight);
    }
    // The reference is optional, so its section is looked for first; Path_Of would report an
    // absent one as damage for want of a path.
    if (sections.contains(Reference_Section, Qt::CaseInsensitive)) {
      const Key_Values reference(ini_.Entries(Reference_Section));
      v.Reference = Path_Of(reference, Reference_Section);
      v.Reference_Columns = Columns_Of(reference, Reference_Section);
    }

    // Taken without Section's check, as are the windows below: a session need not have these
    // sections.
    const Key_Values scales(ini_.Entries(Scales_Section));
    for (int i = 0; i < Session_Scale_Count; ++i)
      v.Scales[size_t(i)] = Control(scales.Get(Scale_Key(i)).value_or(QString()), Scale_Key(i));
    std::vector<Session_Control>* windows[5] = {&v.Main_Window, &v.Full_Window, &v.Window_3D,
                                                &v.Analysis_Window, &v.Flight_List_Window};
    for (int w = 0; w < 5; ++w) {
      const Entries controls = ini_.Entries(Window_Sections[w]);
      if (controls.size() > size_t(Session_Control_Limit))
        Damaged(Window_Sections[w] +
                QStringLiteral(": больше %1 полей").arg(Session_Control_Limit));
      // Walked as entries and not through Key_Values, which would fold the case of the controls'
      // names.
      for (const auto& [name, value] : controls) {
        if (!Valid_Name(name)) Damaged(Window_Sections[w] + QStringLiteral(": имя «") + name + "»");
        windows[w]->push_back({name, Control(value, name)});
      }
    }

    v.Picture_Format = head.Get("Picture_Format").value_or(QString());
    if (!Valid_Format_Name(v.Picture_Format)) Damaged(QStringLiteral("Picture_Format"));
    v.Cursor = Sample_Of(head, "Cursor");
    v.Marker_A = Sample_Of(head, "Marker_A");
    v.Marker_B = Sample_Of(head, "Marker_B");
    // The fallback serves an absent or empty key; a value that is malformed or out of range has
    // already raised in Whole_Of.
    v.Full_Picture = int(Whole_Of(head, "Full_Picture", 0, 5).value_or(0));
    v.Offset_X = Whole_Of(head, "Offset_X", -Largest_Offset, Largest_Offset).value_or(0);
    v.Offset_Y = Whole_Of(head, "Offset_Y", -Largest_Offset, Largest_Offset).value_or(0);
    v.Angle_G = Real_Of(head, "Angle_G", -Largest_Angle, Largest_Angle);
    v.Angle_V = Real_Of(head, "Angle_V", -Largest_Angle, Largest_Angle);
    v.Scale_3D = Real_Of(head, "Scale_3D", 0, Largest_Scale);
    v.Mode_3D = head.Get("Mode_3D").value_or(QString());
    if (!v.Mode_3D.isEmpty() &&
        std::find(std::begin(Modes), std::end(Modes), v.Mode_3D) == std::end(Modes))
      Damaged(QStringLiteral("Mode_3D"));

    v.Skip_Bad_Lines = Flag_Of(head, "Skip_Bad_Lines");
    // Depends on the flight count read above: with Flights=2 the value 3 is damage, not a
    // comparison to drop.
    if (const auto compared = Whole_Of(head, "Compare_With", 0, *flights))
      v.Compare_With = int(*compared);
    v.Playback_Speed = Real_Of(head, "Playback_Speed", 0, Largest_Scale);
    v.Playback_Backwards = Flag_Of(head, "Playback_Backwards");

    const Key_Values events(Section(Events_Section));
    // The upper bound also keeps the reserve below from being sized by an arbitrary number in the
    // file.
    const auto count = Whole(events.Get("Count").value_or(QString()), 0, Event_Limit);
    if (!count) Damaged(QStringLiteral("Events: Count"));
    v.Events.reserve(size_t(*count));
    for (int64_t k = 1; k <= *count; ++k) {
      // Looked up by number, so the order of the lines does not matter but a gap does: Count=3
      // without the key 2 raises. Numbers beyond Count are ignored.
      const auto line = events.Get(QString::number(k));
      if (!line) Damaged(QStringLiteral("нет события %1 из %2").arg(k).arg(*count));
      try {
        v.Events.push_back(Parse_Event_Line(*line, '.'));
      } catch (const Run_Error& error) {
        // Raised anew to put the event's number before the reason; the error takes on the number
        // that Bad uses.
        Damaged(QStringLiteral("событие %1: ").arg(k) + error.description());
      }
    }
    // A member is not moved implicitly on return; without std::move all the values would be
    // copied.
    return std::move(result_);
  }

private:
  [[noreturn]] static void Damaged(const QString& what) {
    Bad(QStringLiteral("файл сеанса повреждён: ") + what);
  }
  Entries Section(const QString& name) const {
    if (!ini_.Sections().contains(name, Qt::CaseInsensitive))
      Damaged(QStringLiteral("нет раздела [") + name + "]");
    return ini_.Entries(name);
  }
  // A control's text in the reader's number format.
  QString Control(const QString& text, const QString& where) const {
    // Checked before any conversion, so a text that could not be written again is refused whatever
    // the formats.
    if (!Keepable(text, Control_Value_Limit)) Damaged(where);
    if (file_decimal_ == decimal_) return text;
    const QByteArray ascii = text.toLatin1();
    double ignored = 0;
    // Anything but a number in the file's format comes back untouched, so commas in ordinary text
    // survive. The comparison detects characters lost in Latin-1, which could otherwise disguise a
    // text.
    if (QString::fromLatin1(ascii) != text ||
        !Parse_Real(ascii.constData(), ascii.constData() + ascii.size(), file_decimal_, ignored))
      return text;
    QString converted = text;
    // From a file with "," to a reader with ".", "45,5" becomes "45.5". The digits are kept as
    // typed instead of being formatted again from the parsed value.
    converted.replace(QLatin1Char(file_decimal_), QLatin1Char(decimal_));
    return converted;
  }
  std::optional<int64_t> Whole_Of(const Key_Values& k, const char* key, int64_t low,
                                  int64_t high) const {
    const auto text = k.Get(QString::fromLatin1(key));
    // An empty value counts as not given. A text that is there but wrong raises, so the callers'
    // fallbacks cannot hide it.
    if (!text || text->isEmpty()) return {};
    const auto value = Whole(*text, low, high);
    // The text comes from the file and may be long; the message quotes its first 40 characters.
    if (!value) Damaged(QString::fromLatin1(key) + QStringLiteral(" = ") + text->left(40));
    return value;
  }
  std::optional<bool> Flag_Of(const Key_Values& k, const char* key) const {
    // Accepts 0 and 1 alone; unset stays distinct from false, so the caller can leave its own
    // state as it is.
    const auto value = Whole_Of(k, key, 0, 1);
    if (!value) return {};
    return *value == 1;
  }
  static std::optional<QString> Columns_Of(const Key_Values& k, const QString& where) {
    const auto columns = k.Get(QStringLiteral("Columns"));
    if (!columns) return {};
    // Unlike Whole_Of and Real_Of, an empty value here is damage and not absence, matching what
    // the writer refuses.
    if (columns->isEmpty() || !Keepable(*columns, Control_Value_Limit))
      Damaged(where + QStringLiteral(": Columns"));
    return columns;
  }
  std::optional<int64_t> Sample_Of(const Key_Values& k, const char* key) const {
    return Whole_Of(k, key, 0, Largest_Sample);
  }
  std::optional<double> Real_Of(const Key_Values& k, const char* key, double low,
                                double high) const {
    const auto text = k.Get(QString::fromLatin1(key));
    if (!text || text->isEmpty()) return {};
    const auto value = Real(*text, low, high);
    if (!value) Damaged(QString::fromLatin1(key) + QStringLiteral(" = ") + text->left(40));
    return value;
  }
  // The file the session names: by its path from the session's folder, else by its absolute
  // path; a file found by neither is noted as missing (once) under the first.
  QString Path_Of(const Key_Values& k, const QString& where) {
    const QString relative = k.Get("Path").value_or(QString());
    const QString absolute = k.Get("Absolute_Path").value_or(QString());
    // Path is required, while Absolute_Path may be missing: its empty text passes Keepable.
    if (relative.isEmpty() || !Keepable(relative, Path_Limit) || !Keepable(absolute, Path_Limit))
      Damaged(where + QStringLiteral(": Path"));
    // Path may itself be absolute, as in a file edited by hand; joining it to the folder would
    // then be wrong.
    const QString from_here = File_System::Absolute_Path(
        Is_Absolute(relative) ? relative : File_System::Join(folder_, relative));
    // What is read can be written again: the path from here must fit a line too.
    if (!Keepable(from_here, Path_Limit)) Damaged(where + QStringLiteral(": Path"));
    if (QFileInfo::exists(from_here)) return from_here;
    // The test for a leading "/" keeps an empty or relative Absolute_Path from being looked up in
    // the current folder.
    if (Is_Absolute(absolute) && QFileInfo::exists(absolute))
      return File_System::Absolute_Path(absolute);
    // Named as a person reads it: ".." of folders that are not there taken away.
    const QString named = QDir::cleanPath(from_here);
    // A missing file does not stop the reading: the flight keeps this path, and the caller learns
    // of it from Missing. Two flights that name the same absent file give one entry.
    if (!result_.Missing.contains(named)) result_.Missing << named;
    return named;
  }

  Ini_Text ini_;
  QString folder_;
  // The separator of the reader's format, into which Control converts; file_decimal_ is the one
  // the file was written with, known once Read has checked Decimal.
  char decimal_;
  char file_decimal_ = '.';
  Session_Read result_;
};

}  // namespace

QByteArray Session_File_Bytes(const Session_Values& values, const QString& session_path) {
  return Session_Writer(values, session_path).Bytes();
}

Session_Read Parse_Session(const QByteArray& bytes, const QString& session_path, char decimal) {
  // Byte order marks of UTF-16 and zero bytes are tested on the raw bytes, before the parser, so
  // that another encoding gets its own message.
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0'))
    Bad(QStringLiteral("это не файл сеанса Trajelo: не текст в UTF-8"));
  return Session_Parser(bytes, session_path, decimal).Read();
}

Session_Read Read_Session_File(const QString& path, char decimal) {
  // Outside the try, since its errors already carry the path; caught below, they would name the
  // file twice.
  const QByteArray bytes = Read_Bounded_File(path, Session_File_Limit, Session_Texts);
  try {
    return Parse_Session(bytes, path, decimal);
  } catch (const Run_Error& error) {
    // Keeps the error's number and adds the path, which Parse_Session's messages lack.
    Raise(error.number(),
          QStringLiteral("Файл сеанса ") + path + QStringLiteral(": ") + error.description());
  }
}

void Write_Session_File(const QString& path, const Session_Values& values) {
  // The bytes are complete before Write_File_Safely is entered, so a value that cannot be kept
  // raises while the existing file is still untouched.
  Write_File_Safely(path, Session_File_Bytes(values, path), Session_Texts);
}

QString Missing_Files_Message(const QStringList& missing) {
  // An empty list still gives the heading, so the caller should ask for the message when there is
  // something missing.
  return QStringLiteral("Не найдены файлы сеанса:\n") + missing.join(QLatin1Char('\n'));
}
