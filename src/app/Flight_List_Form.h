#pragma once
// The list of flights in a window of its own: for each flight its file name, its colour (chosen
// from the flights' palette), whether it is shown, its own time shift and period, and a command
// that removes it. Flight 1 is the trajectory, on the main window's fields; of its row only the
// colour can be changed.
// Every change goes through the session's flight operations; the list follows what they change.
#include <QWidget>
#include <functional>

class QComboBox;
class QGridLayout;
class QPushButton;
struct Trajectory_Session;

class Flight_List_Form : public QWidget {
  Q_OBJECT
public:
  // main_clock gives the main window's shift and period texts, shown on the trajectory's row.
  Flight_List_Form(Trajectory_Session& session,
                   std::function<std::pair<QString, QString>()> main_clock);
  ~Flight_List_Form() override;
  // Builds the rows again from the session.
  void Show_Flights();
  // "Выровнять по времени": every shown flight's shift found against what they are compared
  // with, on the main window's period.
  void Command_Align_Flights_Click();

  QComboBox* Combo_Compare = nullptr;  // "эталоном", "полетом 1", "полетом 2" ...
  QPushButton* Command_Align_Flights = nullptr;

private:
  // A flight's colour list, named after its number, choosing through choose.
  QComboBox* Color_List(const QString& number, int32_t current,
                        std::function<bool(int32_t)> choose);
  void Accept_Clock(size_t index, const QString& shift_text, const QString& period_text);
  Trajectory_Session& session_;
  std::function<std::pair<QString, QString>()> main_clock_;
  QWidget* rows_ = nullptr;
  int listener_ = 0;
};

// The palette's colours as the list names them.
QString Flight_Color_Name(int32_t color);
