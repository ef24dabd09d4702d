#include "frame/Speed_Box.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "platform/Regional_Numbers.h"

namespace {
// What is typed after the "×".
QString Number_Part(const QString& text, const QString& prefix) {
  QString number = text.trimmed();
  if (number.startsWith(prefix)) number = number.mid(prefix.size());
  return number.trimmed();
}
}  // namespace

double Speed_Step_From(double value, int steps) {
  const int last = int(Speed_Steps.size()) - 1;
  // The step the value stands on, or the one it passes first in the direction taken.
  int at = 0;
  if (steps >= 0) {
    while (at < last && Speed_Steps[size_t(at)] < value * (1 - 1e-9)) ++at;
    if (Speed_Steps[size_t(at)] > value * (1 + 1e-9) && steps > 0) --steps;
  } else {
    at = last;
    while (at > 0 && Speed_Steps[size_t(at)] > value * (1 + 1e-9)) --at;
    if (Speed_Steps[size_t(at)] < value * (1 - 1e-9)) ++steps;
  }
  return Speed_Steps[size_t(std::clamp(at + steps, 0, last))];
}

Speed_Box::Speed_Box(QWidget* parent) : QDoubleSpinBox(parent) {
  setPrefix(QStringLiteral("×"));
  setDecimals(2);
  setRange(Speed_Steps.front(), Speed_Steps.back());
  // A typed factor is taken on Enter or when the box loses the focus, not at every digit.
  setKeyboardTracking(false);
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
    if (typed_ < minimum() || typed_ > maximum()) {
      const double typed = typed_;
      typed_ = value();
      emit Brought_Into_Range(typed, value());
    }
  });
}

void Speed_Box::stepBy(int steps) {
  setValue(Speed_Step_From(value(), steps));
  selectAll();
}

QValidator::State Speed_Box::validate(QString& text, int& pos) const {
  const QString number = Number_Part(text, prefix());
  // Any positive factor may be typed; it is held within the range once taken.
  if (const std::optional<double> v = Text_To_Real_Opt(number); v && *v > 0 && std::isfinite(*v))
    return QValidator::Acceptable;
  return QDoubleSpinBox::validate(text, pos);
}

double Speed_Box::valueFromText(const QString& text) const {
  const std::optional<double> v = Text_To_Real_Opt(Number_Part(text, prefix()));
  if (!v || !(*v > 0) || !std::isfinite(*v)) return QDoubleSpinBox::valueFromText(text);
  typed_ = *v;
  return std::clamp(*v, minimum(), maximum());
}

QString Speed_Box::textFromValue(double value) const { return Real_To_Text(value); }
