// The picture formats: the records the vector saves are drawn from.
#include "session/Trajectory_Session.h"

void Trajectory_Session::Recording_Pictures(const std::vector<Raster*>& pictures,
                                            const std::function<void()>& draw_and_save) {
  if (!Is_Vector(Save_Format)) {
    draw_and_save();
    return;
  }
  // Back to the usual drawing, without records, also when an error ends the work.
  struct Recording_Scope {
    Trajectory_Session& session;
    const std::vector<Raster*>& pictures;
    const bool was_serial;
    ~Recording_Scope() {
      session.Drawing_Serially = was_serial;
      for (Raster* picture : pictures) picture->Stop_Recording();
    }
  } scope{*this, pictures, Drawing_Serially};
  Drawing_Serially = true;
  for (Raster* picture : pictures) picture->Start_Recording();
  draw_and_save();
}
