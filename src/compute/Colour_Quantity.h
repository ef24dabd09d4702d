#pragma once
// What the path may be coloured by: a quantity of the flight's analysis per sample, with the
// names the settings frame, Settings.ini and the command line give it.
#include <QString>
#include <optional>
#include <span>

#include "compute/Flight_Analysis.h"

enum class Colour_Quantity { None, Speed, Acceleration, Deviation, Path_Deviation };

constexpr Colour_Quantity All_Colour_Quantities[] = {
    Colour_Quantity::None, Colour_Quantity::Speed, Colour_Quantity::Acceleration,
    Colour_Quantity::Deviation, Colour_Quantity::Path_Deviation};

// "нет", "скорость", "ускорение", "отклонение при равном времени", "отклонение от пути": the
// choices of "Цвет по", in this order.
QString Colour_Quantity_Caption(Colour_Quantity quantity);
// "none", "speed", "acceleration", "deviation", "path-deviation": the command line's and the
// settings file's word.
QString Colour_Quantity_Word(Colour_Quantity quantity);
// The quantity a word names, exactly as written; none for any other text.
std::optional<Colour_Quantity> Colour_Quantity_Named(QStringView word);
// "м/с", "м/с²", "м" or "" (none).
QString Colour_Quantity_Unit(Colour_Quantity quantity);
// Whether the quantity needs a reference trajectory.
bool Needs_Reference(Colour_Quantity quantity);

// The analysis's values of the quantity, element k at sample Samples.First + k; empty when the
// analysis has none (too few samples, no reference, the path's deviation not asked for) or for
// None.
std::span<const double> Quantity_Values(const Flight_Samples& samples, Colour_Quantity quantity);
