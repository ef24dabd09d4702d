// The playback's controls as operations: the window's timer and buttons change it only here.
#include "session/Trajectory_Session.h"

void Trajectory_Session::Play_Cursor(bool on) {
  Playback.Play(on, View_Index + 1, Cursor_First(), Cursor_Last());
  // A start at the other end moves the cursor there first.
  if (Playback.Playing && Playback.Position() != View_Index + 1)
    Move_Cursor(static_cast<int32_t>(Playback.Position()));
}

void Trajectory_Session::Set_Playback_Backwards(bool backwards) { Playback.Backwards = backwards; }

void Trajectory_Session::Set_Playback_Speed(double factor) { Playback.Set_Speed(factor); }
