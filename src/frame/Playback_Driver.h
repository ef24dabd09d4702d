#pragma once
// Runs the session's playback on the window system's clock: a timer at the display's pace hands
// the session the time that really passed, so the cursor keeps real time at any frame rate.
// One driver serves every window of the run; the main window owns it.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

struct Trajectory_Session;

class Playback_Driver : public QObject {
  Q_OBJECT
public:
  // period_ms: the measurement period the playback runs at, read at each frame.
  Playback_Driver(Trajectory_Session& session, std::function<double()> period_ms,
                  QObject* parent = nullptr);

  bool Playing() const;
  // Plays (in the playback's direction) or pauses.
  void Play(bool on);
  void Toggle() { Play(!Playing()); }
  // Plays the other way round from where the cursor stands, or pauses when already so.
  void Toggle_Direction(bool backwards);
  // One sample either way (direction -1 or +1); playback pauses.
  void Step(int direction);
  // The cursor to a time in seconds from the first sample; playback goes on from there.
  void Go_To_Time(double seconds);
  void Set_Speed(double factor);
  double Period_Ms() const { return period_ms_(); }
  // One frame as the timer runs it, elapsed_ms after the last (tests and benchmarks drive it).
  void Frame(double elapsed_ms);

  static constexpr int Frame_Ms = 16;

signals:
  // Playing, direction or speed changed (the controls show it).
  void State_Changed();

private:
  void Tick();
  Trajectory_Session& session_;
  std::function<double()> period_ms_;
  QTimer timer_;
  QElapsedTimer clock_;
};
