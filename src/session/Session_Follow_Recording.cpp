// Following a recording with a header that is still being written: the lines added carry the
// same columns, times and positions as those the load read.
#include <algorithm>
#include <cmath>

#include "compute/Local_Geodesy.h"
#include "compute/Recording_Times.h"
#include "reader/Appended_Lines.h"
#include "reader/Trajectory_Reader.h"
#include "session/Recording_Load.h"
#include "session/Recording_State.h"
#include "session/Trajectory_Session.h"

namespace {
void Keep_First(Append_Result& read, size_t count) {
  for (Series* series : {&read.X, &read.Y, &read.Z, &read.T})
    if (series->size() > count) series->resize(count);
}

// The lines before this one: the header and the samples.
int64_t Line_Of(int64_t sample) { return sample + 2; }
}  // namespace

void Trajectory_Session::Follow_Recording_Grew(Append_Result& read, int64_t kept) {
  Recording_Track& flight = recording_->Flight;
  const bool timed = flight.Timed() || !read.T.empty();
  if (timed) {
    // The new times go on from the last one kept; one that does not ends the new samples there,
    // as a damaged line does.
    const size_t kept_times = std::min<size_t>(flight.T.size(), size_t(std::max<int64_t>(kept, 0)));
    // The gaps are kept up to date line by line rather than found again over every sample.
    if (!flight.Growing) flight.Growing = std::make_shared<Growing_Gaps>();
    if (!flight.Growing->Covers(flight.T)) flight.Growing->Reset(flight.T);
    flight.Growing->Truncate(flight.T, kept_times);
    flight.T.resize(kept_times);
    double before = flight.T.empty() ? 0 : flight.T.back();
    for (size_t k = 0; k < read.T.size(); ++k) {
      const bool first_ever = flight.T.empty() && k == 0;
      if (!first_ever && !(read.T[k] > before)) {
        const int64_t line = Line_Of(kept + int64_t(k));
        read.status = Append_Status::Damaged;
        read.Bad_Line = line;
        read.Message = Time_Fault_Message(File_Name, line, read.T[k] == before);
        Keep_First(read, k);
        break;
      }
      before = read.T[k];
    }
  }
  if (flight.Layout && flight.Layout->Kind == Position_Kind::Geographic && !read.X.empty()) {
    if (!flight.Origin) {
      // The first samples of a file that had none at its load: they give the origin.
      const Local_Conversion local = Convert_To_Local(read.X, read.Y, read.Z, 1);
      if (local.Bad_Sample) {
        const int64_t line = Line_Of(kept + *local.Bad_Sample);
        read.status = Append_Status::Damaged;
        read.Bad_Line = line;
        read.Message = Position_Fault_Message(File_Name, line);
        Keep_First(read, 0);
      } else {
        flight.Origin = local.Origin;
      }
    } else {
      for (size_t k = 0; k < read.X.size(); ++k) {
        const Geodetic_Point point{read.X[k], read.Y[k], read.Z[k]};
        if (!(std::isfinite(point.Latitude) && std::isfinite(point.Longitude) &&
              std::isfinite(point.Altitude) && std::fabs(point.Latitude) <= 90)) {
          const int64_t line = Line_Of(kept + int64_t(k));
          read.status = Append_Status::Damaged;
          read.Bad_Line = line;
          read.Message = Position_Fault_Message(File_Name, line);
          Keep_First(read, k);
          break;
        }
        const Local_Point local = To_Local(*flight.Origin, point);
        read.X[k] = local.East;
        read.Y[k] = local.North;
        read.Z[k] = local.Up;
      }
    }
  }
  if (timed) {
    flight.T.insert(flight.T.end(), read.T.begin(), read.T.end());
    flight.Growing->Append(flight.T);
    flight.Gaps = flight.Growing->Gaps(flight.T);
  }
}

Read_Result Trajectory_Session::Read_Recording_Again(const QString& path) {
  Loaded_Recording loaded = Load_Recording_Waiting(path, recording_->Options_For(path));
  Recording_Result& read = loaded.Read;
  Read_Result whole;
  whole.status = read.status;
  whole.bad_line = read.bad_line;
  whole.message = read.message;
  whole.error = read.error;
  if (read.status == Read_Status::Whole || read.status == Read_Status::Damaged) {
    // A damaged time or position leaves the samples after it unchecked: they are not kept.
    size_t good = read.X.size();
    if (const auto fault = First_Time_Fault(read.T)) good = std::min(good, size_t(fault->Sample));
    if (read.Layout && read.Layout->Kind == Position_Kind::Geographic && !loaded.Origin) good = 0;
    for (Series* series : {&read.X, &read.Y, &read.Z, &read.T})
      if (series->size() > good) series->resize(good);
    if (read.status == Read_Status::Damaged) loaded.Gaps = Find_Gaps(read.T);
    whole.X = std::move(read.X);
    whole.Y = std::move(read.Y);
    whole.Z = std::move(read.Z);
    recording_->Flight = Track_Of(read, loaded.Origin, std::move(loaded.Gaps));
  }
  return whole;
}
