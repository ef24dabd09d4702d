/*
 * Maps each figure to a fixed text key, its enumerator's value being the position in a table.
 */
#include "compute/Flight_Figures.h"

const char* Figure_Key(Figure figure) {
  // Keys stand in the enumerators' order: a figure inserted into the enum needs its key here at
  // the same place.
  static constexpr std::array<const char*, Figure_Count> keys = {
      "Duration",
      "Path_Length",
      "Straight_Distance",
      "Min_X",
      "Max_X",
      "Min_Y",
      "Max_Y",
      "Min_Z",
      "Max_Z",
      "Max_Speed",
      "Mean_Speed",
      "Max_Acceleration",
      "Max_Deviation",
      "Mean_Deviation",
      "RMS_Deviation",
      "Max_Deviation_X",
      "Max_Deviation_Y",
      "Max_Deviation_Z",
      "Max_Path_Deviation",
      "Mean_Path_Deviation",
      "RMS_Path_Deviation",
  };
  const int k = static_cast<int>(figure);
  return k >= 0 && k < Figure_Count ? keys[static_cast<size_t>(k)] : "";
}
