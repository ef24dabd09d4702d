#pragma once
// The time shift in seconds turned into the first sample drawn, against the measurement period.
#include <QString>
#include <cstdint>

class Plot_Form;

// Texts of the refusal message. Limits are the trajectory's: A is the largest shift (s) at this
// period, B the smallest period (ms) at this shift.
QString Shift_Refused_Head();
QString Shift_Reset_Message();
QString Shift_Limits_Message(const QString& period_text, const QString& shift_text,
                             int32_t last_index);

// Sets Vars.Deviation_Points from the window's shift and period fields and refuses a shift that
// passes the end of the data. False only when the shift was reset to 0.
bool Deviation_Points_Calculation(Plot_Form& window);
