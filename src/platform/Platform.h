#pragma once
// Everything that blocks or reaches outside the process goes through this one interface: the
// application gets the Qt implementation at start-up, tests a scripted one.
#include <QString>
#include <QStringList>
#include <optional>

enum class Message_Buttons { Ok, Yes_No };
enum class Message_Answer { Ok, Yes, No };

struct Open_File_Request {
  // Description and pattern pairs, in order: {"Текстовые файлы ...", "*.csv", ...}.
  QStringList filter_pairs;
  QString initial_folder;
  QString title;  // empty: the chooser's own default title
};

class Platform {
public:
  virtual ~Platform() = default;

  virtual Message_Answer Message_Box(const QString& text, Message_Buttons buttons,
                                     const QString& title) = 0;
  virtual void Tone(int frequency_hz, int duration_ms) = 0;
  // The chosen path, or nullopt when the user cancelled.
  virtual std::optional<QString> Choose_Open_File(const Open_File_Request& request) = 0;
  // Opens a web address in the user's browser; false when nothing could open it.
  virtual bool Open_Url(const QString& url) = 0;
};

// The platform the running program talks to. Set once at start-up (or by a test fixture).
Platform& The_Platform();
void Set_Platform(Platform* platform);

// A message box carrying the application's title.
Message_Answer Msg_Box(const QString& text, Message_Buttons buttons = Message_Buttons::Ok);
