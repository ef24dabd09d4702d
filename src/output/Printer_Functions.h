#pragma once
// Printing: the overview on two pages, the full-screen and 3D pictures, the help text.

// "Печать справки": the help text through the printer chooser, in pages.
void Print_Help_Text();
