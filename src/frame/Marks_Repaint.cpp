/*
 * Subscribes to the session's changes and refreshes each canvas when the markers are among them;
 * the canvases are plain pointers and must stay valid while it is subscribed.
 */
#include "frame/Marks_Repaint.h"

#include "desktop/Canvas.h"
#include "session/Trajectory_Session.h"

Marks_Repaint::Marks_Repaint(Trajectory_Session& session, std::vector<Canvas*> canvases,
                             QObject* parent)
    : QObject(parent), session_(session), canvases_(std::move(canvases)) {
  listener_ = session_.Subscribe_Changes([this](Changes what) {
    if (!Has(what, Change::Marks)) return;
    for (Canvas* canvas : canvases_) canvas->Refresh();
  });
}

// The callback captures this object, so it must not outlive it.
Marks_Repaint::~Marks_Repaint() { session_.Unsubscribe_Changes(listener_); }
