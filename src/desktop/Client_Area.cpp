#include "desktop/Client_Area.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

#include "desktop/Twips.h"

namespace {

// The margin kept right of and below the last control when the contents scroll, as the designed
// windows keep it at their left and top edges.
constexpr int Scroll_Margin_Twips = 120;

// The keys belong to the window's controls and commands (the full-screen view pans with the
// arrows), not to the area around them; it scrolls by the wheel and its bars.
class Client_Scroll_Area : public QScrollArea {
public:
  using QScrollArea::QScrollArea;

protected:
  void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

}  // namespace

bool Needs_Scroll_Area(QSize contents, QSize available) {
  if (available.isEmpty()) return false;
  return contents.width() > available.width() || contents.height() > available.height();
}

QRect Available_Geometry(const QWidget* window) {
  if (Available_Geometry_Override) return Available_Geometry_Override(window);
  const QScreen* display =
      window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return display ? display->availableGeometry() : QRect();
}

QSize Available_Client_Size(const QWidget* window) {
  const QSize area = Available_Geometry(window).size();
  // Before the window manager has framed the window both rectangles are the same.
  const QSize frame = window->frameGeometry().size() - window->geometry().size();
  return (area - frame).expandedTo(QSize(0, 0));
}

Client_Area::Client_Area(QWidget* window)
    : QObject(window), window_(window), holder_(new QWidget(window)) {
  holder_->setObjectName(QStringLiteral("Client_Area"));
  holder_->setGeometry(window->rect());
  window->installEventFilter(this);
}

QScrollArea* Client_Area::Scroll_Area() const { return scroll_.data(); }

void Client_Area::Follows_Screen(QWidget* control) { follows_screen_.emplace_back(control); }

void Client_Area::Outside_Design(QWidget* control) { outside_design_.emplace_back(control); }

QSize Client_Area::Contents_Size(bool all) const {
  const auto listed = [](const std::vector<QPointer<QWidget>>& list, const QWidget* control) {
    return std::any_of(list.begin(), list.end(),
                       [control](const QPointer<QWidget>& w) { return w == control; });
  };
  QRect extent;
  for (QObject* child : holder_->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || control->isWindow() || control->isHidden()) continue;
    if (listed(outside_design_, control)) continue;
    if (!all && listed(follows_screen_, control)) continue;
    extent |= control->geometry();
  }
  if (extent.isEmpty()) return QSize(0, 0);
  return QSize(extent.right() + 1, extent.bottom() + 1);
}

void Client_Area::Fit() {
  if (!scroll_) {
    QSize available = Available_Client_Size(window_);
    // A window the user has brought out of its maximised state has only its own size.
    const Qt::WindowStates state = window_->windowState();
    if (window_->isVisible() &&
        !(state & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
      available = available.boundedTo(window_->size());
    if (Needs_Scroll_Area(Contents_Size(false), available)) {
      auto* scroll = new Client_Scroll_Area(window_);
      scroll->setObjectName(QStringLiteral("Client_Scroll_Area"));
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setFocusPolicy(Qt::NoFocus);
      scroll->setWidgetResizable(true);
      scroll->setGeometry(window_->rect());
      scroll_ = scroll;
      holder_->move(0, 0);
      scroll->setWidget(holder_);
      scroll->show();
    }
  }
  Place_Holder();
}

void Client_Area::Place_Holder() {
  if (scroll_) {
    const int margin = Twips(Scroll_Margin_Twips);
    holder_->setMinimumSize(Contents_Size(true) + QSize(margin, margin));
    scroll_->setGeometry(window_->rect());
  } else {
    holder_->setGeometry(window_->rect());
  }
}

bool Client_Area::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
    Fit();
  return QObject::eventFilter(watched, event);
}
