// The settings frame's values in Settings.ini, read and written for the main window and the runs
// alike.
#include "session/Trajectory_Session.h"
#include "settings/INI_Functions.h"

std::optional<QString> Trajectory_Session::Read_Frame_Settings(const QString& settings_file,
                                                               Frame_Values& f) {
  const std::optional<Settings_Values> values = Read_Settings_Values(settings_file);
  if (!values) return std::nullopt;
  // In the file's order, each box as its click sets it: a set box clears the other of its pair.
  void (Frame_Values::*const set[Settings_Check_Count])(int16_t) = {
      &Frame_Values::Set_Full_Axes, &Frame_Values::Set_Fine_Axes,
      &Frame_Values::Set_Aproximation_Delete, &Frame_Values::Set_Aproximation_Average};
  for (size_t i = 0; i < 4; ++i)
    if (values->Checks[i]) (f.*set[i])(*values->Checks[i]);
  if (values->Checks[4]) f.Shape_Visible = *values->Checks[4];
  if (values->Checks[5]) f.Thickness_Axes = *values->Checks[5];
  QString* const fields[Settings_Field_Count] = {&f.Period,      &f.Thickness, &f.View_Value,
                                                 &f.Color_Begin, &f.Color_End, &f.Deviation_Time};
  for (size_t i = 0; i < Settings_Field_Count; ++i)
    if (values->Fields[i]) *fields[i] = *values->Fields[i];
  // The restored shift and period count as already accepted.
  f.Deviation_Time_Tag = f.Deviation_Time;
  f.Period_Tag = f.Period;
  return values->Init_Dir;
}

void Trajectory_Session::Write_Frame_Settings(const QString& settings_file, const QString& init_dir,
                                              const Frame_Values& f) {
  Write_Settings_Values(
      settings_file, init_dir,
      {f.Full_Axes, f.Fine_Axes, f.Aproximation_Delete, f.Aproximation_Average, f.Shape_Visible,
       f.Thickness_Axes},
      {f.Period, f.Thickness, f.View_Value, f.Color_Begin, f.Color_End, f.Deviation_Time});
}
