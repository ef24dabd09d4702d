/*
 * Builds and runs a dialog in which the user tells the program which columns hold time and
 * position. The constructor fills four lists from the question's column names, sets them to the
 * suggested guess and sends each later change to Check_Choice. Choice turns the lists into text
 * with column numbers from 1, and both the check for OK and the result of Choose_Columns rest on
 * that same text.
 */
#include "app/Column_Chooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <QWindow>

namespace {
const QString Chooser_Title = QStringLiteral("Выбор столбцов");
const QString No_Time = QStringLiteral("нет");

// With the "нет" entry in front, a list index equals the column number; without it, the index is
// the number less one. Choice and the starting guess both rely on this difference.
QComboBox* Column_List(QWidget* parent, const QStringList& names, bool with_none) {
  auto* combo = new QComboBox(parent);
  if (with_none) combo->addItem(No_Time);
  for (qsizetype i = 0; i < names.size(); ++i)
    combo->addItem(QString::number(i + 1) + QStringLiteral(": ") + names[i]);
  return combo;
}
}  // namespace

Column_Chooser::Column_Chooser(QWidget* parent, const Column_Question& question) : QDialog(parent) {
  setObjectName(QStringLiteral("Column_Chooser"));
  setWindowTitle(Chooser_Title);
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  QString why = QStringLiteral("Столбцы файла \"") + question.File +
                QStringLiteral("\" не удалось определить однозначно");
  if (!question.Doubt.isEmpty()) why += QStringLiteral(": ") + question.Doubt;
  why += QStringLiteral(
      ". Укажите столбцы времени и координат; выбор запоминается для этого "
      "заголовка.");
  auto* label = new QLabel(why, this);
  label->setWordWrap(true);
  layout->addWidget(label);

  auto* lines = new QPlainTextEdit(this);
  lines->setObjectName(QStringLiteral("Text_First_Lines"));
  lines->setReadOnly(true);
  lines->setLineWrapMode(QPlainTextEdit::NoWrap);
  lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  lines->setPlainText(question.Lines.join(QLatin1Char('\n')));
  lines->setMinimumSize(560, 200);
  layout->addWidget(lines);

  auto* form = new QFormLayout;
  Combo_Time = Column_List(this, question.Names, true);
  Combo_X = Column_List(this, question.Names, false);
  Combo_Y = Column_List(this, question.Names, false);
  Combo_Z = Column_List(this, question.Names, false);
  form->addRow(QStringLiteral("Время:"), Combo_Time);
  form->addRow(QStringLiteral("X (восток, широта):"), Combo_X);
  form->addRow(QStringLiteral("Y (север, долгота):"), Combo_Y);
  form->addRow(QStringLiteral("Z (вверх, высота):"), Combo_Z);
  layout->addLayout(form);

  // The guess to start from.
  const QStringList guess = question.Suggested.split(QLatin1Char(','));
  // Four parts mean that time comes first: "1,2,3,4" sets the time list to index 1 and the
  // positions to 1, 2, 3. With "2,3,4" the positions are the same and time stays on "нет".
  const bool timed = guess.size() == 4;
  Combo_Time->setCurrentIndex(timed ? guess[0].toInt() : 0);
  // A part that is absent or not a number reads as 0, and max lifts the resulting -1 to the first
  // column. An empty suggestion thus puts X, Y and Z all on column 1, which leaves OK disabled.
  QComboBox* position[] = {Combo_X, Combo_Y, Combo_Z};
  for (int k = 0; k < 3; ++k)
    position[k]->setCurrentIndex(std::max(0, guess.value(k + (timed ? 1 : 0)).toInt() - 1));

  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  for (QComboBox* combo : {Combo_Time, Combo_X, Combo_Y, Combo_Z})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { Check_Choice(); });
  // The guess was set before the signals were connected, so the first check has to be called here,
  // after Buttons exists.
  Check_Choice();
  Combo_Time->setFocus();
}

QString Column_Chooser::Choice() const {
  QStringList columns;
  if (Combo_Time->currentIndex() > 0) columns << QString::number(Combo_Time->currentIndex());
  for (const QComboBox* combo : {Combo_X, Combo_Y, Combo_Z})
    columns << QString::number(combo->currentIndex() + 1);
  return columns.join(QLatin1Char(','));
}

void Column_Chooser::Check_Choice() {
  const QStringList columns = Choice().split(QLatin1Char(','));
  // The set drops repeats: "1,2,2" leaves two of three, so OK goes off.
  const bool distinct = QSet<QString>(columns.begin(), columns.end()).size() == columns.size();
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(distinct);
}

std::optional<QString> Choose_Columns(QWidget* over, const Column_Question& question) {
  // No parent widget: a child would be disabled with its parent (the help window's first
  // showing, which may come while the chooser is up, disables the main window). Kept above it
  // by the window system instead.
  Column_Chooser chooser(nullptr, question);
  if (over && over->window()->windowHandle()) {
    // Asking for the id creates the native window; before that windowHandle() would be null.
    chooser.winId();
    chooser.windowHandle()->setTransientParent(over->window()->windowHandle());
  }
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  return chooser.Choice();
}
