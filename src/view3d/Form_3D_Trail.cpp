// The trail of the last seconds before the cursor over the 3D picture, on the screen only.
#include "frame/Trail_Follower.h"
#include "session/Trajectory_Session.h"
#include "view3d/Form_3D.h"

void Form_3D::Build_Trail() {
  Picture_3D->Set_Overlay(
      // Never without the main window, whose fields it takes: a paint must not fail.
      [this] {
        return owner_ && Session().Trail_Seconds > 0 && !Session().Data_X.empty() &&
               marker_frame_.has_value();
      },
      [this](QImage& frame) {
        const Trajectory_Session& s = Session();
        const Trail_Span span =
            s.Trail_Now(Trajectory_Session::Playback_Period_Ms(owner_->Text_Period->text()));
        if (span.Count() == 0 || !marker_frame_) return;
        // Where the last drawing put the picture's centre: its size and shift.
        Projection_Description d;
        d.Deviation_Points = s.Deviation_Points;
        d.Last_Index = s.Last_Index;
        d.Shift_Left = marker_frame_->shift_left;
        d.Shift_Top = marker_frame_->shift_top;
        d.Liner.Picture_Width = static_cast<int32_t>(marker_frame_->width);
        d.Liner.Picture_Height = static_cast<int32_t>(marker_frame_->height);
        Draw_Projection_Trail(frame, d, Projected, span,
                              Trail_Style_For(owner_->Text_Thickness_Graphics->text()));
      });
  trail_ = std::make_unique<Trail_Follower>(Session(), std::vector<Canvas*>{Picture_3D});
  Build_Mark_Overlay();  // markers A and B, over the trail
}
