#pragma once
// A loaded coordinate series: one value per sample, index 0 first.
#include <cstdint>
#include <vector>

using Series = std::vector<double>;

// The last index of a series; an empty series has none (subscript out of range, error 9).
int32_t Last_Index_Of(const Series& series);
