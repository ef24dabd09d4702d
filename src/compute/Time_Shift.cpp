#include "compute/Time_Shift.h"

#include <cmath>

#include "compute/Sample_Clock.h"

#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"

QString Shift_Refused_Head() {
  return QStringLiteral(
      "Неправильно введена комбинация для основного графика \"Временной сдвиг * (Период "
      "измерений / 1000)\": полученное значение превышает максимальное количество отсчетов.");
}

QString Shift_Reset_Message() {
  return Shift_Refused_Head() + QStringLiteral("\r\nВременной сдвиг приравнен 0.");
}

// With a last index of 5000, a period of 100 ms allows 100 * 5 = 500 s; a shift of 601 s gives
// 601000 / 5000 = 120.2, raised to 121 ms.
QString Shift_Limits_Message(const QString& period_text, const QString& shift_text,
                             int32_t last_index) {
  const double period = Text_To_Real(period_text);
  const double shift = Text_To_Real(shift_text);
  // Floating-point division would give infinity here instead of an error.
  if (last_index == 0) Raise(Error_Number::Division_By_Zero);
  const double a = std::trunc(period * (last_index / 1000.0));
  const double q = shift * 1000.0 / last_index;
  const double b = (q == std::trunc(q)) ? std::trunc(q) : std::trunc(q) + 1.0;
  return Shift_Refused_Head() +
         QStringLiteral(
             "\r\nМаксимальное значение Временного сдвига при данном Периоде измерений (") +
         period_text + QStringLiteral("): ") + Real_To_Text(a) +
         QStringLiteral(
             ".\r\nМинимальное значение Периода измерений при данном Временном сдвиге (") +
         shift_text + QStringLiteral("): ") + Real_To_Text(b) + QStringLiteral(".");
}

namespace {
// The shift of a recording with a time column, in whole seconds as the field reads for every file.
void Timed_Deviation_Points(const Time_Shift_Input& input, const Time_Shift_Times& timed,
                            int32_t shift_s, Time_Shift_Outcome& outcome) {
  const std::span<const double> times = timed.Times;
  const double from = times.front() + double(shift_s);
  const int64_t dp = Sample_Clock::First_From(times, from);
  outcome.Deviation_Points = To_Int32(double(dp));
  const int32_t l = input.Last_Index, r = input.Standard_Last_Index;
  const bool reference_reaches =
      timed.Reference_End_S ? *timed.Reference_End_S >= from : r > l && dp <= int64_t(r);
  if (!(dp > int64_t(l) && l != 0 && !reference_reaches)) return;
  // The limits of the message are those of a period, which such a file does not use.
  outcome.Message = Shift_Reset_Message();
  outcome.Reset = true;
}
}  // namespace

Time_Shift_Outcome Deviation_Points_Calculation(const Time_Shift_Input& input,
                                                const Time_Shift_Times& timed) {
  Time_Shift_Outcome outcome;
  Guarded(QStringLiteral("Deviation_Points_Calculation"), [&] {
    const QString& period_text = input.Period_Text;
    const QString& shift_text = input.Shift_Text;
    if (period_text.isEmpty() || shift_text.isEmpty()) return;

    const int32_t s = To_Int32(Text_To_Real(shift_text));
    if (!timed.Times.empty()) return Timed_Deviation_Points(input, timed, s, outcome);
    const int32_t p = To_Int32(Text_To_Real(period_text));
    if (p == 0) Raise(Error_Number::Division_By_Zero);
    const int64_t s_ms = static_cast<int64_t>(s) * 1000;
    const int32_t s_ms32 = To_Int32(static_cast<double>(s_ms));  // beyond 32 bits: overflow
    const int32_t dp = To_Int32(static_cast<double>(s_ms32) / p);
    outcome.Deviation_Points = dp;

    const int32_t l = input.Last_Index;
    const int32_t r = input.Standard_Last_Index;
    const bool too_large = (dp > l && l != 0 && r < l) || (dp > r && r != 0 && r > l);
    if (!too_large) return;

    // Refused again for the same file, the user reads the limits; either way the shift goes back
    // to 0, since a first sample past the end leaves nothing to draw and no sample to show.
    outcome.Message =
        input.New_File ? Shift_Reset_Message() : Shift_Limits_Message(period_text, shift_text, l);
    outcome.Reset = true;
  });
  return outcome;
}
