#pragma once
// The session's state as plain data: the loaded series, their ranges, scales and origins, the
// values the drawing takes, the frame and lists the main window shows. Trajectory_Session holds it
// privately; windows, runs and tests read it through Trajectory_Session::State().
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "compute/Limits_Record.h"
#include "platform/Picture_Format_Kind.h"
#include "platform/Raster.h"
#include "platform/Series.h"
#include "session/Cursor_Playback.h"
#include "session/Frame_Values.h"

enum class Colour_Quantity;

struct Session_State {
  // Flags.
  bool Saving_Full_Pictures = false;
  bool Full_Form_Open = false;
  bool Help_Shown = false;
  bool Drawing = false;
  // Down from a clear of the state, and while the automatic choice of scales sets the lists (left
  // down should it fail), until the scales are chosen or drawn at again (a refresh, the
  // full-screen or 3D window's load, its pan by dragging or fitting): meanwhile a list's choice
  // takes its scale factor and draws nothing. The windows set their lists and bars with their
  // signals blocked, so nothing else keeps a handler from drawing.
  bool Scales_Chosen = false;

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

  // ---- The run without windows: the main window's controls as plain values, its pictures.
  Frame_Values Main_Frame;
  std::array<QStringList, 13> Scale_Entries;  // lists 1 to 12
  std::array<int, 13> Scale_Position{};       // -1: nothing chosen
  // The trajectory as the open chooser keeps it: its path, the path a refused shift was last
  // reset for, the folder of the last load.
  QString File_Name, File_Tag, Init_Dir;
  bool Loaded = false;
  // Cleared by a run that wants figures only (the report): a load and a reference then take the
  // time shift, which the figures start from, and neither choose scales nor draw.
  bool Draws_Pictures = true;
  // Set by a run while it draws an overview that a later drawing replaces: its lines are proved,
  // not drawn, and nobody is told of new pictures.
  bool Overview_Lines_Unseen = false;
  // Set: a save writes its six files at once, on several threads, once all six are composed (a
  // run without windows, where no question comes between them).
  bool Write_Pictures_Together = false;

  // 0-5 the overview plots, 6 the full-screen plot; the picture saves compose on Print_Picture.
  std::vector<Raster> Pictures;
  Raster Print_Picture{-1};

  // The cursor's playback (Play_Cursor, Set_Playback_Backwards, Set_Playback_Speed).
  Cursor_Playback Playback;

  // ---- The reference.
  // Set while a reference is loaded (the box's "Loaded" tag); a load, or dropping it, clears it.
  bool Reference_Loaded = false;

  // ---- Picture formats.
  // The kind of file every save writes; Settings.ini keeps it.
  Picture_Format Save_Format = Picture_Format::Bmp;
  // Set while vector pictures are drawn: every description asks for one thread, so that the
  // pictures record the whole of their drawing.
  bool Drawing_Serially = false;

  // ---- Following a file that grows.
  // Time_Max as the scales were last chosen for it (Fit_Scales).
  double Fitted_Time_Max = 0;

  // ---- Recent files, newest first, as Settings.ini keeps them.
  QStringList Recent_Files;

  // ---- Colour by a quantity, and the trail.
  // What the path's segments are coloured by ("Цвет по"), and the trail's length in seconds
  // ("След, с"; 0 is off); Settings.ini keeps both.
  Colour_Quantity Colour_By{};
  double Trail_Seconds = 0;
};
