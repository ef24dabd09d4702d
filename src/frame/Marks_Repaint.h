#pragma once
// Repaints a window's canvases at each change of the markers, whose marks are drawn over them on
// the screen: a child of the window, so it stops listening when the window goes.
#include <QObject>
#include <vector>

class Canvas;
struct Trajectory_Session;

class Marks_Repaint : public QObject {
  Q_OBJECT
public:
  Marks_Repaint(Trajectory_Session& session, std::vector<Canvas*> canvases, QObject* parent);
  ~Marks_Repaint() override;

private:
  Trajectory_Session& session_;
  std::vector<Canvas*> canvases_;
  int listener_ = 0;
};
