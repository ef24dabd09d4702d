/*
 * Builds and throws the run-time errors. Raise passes the number, any text and the caller's
 * position to the Run_Error constructor, which looks up a standard text in the table when it got
 * none. Numbers outside the table share the general application-defined text.
 */
#include "platform/Run_Error.h"

QString Error_Description(int number) {
  switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 57: return QStringLiteral("Device I/O error");
    case 61: return QStringLiteral("Disk full");
    case 70: return QStringLiteral("Permission denied");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 482: return QStringLiteral("Printer error");
    default: return QStringLiteral("Application-defined or object-defined error");
  }
}

// what() gives the same fixed words for every error; a handler reads number() and description()
// for the particulars. Only the line is kept from where, not the file name.
Run_Error::Run_Error(int number, QString description, std::source_location where)
    : std::runtime_error("run-time error"),
      number_(number),
      description_(description.isEmpty() ? Error_Description(number) : std::move(description)),
      line_(static_cast<int>(where.line())) {}

void Raise(int number, std::source_location where) { throw Run_Error(number, {}, where); }

// An empty description still ends up as the table's text for the number.
void Raise(int number, const QString& description, std::source_location where) {
  throw Run_Error(number, description, where);
}
