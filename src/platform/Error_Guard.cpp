#include "platform/Error_Guard.h"

#include "platform/Platform.h"

QString Error_Message(const QString& name, const Run_Error& error) {
  return QStringLiteral("Ошибка функции ") + name + QStringLiteral(" №") +
         QString::number(error.number()) + QStringLiteral(", '") + error.description() +
         QStringLiteral("', строка ") + QString::number(error.line());
}

void Report_Error(const QString& name, const Run_Error& error) {
  Msg_Box(Error_Message(name, error), Message_Buttons::Ok);
}
