#pragma once
// How many digits the analysis window shows of a figure: as many as the recorded coordinates
// carry, not the fifteen a double holds. A coordinate written with 3 decimals gives distances to
// the millimetre; a speed over samples 0,1 s apart to a tenth of that, an acceleration to a
// hundredth; times to the decimals of the period. The copied table and the file keep every digit.
#include <QString>
#include <cstdint>
#include <span>

// The decimals a series' values carry: the most that any of them needs to be written exactly
// (44,995598 needs 6), from 0 to 15. A long series is judged by a few thousand samples spread
// over it.
int Carried_Decimals(std::span<const double> values);

// The decimals a figure in unit ("с", "м", "м/с", "м/с²") is shown with, for coordinates
// carrying `decimals` and samples period_s apart.
int Shown_Decimals(const QString& unit, int decimals, double period_s);

// value in the regional format, rounded to `decimals` and without trailing zeros; never more
// than fifteen significant digits.
QString Shown_Text(double value, int decimals);
