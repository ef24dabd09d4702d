// Start-up, shut-down, loading a trajectory and the refresh command.
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>

#include "app/Main_Form.h"
#include "state/Public_Variables.h"
#include "app/Trajectory_Reader.h"
#include "dialogs/CommonDialog.h"
#include "dialogs/Help_form.h"
#include "app/Data_Folder.h"
#include "app/Help_Text.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "settings/INI_Functions.h"

namespace {
const QString Title = QStringLiteral("Trajelo v.1.2 FINAL, 2013 г.");
const QString Csv_Filter = QStringLiteral("Текстовые файлы .CSV (Comma-Separated Values)|*.csv");
const QString Open_Title = QStringLiteral("Открыть файл .CSV");
const char* const Scale_List =
    "1;2;4;5;8;10;20;40;50;80;100;200;400;500;800;1000;2000;4000;5000;8000;10000;20000;40000;"
    "50000;80000;100000;200000;400000;500000;800000;1000000";

bool Is_Time_List(int i) { return i == 7 || i == 9 || i == 11; }
}  // namespace

QString Main_Form::Program_Folder() const {
  return Program_Folder_Override.isEmpty() ? File_System::Program_Folder() : Program_Folder_Override;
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
    Vars.Settings_File = Settings_File_Override.isEmpty() ? Find_Settings_File(Program_Folder())
                                                          : Settings_File_Override;
    Settings(0, *this, Vars.Settings_File, Open_Dialog());

    // A missing help file leaves the help empty; the program itself must still start.
    const auto read_help = [&] {
      Vars.Help_Text = Read_Help_Text(File_System::Join(Data_Folder(), "Справка.txt"));
    };
    if (!Help_Text_Wanted || !Guarded(QStringLiteral("Form_Load"), read_help))
      Vars.Help_Text.clear();

    Vars.Ready = false;
    Vars.Division_Pixels = 30;
    const QStringList entries = QString::fromLatin1(Scale_List).split(QLatin1Char(';'));
    for (int i = 1; i <= 12; ++i) {
      QComboBox* combo = Combo_Scale[i];
      const QSignalBlocker quiet(combo);  // filling the list is not a choice
      combo->clear();
      for (const QString& entry : entries) {
        const double value = entry.toDouble();
        combo->addItem(Real_To_Text(Is_Time_List(i) ? value / 10.0 : value));
      }
      combo->setCurrentIndex(-1);
    }
    for (int i = 1; i <= 12; ++i) Combo_Scale[i]->setCurrentIndex(5);
    Vars.Ready = true;

    Vars.Color_Graph = Rgb(255, 255, 255);
    Vars.Color_Grid[0] = Rgb(64, 64, 50);
    Vars.Color_Grid[1] = Rgb(100, 100, 50);
    Vars.Color_Segment = Rgb(255, 0, 0);
    Vars.Color_Axes = Rgb(0, 255, 0);
    Vars.Color_Standard = Rgb(255, 255, 0);
    Vars.Aproximation_Base = 20000;
    Vars.Program_Title = Title;
    Vars.Margin_Percent = 2;
    setWindowTitle(Vars.Program_Title);
    Open_Dialog().Set_Filter(Csv_Filter);
    Standard_Dialog().Set_Filter(Csv_Filter);
  });
}

void Main_Form::Form_Activate() {
  Guarded(QStringLiteral("Form_Activate"), [&] {
    if (!File_System::File_Exists(Vars.Settings_File) && !Vars.Help_Shown) {
      Vars.Help_Shown = true;
      Command_Help_Click();
    }
  });
}

void Main_Form::Form_Unload() {
  Guarded(QStringLiteral("Form_Unload"), [&] {
    Settings(1, *this, Vars.Settings_File, Open_Dialog());
    if (help_window_) help_window_->close();
    Close_Other_Windows();
  });
}

void Main_Form::Clear_Variables() { Clear_State(Open_Dialog().FileName()); }

void Main_Form::Clear_State(const QString& file_loaded_so_far) {
  Guarded(QStringLiteral("Clear_Variables"), [&] {
    Vars.Saving_Full_Pictures = false;
    Vars.Full_Form_Open = false;
    Vars.Ready = false;
    Vars.Drawing = false;

    Vars.Origin_Top.fill(0);
    Vars.Origin_Left.fill(0);
    // Release the memory as well: a long recording should not stay resident after a new load.
    Series().swap(Vars.Standard_Z);
    Series().swap(Vars.Standard_Y);
    Series().swap(Vars.Standard_X);
    Series().swap(Vars.Data_Z);
    Series().swap(Vars.Data_Y);
    Series().swap(Vars.Data_X);

    Vars.Limits = Limits_Record{};

    Vars.Deviation_Points = 0;
    Vars.Last_Index = 0;
    Vars.Standard_Last_Index = 0;
    Vars.Count_Max = 0;
    Vars.Time_Max = 0;
    Vars.Picture_Height = 0;
    Vars.Picture_Width = 0;
    Vars.Color_Begin_Index = 0;
    Vars.Color_End_Index = 0;
    Vars.View_Index = 0;
    Vars.Full_Picture_Index = 0;
    Vars.Aproximation_Coefficient = 0;
    Vars.Average_Checked = 0;
    Vars.Standard_Checked = 0;
    Vars.Mouse_Down_X = 0;
    Vars.Mouse_Down_Y = 0;
    Vars.Counter = 0;
    Vars.Counter_2 = 0;
    Vars.Scale_Steps = 0;

    Check_Standard_Graph_Tag.clear();
    Drop_Window_References();
    Open_Dialog().Set_Tag(file_loaded_so_far);
  });
}

