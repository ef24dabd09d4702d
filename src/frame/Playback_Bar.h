#pragma once
// The playback controls: play either way and pause, one sample either way, the speed as a factor
// of real time and a typed time in seconds. They sit in a window's free space and act on the
// session's cursor through the run's one driver.
#include <QGroupBox>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Playback_Driver;
struct Trajectory_Session;

// The controls' texts.
extern const QString Playback_Caption;  // "Воспроизведение"
extern const QString Play_Text, Play_Back_Text, Pause_Text, Step_Back_Text, Step_Text;
extern const QString Speed_Label_Text, Time_Label_Text;

class Playback_Bar : public QGroupBox {
  Q_OBJECT
public:
  Playback_Bar(Trajectory_Session& session, Playback_Driver& driver, QWidget* parent);
  ~Playback_Bar() override;

  QPushButton* Command_Play_Back = nullptr;
  QPushButton* Command_Play = nullptr;
  QPushButton* Command_Step_Back = nullptr;
  QPushButton* Command_Step = nullptr;
  QDoubleSpinBox* Spin_Speed = nullptr;
  QLineEdit* Text_Time = nullptr;

private:
  void Show_State();
  void Show_Time();
  Trajectory_Session& session_;
  Playback_Driver& driver_;
  int listener_ = 0;
};
