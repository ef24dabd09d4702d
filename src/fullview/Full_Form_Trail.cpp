// The trail of the last seconds before the cursor over the full-screen plot, on the screen only.
#include <algorithm>

#include "frame/Trail_Follower.h"
#include "fullview/Full_Form.h"
#include "session/Trajectory_Session.h"

void Full_Form::Build_Trail() {
  Picture_2d_Full->Set_Overlay(
      // Never without the main window, whose fields it takes: a paint must not fail.
      [this] { return main_ && State().Trail_Seconds > 0 && !State().Data_X.empty(); },
      [this](QImage& frame) {
        const Plot_Form& main = Main();
        Session().Draw_Full_Window_Trail(frame, Frame_Values_Now(), Full_Scale_Factor[1],
                                         Full_Scale_Factor[2], main.Text_Thickness_Graphics->text(),
                                         main.Text_Period->text(), Picture_2d_Full->Scale_Width(),
                                         Picture_2d_Full->Scale_Height());
      });
  trail_ = std::make_unique<Trail_Follower>(Session(), std::vector<Canvas*>{Picture_2d_Full});
  Build_Mark_Overlay();  // markers A and B, over the trail
}
