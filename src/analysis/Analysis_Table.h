#pragma once
// The analysis window's table of figures as texts: a caption, the value in the regional format,
// the unit, and the time of a figure reached at a sample. Absent figures have empty texts. The
// window shows each value with the digits the data carry; a copy takes every digit.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "compute/Flight_Figures.h"

struct Analysis_Table_Row {
  QString Caption, Value, Unit, Time;
  // As the window shows them.
  QString Shown_Value, Shown_Time;
};

// What the shown texts keep: the decimals the coordinates carry and the samples' period in s.
// Without it the shown texts are the whole ones.
struct Shown_Precision {
  int Decimals = 0;
  double Period_S = 0;
};

extern const QStringList Analysis_Table_Headers;  // "Величина", "Значение", "Единица", "Время, с"

// The rows in table order; those of the reference only when one was analysed.
std::vector<Analysis_Table_Row> Analysis_Table_Rows(
    const Flight_Figures& figures, bool with_reference,
    std::optional<Shown_Precision> precision = std::nullopt);
// The headers and the rows, a line each, the cells separated by tabs: what Ctrl+C copies.
QString Analysis_Table_Text(const std::vector<Analysis_Table_Row>& rows);
