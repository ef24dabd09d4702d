// The trail of the last seconds before the cursor over the full-screen plot, on the screen only.
#include <algorithm>

#include "frame/Trail_Follower.h"
#include "fullview/Full_Form.h"
#include "plot2d/Trail_Drawing.h"
#include "session/Trajectory_Session.h"

void Full_Form::Build_Trail() {
  Picture_2d_Full->Set_Overlay(
      // Never without the main window, whose fields it takes: a paint must not fail.
      [this] { return main_ && Session().Trail_Seconds > 0 && !Session().Data_X.empty(); },
      [this](QImage& frame) {
        const Trajectory_Session& s = Session();
        const Plot_Form& main = Main();
        const Trail_Span span =
            s.Trail_Now(Trajectory_Session::Playback_Period_Ms(main.Text_Period->text()));
        const int64_t drawn = std::min<int64_t>(Series_H.Size(), Series_V.Size());
        if (span.Count() == 0 || drawn == 0) return;
        const QString thickness = main.Text_Thickness_Graphics->text();
        Full_Picture_Description d =
            s.Full_Description_For(s.Full_Picture_Index, Frame_Values_Now(), Full_Scale_Factor[1],
                                   Full_Scale_Factor[2], thickness);
        // Placed as this plot is: the session's picture size may be another window's.
        d.Picture_Width = Picture_2d_Full->Scale_Width();
        d.Picture_Height = Picture_2d_Full->Scale_Height();
        Draw_Full_Trail(frame, d, Series_H, Series_V, span, Trail_Style_For(thickness));
      });
  trail_ = std::make_unique<Trail_Follower>(Session(), std::vector<Canvas*>{Picture_2d_Full});
  Build_Mark_Overlay();  // markers A and B, over the trail
}
