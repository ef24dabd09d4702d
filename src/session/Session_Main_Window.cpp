// The main window as a view of the session: the overview it shows, the frame and lists it takes
// and shows, and start-up's texts.
#include "platform/Error_Guard.h"
#include "session/Session_Drawing.h"

// The session holds the main window's state and changes it through these methods: a frame, the
// positions of the scale lists and a few texts. Main_View copies the state into plain values for
// the window to show, and several of the changes are announced through Tell_Changes. Overview
// drawing goes to pictures lent by Show_Overview_On, which also points the target's frame at
// Main_Frame, and after Stop_Showing_Overview to the session's own.
void Trajectory_Session::Show_Overview_On(const Overview_Target& target, Raster* print_picture) {
  shown_overview_ = target;
  shown_overview_->frame = &Main_Frame;
  shown_print_ = print_picture;
}

void Trajectory_Session::Stop_Showing_Overview() {
  shown_overview_.reset();
  shown_print_ = nullptr;
}

Raster& Trajectory_Session::Overview_Picture(int k) {
  const auto kk = static_cast<size_t>(k);
  // No range check on k, and a shown target must hold a real picture for it, as the pointer is
  // followed unchecked.
  return shown_overview_ ? *shown_overview_->pictures[kk] : Pictures[kk];
}

Main_View_Values Trajectory_Session::Main_View() const {
  Main_View_Values view;
  view.frame = Main_Frame;
  view.scale_position = Scale_Position;
  view.shown_sample = Cursor_Sample();
  view.count_max = Count_Max;
  view.drawn = overview_drawn_;
  return view;
}

void Trajectory_Session::Take_Main_Frame(const Frame_Values& shown) {
  // The tags keep the last accepted shift and period. Assigning the whole frame would overwrite
  // them, so they are put back afterwards; only accepting moves them on.
  const QString shift_tag = Main_Frame.Deviation_Time_Tag, period_tag = Main_Frame.Period_Tag;
  Main_Frame = shown;
  Main_Frame.Deviation_Time_Tag = shift_tag;
  Main_Frame.Period_Tag = period_tag;
}

void Trajectory_Session::Accept_Period() {
  Main_Frame.Period_Tag = Main_Frame.Period;
  Tell_Changes(Change::Fields);
}

void Trajectory_Session::Accept_Shift() {
  Main_Frame.Deviation_Time_Tag = Main_Frame.Deviation_Time;
  Tell_Changes(Change::Fields);
}

void Trajectory_Session::Scale_Picked(int Index, int position, bool redraw) {
  const QStringList& entries = Scale_Entries[static_cast<size_t>(Index)];
  // A list of 6 entries takes 0 to 5; a 6 becomes -1, no choice.
  if (position < 0 || position >= entries.size()) position = -1;
  int& current = Scale_Position[static_cast<size_t>(Index)];
  // Compared before the assignment below, as afterwards the two would always be equal. The click
  // runs even for the same entry; only the announcement depends on a move.
  const bool moved = current != position;
  current = position;
  Combo_Scale_Click(Index, redraw);
  if (moved) Tell_Changes(Change::Lists);
}

void Trajectory_Session::Choose_Designed_Scales() {
  Scale_Position.fill(-1);
  for (int i = 1; i <= 12; ++i) Choose_Scale(i, 5, false);
  Scales_Chosen = true;
}

std::optional<QString> Trajectory_Session::Read_Main_Frame_Settings(const QString& settings_file) {
  const std::optional<QString> folder = Read_Frame_Settings(settings_file, Main_Frame);
  if (folder) Tell_Changes(Change::Fields);
  return folder;
}

void Trajectory_Session::Use_Settings_File(const QString& path) { Settings_File = path; }

void Trajectory_Session::Take_Program_Title(const QString& title) {
  Program_Title = title;
  Tell_Changes(Change::Title);
}

void Trajectory_Session::Take_Help_Text(const QString& text) { Help_Text = text; }

bool Trajectory_Session::Help_First_Shown() {
  if (Help_Shown) return false;
  Help_Shown = true;
  return true;
}

void Trajectory_Session::Choose_Full_Picture(int index) {
  // Kept in 16 bits, so an index above 32767 would not survive.
  Full_Picture_Index = static_cast<int16_t>(index);
}
