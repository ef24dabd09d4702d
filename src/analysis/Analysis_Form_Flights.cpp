// The analysis window's table of every flight's figures: a row a figure, a column a flight (the
// trajectory first), each flight on its own clock, against the reference or the trajectory as the
// flight list chooses.
#include <QFileInfo>
#include <QHeaderView>

#include "analysis/Analysis_Form.h"
#include "analysis/Analysis_Plot.h"
#include "analysis/Analysis_Table.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"

QTableWidget* Analysis_Form::Build_Flights_Table() {
  Table_Flights = new QTableWidget(0, 1, this);
  Table_Flights->setObjectName(QStringLiteral("Table_Flights"));
  Table_Flights->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table_Flights->verticalHeader()->hide();
  Table_Flights->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Table_Flights->setFocusPolicy(Qt::NoFocus);
  Table_Flights->hide();
  return Table_Flights;
}

void Analysis_Form::Show_Flights_Table(const Analysis_Choice& choice) {
  Trajectory_Session& session = *links_.Session;
  const Flight_Set& flights = session.Flights();
  QStringList names{QFileInfo(session.State().File_Name).fileName()};
  for (const Flight_Entry& entry : flights.Entries)
    if (entry.Shown) names << QFileInfo(entry.Path).fileName();
  flights_analyses_.clear();
  // Flight 1 hidden shows no column; a further flight shown beside it still has one.
  const int first_column = session.Trajectory_Shown() ? 0 : 1;
  if (names.size() < 2) {
    Table_Flights->hide();
    return;
  }
  const bool to_trajectory = flights.Compare_To_Trajectory;
  std::optional<std::vector<Flight_Analysis>> all = session.Analyse_All_Flights(
      Text_To_Real(choice.Period_Text), choice.Reference, session.Compared_Analysis_Index(), true);
  if (!all) return;
  const bool deviations = to_trajectory || reference_;
  Table_Flights->clear();
  Table_Flights->setColumnCount(int(names.size()) - first_column + 1);
  Table_Flights->setHorizontalHeaderLabels(QStringList{QStringLiteral("Величина")} +
                                           names.mid(first_column));
  std::vector<std::vector<Analysis_Table_Row>> columns;
  for (const Flight_Analysis& analysis : *all)
    columns.push_back(Analysis_Table_Rows(analysis.Figures, deviations, precision_));
  Table_Flights->setRowCount(int(columns.front().size()));
  for (size_t r = 0; r < columns.front().size(); ++r) {
    const Analysis_Table_Row& head = columns.front()[r];
    Table_Flights->setItem(
        int(r), 0,
        new QTableWidgetItem(session.Shown_Axes(head.Caption) + QStringLiteral(", ") + head.Unit));
    for (size_t c = size_t(first_column); c < columns.size(); ++c) {
      const Analysis_Table_Row& row = columns[c][r];
      auto* item = new QTableWidgetItem(row.Shown_Value);
      item->setToolTip(row.Value);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      Table_Flights->setItem(int(r), int(c) - first_column + 1, item);
    }
  }
  Table_Flights->show();

  // The further flights' curves over the trajectory's, each in its colour.
  flights_analyses_ = std::move(*all);
  std::vector<int32_t> colors;
  flights_samples_.clear();
  for (size_t i = 0; i < flights.Size(); ++i)
    if (flights.Entries[i].Shown) {
      colors.push_back(flights.Entries[i].Color);
      flights_samples_.push_back(flights.Samples[i]);
    }
  for (size_t k = 0; k < Plots.size(); ++k) {
    Time_Plot_Description d = Plots[k]->Description();
    d.Overlays.clear();
    // A hidden flight 1 draws no curve: the shown flights' curves alone, their axes theirs.
    if (!session.Trajectory_Shown()) {
      d.Values = {};
      d.Times = {};
      d.Gaps = {};
    }
    for (size_t f = 1; f < flights_analyses_.size(); ++f) {
      const Flight_Samples& s = flights_analyses_[f].Samples;
      const Sample_Array* arrays[4] = {&s.Speed, &s.Acceleration, &s.Deviation, &s.Path_Deviation};
      d.Overlays.push_back({arrays[k]->View(), s.First, s.Step_S, colors[f - 1]});
      // A timed flight along its own times, as the trajectory's curve runs along its.
      if (!s.Times.empty()) {
        d.Overlays.back().Times = s.Times.View();
        d.Overlays.back().Gaps = flights_samples_[f - 1]->Track.Gaps;
      }
    }
    Plots[k]->Set_Description(d);
    if (deviations) Plots[k]->setVisible(true);
  }
}
