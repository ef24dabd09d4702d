/*
 * Builds and runs the analysis window: four time plots beside tables of figures, cursor values,
 * flights and gaps. A recompute reads the choice from the links, has the session analyse, keeps
 * the result with its file name and reference flag, and fills the plots and tables from these.
 * Copy and save read the same kept members, so both do nothing before the first analysis and later
 * follow the last one that succeeded. Clicks on a plot go to the session as sample numbers, and
 * cursor and marker changes come back through one subscription. The session counts samples from 1,
 * the indices here from 0.
 */
#include "analysis/Analysis_Form.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/Analysis_Cursor_Rows.h"
#include "analysis/Analysis_Plot.h"
#include "analysis/Analysis_Table.h"
#include "analysis/Gap_Table.h"
#include "analysis/Interval_Tables.h"
#include "analysis/Shown_Digits.h"
#include "compute/Recording_Times.h"
#include "compute/Sample_Picking.h"
#include "desktop/Client_Area.h"
#include "desktop/Command_Keys.h"
#include "frame/Cursor_Keys.h"
#include "platform/Error_Guard.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"

const QString Analysis_Title_Prefix = QStringLiteral("Анализ траектории - ");
const QString Analysis_Saved_Message = QStringLiteral("Файл анализа сохранен: ");

namespace {
// The order is that of Plots, Empty_Notes and the arrays in Show_Analysis: index k means the same
// quantity in all of them. The two deviations must stay last, since visibility is decided by k <
// 2.
const char* const Plot_Captions[4] = {"Скорость v, м/с", "Ускорение a, м/с²",
                                      "Отклонение от эталона d, м",
                                      "Отклонение от пути эталона e, м"};
// Why a plot has nothing to draw.
const char* const Empty_Notes[4] = {"Нет значений: скорость находится по двум отсчетам и более",
                                    "Нет значений: ускорение находится по трем отсчетам и более",
                                    "Нет значений: эталон не доходит до взятых отсчетов",
                                    "Нет значений для взятых отсчетов"};
}  // namespace

