/*
 * Builds the playback controls and keeps them in step with the driver and the session. Clicks,
 * speed changes and entered times go to the driver; the display comes back by two other paths, the
 * driver's State_Changed for the button texts and the session's cursor changes for the time. The
 * bar is enabled only while the session's cursor range is not empty. A time being typed is
 * shielded from cursor updates until Enter, loss of focus or Set_Loaded forces a rewrite.
 */
#include "frame/Playback_Bar.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "frame/Playback_Driver.h"
#include "frame/Speed_Box.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"

const QString Playback_Caption = QStringLiteral("Воспроизведение");
const QString Play_Text = QStringLiteral("▶");
const QString Play_Back_Text = QStringLiteral("◀");
const QString Pause_Text = QStringLiteral("❚❚");
const QString Step_Back_Text = QStringLiteral("◀|");
const QString Step_Text = QStringLiteral("|▶");
const QString Speed_Label_Text = QStringLiteral("Скорость");
const QString Time_Label_Text = QStringLiteral("Время, с");
const QString Fastest_Note_Text = QStringLiteral("Наибольшая скорость ×");
const QString Slowest_Note_Text = QStringLiteral("Наименьшая скорость ×");

Playback_Bar::Playback_Bar(Trajectory_Session& session, Playback_Driver& driver, QWidget* parent)
    : QGroupBox(Playback_Caption, parent), session_(session), driver_(driver) {
  auto* grid = new QGridLayout(this);
  const auto button = [this](const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setToolTip(tip);
    return b;
  };
  Command_Step_Back = button(Step_Back_Text, QStringLiteral("Отсчет назад (F7)"));
  Command_Play_Back = button(Play_Back_Text, QStringLiteral("Воспроизвести назад"));
  Command_Play = button(Play_Text, QStringLiteral("Воспроизвести / пауза (пробел)"));
  Command_Step = button(Step_Text, QStringLiteral("Отсчет вперед (F8)"));
  grid->addWidget(Command_Step_Back, 0, 0);
  grid->addWidget(Command_Play_Back, 0, 1);
  grid->addWidget(Command_Play, 0, 2);
  grid->addWidget(Command_Step, 0, 3);

  Spin_Speed = new Speed_Box(this);
  // Set before valueChanged is connected, so showing the stored speed does not send it back to the
  // driver.
  Spin_Speed->setValue(session.State().Playback.Speed);
  Spin_Speed->setToolTip(QStringLiteral("×1 - реальное время"));
  grid->addWidget(new QLabel(Speed_Label_Text, this), 1, 0, 1, 2);
  grid->addWidget(Spin_Speed, 1, 2, 1, 2);

  Text_Time = new QLineEdit(this);
  grid->addWidget(new QLabel(Time_Label_Text, this), 2, 0, 1, 2);
  grid->addWidget(Text_Time, 2, 2, 1, 2);
  // What the box is changed by gets the speed only after a value was brought into the range.
  Label_Speed_Note = new QLabel(this);
  Label_Speed_Note->setObjectName(QStringLiteral("Label_Speed_Note"));
  grid->addWidget(Label_Speed_Note, 3, 0, 1, 4);
  // Its edits stay until Enter or leaving it; the cursor's time shows again then.
  Text_Time->installEventFilter(this);

  connect(Command_Play, &QPushButton::clicked, this, [this] { driver_.Toggle_Direction(false); });
  connect(Command_Play_Back, &QPushButton::clicked, this,
          [this] { driver_.Toggle_Direction(true); });
  connect(Command_Step_Back, &QPushButton::clicked, this, [this] { driver_.Step(-1); });
  connect(Command_Step, &QPushButton::clicked, this, [this] { driver_.Step(1); });
  connect(Spin_Speed, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    Label_Speed_Note->clear();
    driver_.Set_Speed(value);
  });
  // The corrected value alone does not tell which end was hit, so the typed one is compared with
  // the limit: 50 typed against a limit of 10 gives the fastest note, 0 against a limit of 1 the
  // slowest.
  connect(Spin_Speed, &Speed_Box::Brought_Into_Range, this, [this](double typed, double limit) {
    Label_Speed_Note->setText((typed > limit ? Fastest_Note_Text : Slowest_Note_Text) +
                              Real_To_Text(limit));
  });
  // A time that does not read as a number is put back to the cursor's.
  connect(Text_Time, &QLineEdit::returnPressed, this, [this] {
    const std::optional<double> seconds = Text_To_Real_Opt(Text_Time->text());
    // An infinite or not-a-number value is turned away like unreadable text.
    if (seconds && std::isfinite(*seconds)) driver_.Go_To_Time(*seconds);
    // Forced, because the field still has the focus and its text counts as modified, which would
    // otherwise hold the typed text in place.
    Show_Time(true);
  });
  connect(&driver_, &Playback_Driver::State_Changed, this, [this] { Show_State(); });
  listener_ = session_.Subscribe_Changes([this](Changes what) {
    if (Has(what, Change::Cursor)) Show_Time();
  });
  Show_State();
  // A first sample past the last one means the cursor has nowhere to stand, so the controls are
  // off.
  setEnabled(session_.Cursor_First() <= session_.Cursor_Last());
}

// The callback holds a pointer to this bar, so the subscription has to end with it.
Playback_Bar::~Playback_Bar() { session_.Unsubscribe_Changes(listener_); }

void Playback_Bar::Set_Loaded(bool loaded) {
  driver_.Play(false);
  setEnabled(loaded && session_.Cursor_First() <= session_.Cursor_Last());
  Show_State();
  // Forced, so a half-typed time does not stay in the box after the data has changed.
  Show_Time(true);
}

bool Playback_Bar::eventFilter(QObject* watched, QEvent* event) {
  // Text left without Enter is dropped, also when the focus goes because another window is
  // activated. The event is still passed on, so the field handles its own loss of focus.
  if (watched == Text_Time && event->type() == QEvent::FocusOut) Show_Time(true);
  return QGroupBox::eventFilter(watched, event);
}

// At most one button shows the pause sign, the one for the running direction: while playing
// backwards Command_Play_Back shows it and Command_Play keeps its arrow.
void Playback_Bar::Show_State() {
  const bool playing = driver_.Playing(), backwards = session_.State().Playback.Backwards;
  Command_Play->setText(playing && !backwards ? Pause_Text : Play_Text);
  Command_Play_Back->setText(playing && backwards ? Pause_Text : Play_Back_Text);
}

// The time of the cursor, unless the user is typing one or has marked some of the text (a
// rewrite would drop what is marked, so a select-all and a new time would join the old one).
void Playback_Bar::Show_Time(bool even_while_typed) {
  const bool editing =
      Text_Time->hasFocus() && (Text_Time->isModified() || Text_Time->hasSelectedText());
  if (editing && !even_while_typed) return;
  // An empty cursor range has no time to show, so the box is left blank.
  const QString text = session_.Cursor_First() <= session_.Cursor_Last()
                           ? Real_To_Text(session_.Cursor_Time(driver_.Period_Ms()))
                           : QString();
  // Where the caret stands is kept while the field has the focus.
  const int caret = Text_Time->cursorPosition();
  Text_Time->setText(text);
  // Rewriting the text moves the caret to its end, so it is put back, but no further than the new
  // text reaches: a caret at 6 with a new text of 4 characters goes to 4.
  if (Text_Time->hasFocus()) Text_Time->setCursorPosition(std::min<int>(caret, int(text.size())));
  // The rewritten text counts as untouched, so the next cursor change may replace it even while
  // the field has the focus.
  Text_Time->setModified(false);
}
