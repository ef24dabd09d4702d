#pragma once
// The time shift in seconds turned into the first sample drawn, against the measurement period.
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

// Texts of the refusal message. Limits are the trajectory's: A is the largest shift (s) at this
// period, B the smallest period (ms) at this shift.
QString Shift_Refused_Head();
QString Shift_Reset_Message();
QString Shift_Limits_Message(const QString& period_text, const QString& shift_text,
                             int32_t last_index);

struct Time_Shift_Input {
  QString Period_Text, Shift_Text;  // the fields as typed: ms and s
  int32_t Last_Index = 0, Standard_Last_Index = 0;
  // The trajectory has not been refused before: the refusal says the shift is set to 0; later
  // ones give the limits.
  bool New_File = true;
};
// A recording with a time column: its times (s, one a sample), and its reference's last time
// when that has a time column too. The first sample drawn is then the first at or after the first
// sample's time plus the shift, and the period is not used.
struct Time_Shift_Times {
  std::span<const double> Times;
  std::optional<double> Reference_End_S;
};
struct Time_Shift_Outcome {
  std::optional<int32_t> Deviation_Points;  // the first sample drawn, once computed
  bool Reset = false;                       // the shift is to be set back to 0
  QString Message;                          // the refusal to show, if any
};

// The first sample drawn for the shift, and the refusal of a shift that passes the end of the
// longer series, which sets the shift back to 0. Empty fields change nothing. Errors are reported
// under "Deviation_Points_Calculation"; what was computed before one is kept in the outcome.
Time_Shift_Outcome Deviation_Points_Calculation(const Time_Shift_Input& input,
                                                const Time_Shift_Times& timed = {});
