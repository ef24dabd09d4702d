// The check boxes and buttons of the main window, the marker timer and clicks on the plots.
#include "app/Main_Form.h"
#include "view3d/Form_3D.h"
#include "session/Trajectory_Session.h"
#include "dialogs/CommonDialog.h"
#include "dialogs/Program_Dialogs.h"
#include "dialogs/Help_form.h"
#include "dialogs/Printer_Functions.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Platform.h"

// Unticking drops the reference and rescales only if Drop_Reference reports success. Ticking lets
// the session read one, calling back for a file name when it wants one.
void Main_Form::Check_Standard_Graph_Click() {
  Guarded(QStringLiteral("Check_Standard_Graph_Click"), [&] {
    if (Value(Check_Standard_Graph) == 0) {
      if (!Session().Drop_Reference()) return;
      bool was_started = false;
      Auto_Scale(was_started);
      return;
    }
    const auto choose = [&]() -> std::optional<QString> {
      CommonDialog& dialog = Dialogs().Standard;
      dialog.Set_InitDir(File_System::Join(Data_Folder(), QStringLiteral("Standards")));
      dialog.Set_DialogTitle(QStringLiteral("Открыть файл .CSV"));
      // An empty result tells the session that the dialog was cancelled.
      if (dialog.ShowOpen() == -1) return std::nullopt;
      return dialog.FileName();
    };
    switch (Session().Read_Reference(choose)) {
      case Trajectory_Session::Reference_Read::Cancelled:
        Set_Value(Check_Standard_Graph, 0);
        return;
      // The box is left as it is and nothing is rescaled, so a ticked box alone does not prove a
      // reference is loaded; the analysis window's choice tests Reference_Loaded as well.
      case Trajectory_Session::Reference_Read::Not_Loaded: return;
      case Trajectory_Session::Reference_Read::Loaded: break;
    }
    bool was_started = false;
    Auto_Scale(was_started);
  });
}

void Main_Form::Command_full_Click(int Index) {
  Guarded(QStringLiteral("Command_Full_Click"), [&] {
    // Chosen first, because Open_Full_Form compares the open window's plot with the session's
    // choice to decide between raising it and building a new one.
    Session().Choose_Full_Picture(Index);
    Open_Full_Form();
  });
}

void Main_Form::Command_3d_Click() {
  Guarded(QStringLiteral("Command_3D_Click"), [&] { Open_Form_3D(); });
}

void Main_Form::Command_Help_Click() {
  Guarded(QStringLiteral("Command_Help_Click"), [&] {
    setEnabled(false);
    // Built once and reused. It gets functions instead of the text itself, so Help_Text and the
    // print settings are read when asked for.
    if (!help_window_)
      help_window_ = new Help_form(
          this, [this] { return State().Help_Text; },
          [this] {
            Print_To_Paper(Dialogs().Print, Output_Sources_Now(), State().Help_Text,
                           Print_Modes::Text);
          });
    help_window_->Show_Over(this);
  });
}

void Main_Form::Label_URL_Click() {
  Guarded(QStringLiteral("Label_URL_Click"), [&] {
    // A failed start becomes an error raised inside Guarded, like other failures of this handler.
    if (!The_Platform().Open_Url(Maker_Site + QStringLiteral("/programs.html#trajelo")))
      Raise(Error_Number::File_Not_Found, QStringLiteral("No program opens web addresses"));
  });
}

void Main_Form::Drop_Window_References() {
  // Windows showing the old trajectory would go on drawing stale state: close them.
  Close_Full_Form();
  Close_Form_3D();
  Close_Analysis_Form();
}

// Help shows no trajectory data, so it closes only here and stays open when Drop_Window_References
// runs alone.
void Main_Form::Close_Other_Windows() {
  Drop_Window_References();
  if (help_window_) help_window_->close();
}

void Main_Form::Timer_Shape_Timer() {
  Guarded(QStringLiteral("Timer_Shape_Timer"), [&] {
    // Flight 1 hidden, its markers are hidden with it.
    const bool visible = Value(Check_Shape_Visible) != 0 && Session().Trajectory_Shown();
    // Red turns green and any other colour turns red. The colour changes even while the marker is
    // hidden.
    const auto blink = [](Marker_Shape* marker, bool show) {
      marker->setVisible(show);
      marker->Set_Fill_Color(marker->Fill_Color() == Rgb(255, 0, 0) ? Rgb(0, 255, 0)
                                                                    : Rgb(255, 0, 0));
    };
    for (int k = 0; k < 6; ++k) blink(Shape[k], visible);
    // The full-screen window decides by its own check box, so the visibility worked out here is
    // not passed to it.
    if (State().Full_Form_Open) Blink_Full_Form_Shape();
    if (Form_3D* view = The_Form_3D()) view->Blink_Shape(visible);
  });
}

void Main_Form::Picture_2d_MouseDown(int Index, int Button) {
  Guarded(QStringLiteral("Picture_2d_MouseDown"), [&] {
    // The first scale list also serves as the sign that a trajectory is loaded, as in
    // Place_Flight_Markers.
    if (!Combo_Scale[1]->isEnabled()) return;
    if (Button == 1)
      Combo_Scale[2 * Index + 1]->setFocus(Qt::MouseFocusReason);
    else if (Button == 2)
      Combo_Scale[2 * Index + 2]->setFocus(Qt::MouseFocusReason);
  });
}
