#pragma once
// The analysis window's figures of the marked stretch [A, B] beside the whole flight's, and a row
// for each segment between consecutive events; both follow the markers and the events as they
// change (a drag included), from the session's index of the flight.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/Analysis_Links.h"

class QLabel;
class QPushButton;
class QTableWidget;
struct Interval_Figures;

class Interval_Tables : public QWidget {
  Q_OBJECT
public:
  Interval_Tables(Analysis_Links links, QWidget* parent);
  ~Interval_Tables() override;

  QLabel* Label_Interval = nullptr;
  QTableWidget* Table_Interval = nullptr;  // figure, value, unit, time
  QTableWidget* Table_Segments = nullptr;  // one row a segment between events
  QPushButton* Command_Copy_Interval = nullptr;

  // Both tables as the session has the markers and events now.
  void Show_Intervals();
  // The two tables, tab-separated, as "Копировать A - B" copies them.
  QString Tables_Text() const;

private:
  Analysis_Links links_;
  int listener_ = 0;
  struct Segments_Key {
    uint64_t events = ~uint64_t{0};
    const double* data = nullptr;
    int32_t last = -1, first = 0;
    double period = 0;
    bool reference = false;
    struct Flight {
      const void* samples = nullptr;
      double shift_s = 0, period_ms = 0;
      bool operator==(const Flight&) const = default;
    };
    std::vector<Flight> flights;  // the shown ones
    std::optional<size_t> compared;
    bool operator==(const Segments_Key&) const = default;
  };
  Segments_Key segments_key_;  // what the segments' table shows
};

// The rows of a stretch's figures: caption, value, unit and the time of an extreme ("" where
// none), the numbers with the regional decimal separator.
struct Interval_Row {
  QString Caption, Value, Unit, Time;
};
std::vector<Interval_Row> Interval_Rows(const Interval_Figures& figures);
// With the rows of d and e or without, whatever the figures have (columns of several flights
// line up).
std::vector<Interval_Row> Interval_Rows(const Interval_Figures& figures, bool deviation,
                                        bool path_deviation);
