// Saving and printing the 3D picture.
#include "dialogs/Program_Dialogs.h"
#include "session/Trajectory_Session.h"
#include "dialogs/Printer_Functions.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "view3d/Form_3D.h"

void Form_3D::Command_Save_Picture_Click() {
  Guarded(QStringLiteral("Command_Save_Picture_Click"), [&] {
    // A vector file is drawn from the record of a drawing made for it.
    Session().Recording_Pictures({Picture_3D}, [&] {
      // A picture not drawn while the window was minimised is drawn before it is saved.
      if (Is_Vector(State().Save_Format) || redraw_when_shown_) Refresh_Now();
      Save_Picture(*Picture_3D, Sources_Of(output_), QStringLiteral("3D"), false);
    });
    Msg_Box(Pictures_Saved_Message);
  });
}

void Form_3D::Command_Print_Picture_Click() {
  Guarded(QStringLiteral("Command_Print_Picture_Click"), [&] {
    if (redraw_when_shown_) Refresh_Now();
    Print_To_Paper(Dialogs().Print, Sources_Of(output_), QString(), Print_Modes::View_3D,
                   Picture_3D);
  });
}
