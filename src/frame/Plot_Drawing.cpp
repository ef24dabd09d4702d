#include "frame/Plot_Drawing.h"

#include "compute/Time_Shift.h"
#include "frame/Plot_Form.h"
#include "desktop/Canvas.h"
#include "desktop/Marker_Shape.h"
#include "platform/Platform.h"
#include "plot2d/Public_Functions.h"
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

void Step_Aproximation_Calculation(Plot_Form& Owner_Form) {
  Step_Aproximation_Calculation(Owner_Form.Session(), Owner_Form.Check_Aproximation_Average,
                                Owner_Form.Check_Aproximation_Delete, nullptr);
}

void Step_Aproximation_Calculation(Trajectory_Session& session, QCheckBox* Average,
                                   QCheckBox* Delete, Canvas* Caption_Picture) {
  const Aproximation_Step step =
      Aproximation_Step_For(session.Aproximation_Base, session.Last_Index,
                            session.Standard_Last_Index, Value(Average), Value(Delete));
  if (step.Enable_Boxes) {
    Average->setEnabled(true);
    Delete->setEnabled(true);
  }
  if (step.Clear_Boxes) {
    Set_Value(Average, 0);
    Average->setEnabled(false);
    Set_Value(Delete, 0);
    Delete->setEnabled(false);
  }
  if (step.Coefficient) session.Aproximation_Coefficient = *step.Coefficient;
  if (step.Caption && Caption_Picture) {
    const QString k = QString::number(session.Aproximation_Coefficient);
    if (Value(Average) == 1) Caption_Picture->Print(Average_3D_Caption + k);
    if (Value(Delete) == 1) Caption_Picture->Print(Delete_3D_Caption + k);
  }
}

bool Deviation_Points_Calculation(Plot_Form& window) {
  // The shift is the session's step on the frame the window shows; the window shows a reset
  // shift as it hears of it.
  Trajectory_Session& session = window.Session();
  session.Take_Main_Frame(window.Frame_Values_Now());
  return session.Calculate_Deviation_Points();
}
