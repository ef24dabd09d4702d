/*
 * Shows the flights as a grid of rows and passes what the user changes there to the session. The
 * form keeps no copy of the flights: Show_Flights builds the rows anew from the session whenever a
 * subscribed change arrives. Control runs in a circle, from a widget's signal to a session call,
 * and from the session's notice back to Show_Flights. Where the session refuses a colour or a
 * clock, the form calls Show_Flights itself, so that the widgets go back to the stored values.
 */
#include "app/Flight_List_Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/Command_Keys.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "compute/Time_Alignment.h"
#include "platform/Flight_Palette.h"
#include "session/Trajectory_Session.h"

namespace {
const QString List_Title = QStringLiteral("Полеты");
const QString Bad_Number_Message =
    QStringLiteral("Сдвиг и период полета - числа (сдвиг в секундах, период в миллисекундах).");
const std::array<const char*, 8> Color_Names = {"белый",       "голубой", "пурпурный",  "оранжевый",
                                                "васильковый", "розовый", "фиолетовый", "серый"};

// The lowest byte is red, then green, then blue: 0x0000FF gives red 255 and 0xFF0000 gives blue
// 255.
QColor Qt_Color(int32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// A square of the colour in a dark frame, so that white shows on a light window too.
QPixmap Swatch(int32_t color) {
  QPixmap swatch(14, 14);
  swatch.fill(Qt_Color(color));
  QPainter frame(&swatch);
  frame.setPen(Qt::black);
  // A one-pixel outline reaches one pixel past the given width and height, so 13 frames the whole
  // 14 by 14 square.
  frame.drawRect(0, 0, 13, 13);
  return swatch;
}
}  // namespace

// Names are matched to Flight_Palette by position, so a change to the palette's order or length
// needs the same change in Color_Names. A colour outside the palette is named in the form #rrggbb.
QString Flight_Color_Name(int32_t color) {
  for (size_t i = 0; i < Flight_Palette.size(); ++i)
    if (Flight_Palette[i] == color) return QString::fromUtf8(Color_Names[i]);
  return Qt_Color(color).name();
}

Flight_List_Form::Flight_List_Form(Trajectory_Session& session,
                                   std::function<std::pair<QString, QString>()> main_clock)
    : QWidget(nullptr, Qt::Window), session_(session), main_clock_(std::move(main_clock)) {
  setObjectName(QStringLiteral("Flight_List_Form"));
  setWindowTitle(List_Title);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  Add_Close_Key(this, QKeySequence(Qt::Key_Escape));
  auto* commands = new QHBoxLayout;
  commands->addWidget(new QLabel(QStringLiteral("Сравнивать с:"), this));
  Combo_Compare = new QComboBox(this);
  Combo_Compare->setObjectName(QStringLiteral("Combo_Compare"));
  Combo_Compare->addItems({QStringLiteral("эталоном"), QStringLiteral("полетом 1")});
  // "эталоном", then "полетом 1", "полетом 2" ... for every flight.
  connect(Combo_Compare, &QComboBox::activated, this, [this](int position) {
    // Position 1 is the trajectory itself, passed as index 0, and position 2 is passed as index 1.
    // Show_Flights does the reverse when it sets the list.
    if (position == 0)
      session_.Compare_Flights_To_Trajectory(false);
    else
      session_.Compare_Flights_To_Flight(size_t(position - 1));
  });
  commands->addWidget(Combo_Compare);
  Command_Align_Flights = new QPushButton(QStringLiteral("Выровнять по времени"), this);
  Command_Align_Flights->setObjectName(QStringLiteral("Command_Align_Flights"));
  connect(Command_Align_Flights, &QPushButton::clicked, this,
          [this] { Command_Align_Flights_Click(); });
  commands->addWidget(Command_Align_Flights);
  commands->addStretch();
  layout->addLayout(commands);
  // The callback captures this, so the subscription must not outlive the form; the destructor ends
  // it through listener_.
  listener_ = session_.Subscribe_Changes([this](Changes what) {
    if (Has(what, Change::Flights) || Has(what, Change::Title) || Has(what, Change::Fields))
      Show_Flights();
  });
  Show_Flights();
}

Flight_List_Form::~Flight_List_Form() { session_.Unsubscribe_Changes(listener_); }

void Flight_List_Form::Show_Flights() {
  // The old rows go once their own signal (a click on "Удалить") has run to its end.
  if (rows_) {
    // Deletion waits for the event loop, so the old rows are hidden now to keep them from showing
    // beside the new ones.
    rows_->hide();
    rows_->deleteLater();
  }
  rows_ = new QWidget(this);
  // Index 0 keeps the rows above the line of commands, however often they are rebuilt.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, rows_);
  const Flight_Set& compared = session_.Flights();
  // The list holds two fixed entries and one for each added flight. With two flights it has four,
  // and the entry added while the count is 2 is named "полетом 2". Only the end is trimmed or
  // extended, which works because the names depend on position alone.
  while (Combo_Compare->count() > int(compared.Size()) + 2)
    Combo_Compare->removeItem(Combo_Compare->count() - 1);
  while (Combo_Compare->count() < int(compared.Size()) + 2)
    Combo_Compare->addItem(QStringLiteral("полетом %1").arg(Combo_Compare->count()));
  // Setting the index from code does not emit activated, so this does not call the session again.
  Combo_Compare->setCurrentIndex(compared.Compare_To_Trajectory ? int(compared.Compared_Flight) + 1
                                                                : 0);
  auto* grid = new QGridLayout(rows_);
  const QStringList heads = {QStringLiteral("Полет"),
                             QStringLiteral("Файл"),
                             QStringLiteral("Цвет"),
                             QStringLiteral("Показать"),
                             QStringLiteral("Сдвиг, с"),
                             QStringLiteral("Период, мс"),
                             QString()};
  for (int c = 0; c < heads.size(); ++c) grid->addWidget(new QLabel(heads[c], rows_), 0, c);

  // Flight 1, the trajectory: on the main window's fields, in a colour of its own.
  grid->addWidget(new QLabel(QStringLiteral("1"), rows_), 1, 0);
  const QString trajectory = QFileInfo(session_.State().File_Name).fileName();
  grid->addWidget(
      new QLabel(trajectory.isEmpty() ? QStringLiteral("(не загружен)") : trajectory, rows_), 1, 1);
  grid->addWidget(Color_List(QStringLiteral("1"), session_.Trajectory_Color(),
                             [this](int32_t c) { return session_.Color_Trajectory(c); }),
                  1, 2);
  auto* trajectory_shown = new QCheckBox(rows_);
  trajectory_shown->setObjectName(QStringLiteral("Check_Flight_Shown_1"));
  trajectory_shown->setChecked(session_.Trajectory_Shown());
  trajectory_shown->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(trajectory_shown, &QCheckBox::clicked, this,
          [this](bool checked) { session_.Show_Trajectory(checked); });
  grid->addWidget(trajectory_shown, 1, 3);
  // Without a main_clock_ function both texts are empty and the two cells stay blank.
  const auto [shift, period] = main_clock_ ? main_clock_() : std::pair<QString, QString>{};
  grid->addWidget(new QLabel(shift, rows_), 1, 4);
  grid->addWidget(new QLabel(period, rows_), 1, 5);
  grid->addWidget(new QLabel(QStringLiteral("(поля главного окна)"), rows_), 1, 6);

  const Flight_Set& flights = session_.Flights();
  for (size_t i = 0; i < flights.Size(); ++i) {
    const Flight_Entry& entry = flights.Entries[i];
    // Row 0 holds the heads and row 1 the trajectory, so entry 0 goes to row 2 and is shown as
    // flight 2.
    const int row = static_cast<int>(i) + 2;
    const QString number = QString::number(i + 2);
    grid->addWidget(new QLabel(number, rows_), row, 0);
    auto* name = new QLabel(QFileInfo(entry.Path).fileName(), rows_);
    name->setToolTip(entry.Path);
    grid->addWidget(name, row, 1);

    grid->addWidget(Color_List(number, entry.Color,
                               [this, i](int32_t c) { return session_.Color_Flight(i, c); }),
                    row, 2);

    auto* shown = new QCheckBox(rows_);
    shown->setObjectName(QStringLiteral("Check_Flight_Shown_") + number);
    shown->setChecked(entry.Shown);
    // No wider than its box: a click anywhere on it hits it.
    shown->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The handlers in a row keep the index i, not the entry, so they fit only the list the rows
    // were built from. A change in the order or number of flights has to lead to a rebuild.
    connect(shown, &QCheckBox::clicked, this,
            [this, i](bool checked) { session_.Show_Flight(i, checked); });
    grid->addWidget(shown, row, 3);

    auto* shift_text = new QLineEdit(Real_To_Text(entry.Shift_S), rows_);
    shift_text->setObjectName(QStringLiteral("Text_Flight_Shift_") + number);
    auto* period_text = new QLineEdit(Real_To_Text(entry.Period_Ms), rows_);
    period_text->setObjectName(QStringLiteral("Text_Flight_Period_") + number);
    for (QLineEdit* field : {shift_text, period_text}) {
      field->setMaximumWidth(90);
      // Either field sends both texts, since shift and period are accepted or refused together.
      // The signal also comes when a field merely loses focus, which Accept_Clock must tolerate.
      connect(field, &QLineEdit::editingFinished, this, [this, i, shift_text, period_text] {
        Accept_Clock(i, shift_text->text(), period_text->text());
      });
    }
    grid->addWidget(shift_text, row, 4);
    grid->addWidget(period_text, row, 5);

    auto* remove = new QPushButton(QStringLiteral("Удалить"), rows_);
    remove->setObjectName(QStringLiteral("Command_Remove_Flight_") + number);
    connect(remove, &QPushButton::clicked, this, [this, i] { session_.Remove_Flight(i); });
    grid->addWidget(remove, row, 6);
  }
  // A child added to a window that is already visible stays hidden until it is shown explicitly.
  rows_->show();
  adjustSize();
}

QComboBox* Flight_List_Form::Color_List(const QString& number, int32_t current,
                                        std::function<bool(int32_t)> choose) {
  auto* color = new QComboBox(rows_);
  color->setObjectName(QStringLiteral("Combo_Flight_Color_") + number);
  color->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  for (const int32_t c : Flight_Palette) color->addItem(Swatch(c), Flight_Color_Name(c), c);
  // A colour missing from the palette gets an entry of its own at the end; otherwise findData
  // would give -1 below and the list would show nothing selected.
  if (color->findData(current) < 0)
    color->addItem(Swatch(current), Flight_Color_Name(current), current);
  color->setCurrentIndex(color->findData(current));
  // The signal activated comes only from the user's choice, so setting the index above does not
  // recolour the flight.
  connect(color, &QComboBox::activated, this,
          [this, color, choose = std::move(choose)](int position) {
            // Refused (or nothing changed), the list shows the colour kept.
            if (!choose(color->itemData(position).toInt())) Show_Flights();
          });
  return color;
}

void Flight_List_Form::Accept_Clock(size_t index, const QString& shift_text,
                                    const QString& period_text) {
  // A field of an old row can still finish editing after its flight is gone, so the index is
  // checked against the present list.
  if (index >= session_.Flights().Size()) return;
  const Flight_Entry entry = session_.Flights().Entries[index];
  const std::optional<double> shift = Text_To_Real_Opt(shift_text);
  const std::optional<double> period = Text_To_Real_Opt(period_text);
  // Leaving a field without a change ends here, with no call to the session and no rebuild of the
  // rows.
  if (shift && period && *shift == entry.Shift_S && *period == entry.Period_Ms) return;
  if (!shift || !period) Msg_Box(Bad_Number_Message);
  // A refused clock leaves the flight's own, shown again.
  if (!shift || !period || !session_.Set_Flight_Clock(index, *shift, *period)) Show_Flights();
}

void Flight_List_Form::Command_Align_Flights_Click() {
  if (session_.Flights().Empty()) return;
  // The period is read from the main clock at each click, so the alignment uses the text as it
  // stands then.
  const QString period = main_clock_ ? main_clock_().second : QString();
  const std::optional<double> ms = Text_To_Real_Opt(period);
  // Written as a negated comparison so that NaN is refused along with zero and negative periods.
  if (!ms || !(*ms > 0)) {
    Msg_Box(QStringLiteral("Период измерений траектории должен быть числом миллисекунд."));
    return;
  }
  session_.Align_Flights_In_Time(*ms, session_.Flights().Compare_To_Trajectory);
}
