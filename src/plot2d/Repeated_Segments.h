#pragma once
// The segments a writer drew since its colour last changed, remembered by their ends in a small
// table, each in a slot picked by its ends (a later segment on the same slot takes its place).
//
// A noisy recording on a small plot draws the same few pixels over and over: most of its segments
// join the same neighbouring pixels as one drawn a little earlier. Drawn again in the same colour,
// with nothing else written there in between, such a segment sets each of its pixels to the
// colour it holds already, so a raster writer may leave it out.
#include <array>
#include <cstdint>

class Repeated_Segments {
public:
  // Whether the same segment (same ends in the same order) was seen in `colour` since the colour
  // last changed; the segment is remembered either way.
  bool Seen(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    if (colour != colour_ || generation_ == 0) {
      colour_ = colour;
      ++generation_;
    }
    const uint32_t mixed =
        static_cast<uint32_t>(x1) * 0x9E3779B1u ^ static_cast<uint32_t>(y1) * 0x85EBCA77u ^
        static_cast<uint32_t>(x2) * 0xC2B2AE3Du ^ static_cast<uint32_t>(y2) * 0x27D4EB2Fu;
    Entry& entry = entries_[(mixed ^ (mixed >> 15)) & (Slots - 1)];
    if (entry.generation == generation_ && entry.x1 == x1 && entry.y1 == y1 && entry.x2 == x2 &&
        entry.y2 == y2)
      return true;
    entry = {generation_, x1, y1, x2, y2};
    return false;
  }

private:
  static constexpr uint32_t Slots = 2048;
  struct Entry {
    uint64_t generation = 0;  // 0: never filled
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };
  std::array<Entry, Slots> entries_{};
  uint64_t generation_ = 0;
  int32_t colour_ = 0;
};
