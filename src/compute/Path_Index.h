#pragma once
// The exact distance from a point to a polyline through many samples (a reference flight), by a
// tree of boxes over runs of consecutive segments. A flight's segments follow each other in space,
// so runs of them in recording order make tight boxes without sorting anything, and the tree is
// built in one pass. A query descends nearer boxes first and skips every box that cannot hold a
// segment nearer than the best one found, starting from a hint (the previous sample's nearest
// segment), which is nearly always the answer or close to it.
#include <array>
#include <cstdint>
#include <vector>

#include "compute/Flight_Analysis.h"

using Point_3 = std::array<double, 3>;

// The squared distance from p to the segment a b (to a when b equals a).
double Segment_Distance_Squared(const Point_3& p, const Point_3& a, const Point_3& b);

class Path_Index {
public:
  // Indexes every sample of the track: n samples make n - 1 segments, one sample is a point.
  // query_max_abs is the largest magnitude of a coordinate the queries will bring: with the
  // track's own, it sets the scale that keeps every square within the double range. Raises 9 for
  // series of unequal lengths or an empty track, 6 for a coordinate that is not finite.
  Path_Index(const Flight_Track& track, double query_max_abs, int threads);

  int64_t Segment_Count() const { return segments_; }

  // The distance from (x, y, z) to the polyline, exactly the least of the segment distances;
  // infinite only when that is beyond the double range. hint (any value) is a segment to start
  // from; it is set to the nearest segment found.
  double Distance(double x, double y, double z, int64_t& hint) const;

private:
  struct Box {
    Point_3 low, high;
  };
  // The lower bound of the squared distance from p to anything inside box.
  static double Box_Distance_Squared(const Point_3& p, const Box& box);
  double Segment_Squared(const Point_3& p, int64_t segment) const;
  void Build_Leaves(int threads);

  static constexpr int Leaf_Segments = 8;
  std::vector<Point_3> points_;  // the samples, scaled
  int64_t segments_ = 0;
  std::vector<std::vector<Box>> levels_;             // leaves first, the root last
  double scale_ = 1, scale_rest_ = 1, unscale_ = 1;  // powers of two: exact
  double Scaled(double v) const { return v * scale_ * scale_rest_; }
};
