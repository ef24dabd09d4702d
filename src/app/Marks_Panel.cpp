/*
 * Shows markers A and B, the figures of the interval between them and the list of flight events,
 * and passes the user's commands on to the session. The session holds the markers and events; the
 * panel keeps only widgets and the version of the events it last listed. A button or list choice
 * calls the session, and the change notices it sends bring the panel back to Show_Marks, which
 * rebuilds what is shown. The free functions format the figures as text for the label, while the
 * copy command takes its report from Session_Intervals. The period and the use of a reference are
 * asked for anew at each calculation.
 */
#include "app/Marks_Panel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>

#include "compute/Interval_Figures.h"
#include "frame/Mark_Keys.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "session/Flights_Intervals.h"
#include "session/Session_Intervals.h"
#include "session/Trajectory_Session.h"

namespace {
// Pairs of a caption and its patterns, in that order; patterns within one string are separated by
// semicolons.
const QStringList Events_Filter{QStringLiteral("События (*.txt *.csv)"),
                                QStringLiteral("*.txt;*.csv"), QStringLiteral("Все файлы (*.*)"),
                                QStringLiteral("*.*")};
const QString No_Interval = QStringLiteral("A и B: клавиши [ и ],\nShift+Ctrl+щелчок по графику");

// Three decimals, the regional separator: a read-out, not a file.
QString Short(const std::optional<double>& value) {
  // A missing value, a NaN and an infinity all read "-", so callers can pass optional figures on
  // unchecked.
  if (!value || !std::isfinite(*value)) return QStringLiteral("-");
  QString text = QString::number(*value, 'f', 3);
  // A separator other than a dot is shown as a comma: 12.5 gives "12,500".
  if (Regional_Decimal_Separator() != '.') text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

// The time comes first, in seconds: 12.5 with the label "Start" gives "12.500 с  Start" where the
// separator is a dot.
QString Event_Entry(const Flight_Event& event) {
  return Short(event.Time_S) + QStringLiteral(" с  ") + event.Label;
}
}  // namespace

// The session may be null: times then come from the period alone and the axis names stay as
// written here.
QString Interval_Read_Out(const Interval_Figures& f, double period_ms,
                          const Trajectory_Session* session) {
  // A view of the session's times, not a copy; it is used only within this call.
  const std::span<const double> times =
      session ? session->Flight_Times() : std::span<const double>();
  // Takes a zero-based sample. Where the flight has times of its own they win over the period, and
  // a sample outside them reads "-" instead of being worked out from the period.
  const auto time = [&](int64_t sample) {
    if (!times.empty())
      return Short(sample >= 0 && size_t(sample) < times.size()
                       ? std::optional<double>(times[size_t(sample)])
                       : std::nullopt);
    // Sample 250 at a period of 20 ms is 250 * 20 / 1000 = 5 seconds; sample 0 is at time 0.
    return Short(double(sample) * period_ms / 1000.0);
  };
  const auto axes = [&](const QString& line) { return session ? session->Shown_Axes(line) : line; };
  QStringList lines;
  // The figures count samples from 0 and the user from 1, so f.A = 249 is shown as 250, while its
  // time is still looked up with 249.
  lines << QStringLiteral("A: %1 (%2 с)").arg(f.A + 1).arg(time(f.A))
        << QStringLiteral("B: %1 (%2 с)").arg(f.B + 1).arg(time(f.B))
        << QStringLiteral("Δt: ") + Short(f.Duration) + QStringLiteral(" с")
        << axes(QStringLiteral("ΔX: ")) + Short(f.Delta_X) + QStringLiteral(" м")
        << axes(QStringLiteral("ΔY: ")) + Short(f.Delta_Y) + QStringLiteral(" м")
        << axes(QStringLiteral("ΔZ: ")) + Short(f.Delta_Z) + QStringLiteral(" м")
        << QStringLiteral("Прямая: ") + Short(f.Straight_Distance) + QStringLiteral(" м")
        << QStringLiteral("Путь: ") + Short(f.Path_Length) + QStringLiteral(" м")
        << QStringLiteral("Ср. скорость: ") + Short(f.Mean_Speed) + QStringLiteral(" м/с");
  const Quantity_Figures& v = f[Interval_Quantity::Speed];
  lines << QStringLiteral("v: ") + Short(v.Min.Value) + QStringLiteral(" .. ") +
               Short(v.Max.Value) + QStringLiteral(" м/с");
  const Quantity_Figures& d = f[Interval_Quantity::Deviation];
  // The deviation line is left out altogether when there is no mean, instead of showing dashes.
  if (d.Mean)
    lines << QStringLiteral("d ср.: ") + Short(d.Mean) + QStringLiteral(", СКО ") +
                 Short(d.Standard_Deviation) + QStringLiteral(" м");
  return lines.join(QLatin1Char('\n'));
}

// The period and reference come as functions, not values, because both can change in the main
// window while the panel lives.
Marks_Panel::Marks_Panel(Trajectory_Session& session, std::function<double()> period_ms,
                         std::function<bool()> with_reference, QWidget* parent)
    : QWidget(parent),
      session_(session),
      period_ms_(std::move(period_ms)),
      with_reference_(std::move(with_reference)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(3);
  // The object name equals the member's name, so a button can be found by it; the panel is the
  // parent and owns the button.
  const auto button = [&](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  Command_Mark_A = button("Command_Mark_A", QStringLiteral("A [ "));
  Command_Mark_B = button("Command_Mark_B", QStringLiteral("B ] "));
  Command_Clear_Marks = button("Command_Clear_Marks", QStringLiteral("Сбросить A, B"));
  Command_Copy_Interval = button("Command_Copy_Interval", QStringLiteral("Копировать"));
  Label_Interval = new QLabel(No_Interval, this);
  Label_Interval->setObjectName(QStringLiteral("Label_Interval"));
  Label_Interval->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Label_Interval->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label_Interval->setWordWrap(true);
  Combo_Events = new QComboBox(this);
  Combo_Events->setObjectName(QStringLiteral("Combo_Events"));
  // The width follows the minimum length set below, not the longest entry, so a long event label
  // does not widen the panel.
  Combo_Events->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Combo_Events->setMinimumContentsLength(10);
  Command_Load_Events = button("Command_Load_Events", QStringLiteral("Загрузить события"));
  Command_Save_Events = button("Command_Save_Events", QStringLiteral("Сохранить события"));
  Command_Add_Event = button("Command_Add_Event", QStringLiteral("Добавить (Ctrl+E)"));
  Command_Rename_Event = button("Command_Rename_Event", QStringLiteral("Переименовать"));
  Command_Delete_Event = button("Command_Delete_Event", QStringLiteral("Удалить"));
  auto* events_caption = new QLabel(QStringLiteral("События (Shift+F7, Shift+F8):"), this);

  grid->addWidget(Command_Mark_A, 0, 0);
  grid->addWidget(Command_Mark_B, 0, 1);
  grid->addWidget(Command_Clear_Marks, 1, 0);
  grid->addWidget(Command_Copy_Interval, 1, 1);
  grid->addWidget(Label_Interval, 2, 0, 1, 2);
  grid->addWidget(events_caption, 3, 0, 1, 2);
  grid->addWidget(Combo_Events, 4, 0, 1, 2);
  grid->addWidget(Command_Load_Events, 5, 0, 1, 2);
  grid->addWidget(Command_Save_Events, 6, 0, 1, 2);
  grid->addWidget(Command_Add_Event, 7, 0, 1, 2);
  grid->addWidget(Command_Rename_Event, 8, 0);
  grid->addWidget(Command_Delete_Event, 8, 1);
  // The empty last row takes the spare height and keeps the controls together at the top.
  grid->setRowStretch(9, 1);

  // Both choosers are held as callable members, apart from the commands that use them; an empty
  // result means that the user cancelled.
  Choose_Open_Path = [this] {
    Open_File_Request request;
    request.filter_pairs = Events_Filter;
    request.title = QStringLiteral("Загрузить события");
    return The_Platform().Choose_Open_File(request);
  };
  Choose_Save_Path = [this]() -> std::optional<QString> {
    const QString path = QFileDialog::getSaveFileName(window(), QStringLiteral("Сохранить события"),
                                                      {}, QStringLiteral("События (*.txt)"));
    if (path.isEmpty()) return std::nullopt;
    return path;
  };

  connect(Command_Mark_A, &QPushButton::clicked, this,
          [this] { session_.Set_Mark_At_Cursor(Mark::A); });
  connect(Command_Mark_B, &QPushButton::clicked, this,
          [this] { session_.Set_Mark_At_Cursor(Mark::B); });
  connect(Command_Clear_Marks, &QPushButton::clicked, this, [this] { session_.Clear_Marks(); });
  connect(Command_Copy_Interval, &QPushButton::clicked, this,
          [this] { Command_Copy_Interval_Click(); });
  connect(Command_Load_Events, &QPushButton::clicked, this,
          [this] { Command_Load_Events_Click(); });
  connect(Command_Save_Events, &QPushButton::clicked, this,
          [this] { Command_Save_Events_Click(); });
  connect(Command_Add_Event, &QPushButton::clicked, this,
          [this] { Mark_Keys::Add_Event_At_Cursor(session_, period_ms_(), window()); });
  connect(Command_Rename_Event, &QPushButton::clicked, this,
          [this] { Command_Rename_Event_Click(); });
  connect(Command_Delete_Event, &QPushButton::clicked, this,
          [this] { Command_Delete_Event_Click(); });
  // Qt emits activated only for a choice by the user, not for an index set in code, so refilling
  // the list cannot move the cursor.
  connect(Combo_Events, &QComboBox::activated, this,
          [this](int index) { Combo_Events_Click(index); });

  // The callback holds this panel, so the returned listener is kept for the destructor to
  // unsubscribe. Counts, pictures and flights matter too, since the figures and the enabled
  // buttons depend on the loaded data as well as on the markers.
  listener_ = session_.Subscribe_Changes([this](Changes what) {
    if (Has(what, Change::Marks) || Has(what, Change::Counts) || Has(what, Change::Pictures) ||
        Has(what, Change::Flights))
      Show_Marks();
  });
  // Shows what the session already holds, without waiting for its next change.
  Show_Marks();
}

// The session must still exist here. Without this call it would go on notifying a panel that is
// gone.
Marks_Panel::~Marks_Panel() { session_.Unsubscribe_Changes(listener_); }

// The first flight gets the full read-out and each further one a single line, so the label stays
// short. No flights give an empty text.
QString Interval_Flights_Read_Out(const std::vector<Interval_Figures>& flights,
                                  const std::vector<QString>& names, double period_ms,
                                  const Trajectory_Session* session) {
  if (flights.empty()) return {};
  QString text = Interval_Read_Out(flights.front(), period_ms, session);
  // Bounded by both lists, so a flight without a name is left out. Index 1 is shown as flight 2.
  for (size_t k = 1; k < flights.size() && k < names.size(); ++k) {
    const Interval_Figures& f = flights[k];
    text +=
        QStringLiteral("\n%1 (%2): ").arg(k + 1).arg(names[k]) +
        (f.Count() == 0 ? QStringLiteral("нет отсчетов")
                        : QStringLiteral("Δt ") + Short(f.Duration) + QStringLiteral(" с, путь ") +
                              Short(f.Path_Length) + QStringLiteral(" м, ср. ") +
                              Short(f.Mean_Speed) + QStringLiteral(" м/с"));
  }
  return text;
}

// Builds the text for the clipboard, by the same choice between one and several flights as
// Show_Marks. It is empty when the session has no figures to give.
QString Marks_Panel::Interval_Text() {
  if (Flights_Intervals::Names(session_).size() > 1) {
    const auto flights = session_.Marked_Flights_Figures(period_ms_(), with_reference_());
    if (!flights) return {};
    return Session_Intervals::Report_Text(*flights, Flights_Intervals::Names(session_));
  }
  const std::optional<Interval_Figures> figures =
      session_.Marked_Figures(period_ms_(), with_reference_());
  if (!figures) return {};
  return Session_Intervals::Report_Text(*figures);
}

// Runs at each relevant change of the session, so it must stay cheap: the buttons and the label
// are set each time, the event list only when its version has moved on.
void Marks_Panel::Show_Marks() {
  Guarded(QStringLiteral("Show_Marks"), [&] {
    const bool loaded = !session_.State().Data_X.empty();
    for (QPushButton* b : {Command_Mark_A, Command_Mark_B, Command_Clear_Marks,
                           Command_Copy_Interval, Command_Add_Event})
      b->setEnabled(loaded);
    std::optional<Interval_Figures> figures;
    std::optional<std::vector<Interval_Figures>> flights;
    const std::vector<QString> names = Flights_Intervals::Names(session_);
    // Marker samples count from 1 and 0 means not set; an interval needs both markers. At most one
    // of the two results is then filled.
    if (session_.Mark_Sample(Mark::A) != 0 && session_.Mark_Sample(Mark::B) != 0) {
      if (names.size() > 1)
        flights = session_.Marked_Flights_Figures(period_ms_(), with_reference_());
      else
        figures = session_.Marked_Figures(period_ms_(), with_reference_());
    }
    if (flights) {
      Label_Interval->setText(Interval_Flights_Read_Out(*flights, names, period_ms_(), &session_));
    } else if (figures) {
      Label_Interval->setText(Interval_Read_Out(*figures, period_ms_(), &session_));
    } else {
      // No figures: the hint on setting markers stays visible, below any marker already set. Each
      // line is put in front, so if both are set B stands above A.
      QString text = No_Interval;
      const int32_t a = session_.Mark_Sample(Mark::A), b = session_.Mark_Sample(Mark::B);
      if (a != 0) text = QStringLiteral("A: %1").arg(a) + QLatin1Char('\n') + text;
      if (b != 0) text = QStringLiteral("B: %1").arg(b) + QLatin1Char('\n') + text;
      Label_Interval->setText(text);
    }
    const auto& events = session_.Events();
    // These three depend on there being events, not on a loaded trajectory.
    Command_Save_Events->setEnabled(!events.empty());
    Command_Rename_Event->setEnabled(!events.empty());
    Command_Delete_Event->setEnabled(!events.empty());
    // Ten thousand entries cost milliseconds: the list is made again only when the events change.
    if (listed_version_ == session_.Events_Version()) return;
    listed_version_ = session_.Events_Version();
    // Clearing and refilling would otherwise signal changes of index that nobody chose.
    const QSignalBlocker quiet(Combo_Events);
    // Read before the list is cleared, as clearing loses the index.
    const int chosen = Combo_Events->currentIndex();
    Combo_Events->clear();
    QStringList entries;
    entries.reserve(qsizetype(events.size()));
    for (const Flight_Event& event : events) entries << Event_Entry(event);
    Combo_Events->addItems(entries);
    // Keeps the position, not the event itself. Position 4 in a list cut to 3 entries becomes 2,
    // no choice (-1) becomes 0, and an empty list gives 0 - 1 = -1, which selects nothing.
    Combo_Events->setCurrentIndex(std::min(std::max(chosen, 0), Combo_Events->count() - 1));
  });
}

// With no figures the clipboard is left alone, so an earlier copy is not wiped by an empty text.
void Marks_Panel::Command_Copy_Interval_Click() {
  Guarded(QStringLiteral("Command_Copy_Interval_Click"), [&] {
    const QString text = Interval_Text();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
  });
}

void Marks_Panel::Command_Load_Events_Click() {
  const std::optional<QString> path = Choose_Open_Path();
  if (path) session_.Load_Events(*path);
}

void Marks_Panel::Command_Save_Events_Click() {
  const std::optional<QString> path = Choose_Save_Path();
  if (path) session_.Save_Events(*path);
}

void Marks_Panel::Command_Rename_Event_Click() {
  Guarded(QStringLiteral("Command_Rename_Event_Click"), [&] {
    const int index = Combo_Events->currentIndex();
    // The entries stand in the order of the session's events, so the list index is also the event
    // index; it is still checked against the events held now.
    if (index < 0 || size_t(index) >= session_.Events().size()) return;
    const std::optional<QString> label =
        Mark_Keys::Ask_Event_Label(window(), session_.Events()[size_t(index)].Label);
    // No label means the question was cancelled, and the event keeps its old one.
    if (label) session_.Rename_Event(size_t(index), *label);
  });
}

void Marks_Panel::Command_Delete_Event_Click() {
  Guarded(QStringLiteral("Command_Delete_Event_Click"), [&] {
    const int index = Combo_Events->currentIndex();
    if (index < 0 || size_t(index) >= session_.Events().size()) return;
    session_.Delete_Event(size_t(index));
  });
}

void Marks_Panel::Combo_Events_Click(int index) {
  Guarded(QStringLiteral("Combo_Events_Click"), [&] {
    if (index < 0) return;
    // The period is passed along to place the event among the samples; 0 means no sample was
    // found, and the cursor stays where it is.
    const int32_t sample = session_.Event_Sample(size_t(index), period_ms_());
    if (sample != 0) session_.Move_Cursor(sample);
  });
}
