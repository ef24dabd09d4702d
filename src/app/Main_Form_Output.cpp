// The main window's save and print commands.
#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "dialogs/CommonDialog.h"
#include "dialogs/Program_Dialogs.h"
#include "fullview/Full_Form.h"
#include "dialogs/Printer_Functions.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"

Output_Sources Main_Form::Output_Sources_Now() const {
  Output_Sources sources;
  sources.Picture_Print = Picture_Print;
  sources.Trajectory = Trajectory_Name{Dialogs().Open.FileName(), Dialogs().Open.FileTitle()};
  for (int k = 0; k < 6; ++k) sources.Overview[k] = Picture_2d[k];
  sources.Division_Pixels = Session().Division_Pixels;
  sources.Format = Session().Save_Format;
  return sources;
}

std::function<Output_Sources()> Main_Form::Output_Source() const {
  return [this] { return Output_Sources_Now(); };
}

void Main_Form::Command_Save_Pictures_Click() {
  Guarded(QStringLiteral("Command_Save_Pictures_Click"), [&] {
    // Each plot reports its own failure; the others are saved all the same.
    const std::vector<Raster*> pictures(Picture_2d.begin(), Picture_2d.end());
    Session().Recording_Pictures(pictures, [&] {
      if (Is_Vector(Session().Save_Format)) Refresh_2D(7);
      for (int k = 0; k < 6; ++k)
        Save_Picture(*Picture_2d[k], Output_Sources_Now(), QString(), false);
    });
    Msg_Box(Pictures_Saved_Message);
  });
}

void Main_Form::Command_Save_Full_Pictures_Click() {
  Guarded(QStringLiteral("Command_Save_Full_Pictures_Click"), [&] {
    {
      // Down again before any message, also when an error ends the command.
      struct Saving_Scope {
        explicit Saving_Scope(bool& flag) : flag_(flag) { flag_ = true; }
        ~Saving_Scope() { flag_ = false; }
        bool& flag_;
      } saving(Session().Saving_Full_Pictures);
      // A full-screen window the user has open would be the one loaded and unloaded here, the
      // first plot left unsaved: it is closed first, and each plot gets a hidden window of its own.
      Close_Full_Form();
      for (int k = 0; k < 6; ++k) {
        Session().Full_Picture_Index = static_cast<int16_t>(k);
        Full_Form hidden(Full_Links());
        hidden.Form_Load();  // draws plot k and saves it while Saving_Full_Pictures is set
        hidden.Form_Unload();
      }
    }
    Msg_Box(Full_Pictures_Saved_Message);
  });
}

void Main_Form::Command_Print_Pictures_Click() {
  Guarded(QStringLiteral("Command_Print_Pictures_Click"), [&] {
    Print_To_Paper(Dialogs().Print, Output_Sources_Now(), QString(), Print_Modes::Overview);
  });
}
