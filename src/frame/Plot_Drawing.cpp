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
  if (i >= 0 && i < static_cast<int>(session.State().Origin_Left.size()))
    marker = Owner_Form.Shape_For(i);

  const std::optional<int> marker_size =
      session.Prepare(Picture, Owner_Form.Frame_Values_Now(), marker != nullptr);
  if (marker_size && marker) marker->resize(*marker_size, *marker_size);
}

bool Deviation_Points_Calculation(Plot_Form& window) {
  // The shift is the session's step on the frame the window shows; the window shows a reset
  // shift as it hears of it.
  Trajectory_Session& session = window.Session();
  session.Take_Main_Frame(window.Frame_Values_Now());
  return session.Calculate_Deviation_Points();
}
