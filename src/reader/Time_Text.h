#pragma once
// Times as recorders write them in text: an ISO 8601 date-time (2024-05-01T12:00:00.25Z, a blank
// for the T, an offset such as +03:00), a date alone (2024-05-01, 01.05.2024, 2024/05/01) and a
// time of day alone (12:00:00.25, 12:00:00,25). A time is whole seconds and a fraction, so that
// the fraction keeps every digit however far the date is from 1970. A date-time without an offset
// is taken as UTC: what a recorder writes is nearly always UTC, and the reading must not depend on
// the zone of the machine that reads it.
#include <cstdint>

namespace Time_Text {

struct Moment {
  int64_t Seconds = 0;  // whole seconds since 1970-01-01 00:00 UTC (date forms) or midnight
  double Fraction = 0;  // [0, 1)
};

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
inline int64_t Days_From_Civil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

inline bool Leap_Year(int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

inline int Days_In_Month(int64_t year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && Leap_Year(year) ? 29 : days[month - 1];
}

namespace Detail {

inline bool Digits(const char*& p, const char* end, int count, int& value) {
  value = 0;
  for (int i = 0; i < count; ++i, ++p) {
    if (p == end || static_cast<unsigned char>(*p - '0') > 9) return false;
    value = value * 10 + (*p - '0');
  }
  return true;
}

inline bool Date_Part(const char*& p, const char* end, int64_t& days) {
  int a, b, c;
  const char* const start = p;
  if (Digits(p, end, 4, a) && p != end && (*p == '-' || *p == '/')) {
    const char dash = *p++;
    if (!Digits(p, end, 2, b) || p == end || *p != dash) return false;
    ++p;
    if (!Digits(p, end, 2, c)) return false;
    // a year, b month, c day
  } else {
    p = start;
    if (!Digits(p, end, 2, c) || p == end || *p != '.') return false;
    ++p;
    if (!Digits(p, end, 2, b) || p == end || *p != '.') return false;
    ++p;
    if (!Digits(p, end, 4, a)) return false;
  }
  if (b < 1 || b > 12 || c < 1 || c > Days_In_Month(a, b)) return false;
  days = Days_From_Civil(a, b, c);
  return true;
}

// hh:mm[:ss[.fff]]; a leap second (60) is let through as the 60th second.
inline bool Clock_Part(const char*& p, const char* end, int64_t& seconds, double& fraction) {
  int h, m, s = 0;
  if (!Digits(p, end, 2, h) || p == end || *p != ':') return false;
  ++p;
  if (!Digits(p, end, 2, m)) return false;
  fraction = 0;
  if (p != end && *p == ':') {
    ++p;
    if (!Digits(p, end, 2, s)) return false;
    if (p != end && (*p == '.' || *p == ',')) {
      ++p;
      // Up to 15 digits (exact in a double) as one whole number over a power of ten: one rounding.
      const char* const digits = p;
      int64_t whole = 0;
      double power = 1;
      while (p != end && static_cast<unsigned char>(*p - '0') <= 9) {
        if (p - digits < 15) {
          whole = whole * 10 + (*p - '0');
          power *= 10;
        }
        ++p;
      }
      if (p == digits) return false;
      fraction = static_cast<double>(whole) / power;
    }
  }
  if (h > 24 || m > 59 || s > 60 || (h == 24 && (m != 0 || s != 0 || fraction != 0))) return false;
  seconds = int64_t(h) * 3600 + m * 60 + s;
  return true;
}

inline void Skip_Blanks(const char*& p, const char* end) {
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
}

}  // namespace Detail

// The whole of [first, last) as a date-time (blanks around it allowed).
inline bool Parse_Date_Time(const char* first, const char* last, Moment& moment) {
  const char* p = first;
  Detail::Skip_Blanks(p, last);
  int64_t days, clock;
  double fraction;
  if (!Detail::Date_Part(p, last, days)) return false;
  if (p == last || (*p != 'T' && *p != 't' && *p != ' ')) return false;
  ++p;
  if (!Detail::Clock_Part(p, last, clock, fraction)) return false;
  int64_t offset = 0;
  if (p != last && (*p == 'Z' || *p == 'z')) {
    ++p;
  } else if (p != last && (*p == '+' || *p == '-')) {
    const int sign = *p == '-' ? -1 : 1;
    ++p;
    int oh, om = 0;
    if (!Detail::Digits(p, last, 2, oh)) return false;
    if (p != last && *p == ':') ++p;
    if (p != last && static_cast<unsigned char>(*p - '0') <= 9 && !Detail::Digits(p, last, 2, om))
      return false;
    if (oh > 23 || om > 59) return false;
    offset = sign * (int64_t(oh) * 3600 + om * 60);
  }
  Detail::Skip_Blanks(p, last);
  if (p != last) return false;
  moment = {days * 86400 + clock - offset, fraction};
  return true;
}

// The whole of [first, last) as a date: its midnight.
inline bool Parse_Date(const char* first, const char* last, Moment& moment) {
  const char* p = first;
  Detail::Skip_Blanks(p, last);
  int64_t days;
  if (!Detail::Date_Part(p, last, days)) return false;
  Detail::Skip_Blanks(p, last);
  if (p != last) return false;
  moment = {days * 86400, 0};
  return true;
}

// The whole of [first, last) as a time of day: seconds since midnight.
inline bool Parse_Clock(const char* first, const char* last, Moment& moment) {
  const char* p = first;
  Detail::Skip_Blanks(p, last);
  int64_t seconds;
  double fraction;
  if (!Detail::Clock_Part(p, last, seconds, fraction)) return false;
  Detail::Skip_Blanks(p, last);
  if (p != last) return false;
  moment = {seconds, fraction};
  return true;
}

}  // namespace Time_Text
