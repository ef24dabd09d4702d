#include "platform/Platform.h"

#include <stdexcept>

#include "app/Public_Variables.h"

namespace {
Platform* current_platform = nullptr;
}

Platform& The_Platform() {
  if (!current_platform) throw std::logic_error("no platform installed");
  return *current_platform;
}

void Set_Platform(Platform* platform) { current_platform = platform; }

Message_Answer Msg_Box(const QString& text, Message_Buttons buttons) {
  const QString title =
      Vars.Program_Title.isEmpty() ? QStringLiteral("Trajelo") : Vars.Program_Title;
  return The_Platform().Message_Box(text, buttons, title);
}
