/*
 * Reads a session file once into a shared constant record and answers later questions from that
 * record. Read must come first, since the getters use the record unchecked; a Run_Error while
 * reading gives no object and leaves its description in message.
 */
#include "session/Session_File_Read.h"

#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "settings/Session_File.h"

std::optional<Session_File_Read> Session_File_Read::Read(const QString& path, QString& message) {
  try {
    Session_File_Read read;
    read.read_ =
        std::make_shared<const Session_Read>(Read_Session_File(path, Regional_Decimal_Separator()));
    return read;
  } catch (const Run_Error& error) {
    message = error.description();
    return std::nullopt;
  }
}

QString Session_File_Read::Trajectory() const {
  return read_->Values.Flights.empty() ? QString() : read_->Values.Flights.front().Path;
}

QString Session_File_Read::Picture_Format() const { return read_->Values.Picture_Format; }

QString Session_File_Read::Missing_Message() const {
  return read_->Missing.isEmpty() ? QString() : Missing_Files_Message(read_->Missing);
}
