// The trail of the last seconds before the cursor over the 3D picture, on the screen only.
#include "frame/Trail_Follower.h"
#include "session/Trajectory_Session.h"
#include "view3d/Form_3D.h"

void Form_3D::Build_Trail() {
  Picture_3D->Set_Overlay(
      // Never without the main window, whose fields it takes: a paint must not fail.
      [this] {
        return owner_ && State().Trail_Seconds > 0 && !State().Data_X.empty() &&
               Session().View_3D_Drawn();
      },
      [this](QImage& frame) {
        Session().Draw_3D_Trail(frame,
                                Trajectory_Session::Playback_Period_Ms(owner_->Text_Period->text()),
                                owner_->Text_Thickness_Graphics->text());
      });
  trail_ = std::make_unique<Trail_Follower>(Session(), std::vector<Canvas*>{Picture_3D});
  Build_Mark_Overlay();  // markers A and B, over the trail
}
