#pragma once
// The trail of the last seconds before the cursor on a window's plots: each canvas draws it over
// a copy of its picture at each showing (on the screen only), and every move of the cursor shows
// them again while the trail is on.
#include <QString>
#include <vector>

class Canvas;
struct Trajectory_Session;

class Trail_Follower {
public:
  Trail_Follower(Trajectory_Session& session, std::vector<Canvas*> canvases);
  ~Trail_Follower();
  Trail_Follower(const Trail_Follower&) = delete;
  Trail_Follower& operator=(const Trail_Follower&) = delete;
  // Shows the canvases again (the trail's length changed).
  void Show_Again() const;

private:
  Trajectory_Session& session_;
  std::vector<Canvas*> canvases_;
  int listener_ = 0;
};