void Main_Form::Command_Load_Click() {
  Guarded(QStringLiteral("Command_Load_Click"), [&] {
    if (loading_) return;
    CommonDialog& dialog = Open_Dialog();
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

void Main_Form::Open_Trajectory(const QString& path) {
  Guarded(QStringLiteral("Command_Load_Click"), [&] {
    if (loading_) return;
    const QString loaded = Open_Dialog().FileName();
    // What the chooser leaves after a confirmed choice: the full path.
    const QString file = QFileInfo(path).absoluteFilePath();
    Open_Dialog().Set_FileName(file);
    Load_Chosen_File(file, loaded);
  });
}

void Main_Form::Load_Chosen_File(const QString& file, const QString& file_loaded_so_far) {
  Guarded(QStringLiteral("Command_Load_Click"), [&] {
    // Read first, into series of the load's own: until the read is through, the trajectory shown
    // stays whole, and a cancelled read leaves everything as a cancelled choice does.
    const Load_Scope busy(loading_);
    Series x, y, z;
    const int32_t counter = Vars.Counter;
    Vars.Counter = 0;
    const Read_Status read = Read_Data_Status(file, x, y, z);
    if (read == Read_Status::Cancelled) {
      Vars.Counter = counter;
      Open_Dialog().Set_FileName(file_loaded_so_far);
      return;
    }
    const int32_t samples_read = Vars.Counter;

    Clear_State(file_loaded_so_far);
    Open_Dialog().Set_InitDir(File_System::Get_Parent_Folder_Name(file));
    // The good samples before a bad line are kept, but never announced to the rest of the program.
    Vars.Data_X.swap(x);
    Vars.Data_Y.swap(y);
    Vars.Data_Z.swap(z);
    Vars.Counter = samples_read;
    // Whatever stops the load from here on leaves a window that shows what the state holds.
    const bool shown = read == Read_Status::Whole &&
                       Guarded(QStringLiteral("Command_Load_Click"), [&] { Show_Loaded(file); });
    if (!shown) Show_Nothing_Loaded();
  });
}

void Main_Form::Show_Loaded(const QString& file) {
  Vars.Last_Index = Last_Index_Of(Vars.Data_X);
  Vars.Count_Max = Vars.Last_Index + 1;
  Vars.Time_Max = Vars.Last_Index;

  Set_Trajectory_Controls_Enabled(true);
  Text_Count_Max->setText(QString::number(Vars.Count_Max));

  Set_Value(Check_Standard_Graph, 0);
  Text_Deviation_Time->setEnabled(true);
  setWindowTitle(Vars.Program_Title + QStringLiteral(" - ") + file);

  Vars.Counter = 0;
  bool was_started = false;
  Auto_Scale(was_started);
}

void Main_Form::Set_Trajectory_Controls_Enabled(bool enabled) {
  Command_3d->setEnabled(enabled);
  Frame_Settings->setEnabled(enabled);
  Command_Save_Pictures->setEnabled(enabled);
  Command_Print_Pictures->setEnabled(enabled);
  Command_Save_Full_Pictures->setEnabled(enabled);
  for (int k = 0; k < 6; ++k) {
    Command_full[k]->setEnabled(enabled);
    Combo_Scale[k + 1]->setEnabled(enabled);
    Combo_Scale[k + 7]->setEnabled(enabled);
    Shape[k]->setVisible(enabled);
  }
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
    setWindowTitle(Vars.Program_Title);
  });
}

void Main_Form::Command_Refresh_Click() {
  Guarded(QStringLiteral("Command_Refresh_Click"), [&] {
    Vars.Ready = false;
    Combo_Scale_Click(7);
    Combo_Scale_Click(9);
    Combo_Scale_Click(11);
    Vars.Ready = true;
    if (Text_Period->text() == Text_Period->Tag() &&
        Text_Deviation_Time->text() == Text_Deviation_Time->Tag()) {
      Refresh_2D(7);
      return;
    }
    Text_Period->Set_Tag(Text_Period->text());
    Text_Deviation_Time->Set_Tag(Text_Deviation_Time->text());
    bool was_started = false;
    Auto_Scale(was_started);
  });
}
