#pragma once
// The markers' and events' keys in every plot window: "[" sets A and "]" sets B at the cursor
// (by the key's place too, so a Russian layout's "х" and "ъ" do as well), Shift+F8 and Shift+F7
// take the cursor to the next and the previous event, Ctrl+E adds an event at the cursor after
// asking its label.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct Trajectory_Session;
class QWidget;

class Mark_Keys : public QObject {
  Q_OBJECT
public:
  static constexpr int Next_Event_Key = Qt::Key_F8;      // with Shift
  static constexpr int Previous_Event_Key = Qt::Key_F7;  // with Shift

  // period_ms: the measurement period events' times are taken at, read at each key.
  Mark_Keys(Trajectory_Session& session, std::function<double()> period_ms, QObject* parent);
  ~Mark_Keys() override;

  // Asks a new event's label in a window; none when the user cancels.
  static std::optional<QString> Ask_Event_Label(QWidget* window, const QString& label = {});
  // Adds an event at the cursor with a label asked in window; a label an events file cannot hold
  // is said and nothing added.
  static void Add_Event_At_Cursor(Trajectory_Session& session, double period_ms, QWidget* window);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  Trajectory_Session& session_;
  std::function<double()> period_ms_;
};
