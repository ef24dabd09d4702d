// The load (Command_Load_Click) as every caller has it: the main window's chooser, a dropped or
// recent file, the command line and the runs without windows.
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Platform.h"
#include "reader/Trajectory_Reader.h"
#include "session/Recording_Load.h"
#include "session/Recording_State.h"
#include "session/Session_Drawing.h"

Trajectory_Session::Load_Read Trajectory_Session::Read_For_Load(
    const QString& file, QString file_loaded_so_far, bool keep_shown,
    const std::function<void()>& cleared) {
  Load_Read outcome = Load_Read::Cancelled;
  Guarded(QStringLiteral("Command_Load_Click"), [&] {
    File_Name = file;
    // Read first, into series of the load's own: until the read is through, the trajectory
    // shown stays whole, and a cancelled read leaves everything as a cancelled choice does.
    Loaded_Recording loaded = Load_Recording(file);
    Recording_Result& read = loaded.Read;
    if (read.status == Read_Status::Cancelled) {
      File_Name = file_loaded_so_far;
      return;
    }
    if (read.status == Read_Status::Failed) Report_Error(QStringLiteral("Read_Data"), *read.error);
    if (read.status == Read_Status::Damaged) Msg_Box(read.message, Message_Buttons::Ok);
    if (keep_shown) {
      if (read.status != Read_Status::Whole || read.X.empty()) {
        File_Name = file_loaded_so_far;
        outcome = Load_Read::Refused;
        // A file without a sample fails as the load's first look at the series does, before
        // the trajectory shown is let go.
        if (read.status == Read_Status::Whole) Raise(Error_Number::Subscript_Out_Of_Range);
        return;
      }
    }

    Clear_State(file_loaded_so_far, cleared);
    Init_Dir = File_System::Get_Parent_Folder_Name(file);
    // The good samples before a bad line are kept, but never announced to the rest of the
    // program.
    Counter = static_cast<int32_t>(read.X.size());
    Data_X = std::move(read.X);
    Data_Y = std::move(read.Y);
    Data_Z = std::move(read.Z);
    Keep_Recording(loaded, false);
    Frame_Flights_About_Trajectory();
    // Where the file ended as it was read, before the drawing lets time pass.
    Note_Loaded(file);
    outcome = read.status == Read_Status::Whole ? Load_Read::Whole : Load_Read::Incomplete;
  });
  return outcome;
}

void Trajectory_Session::Count_Loaded() {
  Last_Index = Last_Index_Of(Data_X);
  Count_Max = Last_Index + 1;
  Time_Max = Last_Index;
  // The read is through: the next one counts from the start.
  Counter = 0;
  Tell_Changes(Change::Counts);
}

void Trajectory_Session::Let_Go_Of_Samples() {
  Series().swap(Data_X);
  Series().swap(Data_Y);
  Series().swap(Data_Z);
  Drop_Recording(false);
}
