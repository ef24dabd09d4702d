#pragma once
// Printing on the program's printer, for the platforms with windows.
#include <QString>
#include <memory>

#include "platform/Platform.h"

class QPainter;
class QPrinter;

// The painting itself, shared by every platform: a QPainter on the printer.
class Painted_Printer_Pages : public Printer_Pages {
public:
  explicit Painted_Printer_Pages(QPrinter& printer);
  // A document dropped without End_Doc (after an error) is aborted, not printed half.
  ~Painted_Printer_Pages() override;
  void Paint_Picture(const QImage& page) override;
  void New_Page() override;
  void End_Doc() override;

private:
  QPrinter& printer_;
  std::unique_ptr<QPainter> painter_;
  bool page_pending_ = false;
  bool ended_ = false;
};

// Paints a picture file on one page of the printer, fitted into the printable area with its
// proportions kept; false when the file is not a readable picture or the printer cannot start.
bool Paint_Picture_File(QPrinter& printer, const QString& picture_path);

// The program's current printer, for the whole run: the printer chooser starts from it and the
// print routines print on it.
QPrinter& Program_Printer();
