#pragma once
// A session: the whole of a piece of work, kept in a text file the user can read, so that it can
// be opened again tomorrow or elsewhere: the flights and the reference, every window's fields and
// check boxes, the scale choices, the full-screen plot and its pan, the 3D view, the cursor, the
// markers, the events and the picture format. The file is an INI text (settings/Ini_Text.h) in
// UTF-8:
//
//     [Trajelo_Session]
//     Format=1
//     Decimal=,
//     Flights=1
//     Picture_Format=BMP
//     Cursor=1200
//     Marker_A=1000
//     Marker_B=1500
//     Full_Picture=3
//     Offset_X=-40
//     Offset_Y=12
//     Angle_G=30
//     Angle_V=45.5
//     Scale_3D=100
//     Mode_3D=GV
//     Skip_Bad_Lines=0
//     Compare_With=0
//     Playback_Speed=2
//     Playback_Backwards=0
//     [Flight_1]
//     Path=flight.csv
//     Absolute_Path=/home/user/tests/flight.csv
//     Color=#ffffff
//     Shift=0
//     Period=40
//     Columns=1,2,3,4
//     [Reference]
//     Path=../Standards/circle.csv
//     Absolute_Path=/home/user/Standards/circle.csv
//     [Scales]
//     Combo_Scale1=100
//     [Main_Window]
//     Check_Full_Axes=0
//     Text_Period=40
//     Window_Place=0 0 1600 1200 1
//     [Full_Window]
//     Shown=1
//     Combo_Scale1=50
//     Combo_Scale2=100
//     Scroll_X=70
//     Scroll_Y=64
//     [Window_3D]
//     Shown=1
//     Option_IZO=0
//     Text_G_GV=30
//     Text_V_GV=45,5
//     Text_Scale=100
//     [Events]
//     Count=2
//     1=12.5;Запуск двигателя
//     2=80;Разворот
//     [Session_End]
//     Complete=1
//
// Paths are kept relative to the session file's folder, with the absolute path beside them: a
// session moved together with its files finds them by the relative path, one moved alone by the
// absolute one. The numbers of the session's own keys and the event times are written with a
// decimal point; the controls' texts as the controls show them, in the regional format named by
// Decimal, and read back in the reader's format. The last section tells a whole file from a cut
// one.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "settings/Event_File.h"

struct Session_Flight {
  QString Path;                  // absolute
  std::optional<QString> Color;  // "#rrggbb"
  QString Shift;                 // the time shift field's text, seconds
  QString Period;                // the period field's text, milliseconds
  bool Shown = true;             // "Shown=0" in the file for a flight hidden
  // The columns the file was read by ("t,x,y,z" as --columns takes them), when chosen.
  std::optional<QString> Columns;

  bool operator==(const Session_Flight&) const = default;
};

// A field's text, a check box's or option button's value, a scroll bar's position: by the
// control's name ("Text_Period", "Check_Full_Axes", "Option_GV", "Scroll_X").
struct Session_Control {
  QString Name;
  QString Value;

  bool operator==(const Session_Control&) const = default;
};

constexpr int Session_Flight_Limit = 64;
constexpr int Session_Control_Limit = 500;  // per window
constexpr int Session_Scale_Count = 12;
constexpr qint64 Session_File_Limit = 16 << 20;  // bytes
constexpr int Session_Format = 1;

struct Session_Values {
  std::vector<Session_Flight> Flights;  // the trajectory first; never empty in a file
  std::optional<QString> Reference;     // absolute
  std::optional<QString> Reference_Columns;
  std::vector<Session_Control> Main_Window, Full_Window, Window_3D;
  // The analysis and flight list windows' places while they are open; no section while shut.
  std::vector<Session_Control> Analysis_Window, Flight_List_Window;
  // The chosen entry of each scale list Combo_Scale1 to Combo_Scale12, as the list shows it.
  std::array<QString, Session_Scale_Count> Scales{};
  int Full_Picture = 0;                // the overview plot (0 to 5) the full-screen window shows
  int64_t Offset_X = 0, Offset_Y = 0;  // the full-screen picture's pan, pixels
  std::optional<double> Angle_G, Angle_V, Scale_3D;  // degrees, degrees, percent
  QString Mode_3D;  // "GV", "IZO_X", "IZO_Y", "IZO_Z", or empty for the window's own
  std::optional<int64_t> Cursor, Marker_A, Marker_B;  // sample numbers from 0
  std::vector<Flight_Event> Events;
  QString Picture_Format;  // the format's name as the program lists it: "BMP"
  // Each kept only when the file has it: an older file leaves them as they are.
  std::optional<bool> Skip_Bad_Lines;
  std::optional<int> Compare_With;  // 0 the reference, k flight k (1 the trajectory)
  std::optional<double> Playback_Speed;
  std::optional<bool> Playback_Backwards;

  bool operator==(const Session_Values&) const = default;
};

struct Session_Read {
  Session_Values Values;
  // The files the session names that are not there (each once): the caller names them in one
  // message and opens the rest.
  QStringList Missing;
};

// The file's bytes for the values, saved at session_path (the folder the relative paths start
// from). Raises error 5 for a value the file cannot give back as it is (a line break, blanks at an
// end of a path, a control's name that is no name, a number out of its range).
QByteArray Session_File_Bytes(const Session_Values& values, const QString& session_path);
// The values the bytes hold, read at session_path, the controls' numbers brought into the
// decimal format given. Raises error 13 with what is wrong for a file that is not a session
// (another program's, another encoding, a newer format), is cut short or damaged, or holds a
// value out of its range.
Session_Read Parse_Session(const QByteArray& bytes, const QString& session_path, char decimal);

// The file read: every fault is one run-time error naming the file (a missing file 53; a folder,
// a FIFO, a device or a file over Session_File_Limit 75; bad contents 13).
Session_Read Read_Session_File(const QString& path, char decimal);
// Written crash-safely (settings/Safe_File.h); the old file stays when anything fails.
void Write_Session_File(const QString& path, const Session_Values& values);

// "Не найдены файлы сеанса:" and each missing file on a line of its own.
QString Missing_Files_Message(const QStringList& missing);
