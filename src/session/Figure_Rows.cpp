/*
 * Holds one fixed table of captions, units and flags, indexed by the figure's number. The
 * command-line report takes its unit from here, and the time flag decides whether a line gets a
 * further column for the time.
 */
#include "session/Figure_Rows.h"

#include <array>

namespace {
// Captions and table units hold Cyrillic and "²", so they are read as UTF-8; the report unit is
// read as Latin-1 and has to stay plain ASCII.
Figure_Row Row(const char* caption, const char* unit, const char* report_unit, bool has_time,
               bool needs_reference = false) {
  return {QString::fromUtf8(caption), QString::fromUtf8(unit), QString::fromLatin1(report_unit),
          has_time, needs_reference};
}

// In the order of Figure.
std::array<Figure_Row, Figure_Count> Make_Rows() {
  // Rows are matched to figures by position alone, so a new figure needs its row at the same
  // place. A row too many does not compile, but one too few does: the last row is then left with
  // empty texts and false flags.
  return {
      Row("Длительность", "с", "s", false),
      Row("Длина пути", "м", "m", false),
      Row("Расстояние по прямой", "м", "m", false),
      Row("Наименьший X", "м", "m", true),
      Row("Наибольший X", "м", "m", true),
      Row("Наименьший Y", "м", "m", true),
      Row("Наибольший Y", "м", "m", true),
      Row("Наименьший Z", "м", "m", true),
      Row("Наибольший Z", "м", "m", true),
      Row("Наибольшая скорость", "м/с", "m/s", true),
      Row("Средняя скорость", "м/с", "m/s", false),
      Row("Наибольшее ускорение", "м/с²", "m/s^2", true),
      Row("Наибольшее отклонение от эталона", "м", "m", true, true),
      Row("Среднее отклонение от эталона", "м", "m", false, true),
      Row("Среднеквадратичное отклонение от эталона", "м", "m", false, true),
      Row("Наибольшее по модулю отклонение по X, со знаком", "м", "m", true, true),
      Row("Наибольшее по модулю отклонение по Y, со знаком", "м", "m", true, true),
      Row("Наибольшее по модулю отклонение по Z, со знаком", "м", "m", true, true),
      Row("Наибольшее отклонение от пути эталона", "м", "m", true, true),
      Row("Среднее отклонение от пути эталона", "м", "m", false, true),
      Row("Среднеквадратичное отклонение от пути эталона", "м", "m", false, true),
  };
}
}  // namespace

const Figure_Row& Row_Of(Figure figure) {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // returned reference.
  static const std::array<Figure_Row, Figure_Count> rows = Make_Rows();
  const int k = static_cast<int>(figure);
  // A number outside the table gives the first row instead of reading past the array.
  return rows[static_cast<size_t>(k >= 0 && k < Figure_Count ? k : 0)];
}
