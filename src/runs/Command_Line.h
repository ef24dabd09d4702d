#pragma once
// The program's command line: a file to open at start, or pictures made without a window.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct Command_Line {
  enum class Action { Start, Help, Version, Batch, Report, Error };
  Action action = Action::Start;
  QString file;         // Start: loaded once the window is up (empty: none)
  QStringList flights;  // Start, Batch, Report: further files, flights drawn beside the trajectory
  QString save_pictures;       // Batch: the trajectory whose six plots are saved
  QString save_full_pictures;  // Batch: the trajectory whose six full-screen plots are saved
  bool overwrite = false;      // Batch, Report: existing files are replaced
  QString settings;            // Batch, Report: the settings file read instead of Settings.ini
  QString report;              // Report: the trajectory whose figures are printed
  QString report_samples;      // Report: where its per-sample file goes (empty: nowhere)
  QString reference;           // Report, Batch: the reference it is measured against / drawn
  QString colour_by;           // Batch: "none", "speed" ... (empty: Settings.ini's)
  double period = 0;           // Report: the period in ms instead of the settings' (0: theirs)
  QString format;              // Batch: "bmp", "png", "svg" or "pdf" (empty: Settings.ini's)
  bool follow = false;         // Start: the file is followed as it grows (--follow FILE)
  QString error;               // Error: what was wrong, one line
  QString start_message;       // Start: a file named that cannot be opened, said in a box
  QString usage;               // Help and Error: the option table
  // Report: the stretch whose figures are printed instead of the whole flight's, in seconds from
  // the first sample (an end not given is the flight's; neither: the whole flight's report).
  std::optional<double> report_from, report_to;
  // Report: the events file whose segments' figures follow; Start: the events the windows load;
  // Batch: the events drawn on the pictures (empty: none).
  QString events;
  // Every action: the columns of the file named (its time and position, "t,x,y,z", names or
  // 1-based numbers; none: as its header tells them), and whether lines that do not read are
  // left out instead of stopping the load.
  std::optional<QString> columns;
  bool skip_bad_lines = false;
  // Report: each flight's time offset against the reference is printed too (--align).
  bool align = false;
  // Start: the session file opened once the window is up; Batch: the session whose trajectory's
  // pictures are saved, save_pictures and save_full_pictures then holding it too; Report: the
  // session whose trajectory is reported, report then empty (empty: none).
  QString session;
};

// Reads the arguments, the program's name first, as the process got them.
Command_Line Parse_Command_Line(const QStringList& arguments);

// The same from the arguments' own bytes, each decoded as the system's file names are. An argument
// that is not valid UTF-8 would come out as the text of another name, so such a line is refused,
// naming the argument, instead of opening some other file. A start of the window (a desktop entry
// runs "trajelo %f") is not refused: it opens no file and says why in start_message.
Command_Line Parse_Native_Command_Line(const QList<QByteArray>& arguments);

// "Trajelo 1.2": the name and the version --version prints.
QString Version_Text();

// Exit codes of a run that opens no window.
constexpr int Exit_Ok = 0;
constexpr int Exit_Failed = 1;
constexpr int Exit_Usage = 2;
