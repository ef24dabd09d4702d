// The picture run's overview save, from the drawing the run made last.
#include <algorithm>

#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "session/Session_Drawing.h"

bool Trajectory_Session::Save_Pictures_After(const std::function<bool()>& last_drawing) {
  std::vector<Raster*> pictures;
  for (int k = 0; k < 6; ++k) pictures.push_back(&Overview_Picture(k));
  bool drawn = false;
  // For a vector format the drawing runs as the save's own would, on one thread keeping records;
  // the save then writes those records.
  Recording_Pictures(pictures, [&] {
    drawn = last_drawing();
    if (!drawn) return;
    const bool recorded = std::all_of(pictures.begin(), pictures.end(), [](const Raster* p) {
      return p->Record() && p->Record()->Complete();
    });
    // A drawing that kept no whole record (the format changed with the step, or something drew
    // past the record) is drawn again by the usual save.
    if (!Is_Vector(Save_Format) || !recorded) {
      Command_Save_Pictures_Click();
      return;
    }
    Guarded(QStringLiteral("Command_Save_Pictures_Click"), [&] {
      Save_Overview_Files();
      Msg_Box(Pictures_Saved_Message);
    });
  });
  return drawn;
}
