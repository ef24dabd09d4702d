/*
 * Fills a read-only table of two columns from a list of gaps and hides it when the list is empty.
 */
#include "analysis/Gap_Table.h"

#include <QHeaderView>

#include "platform/Regional_Numbers.h"

namespace {
const QStringList Gap_Headers = {QStringLiteral("Разрыв записи: начало, с"),
                                 QStringLiteral("Длина, с")};
}  // namespace

Gap_Table::Gap_Table(QWidget* parent) : QTableWidget(0, 2, parent) {
  setObjectName(QStringLiteral("Table_Gaps"));
  setHorizontalHeaderLabels(Gap_Headers);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void Gap_Table::Show_Gaps(std::span<const Time_Gap> gaps) {
  // Surplus rows of an earlier, longer list go here; in the rows that stay, setItem deletes the
  // old item and takes ownership of the new one.
  setRowCount(static_cast<int>(gaps.size()));
  for (size_t r = 0; r < gaps.size(); ++r) {
    const int row = static_cast<int>(r);
    setItem(row, 0, new QTableWidgetItem(Real_To_Text(gaps[r].Start)));
    setItem(row, 1, new QTableWidgetItem(Real_To_Text(gaps[r].Length)));
    item(row, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  setVisible(!gaps.empty());
}
