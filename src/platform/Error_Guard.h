#pragma once
// The program's error convention: a handler's body runs inside Guarded; a run-time error becomes
// one message box naming the handler, the error number, its description and the line reached, and
// the handler returns.
#include <QString>
#include <exception>
#include <new>

#include "platform/Run_Error.h"

// One user action (a click, an Enter, a load, the start-up): the outermost guarded handler opens it
// and every handler it calls, however deep, shares it. Within one action a message already shown is
// not shown again: an error met on each of the six plots, or on every redraw a load makes, is one
// box the user closes, not dozens.
class User_Action {
public:
  User_Action();
  ~User_Action();
  User_Action(const User_Action&) = delete;
  User_Action& operator=(const User_Action&) = delete;
  // True when no message of this key was shown yet in the current action; outside any action every
  // message shows.
  static bool First_Showing(const QString& key);
};

// "Ошибка функции <name> №<number>, '<description>', строка <line>"
QString Error_Message(const QString& name, const Run_Error& error);
// Shows the message unless the same procedure, number and description were already reported in
// this action (the line may differ: it is the same fault to the user).
void Report_Error(const QString& name, const Run_Error& error);

// Runs body; true when it completed, false when an error was reported.
template <typename Body>
bool Guarded(const QString& name, Body&& body) {
  const User_Action action;
  try {
    body();
    return true;
  } catch (const Run_Error& error) {
    Report_Error(name, error);
  } catch (const std::bad_alloc&) {
    Report_Error(name, Run_Error(Error_Number::Out_Of_Memory, {}, std::source_location::current()));
  } catch (const std::exception& other) {
    Report_Error(name, Run_Error(Error_Number::Invalid_Argument, QString::fromUtf8(other.what()),
                                 std::source_location::current()));
  }
  return false;
}

// The class variant: the class's name follows the procedure's.
template <typename Body>
bool Guarded_In_Class(const QString& name, const QString& class_name, Body&& body) {
  return Guarded(name + QStringLiteral(" класса ") + class_name, std::forward<Body>(body));
}
