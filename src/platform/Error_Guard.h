#pragma once
// The program's error convention: a handler's body runs inside Guarded; a run-time error becomes
// one message box naming the handler, the error number, its description and the line reached, and
// the handler returns.
#include <QString>
#include <exception>
#include <new>

#include "platform/Run_Error.h"

// "Ошибка функции <name> №<number>, '<description>', строка <line>"
QString Error_Message(const QString& name, const Run_Error& error);
void Report_Error(const QString& name, const Run_Error& error);

// Runs body; true when it completed, false when an error was reported.
template <typename Body>
bool Guarded(const QString& name, Body&& body) {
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
