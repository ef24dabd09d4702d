// The recording beside the series: how the session reads a file (Load_Recording) and what it keeps
// of it (Recording_State).
#include "platform/Platform.h"
#include "session/Recording_Load.h"
#include "session/Recording_State.h"
#include "session/Session_Drawing.h"

std::shared_ptr<Recording_State> Make_Recording_State() {
  return std::make_shared<Recording_State>();
}

Recording_Options Recording_State::Options_For(const QString& path) const {
  Recording_Options options;
  options.Skip_Bad_Lines = Skip_Bad_Lines;
  if (Columns && path == Columns_File) options.Columns = Columns;
  return options;
}

Recording_Track Track_Of(Recording_Result& read, std::optional<Geodetic_Point> origin,
                         std::vector<Time_Gap> gaps) {
  Recording_Track track;
  track.T = std::move(read.T);
  track.Layout = read.Layout;
  track.Origin = origin;
  track.Gaps = std::move(gaps);
  track.Skipped = read.Skipped;
  return track;
}

const Recording_State& Trajectory_Session::Recording() const { return *recording_; }

void Trajectory_Session::Skip_Bad_Lines(bool skip) { recording_->Skip_Bad_Lines = skip; }

void Trajectory_Session::Use_Columns_For(const QString& path,
                                         const std::optional<QString>& columns) {
  recording_->Columns_File = path;
  recording_->Columns = columns;
}

Loaded_Recording Trajectory_Session::Load_Recording(const QString& path) const {
  Loaded_Recording loaded = Load_Recording_Waiting(path, recording_->Options_For(path));
  // Lines left out are said once, as a notice: the load went through.
  if (loaded.Status() == Read_Status::Whole && !loaded.Read.message.isEmpty())
    The_Platform().Notice(loaded.Read.message);
  return loaded;
}

void Trajectory_Session::Keep_Recording(Loaded_Recording& loaded, bool reference) {
  Recording_Track track = Track_Of(loaded.Read, loaded.Origin, std::move(loaded.Gaps));
  if (reference) {
    recording_->Reference = std::move(track);
  } else {
    recording_->Flight = std::move(track);
    recording_->Reference = {};
  }
}

void Trajectory_Session::Drop_Recording(bool reference) {
  (reference ? recording_->Reference : recording_->Flight) = {};
}
