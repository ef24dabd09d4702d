/*
 * Carries out the platform's requests with Qt's dialogs, and prints pictures. There are two ways
 * to the printer: Begin_Document returns a Painted_Printer_Pages that keeps one painter open over
 * several pages until End_Doc, while Preview_Picture has Paint_Picture_File draw a single fitted
 * page with a painter of its own. Both draw on a QPrinter the caller passes in, which must outlive
 * the pages object because that holds a reference.
 */
#include "desktop/Qt_Platform.h"

#include "desktop/Printer_Pages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

#include "platform/Run_Error.h"

namespace {
constexpr int Printer_Error = 482;
constexpr double Screen_Dpi = 96.0;
}  // namespace

Painted_Printer_Pages::Painted_Printer_Pages(QPrinter& printer) : printer_(printer) {}

Painted_Printer_Pages::~Painted_Printer_Pages() {
  // Nothing to undo when no picture was ever painted or End_Doc has already run.
  if (!painter_ || ended_) return;
  printer_.abort();
  painter_->end();
  // A file printer cannot abort: the half-printed file goes instead.
  if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
    QFile::remove(printer_.outputFileName());
}

void Painted_Printer_Pages::Paint_Picture(const QImage& page) {
  // Printing starts with the first picture, so a document without pictures never starts a job. The
  // painter is stored only after begin succeeds, which leaves the destructor nothing to abort when
  // it fails.
  if (!painter_) {
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&printer_)) Raise(Printer_Error);
    painter_ = std::move(painter);
  } else if (page_pending_) {
    if (!printer_.newPage()) Raise(Printer_Error);
  }
  page_pending_ = false;
  // Screen pixels become printer units at 96 to the inch: the picture keeps its natural size.
  painter_->save();
  // At 600 dots per inch the scale is 600 / 96 = 6.25, so a picture 960 pixels wide takes 6000
  // units, or 10 inches. The save and restore around it keep the scale from multiplying with the
  // next picture.
  painter_->scale(printer_.logicalDpiX() / Screen_Dpi, printer_.logicalDpiY() / Screen_Dpi);
  painter_->drawImage(0, 0, page);
  painter_->restore();
}

void Painted_Printer_Pages::New_Page() {
  // The break is only noted, and the next picture carries it out. A break before the first picture
  // is dropped, several in a row count as one, and one at the end adds no blank page.
  if (painter_) page_pending_ = true;
}

void Painted_Printer_Pages::End_Doc() {
  if (ended_) return;
  // Set before the painter ends, so that a failure there is not followed by an abort in the
  // destructor.
  ended_ = true;
  if (painter_ && !painter_->end()) Raise(Printer_Error);
}

bool Paint_Picture_File(QPrinter& printer, const QString& picture_path) {
  const QImage picture(picture_path);
  if (picture.isNull()) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Thin plot lines must survive a preview drawn smaller than the picture.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect area = painter.viewport();
  // Grows a small picture as well as shrinking a large one: 800 by 600 in an area of 4000 by 6000
  // becomes 4000 by 3000, placed at the top left.
  const QSize fitted = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(area.topLeft(), fitted), picture);
  return painter.end();
}

Message_Answer Qt_Platform::Message_Box(const QString& text, Message_Buttons buttons,
                                        const QString& title) {
  QWidget* parent = QApplication::activeWindow();
  if (buttons == Message_Buttons::Yes_No) {
    const auto answer = QMessageBox::question(parent, title, text,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // Any answer but Yes, closing the box included, counts as No.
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
  // The pair "Data" and "*.txt;*.dat" becomes "Data (*.txt *.dat)", the form Qt's dialog expects.
  // A last item without a partner is left out.
  for (qsizetype i = 0; i + 1 < request.filter_pairs.size(); i += 2) {
    QString patterns = request.filter_pairs.at(i + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << request.filter_pairs.at(i) + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  QFileDialog dialog(QApplication::activeWindow(), request.title, request.initial_folder,
                     filters.join(QStringLiteral(";;")));
  // A typed name that does not exist is accepted too, so the caller cannot take the file's
  // existence for granted.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first();
}

bool Qt_Platform::Open_Url(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

bool Qt_Platform::Choose_Printer(QPrinter& printer) {
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<Printer_Pages> Qt_Platform::Begin_Document(QPrinter& printer) {
  return std::make_unique<Painted_Printer_Pages>(printer);
}

bool Qt_Platform::Preview_Picture(const QString& picture_path, QPrinter& printer) {
  QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
  // The preview may ask for painting more than once, and each time the picture file is read again.
  // The path can be captured by reference because exec returns before it goes out of scope.
  QObject::connect(
      &dialog, &QPrintPreviewDialog::paintRequested, &dialog,
      [&picture_path](QPrinter* target) { Paint_Picture_File(*target, picture_path); });
  return dialog.exec() == QDialog::Accepted;
}

QPrinter& Program_Printer() {
  static QPrinter* printer = nullptr;
  if (!printer) {
    printer = new QPrinter(QPrinter::HighResolution);
    // The printer goes with the application object, while the print system is still there.
    qAddPostRoutine([] {
      delete printer;
      // Cleared so that a later call makes a new printer and registers its removal again, instead
      // of returning the deleted one.
      printer = nullptr;
    });
  }
  return *printer;
}
