#pragma once
// Numbers in the user's regional format (the default QLocale): the one decimal separator that
// fields, lists and files use.
#include <QString>
#include <QStringView>
#include <optional>
#include <source_location>

// The user's decimal separator as one character ('.' or ','); '.' when the locale's is not ASCII.
char Regional_Decimal_Separator();

// Shortest text of a real with at most 15 significant digits, no group separator, the regional
// decimal separator: 0.1 -> "0,1", 12.5 -> "12,5", 7 -> "7", 1e16 -> "1E+16" under Russian
// settings.
QString Real_To_Text(double value);

// Strict reading of a field: blanks around it, an optional sign, digits with at most one regional
// decimal separator, an optional exponent. No group separators, no "nan"/"inf", nothing beyond the
// range of a double. Returns false for anything else.
bool Parse_Real(const char* first, const char* last, char decimal, double& value);

// The same reading of a text; nullopt when it is not a number.
std::optional<double> Text_To_Real_Opt(QStringView text);
// The same, raising a type mismatch (error 13) when the text is not a number.
double Text_To_Real(QStringView text, std::source_location where = std::source_location::current());

// The leading number of a text: blanks, tabs and line feeds anywhere are ignored; an optional sign,
// digits, at most one "." and an optional exponent are read up to the first character that cannot
// continue the number; no leading number gives 0.
double Leading_Number(QStringView text);

// Holds x within [low, high] (a missing limit holds nothing); true when x had to move.
bool Hold_Within(double& x, std::optional<double> low, std::optional<double> high);

// A typed field forced into [low, high]: its leading number, held within the limits, as the field
// then shows it; corrected when the number had to be moved.
struct Forced_Number {
  QString text;
  bool corrected = false;
};
Forced_Number Forced_Into_Limits(QStringView text, std::optional<double> low,
                                 std::optional<double> high);
