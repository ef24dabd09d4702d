#pragma once
// The playback speed as a factor of real time. Its arrows (and the keys and wheel) step through
// a fixed ladder that multiplies, so x1 to x100 takes a few clicks; a typed factor is taken as it
// is, and one outside the range is brought into it with a word saying so.
#include <QDoubleSpinBox>
#include <array>

// The steps of the ladder, slowest first; its ends are the range.
inline constexpr std::array<double, 10> Speed_Steps = {0.1, 0.25, 0.5, 1, 2, 5, 10, 20, 50, 100};

// The ladder's step reached from value after steps (negative: slower), held at its ends. A value
// between two steps goes first to the next one in the direction taken.
double Speed_Step_From(double value, int steps);

class Speed_Box : public QDoubleSpinBox {
  Q_OBJECT
public:
  explicit Speed_Box(QWidget* parent);

  void stepBy(int steps) override;
  QValidator::State validate(QString& text, int& pos) const override;
  double valueFromText(const QString& text) const override;
  QString textFromValue(double value) const override;

signals:
  // A typed factor outside the range became the nearest end, limit.
  void Brought_Into_Range(double typed, double limit);

private:
  // The factor last read from the typed text, before it was held within the range.
  mutable double typed_ = 1;
};
