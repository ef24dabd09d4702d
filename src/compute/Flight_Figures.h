#pragma once
// The figures of a flight's analysis, one row each of the table a window shows: a value, and for a
// maximum or minimum the sample where it is reached and that sample's time.
#include <array>
#include <cstdint>
#include <optional>

// In table order.
enum class Figure : int {
  Duration,           // s, from the first sample taken to the last
  Path_Length,        // m, along the trajectory
  Straight_Distance,  // m, from the first sample taken to the last
  Min_X,
  Max_X,
  Min_Y,
  Max_Y,
  Min_Z,
  Max_Z,
  Max_Speed,  // m/s
  Mean_Speed,
  Max_Acceleration,  // m/s²
  // From the reference at equal time (d).
  Max_Deviation,
  Mean_Deviation,
  RMS_Deviation,
  // The component of d largest in magnitude on each axis, with its sign.
  Max_Deviation_X,
  Max_Deviation_Y,
  Max_Deviation_Z,
  // From the reference's path (e).
  Max_Path_Deviation,
  Mean_Path_Deviation,
  RMS_Path_Deviation,
};
constexpr int Figure_Count = static_cast<int>(Figure::RMS_Path_Deviation) + 1;

// A name for each figure that never changes, for files and messages.
const char* Figure_Key(Figure figure);

// Absent parts are undefined for this flight (no reference, too few samples) or beyond the range
// of a double; an absent part is never a NaN or an infinity.
struct Figure_Value {
  std::optional<double> Value;
  std::optional<int64_t> Sample;  // where a maximum or minimum is reached: the earliest such
  std::optional<double> Time;     // that sample's time, s
};

struct Flight_Figures {
  std::array<Figure_Value, Figure_Count> Rows;

  Figure_Value& operator[](Figure figure) { return Rows[static_cast<size_t>(figure)]; }
  const Figure_Value& operator[](Figure figure) const { return Rows[static_cast<size_t>(figure)]; }
};
