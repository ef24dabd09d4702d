#include "platform/Console_Platform.h"

Message_Answer Console_Platform::Message_Box(const QString& text, Message_Buttons buttons,
                                             const QString&) {
  if (buttons == Message_Buttons::Yes_No) {
    // The only question is whether to replace a file; declined, that picture is not written.
    if (replace_existing_) return Message_Answer::Yes;
    errors_ << text << Qt::endl;
    ++failures_;
    return Message_Answer::No;
  }
  if (quiet_texts.contains(text)) return Message_Answer::Ok;
  errors_ << text << Qt::endl;
  ++failures_;
  return Message_Answer::Ok;
}
