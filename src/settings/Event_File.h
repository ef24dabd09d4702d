#pragma once
// Events: named moments of a flight, kept in a text file of "time;label" lines, the time in
// seconds from the first sample of the file (sample i is at i times the period) in the regional
// number format, the label the rest of the line. The file is read as the program's other texts
// are: UTF-8 when its bytes are valid UTF-8, windows-1251 otherwise; it is written in UTF-8 with
// CR LF line ends. Blank lines are left out; blanks around the time and the label do not count.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

#include "platform/Flight_Event.h"

// What a file of events may hold; beyond them it is not an events file of ours.
constexpr int Event_Limit = 100'000;
constexpr int Event_Label_Limit = 500;        // characters
constexpr int Event_Line_Limit = 4096;        // characters
constexpr qint64 Event_File_Limit = 8 << 20;  // bytes
constexpr double Event_Time_Limit = 1e9;      // seconds: some 31 years

// One line's event; raises error 13 with what is wrong (the time not a number, out of 0 to
// Event_Time_Limit, no ";", a label too long or with a control character).
Flight_Event Parse_Event_Line(QStringView line, char decimal);
// The line for an event: the time as short as reads back to the same number. Raises error 5 for
// an event no line can hold as it is (a time out of the limits, a label too long, with a line
// break or another control character, or with blanks at its ends).
QString Event_Line_Text(const Flight_Event& event, char decimal);

// The events a file's bytes hold, in the file's order. Raises error 13 naming the first bad line
// ("строка 12: ..."), or saying the bytes are no text of ours (UTF-16, NUL bytes) or hold more
// than Event_Limit events.
std::vector<Flight_Event> Parse_Events(const QByteArray& bytes, char decimal);
// The file's bytes for the events, in their order. Raises as Event_Line_Text.
QByteArray Event_File_Bytes(const std::vector<Flight_Event>& events, char decimal);

// The file read: every fault is one run-time error naming the file (a missing file 53; a folder,
// a FIFO, a device or a file over Event_File_Limit 75; bad contents 13); nothing is returned then.
std::vector<Flight_Event> Read_Event_File(const QString& path, char decimal);
// Written crash-safely (settings/Safe_File.h); the old file stays when anything fails.
void Write_Event_File(const QString& path, const std::vector<Flight_Event>& events, char decimal);
