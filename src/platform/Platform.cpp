#include "platform/Platform.h"

#include <QCoreApplication>
#include <stdexcept>

#include "platform/Error_Guard.h"

namespace {
Platform* current_platform = nullptr;
// Until the program names itself, a message still says whose it is.
QString program_title = QStringLiteral("Trajelo");
}  // namespace

Platform& The_Platform() {
  if (!current_platform) throw std::logic_error("no platform installed");
  return *current_platform;
}

void Set_Platform(Platform* platform) { current_platform = platform; }

void Set_Program_Title(const QString& title) { program_title = title; }
QString Program_Title() { return program_title; }

void Platform::Notice(const QString& text) {
  Message_Box(text, Message_Buttons::Ok, program_title);
}

Message_Answer Msg_Box(const QString& text, Message_Buttons buttons) {
  // A question is always asked; a notice the user has already read in this action is not repeated.
  if (buttons == Message_Buttons::Ok && !User_Action::First_Showing(text))
    return Message_Answer::Ok;
  return The_Platform().Message_Box(text, buttons, program_title);
}
