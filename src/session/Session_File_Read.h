#pragma once
// A session file as read, held for a run or a window until it is opened: what they ask of it
// before the open (its trajectory, its picture format, the files it names that are missing),
// without reaching the file's format itself.
#include <QString>
#include <memory>
#include <optional>

struct Session_Read;

class Session_File_Read {
public:
  // Reads the file at path (absolute), the fields' numbers in the regional format. None, with
  // the reader's message naming the file and what is wrong in it, for a file that is not a whole
  // session.
  static std::optional<Session_File_Read> Read(const QString& path, QString& message);

  // The trajectory's file (flight 1).
  QString Trajectory() const;
  QString Picture_Format() const;
  // One message naming every file the session names that is not there; "" when all are.
  QString Missing_Message() const;

  const Session_Read& Contents() const { return *read_; }

private:
  std::shared_ptr<const Session_Read> read_;
};
