// Start-up, shut-down, loading a trajectory and the refresh command.
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QSignalBlocker>

#include "app/Main_Form.h"
#include "app/Flight_List_Form.h"
#include "session/Trajectory_Session.h"
#include "dialogs/CommonDialog.h"
#include "dialogs/Program_Dialogs.h"
#include "dialogs/Help_form.h"
#include "frame/Playback_Bar.h"
#include "session/Data_Folder.h"
#include "app/Help_Text.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "app/Frame_Settings.h"

namespace {
const QString Title = QStringLiteral("Trajelo v.1.2 FINAL, 2013 г.");
const QString Csv_Filter = QStringLiteral("Текстовые файлы .CSV (Comma-Separated Values)|*.csv");
const QString Open_Title = QStringLiteral("Открыть файл .CSV");
}  // namespace

QString Main_Form::Program_Folder() const {
  return Program_Folder_Override.isEmpty() ? File_System::Program_Folder()
                                           : Program_Folder_Override;
}

QString Main_Form::Data_Folder() const { return Find_Data_Folder(Program_Folder()); }

void Main_Form::Form_Initialize() {
  // The common controls need no set-up here, and printing of pictures goes through Qt's own
  // preview, so nothing has to be registered beside the program: the fonts are what we prepare.
  // The title goes on every message box from here on, also on those about Settings.ini.
  Set_Program_Title(Title);
  Guarded(QStringLiteral("Form_Initialize"), [] { Install_Font_Substitutes(); });
}

void Main_Form::Form_Load() {
  Guarded(QStringLiteral("Form_Load"), [&] {
    Session().Use_Settings_File(Settings_File_Override.isEmpty()
                                    ? Find_Settings_File(Program_Folder())
                                    : Settings_File_Override);
    Settings(0, *this, State().Settings_File, Dialogs().Open);
    Session().Read_Save_Format();
    Show_Colouring_Settings();
    Session().Read_Recent_Files_List();
    {
      const QSignalBlocker quiet(Combo_Picture_Format);  // what the file holds is no choice
      Combo_Picture_Format->setCurrentIndex(static_cast<int>(State().Save_Format));
    }

    // A missing help file leaves the help empty; the program itself must still start.
    const auto read_help = [&] {
      Session().Take_Help_Text(Read_Help_Text(File_System::Join(Data_Folder(), "Справка.txt")));
    };
    if (!Guarded(QStringLiteral("Form_Load"), read_help)) Session().Take_Help_Text(QString());

    Session().Take_Designed_Values();
    for (int i = 1; i <= 12; ++i) {
      QComboBox* combo = Combo_Scale[i];
      const QSignalBlocker quiet(combo);  // filling the list is not a choice
      combo->clear();
      combo->addItems(State().Scale_Entries[i]);
      combo->setCurrentIndex(-1);
    }
    Session().Choose_Designed_Scales();

    Session().Take_Program_Title(Title);
    setWindowTitle(State().Program_Title);
    Dialogs().Open.Set_Filter(Csv_Filter);
    Dialogs().Standard.Set_Filter(Csv_Filter);
  });
}

void Main_Form::Form_Activate() {
  Guarded(QStringLiteral("Form_Activate"), [&] {
    if (!File_System::File_Exists(State().Settings_File) && Session().Help_First_Shown())
      Command_Help_Click();
  });
}

void Main_Form::Form_Unload() {
  Guarded(QStringLiteral("Form_Unload"), [&] {
    Settings(1, *this, State().Settings_File, Dialogs().Open);
    Session().Save_Recent_Files();
    if (help_window_) help_window_->close();
    if (flight_list_) flight_list_->close();
    Close_Other_Windows();
  });
}

void Main_Form::Clear_Variables() { Clear_State(Dialogs().Open.FileName()); }

void Main_Form::Clear_State(const QString& file_loaded_so_far) {
  Guarded(QStringLiteral("Clear_Variables"), [&] {
    Session().Clear_Variables_Of_State(file_loaded_so_far);
    Forget_Shown_File(file_loaded_so_far);
  });
}

void Main_Form::Forget_Shown_File(const QString& file_loaded_so_far) {
  (void)file_loaded_so_far;  // the session keeps it (File_Tag) for the time shift
  Drop_Window_References();
}

