// Saving and printing the full-screen picture.
#include "dialogs/Program_Dialogs.h"
#include "session/Trajectory_Session.h"
#include "fullview/Full_Form.h"
#include "dialogs/Printer_Functions.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"

namespace {
const QString Full_Suffix = QStringLiteral("FULL");
}

void Full_Form::Command_Save_Picture_Click() {
  Guarded(QStringLiteral("Command_Save_Picture_Click"), [&] {
    // The message follows also an error or a declined replacement: the save reported those.
    Save_Full_Picture();
    Msg_Box(Pictures_Saved_Message);
  });
}

void Full_Form::Command_Print_Picture_Click() {
  Guarded(QStringLiteral("Command_Print_Picture_Click"), [&] {
    Print_To_Paper(Dialogs().Print, Sources_Of(links_.Output), QString(), Print_Modes::Full_Screen,
                   Picture_2d_Full);
  });
}

void Full_Form::Save_Full_Picture() {
  // A vector file is drawn from the record of a drawing made for it.
  Session().Recording_Pictures({Picture_2d_Full}, [&] {
    if (Is_Vector(State().Save_Format)) Refresh_2D_Full(State().Full_Picture_Index);
    Save_Picture(*Picture_2d_Full, Sources_Of(links_.Output), Full_Suffix, false);
  });
}
