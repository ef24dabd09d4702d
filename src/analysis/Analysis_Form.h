#pragma once
// The analysis window: the loaded trajectory's speed, acceleration and (with a reference) its
// deviations over time, and the table of figures. A view: it keeps the last analysis it was
// given to draw and save, and reads everything else from the session and the main window. It
// shows the shared cursor (a line on each plot, the values at it under the figures) and a
// Ctrl+click on a plot moves it.
#include <QImage>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "analysis/Analysis_Links.h"
#include "analysis/Analysis_Table.h"
#include "compute/Flight_Analysis.h"

class Analysis_Plot;
class Gap_Table;
class Interval_Tables;
struct Flight_Series;

extern const QString Analysis_Title_Prefix;   // "Анализ траектории - "
extern const QString Analysis_Saved_Message;  // "Файл анализа сохранен: "

class Analysis_Form : public QWidget {
  Q_OBJECT
public:
  explicit Analysis_Form(Analysis_Links links);
  ~Analysis_Form() override;

  // The window's answer to every move of the shared cursor: its line and its values.
  void Show_Cursor(int32_t sample);

  // F5, and the main window's "Обновить": the analysis again with the main window's period,
  // shift and reference. False when it was cancelled or failed: what is shown stays.
  bool Command_Recompute_Click();
  void Command_Copy_Click();  // Ctrl+C: the table, tab-separated
  void Command_Save_Click();  // Ctrl+S: the per-sample file beside the trajectory

  const std::optional<Flight_Analysis>& Analysis() const { return analysis_; }
  // Where "Сохранить" writes.
  QString Sample_File() const;

  // Speed, acceleration, deviation at equal time, deviation from the path.
  std::array<Analysis_Plot*, 4> Plots{};
  QTableWidget* Table_Figures = nullptr;
  // The values at the cursor, a row each, below the figures.
  QTableWidget* Table_Cursor = nullptr;
  // With further flights: the figures of every flight, a column each (hidden otherwise).
  QTableWidget* Table_Flights = nullptr;
  // The recording's gaps (start, length), below the values at the cursor; hidden without any.
  Gap_Table* Table_Gaps = nullptr;
  QPushButton* Command_Recompute = nullptr;
  QPushButton* Command_Copy = nullptr;
  QPushButton* Command_Save = nullptr;
  // The stretch between markers A and B and the segments between events, right of the figures.
  Interval_Tables* Intervals = nullptr;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void Build_Controls();
  // The flights' table (Analysis_Form_Flights.cpp): built under the cursor's, filled after each
  // analysis from every flight's figures.
  QTableWidget* Build_Flights_Table();
  void Show_Flights_Table(const Analysis_Choice& choice);
  void Show_Analysis();
  void Fill_Cursor_Table(int64_t index);
  // A Ctrl+click at column x of plot k: the sample at that time.
  void Pick_Time(int k, double x);
  // The sample (0-based) under x on plot k, -1 for none.
  int64_t Time_Sample_At(int k, double x) const;
  // A Shift+Ctrl drag on plot k moves the marker its press set (Analysis_Form_Marks.cpp).
  void Build_Mark_Drag(int k);
  // Markers A and B as lines over plot k on the screen (Analysis_Form_Marks.cpp): at the
  // trajectory's sample and, dashed, where each overlaid flight's curve has that moment.
  void Build_Mark_Lines(int k);
  void Draw_Marks(int k, QImage& frame) const;
  int dragged_mark_ = -1;  // 0 A, 1 B while a Shift+Ctrl drag moves it
  void Stop_Following();

  Analysis_Links links_;
  std::optional<Flight_Analysis> analysis_;
  // Every flight's analysis while further flights are shown: their curves over the plots.
  std::vector<Flight_Analysis> flights_analyses_;
  // The shown flights' samples, held while the plots draw their gaps.
  std::vector<std::shared_ptr<const Flight_Series>> flights_samples_;
  QString trajectory_;      // the file analysed
  bool reference_ = false;  // whether the analysis measured against a reference
  Shown_Precision precision_;
  int cursor_listener_ = 0;  // 0: not listening
};
