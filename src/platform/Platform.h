#pragma once
// Everything that blocks or reaches outside the process goes through this one interface: the
// application gets the Qt implementation at start-up, tests a scripted one.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QImage;
class QPainter;
class QPrinter;

enum class Message_Buttons { Ok, Yes_No };
enum class Message_Answer { Ok, Yes, No };

struct Open_File_Request {
  // Description and pattern pairs, in order: {"Текстовые файлы ...", "*.csv", ...}.
  QStringList filter_pairs;
  QString initial_folder;
  QString title;  // empty: the chooser's own default title
};

// One document on a printer: page images painted at their natural size (96 screen pixels to the
// inch) from the printable area's top-left corner. A page is begun only when something is painted
// on it, so a new page asked for last never comes out blank. Errors are run-time errors (482).
class Printer_Pages {
public:
  virtual ~Printer_Pages() = default;
  virtual void Paint_Picture(const QImage& page) = 0;
  virtual void New_Page() = 0;
  virtual void End_Doc() = 0;
};

// Work the user waits for, such as reading a long file. A platform with windows runs it on a thread
// of its own and keeps the windows alive meanwhile; any other runs it on the caller's thread.
class Background_Work {
public:
  virtual ~Background_Work() = default;
  // Does the work to its end on the calling thread; never throws (the work keeps its own failure).
  // report(fraction done, 0 to 1) may be called from any thread the work uses, and must not throw.
  virtual void Run(const std::function<void(double)>& report) = 0;
  // Asks the work to end early; safe from any thread. Run then returns soon.
  virtual void Cancel() = 0;
};

class Platform {
public:
  virtual ~Platform() = default;

  virtual Message_Answer Message_Box(const QString& text, Message_Buttons buttons,
                                     const QString& title) = 0;
  virtual void Tone(int frequency_hz, int duration_ms) = 0;
  // Tells something the user should know of a step that went through (lines a load left out):
  // a box with "OK" here; a run without windows writes it without counting it a failure.
  virtual void Notice(const QString& text);
  // The chosen path, or nullopt when the user cancelled.
  virtual std::optional<QString> Choose_Open_File(const Open_File_Request& request) = 0;
  // Opens a web address in the user's browser; false when nothing could open it.
  virtual bool Open_Url(const QString& url) = 0;
  // The printer chooser, offered the printer as it is set; true when the user confirmed a
  // printer, which the chooser has then set into it. A platform without one: a cancel.
  virtual bool Choose_Printer(QPrinter&) { return false; }
  // Starts a document on the printer. A platform without printing: none.
  virtual std::unique_ptr<Printer_Pages> Begin_Document(QPrinter&) { return nullptr; }
  // A print preview of one picture file, from which the user chooses a printer and prints; true
  // when the user printed. A platform without one: closed unprinted.
  virtual bool Preview_Picture(const QString&, QPrinter&) { return false; }
  // Runs the work while the user waits; text says what for. Here: on this thread, to its end, with
  // nothing shown.
  virtual void Wait_For(Background_Work& work, const QString& text) {
    (void)text;
    work.Run({});
  }
};

// The platform the running program talks to. Set once at start-up (or by a test fixture).
Platform& The_Platform();
void Set_Platform(Platform* platform);

// The program's title, set once at start-up before anything can raise a message; every message
// box carries it.
void Set_Program_Title(const QString& title);
QString Program_Title();

// A message box carrying the program's title.
Message_Answer Msg_Box(const QString& text, Message_Buttons buttons = Message_Buttons::Ok);
