// Reading numbers from text: the fields' leading number, the strict reading of a regional number,
// and the reader's fast field conversion. None may fault; each is checked against an independent
// conversion (the C library's) and the two strict readings against each other, bit for bit.
#include <QLocale>
#include <QString>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "frame/Numeric_Input.h"
#include "reader/Trajectory_Reader.h"
#include "platform/Regional_Numbers.h"

namespace {

// Names the broken property before stopping, so a crash report says which one it was.
#define Check(condition) \
  ((condition)           \
       ? void()          \
       : (std::fprintf(stderr, "failed: %s (line %d)\n", #condition, __LINE__), std::abort()))

bool Same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// The C library's reading of a text known to be a plain number with '.' as the point.
double C_Value(const std::string& number) { return std::strtod(number.c_str(), nullptr); }

// The leading number as the fields define it, written out as plain text for the C library: blanks,
// tabs and line ends dropped, then the longest [sign] digits [. digits] [e [sign] digits] prefix.
double Expected_Leading_Number(const QString& text) {
  std::string s;
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == ' ' || u == '\t' || u == '\n' || u == '\r') continue;
    s.push_back(u < 128 ? static_cast<char>(u) : '?');
  }
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && Is_Digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && Is_Digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && Is_Digit(s[j])) {
      while (j < s.size() && Is_Digit(s[j])) ++j;
      end = j;
    }
  }
  const double value = C_Value(s.substr(0, end));
  return std::isinf(value) ? std::copysign(1.7976931348623157e308, value) : value;
}

void Check_Leading_Number(const QString& text) {
  const double value = Leading_Number(text);
  Check(std::isfinite(value));
  Check(Same(value, Expected_Leading_Number(text)));
}

void Check_Strict_Readings(const char* first, const char* last) {
  for (const char decimal : {',', '.'}) {
    double strict = 0.0, fast = 0.0;
    const bool strict_ok = Parse_Real(first, last, decimal, strict);
    const bool fast_ok = Parse_Field(first, last, decimal, fast);
    Check(strict_ok == fast_ok);
    if (!strict_ok) continue;
    Check(std::isfinite(strict) && Same(strict, fast));
    // An accepted field is plain enough for the C library once its point is '.'.
    std::string plain(first, last);
    if (decimal == ',') {
      for (char& c : plain)
        if (c == ',') c = '.';
    }
    Check(Same(strict, C_Value(plain)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const char* data = reinterpret_cast<const char*>(bytes);
  Check_Strict_Readings(data, data + size);

  // A field's text as typed (UTF-8) and as any UTF-16 it may hold.
  Check_Leading_Number(QString::fromUtf8(data, static_cast<qsizetype>(size)));
  QString utf16(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
  std::memcpy(utf16.data(), bytes, size / 2 * 2);
  Check_Leading_Number(utf16);

  // The regional reading of a text is the strict one with the user's separator.
  const QString latin = QString::fromLatin1(data, static_cast<qsizetype>(size));
  double strict = 0.0;
  const bool ascii = std::all_of(bytes, bytes + size, [](uint8_t b) { return b != 0 && b < 128; });
  const bool strict_ok = ascii && Parse_Real(data, data + size, ',', strict);
  const std::optional<double> regional = Text_To_Real_Opt(latin);
  Check(regional.has_value() == strict_ok);
  if (regional) Check(Same(*regional, strict));

  // What the program writes into a field it must be able to read back.
  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, bytes, sizeof value);
    if (std::isfinite(value)) {
      const std::optional<double> back = Text_To_Real_Opt(Real_To_Text(value));
      Check(back.has_value());
      // Fifteen significant digits are written.
      Check(*back == value || std::fabs(*back - value) <= std::fabs(value) * 1e-14);
    }
  }
  return 0;
}
