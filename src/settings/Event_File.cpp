/*
 * Converts flight events to lines of text and back, and moves those lines between memory and disk.
 * Reading goes from the bounded file read through decoding and splitting to one parse per line; an
 * error gains its line number and then the path on the way up. Writing builds the whole byte array
 * first, so an event that cannot be written raises before the file is touched. Both directions
 * hold to the same time range, label limit and control character test.
 */
#include "settings/Event_File.h"

#include <charconv>
#include <cmath>

#include "platform/Ansi_Text.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "settings/Safe_File.h"

namespace {

const File_Texts Event_Texts{
    QStringLiteral("Не найден файл событий: "),
    QStringLiteral("На месте файла событий папка: "),
    QStringLiteral("Не удалось открыть файл событий (это не обычный файл или он недоступен): "),
    QStringLiteral("Не удалось прочитать файл событий: "),
    QStringLiteral("Файл событий больше %1 МБ и не прочитан: "),
    QStringLiteral("Файл событий является символической ссылкой и не записан: "),
    QStringLiteral("Не удалось записать файл событий, прежний файл не изменён: ")};

// Tabs may stand in a label; no other control character can be shown or kept on one line.
bool Has_Control(QStringView text) {
  // U+2028 and U+2029, the line and paragraph separators, lie far above the control range but
  // still break a line, so they are tested by value.
  for (const QChar c : text)
    if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F ||
        c == QChar(0x2028) || c == QChar(0x2029))
      return true;
  return false;
}

// A piece of a bad line, short enough for a message.
QString Quoted(QStringView text) {
  const QString shown =
      text.size() > 40 ? text.left(40).toString() + QStringLiteral("…") : text.toString();
  return QStringLiteral("«") + shown + QStringLiteral("»");
}

[[noreturn]] void Bad(const QString& what) { Raise(Error_Number::Type_Mismatch, what); }

// A NaN fails both comparisons and is refused along with the infinities.
bool Time_Within(double t) { return t >= 0 && t <= Event_Time_Limit; }

// The bound is spelled out here by hand, so it must change together with Event_Time_Limit.
const QString Time_Range = QStringLiteral("время вне пределов от 0 до 1000000000 с");

}  // namespace

Flight_Event Parse_Event_Line(QStringView line, char decimal) {
  if (line.size() > Event_Line_Limit)
    Bad(QStringLiteral("строка длиннее %1 знаков").arg(Event_Line_Limit));
  // Only the first semicolon separates: "12;a;b" gives the time 12 and the label "a;b".
  const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
  if (semicolon < 0) Bad(QStringLiteral("нет «;» между временем и названием"));
  const QStringView time_text = line.left(semicolon).trimmed();
  QByteArray ascii;
  // One character outside ASCII, or a NUL, empties the copy, which then fails below just as a
  // blank time does.
  for (const QChar c : time_text) {
    if (c.unicode() >= 128 || c.unicode() == 0) {
      ascii.clear();
      break;
    }
    ascii.append(char(c.unicode()));
  }
  double time = 0;
  if (ascii.isEmpty() ||
      !Parse_Real(ascii.constData(), ascii.constData() + ascii.size(), decimal, time))
    Bad(QStringLiteral("время ") + Quoted(time_text) + QStringLiteral(" не число"));
  if (!Time_Within(time)) Bad(Time_Range);
  // Trimmed before it is measured, so outer blanks do not use up the limit; an empty label is
  // accepted.
  const QStringView label = line.mid(semicolon + 1).trimmed();
  if (label.size() > Event_Label_Limit)
    Bad(QStringLiteral("название длиннее %1 знаков").arg(Event_Label_Limit));
  if (Has_Control(label)) Bad(QStringLiteral("управляющий знак в названии"));
  return {time, label.toString()};
}

QString Event_Line_Text(const Flight_Event& event, char decimal) {
  if (!Time_Within(event.Time_S)) Raise(Error_Number::Invalid_Argument, Time_Range);
  // Reading trims the label, so one with outer blanks would come back changed.
  if (event.Label.size() > Event_Label_Limit || Has_Control(event.Label) ||
      event.Label.trimmed() != event.Label)
    Raise(Error_Number::Invalid_Argument,
          QStringLiteral("название события не может быть записано: ") + Quoted(event.Label));
  char buffer[32];
  // The shortest form of a double takes at most 24 characters, so the buffer always suffices. No
  // terminator is written, hence the explicit length.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, event.Time_S);
  QString time = QString::fromLatin1(buffer, written.ptr - buffer);
  time.replace(QLatin1Char('.'), QLatin1Char(decimal));
  return time + QLatin1Char(';') + event.Label;
}

std::vector<Flight_Event> Parse_Events(const QByteArray& bytes, char decimal) {
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0'))
    Bad(QStringLiteral("файл не в кодировке UTF-8 или windows-1251"));
  const QStringList lines = Split_Lines(Decode_Ansi(bytes));
  std::vector<Flight_Event> events;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Skipped lines still advance i, so the number in a message matches the line in a text editor.
    if (lines[i].trimmed().isEmpty()) continue;
    if (events.size() >= size_t(Event_Limit))
      Bad(QStringLiteral("больше %1 событий").arg(Event_Limit));
    try {
      events.push_back(Parse_Event_Line(lines[i], decimal));
    } catch (const Run_Error& error) {
      Bad(QStringLiteral("строка %1: ").arg(i + 1) + error.description());
    }
  }
  return events;
}

QByteArray Event_File_Bytes(const std::vector<Flight_Event>& events, char decimal) {
  if (events.size() > size_t(Event_Limit))
    Raise(Error_Number::Invalid_Argument, QStringLiteral("больше %1 событий").arg(Event_Limit));
  QByteArray bytes;
  for (const Flight_Event& event : events)
    bytes += Event_Line_Text(event, decimal).toUtf8() + "\r\n";
  return bytes;
}

std::vector<Flight_Event> Read_Event_File(const QString& path, char decimal) {
  // Kept outside the try, because these errors name the path already.
  const QByteArray bytes = Read_Bounded_File(path, Event_File_Limit, Event_Texts);
  try {
    return Parse_Events(bytes, decimal);
  } catch (const Run_Error& error) {
    Raise(error.number(),
          QStringLiteral("Файл событий ") + path + QStringLiteral(", ") + error.description());
  }
}

void Write_Event_File(const QString& path, const std::vector<Flight_Event>& events, char decimal) {
  Write_File_Safely(path, Event_File_Bytes(events, decimal), Event_Texts);
}
