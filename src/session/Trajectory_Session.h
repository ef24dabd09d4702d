#pragma once
// The program's working state: the loaded series, their ranges, scales and origins, and the values
// the drawing takes. The main window owns one and hands it to the windows it opens; a run without
// windows and every test make their own. Single-threaded: nothing is locked.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "compute/Limits_Record.h"
#include "platform/Colors.h"
#include "platform/Series.h"

struct Trajectory_Session {
  // Flags.
  bool Saving_Full_Pictures = false;
  bool Full_Form_Open = false;
  bool Help_Shown = false;
  bool Drawing = false;
  bool Ready = false;

  // Texts and fixed parameters.
  QString Program_Title;
  int16_t Margin_Percent = 0;
  int16_t Division_Pixels = 0;
  int32_t Aproximation_Base = 0;
  QString Settings_File;
  QString Help_Text;
  QString Text_Line;

  // Loaded series and their sizes.
  Series Data_X, Data_Y, Data_Z;
  Series Standard_X, Standard_Y, Standard_Z;
  int32_t Last_Index = 0;
  int32_t Count_Max = 0;
  int32_t Standard_Last_Index = 0;
  double Time_Max = 0;
  int32_t Deviation_Points = 0;

  // Scales and origins; index 0 of Scale_Factor is unused, index 6 of the origins is full-screen.
  std::array<double, 13> Scale_Factor{};
  std::array<int32_t, 7> Origin_Left{};
  std::array<int32_t, 7> Origin_Top{};
  int32_t Picture_Height = 0;
  int32_t Picture_Width = 0;
  int32_t Offset_X = 0;
  int32_t Offset_Y = 0;
  int16_t Full_Picture_Index = 0;

  Limits_Record Limits;

  // Drawing parameters taken from the controls at each refresh.
  int32_t Color_Begin_Index = 0;
  int32_t Color_End_Index = 0;
  int32_t View_Index = 0;
  int16_t Aproximation_Coefficient = 0;
  int16_t Average_Checked = 0;
  int16_t Standard_Checked = 0;
  int16_t Mouse_Down_X = 0;
  int16_t Mouse_Down_Y = 0;

  // Colours, set once at start-up.
  int32_t Color_Graph = 0;
  std::array<int32_t, 2> Color_Grid{};
  int32_t Color_Segment = 0;
  int32_t Color_Axes = 0;
  int32_t Color_Standard = 0;

  // Shared counters. Read_Data stores each new sample at index Counter.
  int32_t Counter = 0;
  int32_t Counter_2 = 0;
  int32_t Scale_Steps = 0;

};