void Main_Form::Command_Load_Click() {
  Guarded(QStringLiteral("Command_Load_Click"), [&] {
    if (loading_) return;
    CommonDialog& dialog = Dialogs().Open;
    const QString loaded = dialog.FileName();
    dialog.Set_DialogTitle(Open_Title);
    // A cancel changes nothing: the trajectory shown stays loaded, under its own name.
    if (dialog.ShowOpen() == -1) {
      dialog.Set_FileName(loaded);
      return;
    }
    Load_Chosen_File(dialog.FileName(), loaded);
  });
}

void Main_Form::Open_Trajectory(const QString& path, Failed_Load failed) {
  Guarded(QStringLiteral("Command_Load_Click"), [&] {
    if (loading_) return;
    const QString loaded = Dialogs().Open.FileName();
    // What the chooser leaves after a confirmed choice: the full path, of the file the system
    // opens for the path given.
    const QString file = File_System::Absolute_Path(path);
    Dialogs().Open.Set_FileName(file);
    Load_Chosen_File(file, loaded, failed);
  });
}

void Main_Form::Load_Chosen_File(const QString& file, const QString& file_loaded_so_far,
                                 Failed_Load failed) {
  Guarded(QStringLiteral("Command_Load_Click"), [&] {
    const Load_Scope busy(loading_);
    using Read = Trajectory_Session::Load_Read;
    const Read read =
        Session().Read_For_Load(file, file_loaded_so_far, failed == Failed_Load::Keeps_Shown,
                                [&] { Forget_Shown_File(file_loaded_so_far); });
    if (read == Read::Cancelled || read == Read::Refused) {
      Dialogs().Open.Set_FileName(file_loaded_so_far);
      return;
    }
    Dialogs().Open.Set_InitDir(State().Init_Dir);
    // Whatever stops the load from here on leaves a window that shows what the state holds.
    const bool shown = read == Read::Whole &&
                       Guarded(QStringLiteral("Command_Load_Click"), [&] { Show_Loaded(file); });
    if (!shown) Show_Nothing_Loaded();
    // Nothing can reach the samples before a bad line once nothing counts as loaded: their
    // memory goes back at once, not at the next load.
    if (read != Read::Whole) Session().Let_Go_Of_Samples();
    After_Load(shown ? file : QString());
  });
}

void Main_Form::Show_Loaded(const QString& file) {
  Session().Count_Loaded();

  Set_Trajectory_Controls_Enabled(true);

  Set_Value(Check_Standard_Graph, 0);
  Text_Deviation_Time->setEnabled(true);
  setWindowTitle(State().Program_Title + QStringLiteral(" - ") + file);

  bool was_started = false;
  Auto_Scale(was_started);
  // The drawing placed the cursor where the window shows it.
  Playback_Controls->Refresh_Time();
}

void Main_Form::Set_Trajectory_Controls_Enabled(bool enabled) {
  Command_3d->setEnabled(enabled);
  Frame_Settings->setEnabled(enabled);
  Command_Save_Pictures->setEnabled(enabled);
  Command_Print_Pictures->setEnabled(enabled);
  Command_Save_Full_Pictures->setEnabled(enabled);
  Command_Analysis->setEnabled(enabled);
  for (int k = 0; k < 6; ++k) {
    Command_full[k]->setEnabled(enabled);
    Combo_Scale[k + 1]->setEnabled(enabled);
    Combo_Scale[k + 7]->setEnabled(enabled);
    Shape[k]->setVisible(enabled);
  }
  Playback_Controls->Set_Loaded(enabled);
}

void Main_Form::Show_Nothing_Loaded() {
  Guarded(QStringLiteral("Command_Load_Click"), [&] {
    // The commands that need a trajectory wait for one, as at start-up.
    Set_Trajectory_Controls_Enabled(false);
    Set_Value(Check_Standard_Graph, 0);  // its tag is cleared: nothing runs
    Text_Count_Max->clear();
    for (Numeric_Field* shown : {Text_X, Text_Y, Text_Z}) shown->clear();
    for (Canvas* picture : Picture_2d) {
      picture->Cls();
      picture->Refresh();
    }
    setWindowTitle(State().Program_Title);
  });
}

void Main_Form::Command_Refresh_Click() {
  Take_Frame();
  Session().Command_Refresh_Click();
}
