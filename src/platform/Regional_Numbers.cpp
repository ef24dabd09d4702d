#include "platform/Regional_Numbers.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <fast_float/fast_float.h>

#include "platform/Run_Error.h"

char Regional_Decimal_Separator() {
  const QString sep = QLocale().decimalPoint();
  if (sep.size() == 1 && sep.at(0).unicode() < 128) return static_cast<char>(sep.at(0).unicode());
  return '.';
}

QString Real_To_Text(double value) {
  if (value == 0.0) return QStringLiteral("0");  // also turns -0 into "0"
  // Fifteen digits round the largest reals up past the largest double, and a text the program
  // wrote must read back: those are written cut, not rounded.
  constexpr double Largest_Fifteen_Digits = 1.79769313486231e308;
  if (std::fabs(value) > Largest_Fifteen_Digits)
    value = std::copysign(Largest_Fifteen_Digits, value);
  // to_chars, unlike printf, ignores the C library's locale, which the application sets from the
  // system: under a Russian system locale printf would write a comma.
  char buffer[40];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  QString text = QString::fromLatin1(buffer, written.ptr - buffer).toUpper();
  const char sep = Regional_Decimal_Separator();
  if (sep != '.') text.replace(QLatin1Char('.'), QLatin1Char(sep));
  return text;
}

namespace {
inline bool Is_Blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool Parse_Real(const char* first, const char* last, char decimal, double& value) {
  while (first < last && Is_Blank(*first)) ++first;
  while (last > first && Is_Blank(last[-1])) --last;
  if (first == last) return false;
  bool negative = false;
  if (*first == '+' || *first == '-') {
    negative = *first == '-';
    ++first;
    if (first == last || *first == '+' || *first == '-') return false;
  }
  // Only digits, the separator and an exponent may follow: this refuses "nan", "inf" and kin,
  // which the library would take.
  const char c0 = *first;
  if (!((c0 >= '0' && c0 <= '9') || c0 == decimal)) return false;
  double parsed = 0.0;
  const auto result = fast_float::from_chars_advanced(
      first, last, parsed, fast_float::parse_options{fast_float::chars_format::general, decimal});
  if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed)) return false;
  value = negative ? -parsed : parsed;
  return true;
}

std::optional<double> Text_To_Real_Opt(QStringView text) {
  // Anything outside ASCII cannot be part of a number; the check also keeps the Latin-1 copy exact.
  QByteArray bytes;
  bytes.reserve(text.size());
  for (QChar ch : text) {
    if (ch.unicode() >= 128 || ch.unicode() == 0) return std::nullopt;
    bytes.append(static_cast<char>(ch.unicode()));
  }
  double value = 0.0;
  if (!Parse_Real(bytes.constData(), bytes.constData() + bytes.size(), Regional_Decimal_Separator(),
                  value))
    return std::nullopt;
  return value;
}

double Text_To_Real(QStringView text, std::source_location where) {
  const auto value = Text_To_Real_Opt(text);
  if (!value) Raise(Error_Number::Type_Mismatch, where);
  return *value;
}

double Leading_Number(QStringView text) {
  std::string s;
  s.reserve(static_cast<size_t>(text.size()));
  for (QChar ch : text) {
    if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n') ||
        ch == QLatin1Char('\r'))
      continue;
    s.push_back(ch.unicode() < 128 ? static_cast<char>(ch.unicode()) : '\x7f');
  }
  // Longest prefix of the form [sign] digits [. digits] [e [sign] digits].
  size_t i = 0;
  const size_t n = s.size();
  const auto digits = [&](size_t& at) {
    const size_t from = at;
    while (at < n && s[at] >= '0' && s[at] <= '9') ++at;
    return at - from;
  };
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa = digits(i);
  if (i < n && s[i] == '.') {
    ++i;
    mantissa += digits(i);
  }
  if (mantissa == 0) return 0.0;
  size_t end = i;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (digits(j) > 0) end = j;
  }
  // Not strtod: it follows the C library's locale, which the application sets from the system,
  // and under a Russian one it would stop at the ".".
  const char* first = s.data();
  const char* const last = s.data() + end;
  const bool negative = *first == '-';
  if (*first == '+' || *first == '-') ++first;
  double value = 0.0;
  fast_float::from_chars(first, last, value);
  // Beyond the range of a double the number is as large as a double gets.
  if (std::isinf(value)) value = 1.7976931348623157e308;
  return negative ? -value : value;
}

bool Hold_Within(double& x, std::optional<double> low, std::optional<double> high) {
  bool corrected = false;
  // The high limit first, then the low one: where they cross, the low one wins.
  if (high && x > *high) {
    x = *high;
    corrected = true;
  }
  if (low && x < *low) {
    x = *low;
    corrected = true;
  }
  return corrected;
}

Forced_Number Forced_Into_Limits(QStringView text, std::optional<double> low,
                                 std::optional<double> high) {
  double x = Leading_Number(text);
  const bool corrected = Hold_Within(x, low, high);
  return {Real_To_Text(x), corrected};
}
