#pragma once
// The flight's figures from the command line: the same load and the same analysis as the
// analysis window's, made by the session alone, with no window and no display.
#include <QTextStream>

#include "runs/Command_Line.h"
#include "compute/Flight_Figures.h"

// One figure a line, "name<TAB>value<TAB>unit", and "<TAB>time" after a figure reached at a
// sample; numbers with a decimal point, as short as reads back to the same double; a figure that
// is undefined has an empty value (and time). Written once everything succeeded.
QString Report_Text(const Flight_Figures& figures);

// Runs the report the command line asks for: the whole flight's figures, or with --from/--to
// those of the stretch between the two times (session/Session_Intervals.h), and with --events a
// block for each segment between consecutive events. Messages go to errors. Returns the process
// exit code: 0 when the figures were printed (and the per-sample file written), 1 otherwise. An
// existing per-sample file is replaced only with overwrite. Needs a QGuiApplication (the load
// draws the session's pictures); installs its own platform for the run.
int Run_Report(const Command_Line& request, QTextStream& out, QTextStream& errors);
