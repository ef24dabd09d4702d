#pragma once
// The real platform: Qt's message boxes, file chooser, printer chooser, print preview and desktop
// services.
#include "platform/Platform.h"
#include "desktop/Printer_Pages.h"

class QWidget;

class Qt_Platform : public Platform {
public:
  Message_Answer Message_Box(const QString& text, Message_Buttons buttons,
                             const QString& title) override;
  void Tone(int frequency_hz, int duration_ms) override;
  std::optional<QString> Choose_Open_File(const Open_File_Request& request) override;
  bool Open_Url(const QString& url) override;
  bool Choose_Printer(QPrinter& printer) override;
  std::unique_ptr<Printer_Pages> Begin_Document(QPrinter& printer) override;
  bool Preview_Picture(const QString& picture_path, QPrinter& printer) override;
  // On a thread of its own, the windows repainting meanwhile and deaf to the user, under a wait
  // cursor; past Progress_Delay_Ms a progress dialog offers "Отмена" (Qt_Waiting.cpp).
  void Wait_For(Background_Work& work, const QString& text) override;
};

// How long work may last before its progress is shown.
constexpr int Progress_Delay_Ms = 500;
// The progress dialog's cancel button.
extern const QString Progress_Cancel_Text;
