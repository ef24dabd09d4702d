#pragma once
// Conversions of reals to whole numbers: halves go to the even neighbour, and a value outside the
// target's range (or not a number at all) is an overflow, never a silent wrap.
#include <cstdint>
#include <source_location>

int16_t To_Int16(double value, std::source_location where = std::source_location::current());
int32_t To_Int32(double value, std::source_location where = std::source_location::current());
