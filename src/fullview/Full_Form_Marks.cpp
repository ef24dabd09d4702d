// Markers A and B over the full-screen plot, on the screen only: lines across a time plot,
// marked samples on a projection; and a Shift+Ctrl drag that moves one.

#include "compute/Sample_Picking.h"
#include "frame/Cursor_Keys.h"
#include "frame/Marks_Repaint.h"
#include "fullview/Full_Form.h"
#include "desktop/Mark_Drawing.h"
#include "platform/Error_Guard.h"
#include "session/Trajectory_Session.h"

// Markers A and B live in the session; this code draws them over the plot and lets a drag move
// them. The press and the release pass dragged_mark_ to the shared drag helpers, and the pointer
// handler between them sets marker A or B while that field is not negative.
bool Full_Form::Start_Mark_Drag(int button, double x, double y) {
  // The leading :: is needed: the member of the same name would otherwise hide the shared
  // function.
  return ::Start_Mark_Drag(Session(), dragged_mark_, button,
                           QStringLiteral("Picture_2D_Full_MouseDown"),
                           [&] { return Full_Sample_At(x, y); });
}

bool Full_Form::End_Mark_Drag(int button, double x, double y) {
  return ::End_Mark_Drag(Session(), dragged_mark_, button,
                         QStringLiteral("Picture_2D_Full_MouseUp"),
                         [&] { return Full_Sample_At(x, y); });
}

void Full_Form::Build_Mark_Overlay() {
  Picture_2d_Full->Add_Overlay(
      [this] {
        const Trajectory_Session& s = Session();
        // Marker numbers count from 1, so 0 means not set; one set marker is enough to draw.
        return Session().Full_Window_Drawn() && !s.State().Data_X.empty() &&
               (s.Mark_Sample(Mark::A) != 0 || s.Mark_Sample(Mark::B) != 0);
      },
      [this](QImage& frame) {
        const Trajectory_Session& s = Session();
        for (const Mark which : {Mark::A, Mark::B}) {
          // The other marker may still be unset here, so one without a position is skipped.
          const std::optional<Pick_Point> at = s.Full_Window_Position(s.Mark_Sample(which));
          if (!at) continue;
          const Pick_Point p = *at;
          const QColor colour = which == Mark::A ? Mark_A_Colour() : Mark_B_Colour();
          const QString label = which == Mark::A ? QStringLiteral("A") : QStringLiteral("B");
          // Plots 3 to 5 have a time axis and need only the x position.
          if (s.State().Full_Picture_Index >= 3)
            Draw_Time_Mark(frame, p.x, colour, label, 0, false);
          else
            Draw_Sample_Mark(frame, p.x, p.y, colour, label);
        }
      });
  new Marks_Repaint(Session(), {Picture_2d_Full}, this);
  connect(Picture_2d_Full, &Canvas::Mouse_Move, this, [this](int buttons, double x, double y) {
    if (dragged_mark_ < 0 || !(buttons & 1)) return;
    Guarded(QStringLiteral("Picture_2D_Full_MouseMove"), [&] {
      const int64_t sample = Full_Sample_At(x, y);
      // Picked samples count from 0 and markers from 1, so sample 0 becomes marker 1; at -1 the
      // marker stays put.
      if (sample >= 0)
        Session().Set_Mark(dragged_mark_ == 0 ? Mark::A : Mark::B,
                           static_cast<int32_t>(sample + 1));
    });
  });
}
