/*
 * Judges fields and whole lines as numbers under a given decimal separator; a line that fails
 * under the one in use is tried under the other, and success there gives the separator to name.
 */
#include "reader/Trajectory_Reader.h"

#include <algorithm>

#include "platform/Regional_Numbers.h"
#include "reader/Field_Scan.h"

bool Parse_Field(const char* first, const char* last, char decimal_separator, double& value) {
  const char* p = first;
  // For "1.5x" the scan succeeds and stops at x, so the end check refuses it, with value already
  // set to 1.5.
  return Reader_Internals::Scan_Field(p, last, decimal_separator, value) && p == last;
}

namespace {

bool Reads_As_Three_Numbers(std::string_view line, char decimal) {
  const char* p = line.data();
  const char* const end = p + line.size();
  for (int field = 0; field < 3; ++field) {
    // The third field takes all that is left, further semicolons included.
    const char* const stop = field < 2 ? std::find(p, end, ';') : end;
    if (stop == end && field < 2) return false;
    double value;
    if (!Parse_Real(p, stop, decimal, value)) return false;
    p = stop == end ? end : stop + 1;
  }
  return true;
}

}  // namespace

char Other_Decimal_Separator_Of(std::string_view line, char decimal_separator) {
  const char other = decimal_separator == ',' ? '.' : ',';
  // A line good in both formats (whole numbers) says nothing about the separator.
  if (Reads_As_Three_Numbers(line, decimal_separator)) return 0;
  // With '.' in use, "1,5;2;3" gives ','.
  return Reads_As_Three_Numbers(line, other) ? other : 0;
}

QString Separator_Hint(char file_separator, char regional_separator) {
  return QStringLiteral("Похоже, в файле десятичный разделитель «") + QChar(file_separator) +
         QStringLiteral("», а региональные настройки ожидают «") + QChar(regional_separator) +
         QStringLiteral("».");
}
