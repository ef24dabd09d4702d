#pragma once
// The playback controls: play either way and pause, one sample either way, the speed as a factor
// of real time and a typed time in seconds. They sit in a window's free space and act on the
// session's cursor through the run's one driver; they wait, disabled, until a trajectory is
// loaded.
#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;
class Playback_Driver;
class Speed_Box;
struct Trajectory_Session;

// The controls' texts.
extern const QString Playback_Caption;  // "Воспроизведение"
extern const QString Play_Text, Play_Back_Text, Pause_Text, Step_Back_Text, Step_Text;
extern const QString Speed_Label_Text, Time_Label_Text;
// The word under the speed when a typed factor was brought into the range: "Наибольшая скорость
// ×100" or "Наименьшая скорость ×0,1".
extern const QString Fastest_Note_Text, Slowest_Note_Text;

class Playback_Bar : public QGroupBox {
  Q_OBJECT
public:
  Playback_Bar(Trajectory_Session& session, Playback_Driver& driver, QWidget* parent);
  ~Playback_Bar() override;

  // A trajectory was loaded (or let go): playback pauses, the controls are enabled while there is
  // something to play, and the time is the new cursor's at the period then typed.
  void Set_Loaded(bool loaded);
  // The time again, as a new period gives it.
  void Refresh_Time() { Show_Time(); }

  QPushButton* Command_Play_Back = nullptr;
  QPushButton* Command_Play = nullptr;
  QPushButton* Command_Step_Back = nullptr;
  QPushButton* Command_Step = nullptr;
  Speed_Box* Spin_Speed = nullptr;
  QLineEdit* Text_Time = nullptr;
  QLabel* Label_Speed_Note = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Show_State();
  void Show_Time(bool even_while_typed = false);
  Trajectory_Session& session_;
  Playback_Driver& driver_;
  int listener_ = 0;
};
