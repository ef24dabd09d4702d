#pragma once
// The pixel boxes of a flight's samples on a 2D plot, a block of consecutive samples each, as the
// plot's last drawing placed them: made once a drawing, they let the nearest sample to the pointer
// be found by looking only into the blocks whose box comes near it. A recorded path moves on from
// sample to sample, so a block's box is small and almost all of them lie far from the pointer.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Series.h"
#include "plot2d/Plot_Pixel_Map.h"

struct Pointer_Boxes {
  static constexpr int64_t Block = 128;
  struct Box {
    double Left, Right, Top, Bottom;
  };
  // Samples first to last of one flight: across from h (or, without h, the steps of ratio from
  // first along a time axis), up from v; the last clamped to the shorter series.
  struct Samples {
    const Series* h = nullptr;
    const Series* v = nullptr;
    int64_t first = 0, last = -1;
    double ratio = 1;
    // Where the map puts sample j.
    Pick_Point At(const Plot_Pixel_Map& map, int64_t j) const {
      const size_t n = static_cast<size_t>(j);
      return map.At(h ? (*h)[n] : static_cast<double>(j - first) * ratio, (*v)[n]);
    }
  };
  // The boxes of samples (clamped) under map, a block each from its first.
  static std::vector<Box> Of(const Plot_Pixel_Map& map, Samples samples);
  // The sample nearest (x, y) whose squared distance is below nearest, which then becomes its
  // distance: as a scan of every sample from first to last in order would find it (the first of
  // equals), looking only into the blocks of boxes that come that near. None when no sample does.
  static std::optional<int64_t> Nearest(const Plot_Pixel_Map& map, Samples samples,
                                        const std::vector<Box>& boxes, double x, double y,
                                        double& nearest);
  // The same by the scan of every sample, for what the boxes must give.
  static std::optional<int64_t> Nearest_By_Scan(const Plot_Pixel_Map& map, Samples samples,
                                                double x, double y, double& nearest);
  static Samples Clamped(Samples samples);
};
