#include "dialogs/Help_form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include "desktop/Twips.h"
#include "desktop/Command_Keys.h"
#include "platform/Error_Guard.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"

// The owner is not the Qt parent, so it does not delete this window; the guarded pointer turns
// null if the owner goes first.
Help_form::Help_form(QWidget* owner, std::function<QString()> help_text,
                     std::function<void()> print)
    : QWidget(nullptr), owner_(owner), help_text_(std::move(help_text)), print_(std::move(print)) {
  setObjectName(QStringLiteral("Help_form"));
  // A top-level window of its own, so disabling the main window does not disable it, with the
  // close button only in its title bar.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Closing only hides the window, so the same object can be shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The designed outer size less the window's thin border; the title bar is the desktop's.
  setFixedSize(Twips(10224) - 6, Twips(5904) - 4);
  setFont(Designed_Font(QStringLiteral("MS Sans Serif"), 8.25));

  Textbox_Help = new QPlainTextEdit(this);
  Textbox_Help->setObjectName(QStringLiteral("Textbox_Help"));
  Textbox_Help->setReadOnly(true);
  // Has to follow setReadOnly, which sets the interaction flags itself.
  Textbox_Help->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Textbox_Help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Textbox_Help->setFont(Designed_Font(QStringLiteral("Times New Roman"), 12));
  Place(Textbox_Help, 120, 120, 9975, 5175);

  Command_Print_Help = new QPushButton(QStringLiteral("Печать справки"), this);
  Command_Print_Help->setObjectName(QStringLiteral("Command_Print_Help"));
  Place(Command_Print_Help, 120, 5400, 1575, 375);
  connect(Command_Print_Help, &QPushButton::clicked, this, [this] { Command_Print_Help_Click(); });
  Add_Command_Key(this, QKeySequence(Qt::CTRL | Qt::Key_P), Command_Print_Help);
}

void Help_form::Form_Load() {
  Guarded(QStringLiteral("Form_Load"), [&] {
    // The help file joins its lines with CR LF; the box shows them as lines.
    QString text = help_text_ ? help_text_() : QString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Textbox_Help->setPlainText(text);
    setWindowTitle(Program_Title() + QStringLiteral(" - Справка"));
  });
}

void Help_form::Show_Over(QWidget* owner) {
  owner_ = owner;
  Form_Load();
  if (owner) {
    const QRect area = owner->frameGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
    // Kept above the window it was asked from: otherwise a click on that (disabled) window
    // raises it over the help, which the user then cannot reach.
    winId();
    if (QWidget* top = owner->window(); top->windowHandle())
      windowHandle()->setTransientParent(top->windowHandle());
  }
  show();
  raise();
  activateWindow();
}

// The close event arrives while the window is still visible, so the check passes then; a call on a
// hidden window changes nothing. The owner is enabled first because a disabled widget cannot take
// the focus.
void Help_form::Form_Unload() {
  Guarded(QStringLiteral("Form_Unload"), [&] {
    if (isVisible() && owner_) {
      owner_->setEnabled(true);
      owner_->activateWindow();
      owner_->setFocus();
    }
  });
}

void Help_form::Command_Print_Help_Click() {
  Guarded(QStringLiteral("Command_Print_Help_Click"), [&] {
    if (print_) print_();
  });
}

void Help_form::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget, unlike QDialog, does not close on Escape by itself.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Help_form::closeEvent(QCloseEvent* event) {
  Form_Unload();
  event->accept();
}
