// The shared cursor: one shown sample for every window, moved by typing, picking or playback.
#include <algorithm>
#include <cmath>

#include "compute/Sample_Clock.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"

int Trajectory_Session::Subscribe_Changes(Change_Listener listener) {
  const int id = next_change_listener_++;
  change_listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Trajectory_Session::Unsubscribe_Changes(int id) {
  std::erase_if(change_listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Trajectory_Session::Tell_Changes(Changes what) {
  // A listener may close its window and unsubscribe while it is told: tell a copy.
  const auto listeners = change_listeners_;
  for (const auto& [id, listener] : listeners)
    if (std::any_of(change_listeners_.begin(), change_listeners_.end(),
                    [id = id](const auto& entry) { return entry.first == id; }))
      listener(what);
}

int32_t Trajectory_Session::Move_Cursor(int32_t sample) {
  if (Cursor_First() > Cursor_Last() || Data_X.empty()) return 0;
  sample = std::clamp(sample, Cursor_First(), Cursor_Last());
  View_Index = sample - 1;
  Main_Frame.View_Value = QString::number(sample);
  Playback.Stand_At(sample);
  Tell_Changes(Change::Cursor);
  return sample;
}

int32_t Trajectory_Session::Cursor_At_Time(double seconds, double period_ms) const {
  if (Cursor_First() > Cursor_Last()) return 0;
  // A recording with a time column: the sample nearest to that time of the file.
  if (const std::span<const double> times = Flight_Times(); !times.empty()) {
    if (std::isnan(seconds)) return Cursor_First();
    const int64_t nearest = Sample_Clock::Nearest(times.first(size_t(Cursor_Last())), seconds) + 1;
    return static_cast<int32_t>(std::clamp<int64_t>(nearest, Cursor_First(), Cursor_Last()));
  }
  if (!(period_ms > 0) || std::isnan(seconds)) return Cursor_First();
  const double steps = seconds * 1000.0 / period_ms;
  if (!(steps < static_cast<double>(Cursor_Last()))) return Cursor_Last();
  // Samples are 1-based: sample 1 stands at 0 s.
  const int64_t sample = static_cast<int64_t>(std::nearbyint(std::max(steps, 0.0))) + 1;
  return static_cast<int32_t>(std::clamp<int64_t>(sample, Cursor_First(), Cursor_Last()));
}

double Trajectory_Session::Cursor_Time(double period_ms) const {
  if (const std::span<const double> times = Flight_Times();
      !times.empty() && View_Index >= 0 && size_t(View_Index) < times.size())
    return times[size_t(View_Index)];
  return static_cast<double>(View_Index) * period_ms / 1000.0;
}

double Trajectory_Session::Playback_Period_Ms(const QString& period_text) {
  const std::optional<double> period = Text_To_Real_Opt(period_text);
  return period && *period >= 1 && std::isfinite(*period) ? *period : 1000.0;
}

bool Trajectory_Session::Playback_Frame(double elapsed_ms, double period_ms) {
  if (!Playback.Playing || Cursor_First() > Cursor_Last()) {
    Playback.Playing = false;
    return false;
  }
  const std::span<const double> times = Flight_Times();
  const int64_t reached =
      times.empty() ? Playback.Advance(elapsed_ms, period_ms, Cursor_First(), Cursor_Last())
                    : Playback.Advance_Timed(elapsed_ms, times, Cursor_First(), Cursor_Last());
  const double position = Playback.Position();
  if (reached != View_Index + 1) Move_Cursor(static_cast<int32_t>(reached));
  // The move stands the playback on a whole sample; keep the part of a sample already run.
  Playback.Stand_At(position);
  return Playback.Playing;
}
