#pragma once
// The analysis window's table of figures as texts: a caption, the value in the regional format,
// the unit, and the time of a figure reached at a sample. Absent figures have empty texts.
#include <QString>
#include <QStringList>
#include <vector>

#include "compute/Flight_Figures.h"

struct Analysis_Table_Row {
  QString Caption, Value, Unit, Time;
};

extern const QStringList Analysis_Table_Headers;  // "Величина", "Значение", "Единица", "Время, с"

// The rows in table order; those of the reference only when one was analysed.
std::vector<Analysis_Table_Row> Analysis_Table_Rows(const Flight_Figures& figures,
                                                    bool with_reference);
// The headers and the rows, a line each, the cells separated by tabs: what Ctrl+C copies.
QString Analysis_Table_Text(const std::vector<Analysis_Table_Row>& rows);
