#pragma once
// Where a window's controls live: a plain widget at the window's origin that holds them at their
// designed places. When the screen is too small for them, that widget moves into a scroll area
// filling the window, so every control can still be reached; on a screen large enough nothing
// stands between the window and its controls.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

class QScrollArea;
class QWidget;

// Whether controls that take `contents` need scrolling inside a client area of `available`. An
// empty available size (no screen known) never asks for it.
bool Needs_Scroll_Area(QSize contents, QSize available);

// What of its screen a window may take: the screen's available geometry. A test may set its
// own screen.
QRect Available_Geometry(const QWidget* window);
inline std::function<QRect(const QWidget*)> Available_Geometry_Override;

// The client size a window gets on its screen: the available area less its frame, once the window
// manager has framed it.
QSize Available_Client_Size(const QWidget* window);

class Client_Area : public QObject {
  Q_OBJECT
public:
  // Builds the holder inside window; the window's controls are created on Holder().
  explicit Client_Area(QWidget* window);

  QWidget* Holder() const { return holder_; }
  // The scroll area the holder sits in, null while the screen is large enough.
  QScrollArea* Scroll_Area() const;

  // A control whose size follows the screen (it fills what the others leave) does not decide
  // whether the window scrolls; in a scroll area it can still be reached.
  void Follows_Screen(QWidget* control);
  // A control in the free space beyond the designed area shows only where that space is: it
  // neither decides whether the window scrolls nor widens what scrolls.
  void Outside_Design(QWidget* control);

  // Decides again with the window's screen and places the holder; the window's showing and
  // resizing call it, and a window whose controls change size after showing.
  void Fit();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QSize Contents_Size(bool all) const;
  void Place_Holder();

  QWidget* window_;
  QWidget* holder_;
  QPointer<QScrollArea> scroll_;
  std::vector<QPointer<QWidget>> follows_screen_;
  std::vector<QPointer<QWidget>> outside_design_;
};
