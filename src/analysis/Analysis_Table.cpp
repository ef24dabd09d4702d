/*
 * Turns computed figures into rows of text, walking the figures in their numeric order, and joins
 * such rows into tab-separated lines. A row carries its numbers twice: whole in Value and Time,
 * which the joined text takes, and as displayed in the Shown_ pair.
 */
#include "analysis/Analysis_Table.h"

#include "analysis/Shown_Digits.h"
#include "platform/Regional_Numbers.h"
#include "session/Figure_Rows.h"

const QStringList Analysis_Table_Headers = {QStringLiteral("Величина"), QStringLiteral("Значение"),
                                            QStringLiteral("Единица"), QStringLiteral("Время, с")};

namespace {
QString Text_Of(const std::optional<double>& value) {
  return value ? Real_To_Text(*value) : QString();
}
}  // namespace

std::vector<Analysis_Table_Row> Analysis_Table_Rows(const Flight_Figures& figures,
                                                    bool with_reference,
                                                    std::optional<Shown_Precision> precision) {
  std::vector<Analysis_Table_Row> rows;
  for (int f = 0; f < Figure_Count; ++f) {
    const auto figure = static_cast<Figure>(f);
    const Figure_Row& row = Row_Of(figure);
    if (row.Needs_Reference && !with_reference) continue;
    const Figure_Value& value = figures[figure];
    std::optional<double> time;
    // A figure without a value gets no time either, so both cells stay empty.
    if (row.Has_Time && value.Value) time = value.Time;
    Analysis_Table_Row shown{row.Caption, Text_Of(value.Value), row.Unit, Text_Of(time), {}, {}};
    shown.Shown_Value = shown.Value;
    shown.Shown_Time = shown.Time;
    if (precision) {
      // The unit picks the decimals: with 3 carried and a period of 0,1 s, a value in м keeps 3
      // and one in м/с keeps 4.
      const auto rounded = [&](const std::optional<double>& v, const QString& unit) {
        return v ? Shown_Text(*v, Shown_Decimals(unit, precision->Decimals, precision->Period_S))
                 : QString();
      };
      shown.Shown_Value = rounded(value.Value, row.Unit);
      // Rounded as seconds, whatever unit the row's value has.
      shown.Shown_Time = rounded(time, QStringLiteral("с"));
    }
    rows.push_back(shown);
  }
  return rows;
}

QString Analysis_Table_Text(const std::vector<Analysis_Table_Row>& rows) {
  QString text = Analysis_Table_Headers.join(QLatin1Char('\t')) + QLatin1Char('\n');
  for (const Analysis_Table_Row& row : rows)
    text += QStringList{row.Caption, row.Value, row.Unit, row.Time}.join(QLatin1Char('\t')) +
            QLatin1Char('\n');
  return text;
}
