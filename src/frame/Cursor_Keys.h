#pragma once
#include <QString>
#include <cstdint>
#include <functional>
// The cursor's keys in every window that shows it (the program's plot windows, and those served as
// they are): Space plays and
// pauses wherever the focus is but on a button or a check box, which Space presses or ticks as
// ever; F7 and F8 step one sample back and forward. Enter (or Return) presses a focused button too.
#include <QObject>
#include <cstdint>

class QWidget;

class Playback_Driver;

class Cursor_Keys : public QObject {
  Q_OBJECT
public:
  static constexpr int Step_Back_Key = Qt::Key_F7;
  static constexpr int Step_Key = Qt::Key_F8;

  // Watches the keys of the whole application while it lives.
  Cursor_Keys(Playback_Driver& driver, QObject* parent);
  ~Cursor_Keys() override;
  // The keys act in window too: a window that shows the cursor without being a plot window (the
  // analysis window).
  static void Serve(QWidget* window);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  Playback_Driver& driver_;
};

// Whether a press of button (1 left, 2 right, 4 middle) on a picture picks a sample: Ctrl with
// the left button, which no other action of the windows tells from a plain click.
bool Picks_Sample(int button);
// Whether Shift and Ctrl are held now, as a press that starts a marker's drag has them.
bool Shift_Ctrl_Held();
// A picked sample taken: with Shift too (Shift+Ctrl+click) it moves a marker as the session's
// Mark_To_Move chooses; otherwise the cursor goes there.
struct Trajectory_Session;
void Take_Picked_Sample(Trajectory_Session& session, int32_t sample);
// A marker's drag on a picture, dragged its state (0 A, 1 B, -1 none), sample_at the sample
// (0-based, -1 none) under the pointer, reported under handler. A left press with Shift+Ctrl sets
// or moves a marker as a Shift+Ctrl+click does, and that marker follows the pointer (none on a
// hidden flight 1, where it could not be seen); another button during a drag is taken and does
// nothing. True when the press was the drag's.
bool Start_Mark_Drag(Trajectory_Session& session, int& dragged, int button, const QString& handler,
                     const std::function<int64_t()>& sample_at);
// The release: the dragged marker put at the sample there, the drag over. True when it was the
// drag's.
bool End_Mark_Drag(Trajectory_Session& session, int& dragged, int button, const QString& handler,
                   const std::function<int64_t()>& sample_at);
