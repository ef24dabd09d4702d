// The reference trajectory ("Отображать эталонный график"): its box set and a file chosen, or
// its box cleared. The windows and the report load it through here alike.
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Platform.h"
#include "reader/Trajectory_Reader.h"
#include "session/Recording_Load.h"
#include "session/Session_Drawing.h"

bool Trajectory_Session::Drop_Reference() {
  bool dropped = false;
  Guarded(QStringLiteral("Check_Standard_Graph_Click"), [&] {
    // Nothing was loaded: a cancelled or failed attempt, or the clearing by a load.
    if (!Reference_Loaded) return;
    Series().swap(Standard_Z);
    Series().swap(Standard_Y);
    Series().swap(Standard_X);
    Forget_Marks_Figures();
    Time_Max = Last_Index;
    Reference_Loaded = false;
    reference_file_.clear();
    Standard_Last_Index = 0;
    Drop_Recording(true);
    dropped = true;
  });
  return dropped;
}

Trajectory_Session::Reference_Read Trajectory_Session::Read_Reference(
    const std::function<std::optional<QString>()>& choose) {
  Reference_Read outcome = Reference_Read::Not_Loaded;
  Guarded(QStringLiteral("Check_Standard_Graph_Click"), [&] {
    Counter = 0;
    const std::optional<QString> chosen = choose();
    if (!chosen) {
      outcome = Reference_Read::Cancelled;
      return;
    }
    // A new attempt reads the reference afresh, whatever a failed one left behind.
    Series().swap(Standard_X);
    Series().swap(Standard_Y);
    Series().swap(Standard_Z);
    Forget_Marks_Figures();
    Loaded_Recording loaded = Load_Recording(*chosen);
    Recording_Result& read = loaded.Read;
    // A cancelled read is a cancelled choice.
    if (read.status == Read_Status::Cancelled) {
      outcome = Reference_Read::Cancelled;
      return;
    }
    if (read.status == Read_Status::Failed) {
      Report_Error(QStringLiteral("Read_Data"), *read.error);
      return;
    }
    // The good samples before a bad line are kept, but never announced to the rest of the
    // program: the box stays set, and neither the reference's length nor the time axes change.
    Counter = static_cast<int32_t>(read.X.size());
    Standard_X = std::move(read.X);
    Standard_Y = std::move(read.Y);
    Standard_Z = std::move(read.Z);
    Keep_Recording(loaded, true);
    if (read.status == Read_Status::Damaged) {
      Msg_Box(read.message, Message_Buttons::Ok);
      return;
    }
    Standard_Last_Index = Last_Index_Of(Standard_X);
    // A longer reference lengthens the time axes.
    if (Standard_Last_Index > Time_Max) Time_Max = Standard_Last_Index;
    Reference_Loaded = true;
    reference_file_ = File_System::Absolute_Path(*chosen);
    outcome = Reference_Read::Loaded;
  });
  return outcome;
}

bool Trajectory_Session::Open_Reference(const QString& path) {
  Main_Frame.Standard_Graph = 1;
  const Reference_Read read =
      Read_Reference([&] { return std::optional(File_System::Absolute_Path(path)); });
  if (read == Reference_Read::Cancelled) Main_Frame.Standard_Graph = 0;
  if (read != Reference_Read::Loaded) return false;
  Guarded(QStringLiteral("Check_Standard_Graph_Click"), [&] {
    bool was_started = false;
    Auto_Scale(was_started);
  });
  return true;
}
