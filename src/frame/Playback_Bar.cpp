/*
 * Builds the playback controls and ties them to the cursor in both directions. Clicks, speed
 * changes and typed times go to the driver; its State_Changed signal brings back the button
 * captions, and the session's cursor subscription brings back the time. The bar keeps no playback
 * state of its own: what it shows is read from the driver and the session each time. Both are held
 * by reference and must outlive the bar.
 */
#include "frame/Playback_Bar.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <optional>

#include "frame/Playback_Driver.h"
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

  Spin_Speed = new QDoubleSpinBox(this);
  Spin_Speed->setPrefix(QStringLiteral("×"));
  Spin_Speed->setDecimals(1);
  Spin_Speed->setRange(Cursor_Playback::Slowest, Cursor_Playback::Fastest);
  Spin_Speed->setSingleStep(0.5);
  // Decimals and range are set first because the spin box rounds and clamps the value it is given.
  // The signal is connected further down, so this initial value does not come back through
  // Set_Speed.
  Spin_Speed->setValue(session.Playback.Speed);
  Spin_Speed->setToolTip(QStringLiteral("×1 - реальное время"));
  grid->addWidget(new QLabel(Speed_Label_Text, this), 1, 0, 1, 2);
  grid->addWidget(Spin_Speed, 1, 2, 1, 2);

  Text_Time = new QLineEdit(this);
  grid->addWidget(new QLabel(Time_Label_Text, this), 2, 0, 1, 2);
  grid->addWidget(Text_Time, 2, 2, 1, 2);

  connect(Command_Play, &QPushButton::clicked, this, [this] { driver_.Toggle_Direction(false); });
  connect(Command_Play_Back, &QPushButton::clicked, this,
          [this] { driver_.Toggle_Direction(true); });
  connect(Command_Step_Back, &QPushButton::clicked, this, [this] { driver_.Step(-1); });
  connect(Command_Step, &QPushButton::clicked, this, [this] { driver_.Step(1); });
  connect(Spin_Speed, &QDoubleSpinBox::valueChanged, this,
          [this](double value) { driver_.Set_Speed(value); });
  // A time that does not read as a number is put back to the cursor's.
  connect(Text_Time, &QLineEdit::returnPressed, this, [this] {
    const std::optional<double> seconds = Text_To_Real_Opt(Text_Time->text());
    // NaN and infinities are held back here, so only a finite time reaches Go_To_Time.
    if (seconds && std::isfinite(*seconds)) driver_.Go_To_Time(*seconds);
    Show_Time();
  });
  connect(&driver_, &Playback_Driver::State_Changed, this, [this] { Show_State(); });
  listener_ = session_.Subscribe_Cursor([this](int32_t) { Show_Time(); });
  Show_State();
}

// The cursor subscription is no Qt connection and does not end with the object; left in place, its
// callback would run on a destroyed bar.
Playback_Bar::~Playback_Bar() { session_.Unsubscribe_Cursor(listener_); }

// Only the button of the running direction turns into a pause button: playing backwards,
// Command_Play_Back shows the pause sign and Command_Play keeps its arrow. That matches
// Toggle_Direction, which pauses on the same direction and turns round on the other.
void Playback_Bar::Show_State() {
  const bool playing = driver_.Playing(), backwards = session_.Playback.Backwards;
  Command_Play->setText(playing && !backwards ? Pause_Text : Play_Text);
  Command_Play_Back->setText(playing && backwards ? Pause_Text : Play_Back_Text);
}

// The time of the cursor, unless the user is typing one.
void Playback_Bar::Show_Time() {
  // Focus alone does not hold the time back, so it keeps running in a field that was merely
  // clicked. Once an edited field loses the focus, the next cursor move overwrites the typed text.
  if (Text_Time->hasFocus() && Text_Time->isModified()) return;
  Text_Time->setText(Real_To_Text(session_.Cursor_Time(driver_.Period_Ms())));
  Text_Time->setModified(false);
}
