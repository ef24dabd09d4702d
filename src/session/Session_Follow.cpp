// Following a trajectory file that is still being written.
#include <algorithm>
#include <new>
#include <optional>

#include "compute/Ranges.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "reader/Trajectory_Reader.h"
#include "session/Recording_State.h"
#include "session/Session_Drawing.h"

namespace {
const QString Read_Again_Notice = QStringLiteral(" (файл перечитан с начала)");

QString Vanished_Message(const QString& path) {
  return QStringLiteral("Файл ") + path +
         QStringLiteral(" больше не найден; слежение за файлом остановлено.");
}

void Append(Series& to, const Series& from, bool replace_last) {
  if (replace_last && !to.empty()) to.pop_back();
  to.insert(to.end(), from.begin(), from.end());
}

// A recording with a header goes on being read with its own columns and times.
void Read_As_Recorded(Appended_Lines& follow, const Recording_Track& flight) {
  if (flight.Layout) follow.Read_As(*flight.Layout, flight.Time_Origin);
}
}  // namespace

void Trajectory_Session::Note_Loaded(const QString& path, bool unfinished_in_series) {
  following_ = false;
  auto follow = std::make_shared<Appended_Lines>();
  std::optional<Run_Error> error;
  // A file that cannot be looked at now is reported when following is asked for.
  follow_ = follow->Start(path, static_cast<int64_t>(Data_X.size()), error, unfinished_in_series)
                ? follow
                : nullptr;
  if (follow_) Read_As_Recorded(*follow_, recording_->Flight);
}

bool Trajectory_Session::Start_Following(const QString& path) {
  // Where the load or the last following left off, while the series are what it counts.
  if (!follow_ || !follow_->Started() || follow_->Path() != path ||
      follow_->Samples() != static_cast<int64_t>(Data_X.size())) {
    auto follow = std::make_shared<Appended_Lines>();
    std::optional<Run_Error> error;
    if (!follow->Start(path, static_cast<int64_t>(Data_X.size()), error)) {
      Report_Error(QStringLiteral("Start_Following"), *error);
      follow_.reset();
      following_ = false;
      return false;
    }
    Read_As_Recorded(*follow, recording_->Flight);
    follow_ = std::move(follow);
  }
  following_ = true;
  // Room to grow into, so that an append seldom has to move a long series.
  const size_t room = Data_X.size() + Data_X.size() / 4 + (size_t(1) << 16);
  for (Series* series : {&Data_X, &Data_Y, &Data_Z})
    if (series->capacity() < room) series->reserve(room);
  return true;
}

Trajectory_Session::Follow_Step Trajectory_Session::Follow_Read() {
  if (!Following()) return {};
  // Memory run out: said once, and the following stops (every look would say it again); the
  // series keep what they held.
  std::optional<Run_Error> failure;
  // Whatever was read is counted: the windows show the count as they hear of it.
  const auto counted = [this](Follow_Step step) {
    if (step.Kind != Follow_Step::Step_Kind::Nothing && !Data_X.empty())
      Tell_Changes(Change::Counts);
    return step;
  };
  try {
    return counted(Follow_Look());
  } catch (const std::bad_alloc&) {
    failure = Run_Error(Error_Number::Out_Of_Memory);
  } catch (const Run_Error& error) {
    failure = error;
  }
  Stop_Following();
  Report_Error(QStringLiteral("Follow_File_Changed"), *failure);
  Follow_Step step;
  step.Kind = Follow_Step::Step_Kind::Stopped;
  return counted(step);
}

