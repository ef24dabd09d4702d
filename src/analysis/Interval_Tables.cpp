/*
 * Fills two tables from the session: the figures between markers A and B, and rows for the
 * segments between events. A change reported by the session runs Show_Intervals, which reads the
 * main window's choice, sets the headers, asks the session for figures and has Fill write them as
 * texts. With more than one flight both tables take wider layouts, built by the Flights_
 * functions. The first table is refilled at each run, the second only when its key has changed.
 * Copying reads the texts back from the cells.
 */
#include "analysis/Interval_Tables.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "compute/Event_Segments.h"
#include "compute/Interval_Figures.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "session/Flights_Intervals.h"
#include "session/Trajectory_Session.h"

namespace {
const QStringList Interval_Headers{QStringLiteral("Промежуток A - B"), QStringLiteral("Значение"),
                                   QStringLiteral("Ед."), QStringLiteral("Время, с")};
const QStringList Segment_Headers{QStringLiteral("Отрезок между событиями"),
                                  QStringLiteral("От, с"),
                                  QStringLiteral("До, с"),
                                  QStringLiteral("Длительность, с"),
                                  QStringLiteral("Путь, м"),
                                  QStringLiteral("Ср. скорость, м/с"),
                                  QStringLiteral("Макс. скорость, м/с")};

// Nine significant digits, the regional separator.
QString Number(const std::optional<double>& value) {
  // An absent value and a non-finite one both become an empty cell.
  if (!value || !std::isfinite(*value)) return {};
  // The 'g' format drops trailing zeros and turns to an exponent for very large or small numbers:
  // 1234,56789012 gives 1234,56789, but 0,00001 gives 1e-05.
  QString text = QString::number(*value, 'g', 9);
  // QString::number writes a point whatever the locale; a regional separator other than a point is
  // shown as a comma.
  if (Regional_Decimal_Separator() != '.') text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

QTableWidget* Table(const QStringList& headers, const char* name, QWidget* parent) {
  auto* table = new QTableWidget(0, int(headers.size()), parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setHorizontalHeaderLabels(headers);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  // The caption column takes the spare width, the numbers as much as their texts need.
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < table->columnCount(); ++c)
    table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  table->setFocusPolicy(Qt::NoFocus);
  return table;
}

// Rewrites a table in place: existing items are kept and only texts that differ are set, so a
// refresh during a marker's drag touches few cells. The columns must already be set, because their
// count decides how many cells of a row are written.
void Fill(QTableWidget* table, const std::vector<QStringList>& rows) {
  table->setRowCount(int(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < table->columnCount(); ++c) {
      QTableWidgetItem* item = table->item(int(r), c);
      if (!item) {
        item = new QTableWidgetItem;
        if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(int(r), c, item);
      }
      // value() gives an empty string past the end of a shorter row, where operator[] would be out
      // of range.
      const QString text = rows[r].value(c);
      if (item->text() != text) item->setText(text);
    }
}

// The headers of a table whose columns change with the flights shown. With several flights the
// captions keep their whole width (the flights' columns are reached by the table's bar): squeezed
// by the columns of two flights or more they would be cut to a few letters.
void Set_Headers(QTableWidget* table, const QStringList& headers, bool several) {
  // Equal headers leave the table as it is, which lets Fill reuse its items on the next refresh.
  if (table->columnCount() == headers.size()) {
    bool same = true;
    for (int c = 0; c < table->columnCount() && same; ++c)
      same = table->horizontalHeaderItem(c) && table->horizontalHeaderItem(c)->text() == headers[c];
    if (same) return;
  }
  // Dropping the rows deletes their items, so no cell of the old layout, with its text and
  // alignment, is left for Fill to reuse.
  table->setRowCount(0);
  table->setColumnCount(int(headers.size()));
  table->setHorizontalHeaderLabels(headers);
  // Set after the column count, since a section must exist before it can be given a resize mode.
  table->horizontalHeader()->setSectionResizeMode(
      0, several ? QHeaderView::ResizeToContents : QHeaderView::Stretch);
  for (int c = 1; c < table->columnCount(); ++c)
    table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
}

// Several flights: the caption and unit, then each flight's value and the time of its extreme.
QStringList Flights_Headers(const std::vector<QString>& names) {
  // Two flights give six columns: caption, unit, then a name and a time column for each.
  QStringList headers{Interval_Headers[0], Interval_Headers[2]};
  for (const QString& name : names) headers << name << Interval_Headers[3];
  return headers;
}

QStringList Flights_Segment_Headers() {
  QStringList headers = Segment_Headers;
  // Position 1 matches Flights_Segment_Rows, which puts the flight's name second in its rows.
  headers.insert(1, QStringLiteral("Полет"));
  return headers;
}

std::vector<QStringList> Flights_Rows(const std::vector<Interval_Figures>& flights) {
  // A deviation's rows once any flight has it, so that the columns line up.
  bool deviation = false, path_deviation = false;
  for (const Interval_Figures& f : flights) {
    deviation = deviation || f[Interval_Quantity::Deviation].Count > 0;
    path_deviation = path_deviation || f[Interval_Quantity::Path_Deviation].Count > 0;
  }
  std::vector<QStringList> rows;
  // The first flight lays down caption and unit, then each flight appends its value and time, so a
  // row holds 2 + 2k cells after k flights. Matching by row number works because the shared flags
  // give every flight the same rows: 33 without deviations, 38 with one of them, 43 with both.
  for (size_t k = 0; k < flights.size(); ++k) {
    const std::vector<Interval_Row> column = Interval_Rows(flights[k], deviation, path_deviation);
    if (rows.empty())
      for (const Interval_Row& row : column) rows.push_back({row.Caption, row.Unit});
    for (size_t r = 0; r < column.size() && r < rows.size(); ++r)
      rows[r] << column[r].Value << column[r].Time;
  }
  return rows;
}

std::vector<QStringList> Flights_Segment_Rows(
    const std::vector<std::vector<Event_Segment>>& flights, const std::vector<Flight_Event>& events,
    const std::vector<QString>& names) {
  std::vector<QStringList> rows;
  // The first flight's segments set how many are listed. The outer loop runs over segments, so the
  // flights' rows for one segment stand together for comparison.
  const size_t count = flights.empty() ? 0 : flights.front().size();
  for (size_t j = 0; j < count; ++j)
    for (size_t k = 0; k < flights.size() && k < names.size(); ++k) {
      if (j >= flights[k].size()) continue;
      const Event_Segment& s = flights[k][j];
      // The segment holds positions in the events list, so the list passed here must be the one
      // the segments were computed from.
      const QString name = events[size_t(s.From_Event)].Label + QStringLiteral(" - ") +
                           events[size_t(s.To_Event)].Label;
      rows.push_back({name, names[k], Number(s.From_S), Number(s.To_S), Number(s.Figures.Duration),
                      Number(s.Figures.Path_Length), Number(s.Figures.Mean_Speed),
                      Number(s.Figures[Interval_Quantity::Speed].Max.Value)});
    }
  return rows;
}

// Reads the cells themselves, so the copy has the same nine digits and axis names as the window.
// Every column needs a header item, which Table and Set_Headers provide; a missing cell becomes an
// empty text and keeps the columns aligned.
QString Text_Of(const QTableWidget* table) {
  QStringList lines;
  QStringList header;
  for (int c = 0; c < table->columnCount(); ++c) header << table->horizontalHeaderItem(c)->text();
  lines << header.join(QLatin1Char('\t'));
  for (int r = 0; r < table->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
      cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n'));
}
}  // namespace

// For a single flight the figures decide: d and e get rows when at least one sample contributed to
// them.
std::vector<Interval_Row> Interval_Rows(const Interval_Figures& f) {
  return Interval_Rows(f, f[Interval_Quantity::Deviation].Count > 0,
                       f[Interval_Quantity::Path_Deviation].Count > 0);
}

std::vector<Interval_Row> Interval_Rows(const Interval_Figures& f, bool deviation,
                                        bool path_deviation) {
  // These seven rows describe the stretch as a whole and have no time of an extreme.
  std::vector<Interval_Row> rows{
      {QStringLiteral("Длительность"), Number(f.Duration), QStringLiteral("с"), {}},
      {QStringLiteral("ΔX"), Number(f.Delta_X), QStringLiteral("м"), {}},
      {QStringLiteral("ΔY"), Number(f.Delta_Y), QStringLiteral("м"), {}},
      {QStringLiteral("ΔZ"), Number(f.Delta_Z), QStringLiteral("м"), {}},
      {QStringLiteral("Расстояние по прямой"),
       Number(f.Straight_Distance),
       QStringLiteral("м"),
       {}},
      {QStringLiteral("Длина пути"), Number(f.Path_Length), QStringLiteral("м"), {}},
      {QStringLiteral("Средняя скорость"), Number(f.Mean_Speed), QStringLiteral("м/с"), {}},
  };
  struct Quantity {
    Interval_Quantity key;
    const char* name;
    const char* unit;
  };
  const Quantity quantities[] = {{Interval_Quantity::X, "X", "м"},
                                 {Interval_Quantity::Y, "Y", "м"},
                                 {Interval_Quantity::Z, "Z", "м"},
                                 {Interval_Quantity::Speed, "v", "м/с"},
                                 {Interval_Quantity::Acceleration, "a", "м/с²"},
                                 {Interval_Quantity::Deviation, "d", "м"},
                                 {Interval_Quantity::Path_Deviation, "e", "м"}};
  // Each quantity adds five rows: minimum, maximum, mean, RMS and standard deviation. Only the
  // first two are reached at a moment and carry a time. The order is fixed, which Flights_Rows
  // relies on to line up flights.
  for (const Quantity& q : quantities) {
    const Quantity_Figures& figures = f[q.key];
    // No reference: the deviations have no rows, as in the flight's table.
    if ((q.key == Interval_Quantity::Deviation && !deviation) ||
        (q.key == Interval_Quantity::Path_Deviation && !path_deviation))
      continue;
    // The units contain Cyrillic letters in plain char literals, hence the decoding from UTF-8.
    const QString name = QString::fromUtf8(q.name), unit = QString::fromUtf8(q.unit);
    rows.push_back({name + QStringLiteral(" мин."), Number(figures.Min.Value), unit,
                    Number(figures.Min.Time)});
    rows.push_back({name + QStringLiteral(" макс."), Number(figures.Max.Value), unit,
                    Number(figures.Max.Time)});
    rows.push_back({name + QStringLiteral(" среднее"), Number(figures.Mean), unit, {}});
    rows.push_back({name + QStringLiteral(" СКЗ"), Number(figures.RMS), unit, {}});
    rows.push_back({name + QStringLiteral(" СКО"), Number(figures.Standard_Deviation), unit, {}});
  }
  // An integer count is written in full; Number would cut it to nine digits.
  rows.push_back({QStringLiteral("Отсчетов"), QString::number(f.Count()), {}, {}});
  return rows;
}

// Needs a non-null Session, which is used at once. The widgets are made before the subscription
// because its callback writes into them, and the closing Show_Intervals fills the tables without
// waiting for a first change.
Interval_Tables::Interval_Tables(Analysis_Links links, QWidget* parent)
    : QWidget(parent), links_(std::move(links)) {
  Label_Interval = new QLabel(this);
  Label_Interval->setObjectName(QStringLiteral("Label_Interval"));
  Table_Interval = Table(Interval_Headers, "Table_Interval", this);
  Table_Segments = Table(Segment_Headers, "Table_Segments", this);
  Command_Copy_Interval = new QPushButton(QStringLiteral("Копировать A - B и отрезки"), this);
  Command_Copy_Interval->setObjectName(QStringLiteral("Command_Copy_Interval"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(Label_Interval);
  column->addWidget(Table_Interval, 3);
  column->addWidget(Table_Segments, 2);
  column->addWidget(Command_Copy_Interval);
  connect(Command_Copy_Interval, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(Tables_Text()); });
  listener_ = links_.Session->Subscribe_Changes([this](Changes what) {
    if (Has(what, Change::Marks) || Has(what, Change::Pictures) || Has(what, Change::Flights))
      Show_Intervals();
  });
  Show_Intervals();
}

// The callback holds this, so it must be withdrawn before the widget goes; the session therefore
// has to outlive the widget.
Interval_Tables::~Interval_Tables() { links_.Session->Unsubscribe_Changes(listener_); }

void Interval_Tables::Show_Intervals() {
  Guarded(QStringLiteral("Show_Intervals"), [&] {
    Trajectory_Session& session = *links_.Session;
    // Asked anew at each run, so the period and reference are those chosen now. Without a Choice
    // function the period text is empty and no figures are computed.
    const Analysis_Choice choice = links_.Choice ? links_.Choice() : Analysis_Choice{};
    const std::optional<double> typed = Text_To_Real_Opt(choice.Period_Text);
    // An unreadable, zero or negative period becomes 0, which the conditions below treat as having
    // none.
    const double period = typed && *typed > 0 ? *typed : 0;
    std::vector<QStringList> rows;
    // Sample 0 stands for a marker that is not set.
    const int32_t a = session.Mark_Sample(Mark::A), b = session.Mark_Sample(Mark::B);
    const std::vector<QString> names = Flights_Intervals::Names(session);
    const bool several = names.size() > 1;
    // Runs even when no figures follow, so an empty table still has the headers for the flights
    // now shown.
    Set_Headers(Table_Interval, several ? Flights_Headers(names) : Interval_Headers, several);
    if (a != 0 && b != 0 && period > 0 && several) {
      if (const auto f = session.Marked_Flights_Figures(period, choice.Reference))
        rows = Flights_Rows(*f);
      // The captions are built with X, Y and Z; the session puts its own axis naming into them
      // here, after the rows are complete.
      for (QStringList& row : rows)
        if (!row.isEmpty()) row[0] = session.Shown_Axes(row[0]);
    } else if (a != 0 && b != 0 && period > 0) {
      if (const std::optional<Interval_Figures> f =
              session.Marked_Figures(period, choice.Reference))
        for (const Interval_Row& row : Interval_Rows(*f))
          rows.push_back({session.Shown_Axes(row.Caption), row.Value, row.Unit, row.Time});
    }
    Label_Interval->setText(
        rows.empty()
            ? QStringLiteral("A и B не заданы: клавиши [ и ] или Shift+Ctrl+щелчок")
            : QStringLiteral("Промежуток от A (отсчет %1) до B (отсчет %2)").arg(a).arg(b));
    Fill(Table_Interval, rows);

    // The segments only when the events, the samples, the period or the reference changed: ten
    // thousand of them are worth no work at each redraw.
    Segments_Key key{session.Events_Version(),
                     session.State().Data_X.data(),
                     session.State().Last_Index,
                     session.State().Deviation_Points,
                     period,
                     choice.Reference,
                     {},
                     {}};
    // Samples and Entries are parallel, one index for both. Hidden flights stay out of the key, so
    // changing one of them does not rebuild the segments. Samples are compared by address, which
    // keeps the comparison quick however long the recording is.
    const Flight_Set& set = session.Flights();
    for (size_t i = 0; i < set.Size(); ++i)
      if (set.Entries[i].Shown)
        key.flights.push_back(
            {set.Samples[i].get(), set.Entries[i].Shift_S, set.Entries[i].Period_Ms});
    key.compared = session.Compared_Analysis_Index();
    // Placed after the A - B table is filled, so a moved marker renews that table while the
    // segments stay.
    if (key == segments_key_) return;
    segments_key_ = key;
    std::vector<QStringList> segments;
    Set_Headers(Table_Segments, several ? Flights_Segment_Headers() : Segment_Headers, several);
    if (several) {
      // One segment needs two events. With fewer, or without a period or a result, the list stays
      // empty and Fill clears the table.
      if (session.Events().size() >= 2 && period > 0)
        if (const auto found = session.Event_Segment_Flights_Figures(period, choice.Reference))
          segments = Flights_Segment_Rows(*found, session.Events(), names);
    } else if (session.Events().size() >= 2 && period > 0)
      if (const auto found = session.Event_Segment_Figures(period, choice.Reference))
        for (const Event_Segment& s : *found) {
          const auto& events = session.Events();
          const QString name = events[size_t(s.From_Event)].Label + QStringLiteral(" - ") +
                               events[size_t(s.To_Event)].Label;
          segments.push_back({name, Number(s.From_S), Number(s.To_S), Number(s.Figures.Duration),
                              Number(s.Figures.Path_Length), Number(s.Figures.Mean_Speed),
                              Number(s.Figures[Interval_Quantity::Speed].Max.Value)});
        }
    Fill(Table_Segments, segments);
  });
}

QString Interval_Tables::Tables_Text() const {
  // Text_Of ends without a line break, so the one added here starts the second table's headers on
  // a line of their own.
  return Text_Of(Table_Interval) + QLatin1Char('\n') + Text_Of(Table_Segments);
}
