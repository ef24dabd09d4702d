#pragma once
// Pictures made from the command line: the same load and the same saves as the window's buttons,
// in a main window that is never shown.
#include <QTextStream>
#include <functional>

#include "runs/Command_Line.h"

// Runs the saves the command line asks for. Messages go to errors; each written picture's path
// goes to written, one a line, once every save succeeded. Returns the process exit code: 0 when
// every picture was written, 1 otherwise. Needs a QApplication; installs its own platform for the
// run. Existing pictures are replaced only with overwrite; without it, if any exists nothing is
// written. watch, when given, sees the run's session before anything is loaded (a test listens
// there).
class Trajectory_Session;
int Run_Batch(const Command_Line& request, QTextStream& written, QTextStream& errors,
              const std::function<void(Trajectory_Session&)>& watch = {});
