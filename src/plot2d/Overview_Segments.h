#pragma once
// The trajectory and the reference on the six overview plots: the polyline through the samples
// from the time shift on, every K-th sample, the marked time range in its own colour.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/Raster.h"
#include "platform/Series.h"
#include "plot2d/Sample_Times.h"

class Segment_Colouring;

// Everything the overview segments are drawn from, gathered by the window after the canvases were
// prepared.
struct Overview_Description {
  std::array<double, 13> Scale_Factor{};  // 2k + 1 across and 2k + 2 up, for plot k
  std::array<int32_t, 7> Origin_Left{}, Origin_Top{};
  int32_t Picture_Width = 0, Picture_Height = 0;
  int32_t Deviation_Points = 0;
  int32_t Last_Index = 0, Standard_Last_Index = 0;
  int16_t Aproximation_Coefficient = 1;
  bool Average = false;                                // the averaging filter is checked
  bool Standard = false;                               // the reference is shown
  int32_t Color_Begin_Index = 0, Color_End_Index = 0;  // the marked range, in samples
  int32_t Color_Graph = 0, Color_Segment = 0, Color_Standard = 0;
  // Set: the trajectory's segments outside the marked range take their colours from it instead of
  // Color_Graph (it must outlive the drawing); null draws every picture as it always was.
  const Segment_Colouring* Colouring = nullptr;
  // Threads the drawing may use: 0 as many as help, 1 all on the calling thread, more that many.
  int Threads = 0;
  // Set (a recording with a time column): the time plots run along these times, and no plot draws
  // a segment across a gap. The reference's are set whenever the trajectory's are.
  std::optional<Sample_Times> Flight_Times, Reference_Times;
  // The trajectory's own segments are left out; the reference beside it is drawn as always.
  bool Trajectory_Hidden = false;
  // Set: a drawing nobody sees (a later one replaces it) proves its segments but does not draw
  // them; one that would fail is drawn as always, so it fails at the same sample.
  bool Lines_Unseen = false;
};

// What each plot shows across and up: 0 X, 1 Y, 2 Z, 3 time.
constexpr int Overview_Horizontal_Of[6] = {0, 0, 1, 3, 3, 3};
constexpr int Overview_Vertical_Of[6] = {1, 2, 2, 0, 1, 2};

// The samples one polyline is drawn through: First, First + K, ..., First + Count K.
struct Overview_Polyline {
  // Where they are loaded: their lengths bound what the polyline may read.
  const Series* x = nullptr;
  const Series* y = nullptr;
  const Series* z = nullptr;
  int64_t First = 0, Count = 0;  // Count segments
  // The values drawn (the block means, with the averaging filter): those of sample j of the
  // polyline are Values[q][Offset + j * Stride] for X, Y and Z.
  const double* Values[3] = {nullptr, nullptr, nullptr};
  int64_t Offset = 0, Stride = 1;
  // Set: the samples' own times and gaps (see Overview_Description::Flight_Times).
  const Sample_Times* Times = nullptr;
  double Value(int q, int64_t j) const { return Values[q][Offset + j * Stride]; }
};

// The drawing of one refresh. The series are read where they are loaded; the averaging filter's
// block means, which the markers sit on afterwards, are kept apart. Errors are run-time errors
// for the caller to report.
//
// The plots are drawn in parallel, each cut into parts by samples, and every picture comes out as
// the drawing one segment after another in the order C, plot 0 to 5, reference plot 0 to 5 gives
// it. The ranges of the samples prove that every coordinate fits 32 bits, so the loops run without
// a check; without averaging each stripe of a part is proved as it is drawn. When the proof fails,
// the pictures are as they were, a pass without drawing finds the first failure in that order,
// each task draws what comes before it, and the failure is raised here after the join.
class Overview_Segments {
public:
  Overview_Segments(const Overview_Description& description, const Series& x, const Series& y,
                    const Series& z, const Series& standard_x, const Series& standard_y,
                    const Series& standard_z);

  // The trajectory, with the reference alongside while both have samples, on the marked plots.
  void Draw_Trajectory(const std::array<Raster*, 6>& pictures, const std::array<bool, 6>& marked);
  // The trajectories of several drawings of one picture size, one after another, as their
  // Draw_Trajectory calls in turn draw them, in one pass shared out by segments over them all.
  // Only when each would take the quick way (no averaging, every sample there, every plot's
  // coordinates read) and every coordinate fits: otherwise false, the pictures as they were, for
  // the caller to draw them in turn.
  static bool Draw_Trajectories_Together(std::span<Overview_Segments* const> drawings,
                                         const std::array<Raster*, 6>& pictures,
                                         const std::array<bool, 6>& marked);
  // Whether Draw_Reference_Tail draws anything: the reference is shown and the longer one.
  bool Reference_Beyond_End() const {
    return d_.Last_Index < d_.Standard_Last_Index && d_.Standard;
  }
  // The reference beyond the trajectory's end, when it is the longer one.
  void Draw_Reference_Tail(const std::array<Raster*, 6>& pictures,
                           const std::array<bool, 6>& marked);

  // The colour bar on each marked plot, when the trajectory is coloured.
  void Draw_Colour_Bars(const std::array<Raster*, 6>& pictures,
                        const std::array<bool, 6>& marked) const;

  // The value of X (0), Y (1) or Z (2) at a sample as the trajectory was drawn through it: the
  // block mean where the averaging filter put one. Subscript out of range beyond the series.
  double Drawn_Value(int quantity, int64_t index) const;

private:
  struct Ranges;
  enum class Line_Kind { Trajectory, Reference, Tail };
  void Average(Overview_Polyline& line, std::array<std::vector<double>, 3>& means,
               const Overview_Polyline* written_before,
               const std::array<std::vector<double>, 3>* written_means, Ranges& ranges);
  void Measure(Overview_Polyline& line, std::array<std::vector<double>, 3>& means, Ranges& ranges);
  void Draw(const std::array<Raster*, 6>& pictures, const std::array<bool, 6>& marked,
            Overview_Polyline& first, Overview_Polyline& second, Line_Kind kind);
  // The leading segments of the trajectory (not the tail) drawn in the marked range's colour.
  int64_t Red_Count(const Overview_Polyline& first, bool tail) const;

  Overview_Description d_;
  bool averaging_;
  int threads_;
  const Series& x_;
  const Series& y_;
  const Series& z_;
  Overview_Polyline trajectory_, reference_, tail_;
  // The block means of each polyline, sample 0 first, when the averaging filter runs.
  std::array<std::vector<double>, 3> trajectory_means_, reference_means_, tail_means_;
  // Per polyline: whether every sample it reads exists and rounds within 32 bits, and the range
  // of the rounded values of X, Y and Z, once measured; the segments whose samples exist.
  struct Ranges {
    bool fits = true;
    double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    bool measured = false;
    int64_t present = 0;
  };
  Ranges trajectory_ranges_, reference_ranges_, tail_ranges_;
};
