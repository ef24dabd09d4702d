#pragma once
// A raster picture shown as a widget: the window's plot areas. Drawing goes to the Raster it is;
// Refresh shows the picture as it is now.
#include <QImage>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Raster.h"

class Canvas : public QWidget, public Raster {
  Q_OBJECT
public:
  Canvas(int index, QWidget* parent = nullptr);

  // Shows the picture as it is now.
  void Refresh();
  // Drawn at each showing over a copy of the picture, never into it: what is on the screen only
  // and in no file or printout. While wanted() is false the picture itself is shown, uncopied.
  void Set_Overlay(std::function<bool()> wanted, std::function<void(QImage&)> overlay);
  // One more such drawing, after the one Set_Overlay gives, on the screen only as that one.
  void Add_Overlay(std::function<bool()> wanted, std::function<void(QImage&)> overlay);

signals:
  void Mouse_Down(int button, double x, double y);
  void Mouse_Up(int button, double x, double y);
  // The pointer moved with a button held (buttons as Mouse_Button_Number gives them, summed).
  void Mouse_Move(int buttons, double x, double y);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  std::function<bool()> wanted_;
  std::function<void(QImage&)> overlay_;
  std::vector<std::pair<std::function<bool()>, std::function<void(QImage&)>>> more_overlays_;
  QImage shown_;
};

// Mouse buttons as the handlers number them: 1 left, 2 right, 4 middle.
int Mouse_Button_Number(Qt::MouseButton button);
