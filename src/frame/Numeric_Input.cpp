#include "frame/Numeric_Input.h"

#include <cmath>
#include <fast_float/fast_float.h>
#include <string>

#include "frame/Numeric_Field.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"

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

double Limit_From_Text(const QString& text) { return Text_To_Real(text); }

void Select_Text(Numeric_Field* field) {
  Guarded(QStringLiteral("Select_Text"), [&] {
    field->setSelection(0, static_cast<int>(field->text().size()));
  });
}

bool Numeric(Numeric_Field* field, Limit low, Limit high, bool drawing) {
  bool result = true;
  Guarded(QStringLiteral("Numeric"), [&] {
    double x = Leading_Number(field->text());
    if (high && x > *high) {
      x = *high;
      result = false;
    }
    if (low && x < *low) {
      x = *low;
      result = false;
    }
    field->setText(Real_To_Text(x));
    field->setCursorPosition(static_cast<int>(field->text().size()));
    if (!result) {
      if (drawing)
        result = true;
      else
        Bad_Number(field);
    }
  });
  return result;
}

namespace {
std::function<void()>& Bad_Number_Follow_Up() {
  static std::function<void()> follow_up;
  return follow_up;
}
}  // namespace

void Set_Bad_Number_Follow_Up(std::function<void()> follow_up) {
  Bad_Number_Follow_Up() = std::move(follow_up);
}

void Bad_Number(Numeric_Field* field) {
  Guarded(QStringLiteral("Bad_Number"), [&] {
    field->Set_Back_Color(Rgb(255, 0, 0));
    The_Platform().Tone(300, 500);
    if (const auto& follow_up = Bad_Number_Follow_Up()) follow_up();
  });
}
