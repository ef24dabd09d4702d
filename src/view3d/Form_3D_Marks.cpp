// Markers A and B over the 3D picture, on the screen only: the two samples marked; and a
// Shift+Ctrl drag that moves one.

#include "frame/Cursor_Keys.h"
#include "frame/Marks_Repaint.h"
#include "platform/Error_Guard.h"
#include "desktop/Mark_Drawing.h"
#include "session/Trajectory_Session.h"
#include "view3d/Form_3D.h"

// Mouse presses and releases go to shared drag helpers together with dragged_mark_, which the
// mouse-move handler reads to choose the marker that follows the pointer. The session holds the
// marked samples, and the overlay looks up their drawn positions when it paints, so no coordinates
// are kept here.
bool Form_3D::Start_Mark_Drag(int button, double x, double y) {
  return ::Start_Mark_Drag(Session(), dragged_mark_, button, QStringLiteral("Picture_3D_MouseDown"),
                           [&] { return Sample_At(x, y); });
}

// The leading :: reaches the free function; without it the name would find this member, whose
// parameters don't fit.
bool Form_3D::End_Mark_Drag(int button, double x, double y) {
  return ::End_Mark_Drag(Session(), dragged_mark_, button, QStringLiteral("Picture_3D_MouseUp"),
                         [&] { return Sample_At(x, y); });
}

void Form_3D::Build_Mark_Overlay() {
  Picture_3D->Add_Overlay(
      [this] {
        const Trajectory_Session& s = Session();
        return s.View_3D_Drawn() && !s.State().Data_X.empty() &&
               (s.Mark_Sample(Mark::A) != 0 || s.Mark_Sample(Mark::B) != 0);
      },
      [this](QImage& frame) {
        const Trajectory_Session& s = Session();
        for (const Mark which : {Mark::A, Mark::B}) {
          const int32_t sample = s.Mark_Sample(which);
          if (sample == 0) continue;
          // Marks count samples from 1, with 0 for unset, while drawn positions count from 0: mark
          // 1 looks up index 0.
          const std::optional<Pick_Point> p = Drawn_Position(int64_t(sample) - 1);
          if (!p) continue;
          Draw_Sample_Mark(frame, p->x, p->y, which == Mark::A ? Mark_A_Colour() : Mark_B_Colour(),
                           which == Mark::A ? QStringLiteral("A") : QStringLiteral("B"));
        }
      });
  new Marks_Repaint(Session(), {Picture_3D}, this);
  connect(Picture_3D, &Canvas::Mouse_Move, this, [this](int buttons, double x, double y) {
    // A negative dragged_mark_ means no marker is held.
    if (dragged_mark_ < 0 || !(buttons & 1)) return;
    Guarded(QStringLiteral("Picture_3D_MouseMove"), [&] {
      const int64_t sample = Sample_At(x, y);
      // Index 0 is a valid hit; a negative result leaves the marker on its last sample.
      if (sample >= 0)
        Session().Set_Mark(dragged_mark_ == 0 ? Mark::A : Mark::B,
                           static_cast<int32_t>(sample + 1));
    });
  });
}
