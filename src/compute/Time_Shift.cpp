#include "compute/Time_Shift.h"

#include <cmath>

#include "app/Plot_Form.h"
#include "app/Public_Variables.h"
#include "dialogs/CommonDialog.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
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

QString Shift_Limits_Message(const QString& period_text, const QString& shift_text,
                             int32_t last_index) {
  const double period = Text_To_Real(period_text);
  const double shift = Text_To_Real(shift_text);
  if (last_index == 0) Raise(Error_Number::Division_By_Zero);
  const double a = std::trunc(period * (last_index / 1000.0));
  const double q = shift * 1000.0 / last_index;
  const double b = (q == std::trunc(q)) ? std::trunc(q) : std::trunc(q) + 1.0;
  return Shift_Refused_Head() +
         QStringLiteral("\r\nМаксимальное значение Временного сдвига при данном Периоде измерений (") +
         period_text + QStringLiteral("): ") + Real_To_Text(a) +
         QStringLiteral(".\r\nМинимальное значение Периода измерений при данном Временном сдвиге (") +
         shift_text + QStringLiteral("): ") + Real_To_Text(b) + QStringLiteral(".");
}

bool Deviation_Points_Calculation(Plot_Form& window) {
  bool result = true;
  Guarded(QStringLiteral("Deviation_Points_Calculation"), [&] {
    const QString period_text = window.Text_Period->text();
    const QString shift_text = window.Text_Deviation_Time->text();
    if (period_text.isEmpty() || shift_text.isEmpty()) return;

    const int32_t s = To_Int32(Text_To_Real(shift_text));
    const int32_t p = To_Int32(Text_To_Real(period_text));
    if (p == 0) Raise(Error_Number::Division_By_Zero);
    const int64_t s_ms = static_cast<int64_t>(s) * 1000;
    const int32_t s_ms32 = To_Int32(static_cast<double>(s_ms));  // beyond 32 bits: overflow
    Vars.Deviation_Points = To_Int32(static_cast<double>(s_ms32) / p);

    const int32_t dp = Vars.Deviation_Points;
    const int32_t l = Vars.Last_Index;
    const int32_t r = Vars.Standard_Last_Index;
    const bool too_large = (dp > l && l != 0 && r < l) || (dp > r && r != 0 && r > l);
    if (!too_large) return;

    CommonDialog& dialog = Open_Dialog();
    QString message;
    if (dialog.Tag() != dialog.FileName()) {
      message = Shift_Reset_Message();
      window.Text_Deviation_Time->setText(QStringLiteral("0"));
      window.Text_Deviation_Time->Set_Tag(QStringLiteral("0"));
      dialog.Set_Tag(dialog.FileName());
      result = false;
    } else {
      message = Shift_Limits_Message(period_text, shift_text, l);
    }
    Msg_Box(message);
  });
  return result;
}
