#pragma once
// One field of a trajectory line, scanned where it lies: the common short numbers are converted
// here without a copy, the rest by the program's general Parse_Real, so the values agree bit for
// bit.
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/Regional_Numbers.h"

namespace Reader_Internals {

inline constexpr double Powers_Of_Ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int64_t Max_Exact_Power = 22;
// Integers up to 2^53 and powers of ten up to 1e22 are exact doubles, so one multiplication or
// division rounds once and gives the correctly rounded value.
inline constexpr uint64_t Max_Exact_Mantissa = uint64_t(1) << 53;
inline constexpr int64_t Max_Mantissa_Digits = 19;  // still fits 64 bits

inline bool Is_Digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
inline bool Is_Blank(char c) { return c == ' ' || c == '\t'; }

inline constexpr uint64_t Powers_Of_Ten_Whole[] = {1,      10,      100,      1000,     10000,
                                                   100000, 1000000, 10000000, 100000000};

// Eight digit values (0 to 9, the first digit in the lowest byte) as one number.
inline uint64_t Eight_Digits_Value(uint64_t digits) {
  digits = digits * 10 + (digits >> 8);
  return (((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
          (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
         32;
}

// Appends the digits at p to mantissa (wrapping past 19 digits, which the caller then leaves to
// the exact slow path) and moves p past them; eight bytes at a time while they are there.
[[gnu::always_inline]] inline void Read_Digits(const char*& p, const char* end,
                                               uint64_t& mantissa) {
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    // '0' to '9' become 0 to 9 and nothing else does; the top bit of a byte then marks a non-digit.
    const uint64_t values = word ^ 0x3030303030303030;
    const uint64_t non_digits =
        (((values & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | values) & 0x8080808080808080;
    if (non_digits == 0) {
      mantissa = mantissa * 100000000 + Eight_Digits_Value(values);
      p += 8;
      continue;
    }
    const int count = std::countr_zero(non_digits) >> 3;
    if (count != 0) {
      // The digits moved to the top, zeros before them: the same number.
      mantissa =
          mantissa * Powers_Of_Ten_Whole[count] + Eight_Digits_Value(values << (8 * (8 - count)));
      p += count;
    }
    return;
  }
  while (p != end && Is_Digit(*p)) {
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    ++p;
  }
}

// Scans one field: blanks, a number, blanks. On success p stops at the byte that follows the field
// (';', a line end, anything else, or the end), which the caller judges. The grammar is that of
// Parse_Real; the common short numbers are converted here, the rest by Parse_Real itself.
[[gnu::always_inline]] inline bool Scan_Field(const char*& p, const char* end, char decimal,
                                              double& value) {
  const char* const field = p;
  while (p != end && Is_Blank(*p)) ++p;
  // Signs come in no pattern in real recordings: no branch on them.
  uint64_t sign_bit = 0;
  if (p != end) {
    const char c = *p;
    sign_bit = static_cast<uint64_t>(c == '-') << 63;
    p += (c == '-') | (c == '+');
  }
  uint64_t mantissa = 0;
  const char* const integer = p;
  Read_Digits(p, end, mantissa);
  int64_t digit_count = p - integer;
  int64_t fraction_digits = 0;
  if (p != end && *p == decimal) {
    ++p;
    const char* const fraction = p;
    Read_Digits(p, end, mantissa);
    fraction_digits = p - fraction;
    digit_count += fraction_digits;
  }
  if (digit_count == 0) return false;
  int64_t exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative_exponent = false;
    if (p != end && (*p == '-' || *p == '+')) {
      negative_exponent = *p == '-';
      ++p;
    }
    if (p == end || !Is_Digit(*p)) return false;
    while (p != end && Is_Digit(*p)) {
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');  // far beyond any double
      ++p;
    }
    if (negative_exponent) exponent = -exponent;
  }
  while (p != end && Is_Blank(*p)) ++p;

  if (digit_count <= Max_Mantissa_Digits) {
    if (mantissa == 0) {
      value = std::bit_cast<double>(sign_bit);  // 0 or -0 whatever the exponent
      return true;
    }
    const int64_t power = exponent - fraction_digits;
    if (mantissa <= Max_Exact_Mantissa && power >= -Max_Exact_Power && power <= Max_Exact_Power) {
      const double m = static_cast<double>(mantissa);
      const double v = power < 0 ? m / Powers_Of_Ten[-power] : m * Powers_Of_Ten[power];
      value = std::bit_cast<double>(std::bit_cast<uint64_t>(v) | sign_bit);
      return true;
    }
  }
  return Parse_Real(field, p, decimal, value);
}

}  // namespace Reader_Internals
