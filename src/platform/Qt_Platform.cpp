/*
 * Turns the platform's questions, file choice, alert and web links into Qt calls on the GUI
 * thread. The dialogs run a nested event loop over the active window until the user answers, so
 * timers and repaints go on before the call returns.
 */
#include "platform/Qt_Platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

Message_Answer Qt_Platform::Message_Box(const QString& text, Message_Buttons buttons,
                                        const QString& title) {
  QWidget* parent = QApplication::activeWindow();
  if (buttons == Message_Buttons::Yes_No) {
    const auto answer = QMessageBox::question(parent, title, text,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // Anything but Yes counts as No, including closing the box with Escape.
    return answer == QMessageBox::Yes ? Message_Answer::Yes : Message_Answer::No;
  }
  QMessageBox::information(parent, title, text, QMessageBox::Ok);
  return Message_Answer::Ok;
}

void Qt_Platform::Tone(int, int) {
  // Desktop sessions have no tone generator we may count on; the bell is the standard alert.
  QApplication::beep();
}

std::optional<QString> Qt_Platform::Choose_Open_File(const Open_File_Request& request) {
  QStringList filters;
  // A last description without a pattern is dropped.
  for (qsizetype i = 0; i + 1 < request.filter_pairs.size(); i += 2) {
    QString patterns = request.filter_pairs.at(i + 1);
    // Qt separates patterns by spaces and whole filters by ";;": "Data", "*.csv;*.txt" becomes
    // "Data (*.csv *.txt)".
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << request.filter_pairs.at(i) + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  QFileDialog dialog(QApplication::activeWindow(), request.title, request.initial_folder,
                     filters.join(QStringLiteral(";;")));
  // AnyFile also accepts a typed name that does not exist, so the caller must check the path.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first();
}

// True means the address was handed over, not that the page loaded.
bool Qt_Platform::Open_Url(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }
