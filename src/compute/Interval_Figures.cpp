/*
 * Looks up a quantity's short constant name by its enum position; a value outside the enum gives
 * an empty string.
 */
#include "compute/Interval_Figures.h"

const char* Quantity_Key(Interval_Quantity quantity) {
  static constexpr std::array<const char*, Interval_Quantity_Count> keys = {"X", "Y", "Z", "v",
                                                                            "a", "d", "e"};
  const int k = static_cast<int>(quantity);
  return k >= 0 && k < Interval_Quantity_Count ? keys[static_cast<size_t>(k)] : "";
}
