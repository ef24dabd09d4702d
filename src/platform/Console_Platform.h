#pragma once
// The platform of a run without windows: every message goes to the error stream instead of a box,
// the replacement question is answered as the command line said, nothing is chosen, printed or
// opened.
#include <QTextStream>

#include "platform/Platform.h"

class Console_Platform : public Platform {
public:
  Console_Platform(QTextStream& errors, bool replace_existing)
      : errors_(errors), replace_existing_(replace_existing) {}

  Message_Answer Message_Box(const QString& text, Message_Buttons buttons,
                             const QString& title) override;
  void Tone(int, int) override {}
  void Notice(const QString& text) override { errors_ << text << Qt::endl; }
  std::optional<QString> Choose_Open_File(const Open_File_Request&) override {
    return std::nullopt;
  }
  bool Open_Url(const QString&) override { return false; }

  // Texts that report success: recorded but neither written nor counted as a failure.
  QStringList quiet_texts;
  // Messages written since the last Clear_Failures: something went wrong.
  int Failures() const { return failures_; }
  void Clear_Failures() { failures_ = 0; }

private:
  QTextStream& errors_;
  bool replace_existing_;
  int failures_ = 0;
};
