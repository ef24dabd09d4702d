// The nearest sample to the pointer found through the blocks' boxes is the one a scan of every
// sample finds: the same sample (the first of equals) and the same distance, on smooth and noisy
// paths, along a time axis, with samples off the map, at the blocks' edges and far from any path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "plot2d/Pointer_Boxes.h"

namespace {
struct Boxes_Case {
  const char* name;
  int64_t count, first;
  double noise;    // of the path's extent, each sample
  bool time_axis;  // across: steps from the first sample
  bool holes;      // some samples not a number
  bool repeats;    // runs of the same sample, for the first of equals
};

// The scan the boxes stand in for, written out: every sample in order, strictly nearer.
std::optional<int64_t> Scanned(const Plot_Pixel_Map& map, const Series& h, const Series& v,
                               bool time_axis, int64_t first, double ratio, double x, double y,
                               double& nearest) {
  std::optional<int64_t> best;
  for (int64_t j = first; j < int64_t(v.size()); ++j) {
    const double across = time_axis ? double(j - first) * ratio : h[size_t(j)];
    const Pick_Point p = map.At(across, v[size_t(j)]);
    const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
    if (d < nearest) nearest = d, best = j;
  }
  return best;
}

class Pointer_Boxes_Test : public testing::TestWithParam<Boxes_Case> {};

TEST_P(Pointer_Boxes_Test, Find_What_The_Scan_Finds_At_Random_Places) {
  const Boxes_Case& c = GetParam();
  std::mt19937_64 random(1234 + c.count);
  std::normal_distribution<double> noise(0, 1);
  Series h, v;
  for (int64_t i = 0; i < c.count; ++i) {
    const double a = 0.003 * double(i);
    double px = 1000 * std::cos(a) * (1 + 0.001 * double(i)), py = 800 * std::sin(2 * a);
    px += c.noise * 2000 * noise(random), py += c.noise * 1600 * noise(random);
    if (c.repeats && i % 7 != 0 && i > 0) px = h.back(), py = v.back();
    if (c.holes && i % 97 == 5) (i % 2 ? px : py) = std::numeric_limits<double>::quiet_NaN();
    h.push_back(px), v.push_back(py);
  }
  Plot_Pixel_Map map;
  map.Scale_Across = c.time_axis ? 600.0 / double(c.count) : 0.3;
  map.Scale_Up = 0.35;
  map.Origin_Left = 320, map.Origin_Top = -300, map.Picture_Height = 600;
  const double ratio = 0.75;
  const Pointer_Boxes::Samples samples{c.time_axis ? nullptr : &h, &v, c.first,
                                       int64_t(v.size()) - 1, ratio};
  const std::vector<Pointer_Boxes::Box> boxes = Pointer_Boxes::Of(map, samples);
  std::uniform_real_distribution<double> across(-50, 700), up(-50, 650);
  int found = 0;
  for (int r = 0; r < 400; ++r) {
    // On a sample's own place now and then, elsewhere at random; tolerances small and none.
    double x = across(random), y = up(random);
    if (r % 5 == 0 && c.count > c.first) {
      const int64_t j = c.first + int64_t(random() % uint64_t(c.count - c.first));
      const Pick_Point p =
          map.At(c.time_axis ? double(j - c.first) * ratio : h[size_t(j)], v[size_t(j)]);
      if (std::isfinite(p.x) && std::isfinite(p.y)) x = p.x, y = p.y;
    }
    const double tolerance = r % 3 == 0 ? std::numeric_limits<double>::infinity() : 1 + r % 11;
    double by_boxes = tolerance * tolerance, by_scan = by_boxes;
    const std::optional<int64_t> got = Pointer_Boxes::Nearest(map, samples, boxes, x, y, by_boxes);
    const std::optional<int64_t> wanted =
        Scanned(map, h, v, c.time_axis, c.first, ratio, x, y, by_scan);
    ASSERT_EQ(got, wanted) << "at " << x << ", " << y << " within " << tolerance;
    ASSERT_EQ(by_boxes, by_scan);
    double again = tolerance * tolerance;
    ASSERT_EQ(Pointer_Boxes::Nearest_By_Scan(map, samples, x, y, again), wanted);
    found += got ? 1 : 0;
  }
  if (c.count > c.first) {
    EXPECT_GT(found, 100) << "the places came near samples";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Pointer_Boxes_Test,
    testing::Values(Boxes_Case{"smooth", 20000, 0, 0, false, false, false},
                    Boxes_Case{"noisy", 20000, 0, 0.01, false, false, false},
                    Boxes_Case{"very_noisy", 5000, 0, 0.2, false, false, false},
                    Boxes_Case{"time_axis", 20000, 300, 0.01, true, false, false},
                    Boxes_Case{"holes", 9000, 0, 0.01, false, true, false},
                    Boxes_Case{"repeated_samples", 9000, 0, 0, false, false, true},
                    Boxes_Case{"one_block", 128, 0, 0.01, false, false, false},
                    Boxes_Case{"one_past_a_block", 129, 0, 0.01, false, false, false},
                    Boxes_Case{"from_inside_a_block", 1000, 127, 0.01, false, false, false},
                    Boxes_Case{"one_sample", 1, 0, 0, false, false, false},
                    Boxes_Case{"none_after_the_first", 50, 50, 0, false, false, false}),
    [](const testing::TestParamInfo<Boxes_Case>& info) { return std::string(info.param.name); });

// A shorter series beside the other bounds the samples looked at, as the scan's.
TEST(Pointer_Boxes_Edges, The_Shorter_Series_Bounds_The_Samples) {
  Series h{0, 10, 20, 30}, v{0, 10, 20, 30, 40, 50};
  Plot_Pixel_Map map;
  map.Scale_Across = 1, map.Scale_Up = 1, map.Picture_Height = 100;
  const Pointer_Boxes::Samples samples{&h, &v, 0, 5, 1};
  const auto boxes = Pointer_Boxes::Of(map, samples);
  double nearest = std::numeric_limits<double>::infinity();
  // Sample 5 would sit at (50, 50): only 0 to 3 exist across, and 3 is nearest.
  EXPECT_EQ(Pointer_Boxes::Nearest(map, samples, boxes, 50, 50, nearest), 3);
  EXPECT_EQ(nearest, 20.0 * 20 + 20 * 20);
  double none = 4;
  EXPECT_EQ(Pointer_Boxes::Nearest(map, samples, boxes, 50, 50, none), std::nullopt);
  EXPECT_EQ(none, 4.0) << "no sample that near: the distance stays";
}
}  // namespace
