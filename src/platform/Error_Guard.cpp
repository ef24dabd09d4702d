/*
 * Each message is shown once per user action: nested User_Action objects share one depth counter,
 * and the set of shown keys is emptied when the outermost one opens and again when it closes.
 * Report_Error consults that set before it opens a box.
 */
#include "platform/Error_Guard.h"

#include <QSet>

#include "platform/Platform.h"

namespace {
// Neither variable has a lock, so User_Action objects must all live on one thread.
int action_depth = 0;
QSet<QString> shown_in_action;
}  // namespace

User_Action::User_Action() {
  if (action_depth++ == 0) shown_in_action.clear();
}

User_Action::~User_Action() {
  if (--action_depth == 0) shown_in_action.clear();
}

bool User_Action::First_Showing(const QString& key) {
  if (action_depth == 0) return true;
  if (shown_in_action.contains(key)) return false;
  shown_in_action.insert(key);
  return true;
}

QString Error_Message(const QString& name, const Run_Error& error) {
  return QStringLiteral("Ошибка функции ") + name + QStringLiteral(" №") +
         QString::number(error.number()) + QStringLiteral(", '") + error.description() +
         QStringLiteral("', строка ") + QString::number(error.line());
}

void Report_Error(const QString& name, const Run_Error& error) {
  // A key no plain message text can take: it starts with a control character.
  const QString key = QStringLiteral("\x01") + name + QLatin1Char('\x01') +
                      QString::number(error.number()) + QLatin1Char('\x01') + error.description();
  // The line number is left out of the key, so the box shows the line of the first occurrence.
  if (!User_Action::First_Showing(key)) return;
  Msg_Box(Error_Message(name, error), Message_Buttons::Ok);
}
