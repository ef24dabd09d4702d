#include "frame/Plot_Drawing.h"

#include "compute/Time_Shift.h"
#include "frame/Plot_Form.h"
#include "desktop/Canvas.h"
#include "desktop/Marker_Shape.h"
#include "platform/Platform.h"
#include "dialogs/Program_Dialogs.h"
#include "session/Trajectory_Session.h"

void Prepare_Picture(Canvas& Picture, Plot_Form& Owner_Form) {
  Trajectory_Session& session = Owner_Form.Session();
  Marker_Shape* marker = nullptr;
  const int i = Picture.Index();
  if (i >= 0 && i < static_cast<int>(session.Origin_Left.size())) marker = Owner_Form.Shape_For(i);

  const std::optional<int> marker_size =
      session.Prepare(Picture, Owner_Form.Frame_Values_Now(), marker != nullptr);
  if (marker_size && marker) marker->resize(*marker_size, *marker_size);
}

bool Deviation_Points_Calculation(Plot_Form& window) {
  Trajectory_Session& session = window.Session();
  CommonDialog& dialog = window.Dialogs().Open;
  Time_Shift_Input input;
  input.Period_Text = window.Text_Period->text();
  input.Shift_Text = window.Text_Deviation_Time->text();
  input.Last_Index = session.Last_Index;
  input.Standard_Last_Index = session.Standard_Last_Index;
  // A file not refused yet is reset once; the same file refused again gets the limits.
  input.New_File = dialog.Tag() != dialog.FileName();
  const Time_Shift_Outcome outcome = Deviation_Points_Calculation(input);
  if (outcome.Deviation_Points) session.Deviation_Points = *outcome.Deviation_Points;
  if (outcome.Reset) {
    window.Text_Deviation_Time->setText(QStringLiteral("0"));
    window.Text_Deviation_Time->Set_Tag(QStringLiteral("0"));
    dialog.Set_Tag(dialog.FileName());
  }
  if (!outcome.Message.isEmpty()) Msg_Box(outcome.Message);
  return !outcome.Reset;
}
