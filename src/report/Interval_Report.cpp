/*
 * Writes flight figures as tab-separated text in two stages. Lines_Of lays the figures out as a
 * list of keys, values and units, and Text_Of turns that list into text with a prefix before each
 * line. The key list, the stretch report and the segment report share Lines_Of, so a line added or
 * moved there changes in all three. Segment_Report_Text puts two lines about the bounding events
 * before each segment's figures.
 */
#include "report/Interval_Report.h"

#include <charconv>
#include <optional>

namespace {

// Shortest text that reads back to the same double, with a decimal point whatever the locale.
QString Exact_Text(const std::optional<double>& value) {
  if (!value) return {};
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // the buffer is large enough and the error code need not be looked at.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, *value);
  return QString::fromLatin1(buffer, written.ptr - buffer);
}

// Per quantity: its name in the keys and its unit.
struct Quantity_Name {
  const char* name;
  const char* unit;
};
// Indexed by the quantity's number, so the order has to match Interval_Quantity and the Quantities
// of the figures.
constexpr Quantity_Name Quantity_Names[Interval_Quantity_Count] = {{"X", "m"},
                                                                   {"Y", "m"},
                                                                   {"Z", "m"},
                                                                   {"Speed", "m/s"},
                                                                   {"Acceleration", "m/s^2"},
                                                                   {"Deviation", "m"},
                                                                   {"Path_Deviation", "m"}};

struct Line {
  QString key;
  std::optional<double> value;
  // Not owned: points to a string literal.
  const char* unit;
  // Set even when the time is undefined, so that the column's tab is still written.
  bool has_time = false;
  std::optional<double> time = std::nullopt;
  bool whole = false;  // a count: all its digits, never "1e+07"
};

// Joins statistic and quantity: Min and 0 give Min_X. The mean of Speed is the exception, because
// the plain rule would repeat the key Mean_Speed, which Lines_Of uses for another figure.
QString Stat_Key(const char* stat, int q) {
  if (q == static_cast<int>(Interval_Quantity::Speed) && QLatin1String(stat) == "Mean")
    return QStringLiteral("Mean_Sample_Speed");
  return QString::fromLatin1(stat) + QLatin1Char('_') + QString::fromLatin1(Quantity_Names[q].name);
}

std::vector<Line> Lines_Of(const Interval_Figures& f) {
  std::vector<Line> lines = {
      {"Duration", f.Duration, "s"},
      {"Delta_X", f.Delta_X, "m"},
      {"Delta_Y", f.Delta_Y, "m"},
      {"Delta_Z", f.Delta_Z, "m"},
      {"Straight_Distance", f.Straight_Distance, "m"},
      {"Path_Length", f.Path_Length, "m"},
      {"Mean_Speed", f.Mean_Speed, "m/s"},
  };
  for (int q = 0; q < Interval_Quantity_Count; ++q) {
    const Quantity_Figures& s = f.Quantities[size_t(q)];
    const char* unit = Quantity_Names[q].unit;
    lines.push_back({Stat_Key("Min", q), s.Min.Value, unit, true, s.Min.Time});
    lines.push_back({Stat_Key("Max", q), s.Max.Value, unit, true, s.Max.Time});
    lines.push_back({Stat_Key("Mean", q), s.Mean, unit});
    lines.push_back({Stat_Key("RMS", q), s.RMS, unit});
    lines.push_back({Stat_Key("SD", q), s.Standard_Deviation, unit});
  }
  // The empty unit still leaves its tab, so this line has three fields like the others without a
  // time.
  lines.push_back({"Samples", double(f.Count()), "", false, std::nullopt, true});
  return lines;
}

QString Text_Of(const std::vector<Line>& lines, const QString& prefix) {
  QString text;
  for (const Line& line : lines) {
    const QString value =
        line.whole && line.value ? QString::number(qint64(*line.value)) : Exact_Text(line.value);
    text += prefix + line.key + QLatin1Char('\t') + value + QLatin1Char('\t') +
            QString::fromLatin1(line.unit);
    // The time is blanked together with an undefined value, while its tab stays and keeps the
    // number of fields.
    if (line.has_time)
      text += QLatin1Char('\t') + Exact_Text(line.value ? line.time : std::nullopt);
    text += QLatin1Char('\n');
  }
  return text;
}

}  // namespace

std::vector<QString> Interval_Report_Keys() {
  std::vector<QString> keys;
  // Default figures will do, since the keys do not depend on the values.
  for (const Line& line : Lines_Of(Interval_Figures{})) keys.push_back(line.key);
  return keys;
}

QString Interval_Report_Text(const Interval_Figures& figures) {
  return Text_Of(Lines_Of(figures), {});
}

QString Segment_Report_Text(std::span<const Event_Segment> segments,
                            std::span<const Flight_Event> events) {
  QString text;
  // An index outside events gives an empty label. The label is copied before its tabs are
  // replaced, because events is read-only.
  const auto label = [&](int64_t k) {
    if (k < 0 || size_t(k) >= events.size()) return QString();
    QString l = events[size_t(k)].Label;
    return l.replace(QLatin1Char('\t'), QLatin1Char(' '));
  };
  for (size_t k = 0; k < segments.size(); ++k) {
    const Event_Segment& s = segments[k];
    // k counts from 0 and the names from 1. The tab is part of the prefix, so Text_Of can put it
    // straight before a key.
    const QString prefix = QStringLiteral("Segment_%1\t").arg(k + 1);
    text += prefix + QStringLiteral("From\t") + Exact_Text(s.From_S) + QStringLiteral("\ts\t") +
            label(s.From_Event) + QLatin1Char('\n');
    text += prefix + QStringLiteral("To\t") + Exact_Text(s.To_S) + QStringLiteral("\ts\t") +
            label(s.To_Event) + QLatin1Char('\n');
    text += Text_Of(Lines_Of(s.Figures), prefix);
  }
  return text;
}
