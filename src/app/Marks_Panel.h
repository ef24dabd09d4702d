#pragma once
// The main window's markers and events: set A and B at the cursor, clear them, the interval's
// figures in a compact read-out (copied with Ctrl+C), and the events (load, save, add at the
// cursor, rename, delete, and a list that takes the cursor to the one chosen). A panel in the
// free space right of the plots, below the playback controls.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
struct Trajectory_Session;
struct Interval_Figures;

class Marks_Panel : public QWidget {
  Q_OBJECT
public:
  // period_ms: the measurement period; with_reference: whether the figures take the reference.
  Marks_Panel(Trajectory_Session& session, std::function<double()> period_ms,
              std::function<bool()> with_reference, QWidget* parent);
  ~Marks_Panel() override;

  QPushButton* Command_Mark_A = nullptr;
  QPushButton* Command_Mark_B = nullptr;
  QPushButton* Command_Clear_Marks = nullptr;
  QPushButton* Command_Copy_Interval = nullptr;
  QLabel* Label_Interval = nullptr;
  QComboBox* Combo_Events = nullptr;
  QPushButton* Command_Load_Events = nullptr;
  QPushButton* Command_Save_Events = nullptr;
  QPushButton* Command_Add_Event = nullptr;
  QPushButton* Command_Rename_Event = nullptr;
  QPushButton* Command_Delete_Event = nullptr;

  // Where "Сохранить события" writes: the file chooser (a test may put its own).
  std::function<std::optional<QString>()> Choose_Save_Path;
  std::function<std::optional<QString>()> Choose_Open_Path;

  // The read-out and the events' list as the session has them now.
  void Show_Marks();
  // The interval's figures as the report prints them (what Ctrl+C copies); empty while a marker
  // is unset.
  QString Interval_Text();

private:
  void Command_Copy_Interval_Click();
  void Command_Load_Events_Click();
  void Command_Save_Events_Click();
  void Command_Rename_Event_Click();
  void Command_Delete_Event_Click();
  void Combo_Events_Click(int index);
  Trajectory_Session& session_;
  std::function<double()> period_ms_;
  std::function<bool()> with_reference_;
  int listener_ = 0;
  uint64_t listed_version_ = ~uint64_t{0};  // the events the list shows
};

// The read-out's lines for a stretch (figures with the regional decimal separator). With the
// session, A's and B's times are its trajectory's own when it has a time column, and the axes
// carry the names it shows (E, N, U for such a trajectory).
QString Interval_Read_Out(const Interval_Figures& figures, double period_ms,
                          const Trajectory_Session* session = nullptr);
// With several flights: the trajectory's lines, then a line a further flight (its number and file
// name, duration, path and mean speed).
QString Interval_Flights_Read_Out(const std::vector<Interval_Figures>& flights,
                                  const std::vector<QString>& names, double period_ms,
                                  const Trajectory_Session* session = nullptr);
