#pragma once
// The gaps of a recording with a time column, under the analysis window's figures: where each
// begins (the time of the last sample before it, in the file's seconds) and how long it lasts.
// Hidden while there is none.
#include <QTableWidget>
#include <span>

#include "compute/Recording_Times.h"

class Gap_Table : public QTableWidget {
public:
  explicit Gap_Table(QWidget* parent);
  void Show_Gaps(std::span<const Time_Gap> gaps);
};
