/*
 * Keeps one table row per quantity, so its caption, word and unit sit together and the lookup by
 * word reads the same row that Colour_Quantity_Word does. Quantity_Values works apart from the
 * table: it picks the matching array of an analysis. The span it returns owns nothing, so the
 * samples must outlive it.
 */
#include "compute/Colour_Quantity.h"

namespace {
struct Names {
  Colour_Quantity quantity;
  const char16_t* caption;
  const char* word;
  const char16_t* unit;
};
constexpr Names Table[] = {
    {Colour_Quantity::None, u"нет", "none", u""},
    {Colour_Quantity::Speed, u"скорость", "speed", u"м/с"},
    {Colour_Quantity::Acceleration, u"ускорение", "acceleration", u"м/с²"},
    {Colour_Quantity::Deviation, u"отклонение при равном времени", "deviation", u"м"},
    {Colour_Quantity::Path_Deviation, u"отклонение от пути", "path-deviation", u"м"},
};
const Names& Of(Colour_Quantity quantity) {
  for (const Names& names : Table)
    if (names.quantity == quantity) return names;
  // A value without a row falls back to the first one, so None must stay at the top.
  return Table[0];
}
}  // namespace

QString Colour_Quantity_Caption(Colour_Quantity quantity) {
  return QString::fromUtf16(Of(quantity).caption);
}
QString Colour_Quantity_Word(Colour_Quantity quantity) {
  return QString::fromLatin1(Of(quantity).word);
}
QString Colour_Quantity_Unit(Colour_Quantity quantity) {
  return QString::fromUtf16(Of(quantity).unit);
}

std::optional<Colour_Quantity> Colour_Quantity_Named(QStringView word) {
  for (const Names& names : Table)
    if (word == QLatin1StringView(names.word)) return names.quantity;
  return std::nullopt;
}

bool Needs_Reference(Colour_Quantity quantity) {
  return quantity == Colour_Quantity::Deviation || quantity == Colour_Quantity::Path_Deviation;
}

std::span<const double> Quantity_Values(const Flight_Samples& samples, Colour_Quantity quantity) {
  switch (quantity) {
    case Colour_Quantity::Speed: return samples.Speed.View();
    case Colour_Quantity::Acceleration: return samples.Acceleration.View();
    case Colour_Quantity::Deviation: return samples.Deviation.View();
    case Colour_Quantity::Path_Deviation: return samples.Path_Deviation.View();
    // With no default case, a compiler that checks enum switches can point out a quantity added
    // later.
    case Colour_Quantity::None: break;
  }
  return {};
}
