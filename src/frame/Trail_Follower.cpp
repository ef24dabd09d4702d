/*
 * Repaints a window's canvases whenever the session reports a cursor move while the trail's length
 * is above 0. The subscription's callback holds this object, so the destructor must end it.
 */
#include "frame/Trail_Follower.h"

#include <algorithm>
#include <cmath>

#include "desktop/Canvas.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"

Trail_Follower::Trail_Follower(Trajectory_Session& session, std::vector<Canvas*> canvases)
    : session_(session), canvases_(std::move(canvases)) {
  listener_ = session_.Subscribe_Changes([this](Changes what) {
    if (Has(what, Change::Cursor) && session_.State().Trail_Seconds > 0) Show_Again();
  });
}

Trail_Follower::~Trail_Follower() { session_.Unsubscribe_Changes(listener_); }

void Trail_Follower::Show_Again() const {
  for (Canvas* canvas : canvases_) canvas->update();
}
