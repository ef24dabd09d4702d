/*
 * Keeps a field's entry within its limits: Numeric rewrites the text, and a corrected entry goes
 * to Bad_Number, which colours the field red, sounds a tone and runs the one follow-up shared by
 * all fields.
 */
#include "frame/Numeric_Input.h"

#include <cmath>
#include <fast_float/fast_float.h>
#include <string>

#include "frame/Numeric_Field.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"

void Select_Text(Numeric_Field* field) {
  Guarded(QStringLiteral("Select_Text"),
          [&] { field->setSelection(0, static_cast<int>(field->text().size())); });
}

bool Numeric(Numeric_Field* field, Limit low, Limit high, bool drawing) {
  bool result = true;
  Guarded(QStringLiteral("Numeric"), [&] {
    const Forced_Number forced = Forced_Into_Limits(field->text(), low, high);
    result = !forced.corrected;
    field->setText(forced.text);
    field->setCursorPosition(static_cast<int>(field->text().size()));
    if (!result) {
      // While drawing, the corrected text still stands in the field but counts as success, so a
      // redraw neither flashes nor beeps.
      if (drawing)
        result = true;
      else
        Bad_Number(field);
    }
  });
  return result;
}

namespace {
std::function<void()>& Bad_Number_Follow_Up() {
  static std::function<void()> follow_up;
  return follow_up;
}
}  // namespace

void Set_Bad_Number_Follow_Up(std::function<void()> follow_up) {
  Bad_Number_Follow_Up() = std::move(follow_up);
}

void Bad_Number(Numeric_Field* field) {
  Guarded(QStringLiteral("Bad_Number"), [&] {
    field->Set_Back_Color(Rgb(255, 0, 0));
    The_Platform().Tone(300, 500);
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (const auto& follow_up = Bad_Number_Follow_Up()) follow_up();
  });
}
