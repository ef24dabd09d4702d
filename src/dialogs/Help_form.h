#pragma once
// The help window: the help text in a read-only box. While it is open the main window is disabled,
// so it behaves like a modal window without blocking the program's events.
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class Help_form : public QWidget {
  Q_OBJECT
public:
  // help_text gives the text as it stands when the window loads; print prints it.
  Help_form(QWidget* owner, std::function<QString()> help_text, std::function<void()> print);

  // Loads the window afresh and shows it centred over its owner.
  void Show_Over(QWidget* owner);

  void Form_Load();
  void Form_Unload();
  void Command_Print_Help_Click();

  QPlainTextEdit* Textbox_Help = nullptr;
  QPushButton* Command_Print_Help = nullptr;

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QPointer<QWidget> owner_;
  std::function<QString()> help_text_;
  std::function<void()> print_;
};
