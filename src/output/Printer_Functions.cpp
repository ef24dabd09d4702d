/*
 * Defines the help text's printing entry point with an empty body.
 */
#include "output/Printer_Functions.h"

void Print_Help_Text() {}
