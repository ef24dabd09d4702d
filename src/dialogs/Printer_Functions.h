#pragma once
// Printing: the overview on two pages, the full-screen and 3D pictures through a print preview,
// the help text in pages. Every page is composed on the main window's Picture_Print first.
#include <QString>
#include <cstdint>

#include "output/Picture_Files.h"

class Raster;
class CommonDialog;
class QPrinter;

namespace Print_Modes {
constexpr int16_t Text = 0;         // Print_Text in pages of 5800 characters
constexpr int16_t Overview = 1;     // the six overview plots on two portrait pages
constexpr int16_t Full_Screen = 2;  // the full-screen plot, previewed
constexpr int16_t View_3D = 3;      // the 3D plot, previewed
}  // namespace Print_Modes

// Characters of a text on one printed page.
constexpr int Text_Page_Characters = 5800;

// Prints in one of the four modes, composing on the sources' Picture_Print. The text and overview
// modes go through Printer_Dialog's printer chooser first (a cancel prints nothing); the picture
// modes compose Picture (the full-screen or 3D canvas of the calling window) into the temporary
// picture and preview it. Errors are reported under "Print_To_Paper".
void Print_To_Paper(CommonDialog& Printer_Dialog, const Output_Sources& Sources,
                    const QString& Print_Text, int16_t Print_Mode, Raster* Picture = nullptr);

// Hands one picture file to the print preview, from which the user prints.
void MPF(const QString& File_Path);
