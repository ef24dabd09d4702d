#include "dialogs/CommonDialog.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Platform.h"
#include "desktop/Printer_Pages.h"

namespace {
const QString Class_Name = QStringLiteral("CommonDialog");
}

QStringList CommonDialog::Filter_Pairs(const QString& filter) {
  if (filter.isEmpty()) return {};
  QStringList items = filter.split(QLatin1Char('|'));
  if (items.size() % 2 != 0) items.removeLast();
  return items;
}

int16_t CommonDialog::ShowOpen() {
  int16_t result = -1;
  Guarded_In_Class(QStringLiteral("ShowOpen"), Class_Name, [&] {
    Open_File_Request request;
    request.filter_pairs = Filter_Pairs(filter_);
    request.initial_folder = init_dir_;
    request.title = dialog_title_;
    // The buffer is blanked before the chooser opens: a cancel leaves it blank.
    file_name_ = QString(File_Buffer_Length, QLatin1Char(' '));
    const auto chosen = The_Platform().Choose_Open_File(request);
    if (!chosen) return;
    QString path = *chosen;
    path.remove(QChar(0));
    path = path.trimmed();
    if (path.isEmpty()) return;
    file_name_ = path;
    result = 0;
  });
  // A trapped error counts as a cancel: nothing was chosen.
  return result;
}

QString CommonDialog::FileTitle() const {
  QString title;
  Guarded_In_Class(QStringLiteral("Get FileTitle"), Class_Name,
                   [&] { title = File_System::File_Title_Of(file_name_); });
  return title;
}

namespace {
// The chosen device becomes the program's printer: a file printer with its file, or the system's
// printer of that name.
void Take_Device(const QPrinter& chosen, QPrinter& current) {
  if (chosen.outputFormat() == QPrinter::PdfFormat) {
    current.setOutputFormat(QPrinter::PdfFormat);
    current.setOutputFileName(chosen.outputFileName());
    return;
  }
  const QString device = chosen.printerName().toUpper();
  if (current.outputFormat() == QPrinter::NativeFormat && current.printerName().toUpper() == device)
    return;
  for (const QPrinterInfo& known : QPrinterInfo::availablePrinters())
    if (known.printerName().toUpper() == device) current.setPrinterName(known.printerName());
}
}  // namespace

int16_t CommonDialog::ShowPrinter() {
  int16_t result = -1;
  Guarded_In_Class(QStringLiteral("ShowPrinter"), Class_Name, [&] {
    QPrinter& current = Program_Printer();
    // The chooser starts from the current device, its orientation and duplex.
    QPrinter chosen(QPrinter::HighResolution);
    if (current.outputFormat() == QPrinter::PdfFormat) {
      chosen.setOutputFormat(QPrinter::PdfFormat);
      chosen.setOutputFileName(current.outputFileName());
    } else {
      chosen.setPrinterName(current.printerName());
    }
    chosen.setPageOrientation(current.pageLayout().orientation());
    chosen.setDuplex(current.duplex());
    if (!The_Platform().Choose_Printer(chosen)) return;

    Take_Device(chosen, current);
    current.setCopyCount(chosen.copyCount());
    current.setDuplex(chosen.duplex());
    current.setPageOrientation(chosen.pageLayout().orientation());
    current.setPageSize(chosen.pageLayout().pageSize());
    current.setResolution(chosen.resolution());
    current.setColorMode(chosen.colorMode());
    current.setPaperSource(chosen.paperSource());
    result = 0;
  });
  // A trapped error is no confirmed choice: printing must not go on as if the user had chosen.
  return result;
}
