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
  if (!value || !std::isfinite(*value)) return {};
  QString text = QString::number(*value, 'g', 9);
  if (Regional_Decimal_Separator() != '.') text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

QTableWidget* Table(const QStringList& headers, const char* name, QWidget* parent) {
  auto* table = new QTableWidget(0, int(headers.size()), parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setHorizontalHeaderLabels(headers);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < table->columnCount(); ++c)
    table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  table->setFocusPolicy(Qt::NoFocus);
  return table;
}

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
      const QString text = rows[r].value(c);
      if (item->text() != text) item->setText(text);
    }
}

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

std::vector<Interval_Row> Interval_Rows(const Interval_Figures& f) {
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
  for (const Quantity& q : quantities) {
    const Quantity_Figures& figures = f[q.key];
    if (figures.Count == 0 &&
        (q.key == Interval_Quantity::Deviation || q.key == Interval_Quantity::Path_Deviation))
      continue;  // no reference: the deviations have no rows, as in the flight's table
    const QString name = QString::fromUtf8(q.name), unit = QString::fromUtf8(q.unit);
    rows.push_back({name + QStringLiteral(" мин."), Number(figures.Min.Value), unit,
                    Number(figures.Min.Time)});
    rows.push_back({name + QStringLiteral(" макс."), Number(figures.Max.Value), unit,
                    Number(figures.Max.Time)});
    rows.push_back({name + QStringLiteral(" среднее"), Number(figures.Mean), unit, {}});
    rows.push_back({name + QStringLiteral(" СКЗ"), Number(figures.RMS), unit, {}});
    rows.push_back({name + QStringLiteral(" СКО"), Number(figures.Standard_Deviation), unit, {}});
  }
  rows.push_back({QStringLiteral("Отсчетов"), QString::number(f.Count()), {}, {}});
  return rows;
}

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
    if (Has(what, Change::Marks) || Has(what, Change::Pictures)) Show_Intervals();
  });
  Show_Intervals();
}

Interval_Tables::~Interval_Tables() { links_.Session->Unsubscribe_Changes(listener_); }

void Interval_Tables::Show_Intervals() {
  Guarded(QStringLiteral("Show_Intervals"), [&] {
    Trajectory_Session& session = *links_.Session;
    const Analysis_Choice choice = links_.Choice ? links_.Choice() : Analysis_Choice{};
    const std::optional<double> typed = Text_To_Real_Opt(choice.Period_Text);
    const double period = typed && *typed > 0 ? *typed : 0;
    std::vector<QStringList> rows;
    const int32_t a = session.Mark_Sample(Mark::A), b = session.Mark_Sample(Mark::B);
    if (a != 0 && b != 0 && period > 0)
      if (const std::optional<Interval_Figures> f =
              session.Marked_Figures(period, choice.Reference))
        for (const Interval_Row& row : Interval_Rows(*f))
          rows.push_back({row.Caption, row.Value, row.Unit, row.Time});
    Label_Interval->setText(
        rows.empty()
            ? QStringLiteral("A и B не заданы: клавиши [ и ] или Shift+Ctrl+щелчок")
            : QStringLiteral("Промежуток от A (отсчет %1) до B (отсчет %2)").arg(a).arg(b));
    Fill(Table_Interval, rows);

    // The segments only when the events, the samples, the period or the reference changed: ten
    // thousand of them are worth no work at each redraw.
    const Segments_Key key{session.Events_Version(),
                           session.State().Data_X.data(),
                           session.State().Last_Index,
                           session.State().Deviation_Points,
                           period,
                           choice.Reference};
    if (key == segments_key_) return;
    segments_key_ = key;
    std::vector<QStringList> segments;
    if (session.Events().size() >= 2 && period > 0)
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
  return Text_Of(Table_Interval) + QLatin1Char('\n') + Text_Of(Table_Segments);
}
