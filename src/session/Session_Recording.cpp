// The recording beside the series: how the session reads a file (Load_Recording) and what it keeps
// of it (Recording_State).
#include <algorithm>

#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "session/Column_Choices.h"
#include "session/Recording_Load.h"
#include "session/Recording_State.h"
#include "session/Session_Drawing.h"

// Turns a file path into a recording kept beside the series. A load builds its options from the
// state behind recording_, settles doubtful columns through a kept choice or the asker, and
// returns the result without changing that state; Keep_Recording then stores it as the flight or
// the reference. The skip flag, the asker and any columns therefore have to be set before the load
// they are meant for.
std::shared_ptr<Recording_State> Make_Recording_State() {
  return std::make_shared<Recording_State>();
}

Recording_Options Recording_State::Options_For(const QString& path) const {
  Recording_Options options;
  options.Skip_Bad_Lines = Skip_Bad_Lines;
  // Columns set for one path win over the session's. Paths are compared as text, so another
  // spelling of the same file does not match.
  if (Columns && path == Columns_File) options.Columns = Columns;
  if (!options.Columns && Session_Columns.contains(path)) options.Columns = Session_Columns[path];
  return options;
}

// Moves the times out of the read result, so read.T must not be used afterwards. Columns is left
// for Keep_Recording to fill.
Recording_Track Track_Of(Recording_Result& read, std::optional<Geodetic_Point> origin,
                         std::vector<Time_Gap> gaps) {
  Recording_Track track;
  track.T = std::move(read.T);
  track.Layout = read.Layout;
  track.Origin = origin;
  track.Gaps = std::move(gaps);
  track.Skipped = read.Skipped;
  track.Time_Origin = read.Time_Origin;
  return track;
}

const Recording_State& Trajectory_Session::Recording() const { return *recording_; }

QString Trajectory_Session::Read_Out_Head(int axis) const {
  const auto& layout = recording_->Flight.Layout;
  const bool east_north_up = layout && layout->Kind != Position_Kind::Cartesian;
  const char* const letters = east_north_up ? "ENU" : "XYZ";
  // The clamp keeps the index inside the three letters: axis 1 gives "N: " or "Y: ", and axis 7 is
  // read as 2.
  return QLatin1Char(letters[std::clamp(axis, 0, 2)]) + QStringLiteral(": ");
}

QString Trajectory_Session::Period_Note() const {
  static const QString note = QStringLiteral("Период берется из файла и не используется");
  return recording_->Flight.Timed() ? note : QString();
}

void Trajectory_Session::Skip_Bad_Lines(bool skip) { recording_->Skip_Bad_Lines = skip; }

bool Trajectory_Session::Skipping_Bad_Lines() const { return recording_->Skip_Bad_Lines; }

void Trajectory_Session::Use_Session_Columns(const QHash<QString, QString>& columns) {
  // Replaces the whole table rather than adding to it, which lets Open_Session put the former one
  // back.
  recording_->Session_Columns = columns;
}

void Trajectory_Session::Use_Columns_For(const QString& path,
                                         const std::optional<QString>& columns) {
  recording_->Columns_File = path;
  recording_->Columns = columns;
}

Column_Question Question_For(const QString& path, const Recording_Preview& preview) {
  Column_Question question;
  question.File = path;
  question.Lines = preview.Lines;
  // The piece after the last line end is no line.
  if (!question.Lines.isEmpty() && question.Lines.back().isEmpty()) question.Lines.removeLast();
  if (!preview.Layout) return question;
  const Recording_Layout& layout = *preview.Layout;
  question.Names = layout.Names;
  question.Doubt = layout.Doubt;
  QStringList columns;
  if (layout.Time_Column >= 0) columns << QString::number(layout.Time_Column + 1);
  // A position column not found is suggested by its place, held to the columns there are: with
  // none found, no time column and two columns in all, the suggestion is "1,2,2".
  for (int k = 0; k < 3; ++k)
    columns << QString::number(layout.Position[k] >= 0 ? layout.Position[k] + 1
                                                       : std::min(k + 1, layout.Columns));
  question.Suggested = columns.join(QLatin1Char(','));
  return question;
}

void Trajectory_Session::Ask_Columns_With(Column_Asker asker, const QString& choices_file) {
  recording_->Ask_Columns = std::move(asker);
  recording_->Choices_File = choices_file;
}

Loaded_Recording Trajectory_Session::Load_Recording(const QString& path) const {
  Recording_Options options = recording_->Options_For(path);
  // A header whose columns are in doubt: the choice kept for it, or the user's.
  std::optional<QStringList> remember_for;
  if (!options.Columns && recording_->Ask_Columns) {
    const Recording_Preview preview = Preview_Recording(path);
    // A file with no layout at all is not asked about; it goes on to the reader with no columns
    // chosen.
    if (preview.Layout && (!preview.Layout->Certain || !preview.Layout->Complete())) {
      const Column_Choices choices(recording_->Choices_File);
      options.Columns = choices.Find(preview.Layout->Names);
      if (!options.Columns) {
        options.Columns = recording_->Ask_Columns(Question_For(path, preview));
        if (!options.Columns) {
          Loaded_Recording cancelled;
          cancelled.Read.status = Read_Status::Cancelled;
          return cancelled;
        }
        // Set only for an answer just given, so a choice found in the file is not written again.
        // It also means options.Columns holds a value when Remember runs.
        remember_for = preview.Layout->Names;
      }
    }
  }
  Loaded_Recording loaded = Load_Recording_Waiting(path, options);
  loaded.Columns = options.Columns;
  // Kept only once it read: a choice that does not fit is asked again next time.
  if (remember_for && loaded.Status() == Read_Status::Whole)
    Guarded(QStringLiteral("Remember_Columns"), [&] {
      Column_Choices(recording_->Choices_File).Remember(*remember_for, *options.Columns);
    });
  // Lines left out are said once, as a notice: the load went through.
  if (loaded.Status() == Read_Status::Whole && !loaded.Read.message.isEmpty())
    The_Platform().Notice(loaded.Read.message);
  return loaded;
}

void Trajectory_Session::Keep_Recording(Loaded_Recording& loaded, bool reference) {
  Recording_Track track = Track_Of(loaded.Read, loaded.Origin, std::move(loaded.Gaps));
  track.Columns = loaded.Columns;
  if (reference) {
    recording_->Reference = std::move(track);
  } else {
    recording_->Flight = std::move(track);
    // A new flight drops the old reference's track, so a flight has to be kept before its
    // reference.
    recording_->Reference = {};
  }
}

// Clears the track only; the series and the loaded flag are the caller's to clear, as
// Drop_Reference does.
void Trajectory_Session::Drop_Recording(bool reference) {
  (reference ? recording_->Reference : recording_->Flight) = {};
}
