#pragma once
// The shared behaviour of every numeric entry field: select on focus, read the leading number,
// force it into its limits, and flash red with a tone when it had to be corrected.
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

#include "platform/Regional_Numbers.h"

class Numeric_Field;

using Limit = std::optional<double>;

void Select_Text(Numeric_Field* field);
// Forces the field into [low, high] and rewrites its text; false when it had to be corrected
// (unless a redraw is re-reading the fields, which corrects silently).
bool Numeric(Numeric_Field* field, Limit low, Limit high, bool drawing);
void Bad_Number(Numeric_Field* field);
// What a correction sets going besides the red flash and the tone: the main window hands in the
// start of its colour timer, which whitens the fields again (nothing while none is handed in).
void Set_Bad_Number_Follow_Up(std::function<void()> follow_up);
