// The settings frame's values in Settings.ini, read and written for the main window and the runs
// alike.
#include "session/Trajectory_Session.h"
#include "settings/INI_Functions.h"

std::optional<QString> Trajectory_Session::Read_Frame_Settings(const QString& settings_file,
                                                               Frame_Values& f) {
  const std::optional<Settings_Values> values = Read_Settings_Values(settings_file);
  if (!values) return std::nullopt;
  // In the keys' order, each box as its click sets it: a set box clears the other of its pair.
  const auto& checks = values->Checks;
  if (checks[0]) f.Set_Full_Axes(*checks[0]);
  if (checks[1]) f.Set_Fine_Axes(*checks[1]);
  if (checks[2]) f.Set_Aproximation_Delete(*checks[2]);
  if (checks[3]) f.Set_Aproximation_Average(*checks[3]);
  if (checks[4]) f.Shape_Visible = *checks[4];
  if (checks[5]) f.Thickness_Axes = *checks[5];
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
