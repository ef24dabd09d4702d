#include "compute/Time_Pairing.h"

#include <algorithm>
#include <cmath>

#include "platform/Run_Error.h"

namespace {

// An offset within this many samples of a whole number is that number: shifts typed in decimals
// whose difference is a whole number of samples then pair by index, not by an interpolation
// weight of 1e-13.
constexpr double Whole_Tolerance = 1e-9;

void Check_Clock(const Flight_Clock& clock) {
  if (!(clock.Period_Ms >= 0) || !std::isfinite(clock.Period_Ms) || !std::isfinite(clock.Shift_S))
    Raise(Error_Number::Invalid_Argument);
}

}  // namespace

Time_Pairing Time_Pairing::Between(const Flight_Clock& flight, const Flight_Clock& reference) {
  Check_Clock(flight);
  Check_Clock(reference);
  Time_Pairing pairing;
  if (reference.Period_Ms == 0) {
    // Every reference sample is at one time: by index when the flight keeps the same clock (as
    // before), else the flight meets none of them at a time of its own.
    pairing.Defined = flight.Period_Ms == 0 && flight.Shift_S == reference.Shift_S;
    return pairing;
  }
  pairing.Ratio =
      flight.Period_Ms == reference.Period_Ms ? 1.0 : flight.Period_Ms / reference.Period_Ms;
  pairing.Offset = flight.Shift_S == reference.Shift_S
                       ? 0.0
                       : (reference.Shift_S - flight.Shift_S) * 1000 / reference.Period_Ms;
  const double whole = std::nearbyint(pairing.Offset);
  if (std::fabs(pairing.Offset - whole) <= Whole_Tolerance) pairing.Offset = whole;
  if (!std::isfinite(pairing.Offset) || !std::isfinite(pairing.Ratio))
    Raise(Error_Number::Overflow);
  return pairing;
}

std::optional<int64_t> Time_Pairing::Whole_Offset() const {
  if (!Defined || Ratio != 1 || Offset != std::trunc(Offset) || std::fabs(Offset) > 0x1p62)
    return std::nullopt;
  return static_cast<int64_t>(Offset);
}

std::pair<int64_t, int64_t> Time_Pairing::Span(int64_t first, int64_t size,
                                               int64_t reference_size) const {
  if (!Defined || first >= size || reference_size <= 0) return {first, first};
  const double last = double(reference_size - 1);
  const auto inside = [&](int64_t i) {
    const double u = Index_At(i);
    return u >= 0 && u <= last;
  };
  if (Ratio == 0) return inside(first) ? std::pair{first, size} : std::pair{first, first};
  // The bounds solved in reals, clamped to the samples, then moved by the indices' own rounding.
  const auto to_sample = [&](double v) {
    return static_cast<int64_t>(std::clamp(v, double(first) - 1, double(size)));
  };
  int64_t begin = to_sample(std::ceil(-Offset / Ratio));
  int64_t end = to_sample(std::floor((last - Offset) / Ratio)) + 1;
  begin = std::max(begin, first);
  end = std::min(end, size);
  while (begin < end && !inside(begin)) ++begin;
  while (begin > first && inside(begin - 1)) --begin;
  while (end > begin && !inside(end - 1)) --end;
  while (end < size && inside(end)) ++end;
  if (begin >= end) return {first, first};
  return {begin, end};
}
