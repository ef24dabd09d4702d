// The main window's save and print commands.
#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "dialogs/CommonDialog.h"
#include "dialogs/Program_Dialogs.h"
#include "dialogs/Printer_Functions.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"

Output_Sources Main_Form::Output_Sources_Now() const {
  Output_Sources sources;
  sources.Picture_Print = Picture_Print;
  sources.Trajectory = Trajectory_Name{Dialogs().Open.FileName(), Dialogs().Open.FileTitle()};
  for (int k = 0; k < 6; ++k) sources.Overview[k] = Picture_2d[k];
  sources.Division_Pixels = Session().State().Division_Pixels;
  sources.Format = Session().State().Save_Format;
  const Trajectory_Session* session = &Session();
  sources.Caption_Of = [session](const QString& tag) { return session->Shown_Caption(tag); };
  return sources;
}

std::function<Output_Sources()> Main_Form::Output_Source() const {
  return [this] { return Output_Sources_Now(); };
}

void Main_Form::Command_Save_Pictures_Click() {
  Take_Frame();
  Session().Command_Save_Pictures_Click();
}

void Main_Form::Command_Save_Full_Pictures_Click() {
  // A full-screen window the user has open is closed first: each plot is saved as a window of
  // its own would draw it.
  Close_Full_Form();
  Take_Frame();
  Session().Command_Save_Full_Pictures_Click();
}

void Main_Form::Command_Print_Pictures_Click() {
  Guarded(QStringLiteral("Command_Print_Pictures_Click"), [&] {
    Print_To_Paper(Dialogs().Print, Output_Sources_Now(), QString(), Print_Modes::Overview);
  });
}
