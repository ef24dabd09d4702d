/*
 * Turns one sample of an analysed flight into table rows of text: its number, time, position and
 * the quantities found for it. Two ways of counting meet here: the track's coordinates are read by
 * the sample's index in the whole series, the analysis's arrays by its offset from First. Values
 * travel as optionals to a single loop that makes the texts, so a missing number leaves its texts
 * empty while its row stays.
 */
#include "analysis/Analysis_Cursor_Rows.h"

#include <cmath>

#include "analysis/Shown_Digits.h"
#include "platform/Regional_Numbers.h"

const QStringList Analysis_Cursor_Headers = {QStringLiteral("У курсора"),
                                             QStringLiteral("Значение"), QStringLiteral("Единица")};

namespace {

// An array that is empty or shorter than the range taken gives nullopt instead of a read past its
// end; NaN and infinity give the same.
std::optional<double> At(std::span<const double> values, int64_t i) {
  if (i < 0 || i >= static_cast<int64_t>(values.size())) return std::nullopt;
  const double v = values[static_cast<size_t>(i)];
  return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

std::vector<Analysis_Table_Row> Analysis_Cursor_Rows(const Flight_Analysis& analysis,
                                                     const Flight_Track& track, int64_t index,
                                                     bool with_reference,
                                                     std::optional<Shown_Precision> precision) {
  const Flight_Samples& s = analysis.Samples;
  // Element k of the per-sample arrays is sample First + k.
  const bool taken = !analysis.Cancelled && index >= analysis.First && index <= analysis.Last;
  // With First 100 and index 103, k is 3. The -1 reaches no array: each use of k tests taken
  // first.
  const int64_t k = taken ? index - analysis.First : -1;
  const auto quantity = [&](const Sample_Array& values) {
    return taken ? At(values.View(), k) : std::nullopt;
  };
  struct Value_Row {
    const char* caption;
    const char* unit;
    std::optional<double> value;
  };
  std::vector<Value_Row> values = {
      {"Время t", "с", taken ? s.Time(k) : std::nullopt},
      {"X", "м", taken ? At(track.X, index) : std::nullopt},
      {"Y", "м", taken ? At(track.Y, index) : std::nullopt},
      {"Z", "м", taken ? At(track.Z, index) : std::nullopt},
      {"Скорость v", "м/с", quantity(s.Speed)},
      {"Ускорение a", "м/с²", quantity(s.Acceleration)},
  };
  // The row count depends on this flag alone: 7 rows without a reference, 9 with one, whatever
  // values are missing.
  if (with_reference) {
    values.push_back({"Отклонение от эталона d", "м", quantity(s.Deviation)});
    values.push_back({"Отклонение от пути эталона e", "м", quantity(s.Path_Deviation)});
  }

  std::vector<Analysis_Table_Row> rows;
  // The sample as "Показать отсчет" counts it, from 1.
  const QString sample = index >= 0 ? QString::number(index + 1) : QString();
  rows.push_back({QStringLiteral("Отсчет"), sample, QString(), QString(), sample, QString()});
  for (const Value_Row& v : values) {
    Analysis_Table_Row row;
    row.Caption = QString::fromUtf8(v.caption);
    row.Unit = QString::fromUtf8(v.unit);
    // Value gets the full text, Shown_Value the one cut to the precision; without a precision the
    // two are equal. The window compares them to decide whether a cell needs a tooltip.
    if (v.value) {
      row.Value = Real_To_Text(*v.value);
      row.Shown_Value =
          precision ? Shown_Text(*v.value,
                                 Shown_Decimals(row.Unit, precision->Decimals, precision->Period_S))
                    : row.Value;
    }
    rows.push_back(row);
  }
  return rows;
}
