// A run's own choices, set before its loads and saves.
#include "session/Trajectory_Session.h"

// Stores a run's choices in the session without redrawing or telling any window; the period goes
// into both its field and its tag, so it counts as already accepted.
void Trajectory_Session::Set_Draws_Pictures(bool draws) { Draws_Pictures = draws; }

void Trajectory_Session::Set_Overview_Lines_Unseen(bool unseen) { Overview_Lines_Unseen = unseen; }

void Trajectory_Session::Set_Write_Pictures_Together(bool together) {
  Write_Pictures_Together = together;
}

void Trajectory_Session::Use_Colour_By(Colour_Quantity quantity) { Colour_By = quantity; }

void Trajectory_Session::Use_Period(const QString& period_text) {
  Main_Frame.Period = period_text;
  Main_Frame.Period_Tag = period_text;
}
