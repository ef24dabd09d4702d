/*
 * Shifts series between origins by taking each sample to its geographic position and back, in
 * parallel parts that share no sample.
 */
#include "compute/Local_Origin.h"

#include <algorithm>
#include <cstdint>

#include "platform/Parallel.h"

void Move_Local_Origin(std::span<double> east, std::span<double> north, std::span<double> up,
                       const Geodetic_Point& from, const Geodetic_Point& to, int threads) {
  const int64_t count = static_cast<int64_t>(std::min({east.size(), north.size(), up.size()}));
  const int parts = count < 65536 ? 1 : std::max(1, threads);
  Run_Tasks(parts, std::max(1, threads), [&](int part) {
    // Each part ends where the next begins: 100000 samples in 3 parts split at 33333 and 66666,
    // with none skipped or moved twice.
    const int64_t first = count * part / parts, last = count * (part + 1) / parts;
    for (int64_t i = first; i < last; ++i) {
      const size_t k = static_cast<size_t>(i);
      // Through the geographic position itself: exact, as each conversion is.
      const Local_Point moved = To_Local(to, From_Local(from, {east[k], north[k], up[k]}));
      east[k] = moved.East;
      north[k] = moved.North;
      up[k] = moved.Up;
    }
  });
}