// Both links are called without further checks later on, so a missing one raises an error before
// anything is built.
Analysis_Form::Analysis_Form(Analysis_Links links) : links_(std::move(links)) {
  if (!links_.Session || !links_.Choice) Raise(Error_Number::Object_Not_Set);
  setObjectName(QStringLiteral("Analysis_Form"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(Designed_Font(QStringLiteral("MS Sans Serif"), 8.25));
  Build_Controls();
  // Subscribed after Build_Controls because the listener walks Plots, which must be filled by
  // then. The lambda holds this, so the subscription has to end before the window does. A marker
  // change needs just a repaint: the marker lines are overlays that read the session as they are
  // drawn.
  cursor_listener_ = links_.Session->Subscribe_Changes([this](Changes what) {
    if (Has(what, Change::Cursor)) Show_Cursor(links_.Session->Cursor_Sample());
    if (Has(what, Change::Marks))
      for (Analysis_Plot* plot : Plots) plot->Refresh();
  });
}

// Covers a window destroyed without a close event, such as one deleted by its parent.
Analysis_Form::~Analysis_Form() { Stop_Following(); }

// Runs twice when a window is closed and then deleted; the zeroed number makes the second run do
// nothing.
void Analysis_Form::Stop_Following() {
  if (cursor_listener_ == 0) return;
  links_.Session->Unsubscribe_Changes(cursor_listener_);
  cursor_listener_ = 0;
}

void Analysis_Form::closeEvent(QCloseEvent* event) {
  // Closed, it waits for its deletion: it no longer follows the cursor.
  Stop_Following();
  QWidget::closeEvent(event);
}

void Analysis_Form::Build_Controls() {
  auto* plots = new QVBoxLayout;
  for (int k = 0; k < 4; ++k) {
    auto* plot = new Analysis_Plot(k, this);
    plot->setObjectName(QStringLiteral("Picture_Analysis_%1").arg(k));
    plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A click on a plot takes the focus from a button, so that Space plays there.
    plot->setFocusPolicy(Qt::ClickFocus);
    plots->addWidget(plot);
    // Stored before the two Build_Mark calls below, which reach the plot through Plots[k].
    Plots[size_t(k)] = plot;
    // Connected before Build_Mark_Drag's own press handler, and Qt calls them in that order. The
    // drag looks for a marker at the pressed sample, so the pick must already have placed it.
    connect(plot, &Canvas::Mouse_Down, this, [this, k](int button, double x, double) {
      if (Picks_Sample(button)) Pick_Time(k, x);
    });
    Build_Mark_Drag(k);
    Build_Mark_Lines(k);
  }

  Table_Figures = new QTableWidget(0, int(Analysis_Table_Headers.size()), this);
  Table_Figures->setObjectName(QStringLiteral("Table_Figures"));
  Table_Figures->setHorizontalHeaderLabels(Analysis_Table_Headers);
  Table_Figures->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table_Figures->verticalHeader()->hide();
  Table_Figures->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < Table_Figures->columnCount(); ++c)
    Table_Figures->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  // The window's Ctrl+C copies the whole table; the table's own would take one cell.
  Table_Figures->setFocusPolicy(Qt::NoFocus);
  Table_Figures->setMinimumWidth(480);

  Table_Cursor = new QTableWidget(0, int(Analysis_Cursor_Headers.size()), this);
  Table_Cursor->setObjectName(QStringLiteral("Table_Cursor"));
  Table_Cursor->setHorizontalHeaderLabels(Analysis_Cursor_Headers);
  Table_Cursor->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table_Cursor->verticalHeader()->hide();
  Table_Cursor->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < Table_Cursor->columnCount(); ++c)
    Table_Cursor->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  Table_Cursor->setFocusPolicy(Qt::NoFocus);
  // No scroll bar is needed, as Show_Analysis fixes the table's height to the sum of its rows.
  Table_Cursor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  Command_Recompute = button("Command_Recompute", QStringLiteral("Пересчитать"));
  Command_Copy = button("Command_Copy", QStringLiteral("Копировать"));
  Command_Save = button("Command_Save", QStringLiteral("Сохранить"));
  Command_Recompute->setToolTip(QStringLiteral("F5"));
  Command_Copy->setToolTip(QStringLiteral("Ctrl+C"));
  Command_Save->setToolTip(QStringLiteral("Ctrl+S"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command_Recompute);
  buttons->addWidget(Command_Copy);
  buttons->addWidget(Command_Save);
  buttons->addStretch();

  auto* side = new QVBoxLayout;
  side->addWidget(Table_Figures);
  side->addWidget(Table_Cursor);
  side->addWidget(Build_Flights_Table());
  Table_Gaps = new Gap_Table(this);
  side->addWidget(Table_Gaps);
  side->addLayout(buttons);
  auto* all = new QHBoxLayout(this);
  // Spare width is shared 3:2:2 among the plots, the tables and the intervals, as far as minimum
  // widths allow.
  all->addLayout(plots, 3);
  all->addLayout(side, 2);
  Intervals = new Interval_Tables(links_, this);
  all->addWidget(Intervals, 2);

  connect(Command_Recompute, &QPushButton::clicked, this, [this] { Command_Recompute_Click(); });
  connect(Command_Copy, &QPushButton::clicked, this, [this] { Command_Copy_Click(); });
  connect(Command_Save, &QPushButton::clicked, this, [this] { Command_Save_Click(); });
  Add_Command_Key(this, QKeySequence(Qt::Key_F5), Command_Recompute);
  Add_Command_Key(this, QKeySequence(Qt::CTRL | Qt::Key_C), Command_Copy);
  Add_Command_Key(this, QKeySequence(Qt::CTRL | Qt::Key_S), Command_Save);
  Add_Close_Key(this, QKeySequence(Qt::Key_Escape));
  // The window opens with the focus on the first plot, not on "Пересчитать": Space plays.
  Plots[0]->setFocus();

  // Large enough for four plots and the table, never beyond the screen's free area.
  QSize size(1620, 820);  // the stretch and the segments beside the figures
  const QRect area = Available_Geometry(this);
  // On a free area of 1366 x 728 the bound is 1326 x 668, and both sides shrink to it. An empty
  // area means no screen size to go by, and the full size stays.
  if (!area.isEmpty()) size = size.boundedTo(area.size() - QSize(40, 60));
  resize(size);
}

// The kept members change only once the session has returned a result, so a cancelled run leaves
// the old analysis, its file name and its flag together.
bool Analysis_Form::Command_Recompute_Click() {
  bool shown = false;
  Guarded(QStringLiteral("Command_Recompute_Click"), [&] {
    const Analysis_Choice choice = links_.Choice();
    const double period = Text_To_Real(choice.Period_Text);
    std::optional<Flight_Analysis> analysis =
        links_.Session->Analyse_Trajectory(period, choice.Reference, choice.Trajectory);
    if (!analysis) return;
    analysis_ = std::move(analysis);
    trajectory_ = choice.Trajectory;
    // Asking for a reference is not enough, one must be loaded. The answer is kept because the
    // choice may change before the tables are next filled or copied.
    reference_ = choice.Reference && !links_.Session->State().Standard_X.empty();
    // Must come before the flights' table: it sets precision_ and gives the plots fresh
    // descriptions, to which Show_Flights_Table adds the further flights' curves. In the other
    // order those curves would be lost.
    Show_Analysis();
    Show_Flights_Table(choice);
    // Set last, so that an error in either Show step also reports false.
    shown = true;
  });
  return shown;
}

void Analysis_Form::Show_Analysis() {
  setWindowTitle(Analysis_Title_Prefix + trajectory_);
  Table_Gaps->Show_Gaps(links_.Session->Flight_Gaps());
  const Flight_Samples& s = analysis_->Samples;
  const Sample_Array* arrays[4] = {&s.Speed, &s.Acceleration, &s.Deviation, &s.Path_Deviation};
  for (size_t k = 0; k < 4; ++k) {
    Time_Plot_Description d;
    d.Caption = QString::fromUtf8(Plot_Captions[k]);
    d.Empty_Note = QString::fromUtf8(Empty_Notes[k]);
    d.Values = arrays[k]->View();
    // Without recorded times, element i stands at (First + i) * Step_S: with First 100 and a step
    // of 0.02 s, element 5 is at 2.1 s. Recorded times, where the flight has them, are handed over
    // below along with the gaps.
    d.First = s.First;
    d.Step_S = s.Step_S;
    if (!s.Times.empty()) {
      d.Times = s.Times.View();
      d.Gaps = links_.Session->Flight_Gaps();
    }
    Plots[k]->Set_Description(d);
    // Without a reference the deviation plots are hidden here, but Show_Flights_Table may show
    // them again when flights are compared to the trajectory.
    Plots[k]->setVisible(k < 2 || reference_);
  }

  // The digits the coordinates carry, the reference's too when it was measured against.
  const Trajectory_Session& session = *links_.Session;
  // The largest count wins: with 2, 3 and 1 decimals on X, Y and Z, the figures are shown for 3.
  int decimals = 0;
  for (const Series* series :
       {&session.State().Data_X, &session.State().Data_Y, &session.State().Data_Z})
    decimals = std::max(decimals, Carried_Decimals(*series));
  if (reference_)
    for (const Series* series :
         {&session.State().Standard_X, &session.State().Standard_Y, &session.State().Standard_Z})
      decimals = std::max(decimals, Carried_Decimals(*series));
  const std::vector<Analysis_Table_Row> rows =
      Analysis_Table_Rows(analysis_->Figures, reference_, Shown_Precision{decimals, s.Step_S});
  Table_Figures->setRowCount(int(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    const QString cells[4] = {session.Shown_Axes(rows[r].Caption), rows[r].Shown_Value,
                              rows[r].Unit, rows[r].Shown_Time};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // Every digit where fewer are shown; Ctrl+C copies them all.
      if (c == 1 && rows[r].Value != cells[c]) item->setToolTip(rows[r].Value);
      if (c == 3 && rows[r].Time != cells[c]) item->setToolTip(rows[r].Time);
      if (c == 1 || c == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The table takes ownership of the item and deletes the one it replaces, so refilling after
      // each analysis leaks nothing.
      Table_Figures->setItem(int(r), c, item);
    }
  }
  // Set before the cursor's rows are filled, since Fill_Cursor_Table formats with it; the flights'
  // table uses it too.
  precision_ = Shown_Precision{decimals, s.Step_S};

  // The cursor's rows, as many as the analysis has quantities, all in sight without scrolling.
  Show_Cursor(session.State().View_Index + 1);
  // Measured after Show_Cursor, which has just set the row count. A header of 24, a frame of 1 and
  // 9 rows of 30 make 24 + 2 + 270 = 296 pixels.
  int height =
      Table_Cursor->horizontalHeader()->sizeHint().height() + 2 * Table_Cursor->frameWidth();
  for (int r = 0; r < Table_Cursor->rowCount(); ++r) height += Table_Cursor->rowHeight(r);
  Table_Cursor->setFixedHeight(height);
}

// The listener may call this before the first analysis, when there is nothing to mark. For a
// sample outside First..Last the plots get no time, yet the table is still filled, so its number
// stays readable beside empty values.
void Analysis_Form::Show_Cursor(int32_t sample) {
  Guarded(QStringLiteral("Move_Cursor"), [&] {
    if (!analysis_) return;
    const int64_t index = int64_t(sample) - 1;
    const bool taken = index >= analysis_->First && index <= analysis_->Last;
    const std::optional<double> time =
        taken ? analysis_->Samples.Time(index - analysis_->First) : std::nullopt;
    for (Analysis_Plot* plot : Plots) plot->Set_Cursor_Time(time);
    Fill_Cursor_Table(index);
  });
}

// The coordinates come from the session's series as they are now, while the quantities come from
// the kept analysis; both are addressed by the same 0-based index.
void Analysis_Form::Fill_Cursor_Table(int64_t index) {
  const Trajectory_Session& session = *links_.Session;
  const std::vector<Analysis_Table_Row> rows = Analysis_Cursor_Rows(
      *analysis_, {session.State().Data_X, session.State().Data_Y, session.State().Data_Z}, index,
      reference_, precision_);
  Table_Cursor->setRowCount(int(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    const QString cells[3] = {session.Shown_Axes(rows[r].Caption), rows[r].Shown_Value,
                              rows[r].Unit};
    for (int c = 0; c < 3; ++c) {
      // Kept from move to move: playback changes the texts sixty times a second.
      QTableWidgetItem* item = Table_Cursor->item(int(r), c);
      // Cells are made on the first fill, or when a reference adds rows. Alignment is set once, as
      // it belongs to the column and not to the value.
      if (!item) {
        item = new QTableWidgetItem;
        if (c == 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Table_Cursor->setItem(int(r), c, item);
      }
      if (item->text() != cells[c]) item->setText(cells[c]);
      if (c == 1) {
        // An empty tip is written too: the item is reused, and would otherwise keep the digits of
        // an earlier sample.
        const QString tip = rows[r].Value != cells[c] ? rows[r].Value : QString();
        if (item->toolTip() != tip) item->setToolTip(tip);
      }
    }
  }
}

// Turns a pixel column into a sample by way of the time axis. Callers must test for a negative
// result before adding 1, or "none" would become sample 0.
int64_t Analysis_Form::Time_Sample_At(int k, double x) const {
  if (!analysis_ || analysis_->Count() == 0) return -1;
  // Values is also empty while the trajectory is hidden and other flights are drawn, so a click
  // there picks nothing.
  const Analysis_Plot& plot = *Plots[size_t(k)];
  // A plot without values has a time axis of no sample.
  if (plot.Description().Values.empty()) return -1;
  const Time_Plot_Axes& axes = plot.Axes();
  const double step = analysis_->Samples.Step_S;
  // Counts steps from the axis's start: with T0 at 2.0 s and a step of 0.1 s, a click at 2.5 s
  // gives 5. A zero step would divide by zero, so it counts as no steps.
  double steps = step > 0 ? (axes.Time_At(x) - axes.T0) / step : 0;
  // Recorded times need not be evenly spaced, so their own list replaces the division by the step.
  if (const std::span<const double> times = plot.Description().Times; !times.empty())
    steps = Steps_At_Time(times, axes.Time_At(x));
  return Pick_By_Time(steps, analysis_->First, analysis_->Last);
}

void Analysis_Form::Pick_Time(int k, double x) {
  Guarded(QStringLiteral("Picture_Analysis_MouseDown"), [&] {
    const int64_t index = Time_Sample_At(k, x);
    // Nothing is redrawn here: the session announces the change, and the listener set up in the
    // constructor updates the window.
    if (index >= 0) Take_Picked_Sample(*links_.Session, static_cast<int32_t>(index + 1));
  });
}

void Analysis_Form::Command_Copy_Click() {
  Guarded(QStringLiteral("Command_Copy_Click"), [&] {
    if (!analysis_) return;
    std::vector<Analysis_Table_Row> rows = Analysis_Table_Rows(analysis_->Figures, reference_);
    // Renamed as in the table on screen, so that the copied text names the axes the same way.
    for (Analysis_Table_Row& row : rows) row.Caption = links_.Session->Shown_Axes(row.Caption);
    QGuiApplication::clipboard()->setText(Analysis_Table_Text(rows));
  });
}

QString Analysis_Form::Sample_File() const {
  // Built from the file that was analysed, which need not be the one now chosen in the main
  // window.
  return Trajectory_Session::Sample_File_Path(trajectory_);
}

void Analysis_Form::Command_Save_Click() {
  Guarded(QStringLiteral("Command_Save_Click"), [&] {
    if (!analysis_) return;
    const QString path = Sample_File();
    // Writes the kept analysis without recomputing: a period changed since the last F5 has no
    // effect on the file. The message appears only when the session reports success.
    if (links_.Session->Save_Analysis_Samples(*analysis_, path))
      Msg_Box(Analysis_Saved_Message + path);
  });
}
