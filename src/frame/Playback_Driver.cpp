/*
 * Keeps the session's playback moving from a 16 ms timer. Each timeout measures the time passed
 * since the last one and hands it, with the period read at that moment, to the session. Whether
 * playback runs is kept in the session's state, so Play asks the session first and then starts or
 * stops the timer by what that state says.
 */
#include "frame/Playback_Driver.h"

#include "session/Trajectory_Session.h"

Playback_Driver::Playback_Driver(Trajectory_Session& session, std::function<double()> period_ms,
                                 QObject* parent)
    : QObject(parent), session_(session), period_ms_(std::move(period_ms)) {
  timer_.setInterval(Frame_Ms);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

bool Playback_Driver::Playing() const { return session_.State().Playback.Playing; }

void Playback_Driver::Play(bool on) {
  const bool was = Playing();
  session_.Play_Cursor(on);
  if (Playing()) {
    // Restarted here so that the first frame does not count the time spent paused.
    clock_.start();
    timer_.start();
  } else {
    timer_.stop();
  }
  if (was != Playing()) emit State_Changed();
}

void Playback_Driver::Toggle_Direction(bool backwards) {
  if (Playing() && session_.State().Playback.Backwards == backwards) {
    Play(false);
    return;
  }
  session_.Set_Playback_Backwards(backwards);
  Play(true);
  // Play signals only when playing starts or stops; a turn of direction during playback needs this
  // one.
  emit State_Changed();
}

void Playback_Driver::Step(int direction) {
  Play(false);
  // With View_Index 4 a step forward passes 6 and a step back passes 4; a direction of 0 counts as
  // forward.
  session_.Move_Cursor(session_.State().View_Index + 1 + (direction < 0 ? -1 : 1));
}

void Playback_Driver::Go_To_Time(double seconds) {
  session_.Move_Cursor(session_.Cursor_At_Time(seconds, period_ms_()));
}

void Playback_Driver::Set_Speed(double factor) {
  session_.Set_Playback_Speed(factor);
  emit State_Changed();
}

void Playback_Driver::Frame(double elapsed_ms) {
  if (!session_.Playback_Frame(elapsed_ms, period_ms_())) {
    timer_.stop();
    emit State_Changed();
  }
}

void Playback_Driver::Tick() {
  const double elapsed = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
  clock_.restart();
  Frame(elapsed);
}