Trajectory_Session::Follow_Step Trajectory_Session::Follow_Look() {
  Follow_Step step;
  const QString path = follow_->Path();
  Append_Result read = follow_->Read_New(Regional_Decimal_Separator());
  const auto stop = [&] {
    Stop_Following();
    step.Kind = Follow_Step::Step_Kind::Stopped;
  };
  switch (read.status) {
    case Append_Status::Nothing_New: return step;
    case Append_Status::Vanished:
      stop();
      Msg_Box(Vanished_Message(path));
      return step;
    case Append_Status::Failed:
      stop();
      Report_Error(QStringLiteral("Read_Data"), *read.Error);
      return step;
    case Append_Status::Restart: {
      // Shrunk, replaced or rewritten: what it holds now is read from the start, once, its last
      // line left to the writer while it has no line end.
      // A recording with a header is read as its load read it; its unfinished last line is
      // then among the samples, to be replaced once it is finished.
      const bool recorded = recording_->Flight.Layout.has_value();
      Read_Result whole =
          recorded ? Read_Recording_Again(path) : Read_Trajectory_Waiting(path, true);
      if (whole.status == Read_Status::Cancelled) {
        stop();
        return step;
      }
      if (whole.status == Read_Status::Failed) {
        stop();
        Report_Error(QStringLiteral("Read_Data"), *whole.error);
        return step;
      }
      if (whole.X.empty() && whole.status == Read_Status::Whole) {
        // Nothing to show yet: the file is looked at again when it grows.
        Note_Loaded(path, recorded);
        Start_Following(path);
        return step;
      }
      Data_X = std::move(whole.X);
      Data_Y = std::move(whole.Y);
      Data_Z = std::move(whole.Z);
      Colouring_Grew(0);  // none of the samples is what it was
      step.Kind = Follow_Step::Step_Kind::Read_Again;
      step.Rescale = true;
      step.Notice = Read_Again_Notice;
      Note_Loaded(path, recorded);
      if (whole.status == Read_Status::Damaged)
        Msg_Box(whole.message, Message_Buttons::Ok);
      else
        Start_Following(path);
      break;
    }
    case Append_Status::Appended:
    case Append_Status::Damaged: {
      if (recording_->Flight.Layout)
        Follow_Recording_Grew(read,
                              static_cast<int64_t>(Data_X.size()) - (read.Replace_Last ? 1 : 0));
      // Whether the scales still hold every new sample.
      const Limits_Record& lim = Limits;
      for (size_t i = 0; i < read.X.size() && !step.Rescale; ++i)
        step.Rescale = read.X[i] < lim.Min_X || read.X[i] > lim.Max_X || read.Y[i] < lim.Min_Y ||
                       read.Y[i] > lim.Max_Y || read.Z[i] < lim.Min_Z || read.Z[i] > lim.Max_Z;
      // With no sample to replace it, the last one goes: Append takes it away, and only it.
      const bool drop_last = read.Replace_Last && read.X.empty();
      const auto kept = static_cast<int64_t>(Data_X.size()) - (read.Replace_Last ? 1 : 0);
      Append(Data_X, read.X, read.Replace_Last);
      Append(Data_Y, read.Y, read.Replace_Last);
      Append(Data_Z, read.Z, read.Replace_Last);
      Colouring_Grew(kept);
      step.Kind = Follow_Step::Step_Kind::Grew;
      if (read.status == Append_Status::Damaged) {
        Stop_Following();
        Msg_Box(read.Message, Message_Buttons::Ok);
        if (read.X.empty() && !drop_last) step.Kind = Follow_Step::Step_Kind::Stopped;
      }
      break;
    }
  }
  if (Data_X.empty()) return step;
  Last_Index = static_cast<int32_t>(Data_X.size() - 1);
  Count_Max = Last_Index + 1;
  Time_Max = Last_Index;
  // The time plots need a coarser entry of their lists once the recording outgrows the one
  // chosen (a recording too long for every entry keeps the last).
  if (Fitted_Time_Max > 0)
    for (size_t k = 3; k <= 5 && !step.Rescale; ++k) {
      const double needed = Limits.Width_Units[k] * Time_Max / Fitted_Time_Max;
      step.Rescale = Scale_Index_For(Scale_Entries[2 * k + 1], needed) !=
                     static_cast<int>(Limits.Width_Index[k]);
    }
  return step;
}

bool Trajectory_Session::Following() const { return following_ && follow_ && follow_->Started(); }
