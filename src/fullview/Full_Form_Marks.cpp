// Markers A and B over the full-screen plot, on the screen only: lines across a time plot,
// marked samples on a projection.
#include "compute/Sample_Picking.h"
#include "frame/Marks_Repaint.h"
#include "fullview/Full_Form.h"
#include "desktop/Mark_Drawing.h"
#include "session/Trajectory_Session.h"

void Full_Form::Build_Mark_Overlay() {
  Picture_2d_Full->Add_Overlay(
      [this] {
        const Trajectory_Session& s = Session();
        return Session().Full_Window_Drawn() && !s.Data_X.empty() &&
               (s.Mark_Sample(Mark::A) != 0 || s.Mark_Sample(Mark::B) != 0);
      },
      [this](QImage& frame) {
        const Trajectory_Session& s = Session();
        for (const Mark which : {Mark::A, Mark::B}) {
          const std::optional<Pick_Point> at = s.Full_Window_Position(s.Mark_Sample(which));
          if (!at) continue;
          const Pick_Point p = *at;
          const QColor colour = which == Mark::A ? Mark_A_Colour() : Mark_B_Colour();
          const QString label = which == Mark::A ? QStringLiteral("A") : QStringLiteral("B");
          if (s.Full_Picture_Index >= 3)
            Draw_Time_Mark(frame, p.x, colour, label, 0, false);
          else
            Draw_Sample_Mark(frame, p.x, p.y, colour, label);
        }
      });
  new Marks_Repaint(Session(), {Picture_2d_Full}, this);
}
