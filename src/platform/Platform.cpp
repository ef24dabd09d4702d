#include "platform/Platform.h"

#include <stdexcept>

#include "app/Public_Variables.h"
#include "platform/Error_Guard.h"

namespace {
Platform* current_platform = nullptr;
}

Platform& The_Platform() {
  if (!current_platform) throw std::logic_error("no platform installed");
  return *current_platform;
}

void Set_Platform(Platform* platform) { current_platform = platform; }

Message_Answer Msg_Box(const QString& text, Message_Buttons buttons) {
  // A question is always asked; a notice the user has already read in this action is not repeated.
  if (buttons == Message_Buttons::Ok && !User_Action::First_Showing(text))
    return Message_Answer::Ok;
  const QString title =
      Vars.Program_Title.isEmpty() ? QStringLiteral("Trajelo") : Vars.Program_Title;
  return The_Platform().Message_Box(text, buttons, title);
}
