#include "dialogs/Printer_Functions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

#include "dialogs/CommonDialog.h"
#include "desktop/Printer_Pages.h"
#include "platform/Raster.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Whole_Numbers.h"

namespace {
constexpr int Printer_Error = 482;

// The composing canvas before a print: as wide as any page image may need.
constexpr int Composing_Width = 10000;
// The overview pages: three plots each, one below the other.
constexpr int Overview_Page_Width = 400;
constexpr int Overview_Page_Height = 1000;
constexpr int Overview_Plot_Gap = 10;
constexpr int Later_Page_Top = 30;
// The heading line above a previewed plot.
constexpr int Heading_Height = 30;
// A text page.
constexpr int Text_Page_Width = 750;
constexpr int Text_Page_Height = 3232;

const QString Overview_Heading = QStringLiteral("Обзорные графики файла ");
const QString Full_Screen_Heading = QStringLiteral("Расширенный график файла ");
const QString View_3D_Heading = QStringLiteral("3D-график файла ");

// A chosen printer has to be able to take the output: a file printer needs its file, a printer
// of the system has to be installed.
void Require_Printer(const QPrinter& printer) {
  const bool usable = printer.outputFormat() == QPrinter::PdfFormat
                          ? !printer.outputFileName().isEmpty()
                          : !QPrinterInfo::printerInfo(printer.printerName()).isNull();
  if (!usable) Raise(Printer_Error, QStringLiteral("Принтер не установлен"));
}

// Text into the rectangle, lines broken at word boundaries; what does not fit is cut off.
void Draw_Text(Raster& canvas, QString text, const QRect& rectangle) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QPainter painter(&canvas.Picture());
  painter.setClipRect(rectangle);
  painter.setFont(canvas.Canvas_Font());
  painter.setPen(To_QColor(canvas.Fore_Color()));
  painter.drawText(rectangle, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs,
                   text);
}

const Trajectory_Name& Trajectory_Of(const Output_Sources& sources) {
  if (!sources.Trajectory) Raise(Error_Number::Object_Not_Set);
  return *sources.Trajectory;
}

void Print_Overview(const Output_Sources& sources, Raster& print, QPrinter& printer,
                    Printer_Pages& pages) {
  printer.setPageOrientation(QPageLayout::Portrait);
  // Sized before the heading goes on: a long name is cut at the page image's right edge.
  print.Set_Picture_Size(Overview_Page_Width, Overview_Page_Height);
  print.Print(Overview_Heading + Trajectory_Of(sources).Title);
  for (int k = 0; k < 6; ++k) {
    if (!sources.Overview[k]) Raise(Error_Number::Object_Not_Set);
    const Raster& plot = *sources.Overview[k];
    // Onto white, exclusive-or inverts: the plot prints dark on the paper.
    Copy_Xor(plot, print, To_Int32(print.Current_X()), To_Int32(print.Current_Y()));
    print.Set_Current(print.Current_X(), print.Current_Y() + plot.Scale_Height() +
                                             Overview_Plot_Gap + sources.Division_Pixels);
    if (k == 2 || k == 5) {
      pages.Paint_Picture(print.Picture());
      print.Cls();
      pages.New_Page();
      print.Set_Current(print.Current_X(), Later_Page_Top);
    }
  }
}

void Print_Preview_Picture(const Output_Sources& sources, Raster& print, QPrinter& printer,
                           const Raster& plot, const QString& heading) {
  printer.setPageOrientation(QPageLayout::Landscape);
  print.Set_Current(print.Current_X(), Heading_Height);
  print.Set_Picture_Size(plot.Scale_Width(), plot.Scale_Height() + Heading_Height);
  Copy_Xor(plot, print, 0, Heading_Height);
  print.Set_Current(print.Current_X(), 0);
  const QString caption = sources.Caption_Of ? sources.Caption_Of(plot.Tag()) : plot.Tag();
  print.Print(heading + Trajectory_Of(sources).Title + QStringLiteral(": ") + caption);
  const QString picture_path = Save_Picture(print, sources, QString(), true);
  // A picture that could not be written has been reported already; there is nothing to preview.
  if (!picture_path.isEmpty()) MPF(picture_path);
}

void Print_Text_Pages(Raster& print, const QString& text, Printer_Pages& pages) {
  print.Set_Picture_Size(Text_Page_Width, Text_Page_Height);
  const QRect rectangle(0, 0, Text_Page_Width, Text_Page_Height);
  for (qsizetype start = 0; start < text.size(); start += Text_Page_Characters) {
    Draw_Text(print, text.mid(start, Text_Page_Characters), rectangle);
    pages.Paint_Picture(print.Picture());
    print.Cls();
    if (start + Text_Page_Characters < text.size()) pages.New_Page();
  }
}
}  // namespace

void Print_To_Paper(CommonDialog& Printer_Dialog, const Output_Sources& Sources,
                    const QString& Print_Text, int16_t Print_Mode, Raster* Picture) {
  Guarded(QStringLiteral("Print_To_Paper"), [&] {
    Raster& print = Main_Picture_Print(Sources);
    // Headings print dark on the white page whatever colours the desktop uses.
    print.Set_Fore_Color(Rgb(0, 0, 0));
    print.Set_Current(0, 0);
    print.Cls();
    print.Set_Picture_Size(Composing_Width, print.Scale_Height());

    QPrinter& printer = Program_Printer();
    std::unique_ptr<Printer_Pages> pages;
    if (Print_Mode == Print_Modes::Overview || !Print_Text.isEmpty()) {
      if (Printer_Dialog.ShowPrinter() == -1) return;
      Require_Printer(printer);
      pages = The_Platform().Begin_Document(printer);
      if (!pages) Raise(Printer_Error, QStringLiteral("Принтер не установлен"));
    }

    if (Print_Mode == Print_Modes::Overview) Print_Overview(Sources, print, printer, *pages);
    if (Print_Mode == Print_Modes::Full_Screen || Print_Mode == Print_Modes::View_3D) {
      if (!Picture) Raise(Error_Number::Object_Not_Set);
      Print_Preview_Picture(
          Sources, print, printer, *Picture,
          Print_Mode == Print_Modes::Full_Screen ? Full_Screen_Heading : View_3D_Heading);
    }

    if (!Print_Text.isEmpty()) Print_Text_Pages(print, Print_Text, *pages);
    if (pages) pages->End_Doc();
  });
}

void MPF(const QString& File_Path) {
  Guarded(QStringLiteral("MPF"), [&] {
    if (!QFileInfo(File_Path).isFile()) Raise(Error_Number::File_Not_Found);
    The_Platform().Preview_Picture(File_Path, Program_Printer());
  });
}
