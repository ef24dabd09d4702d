#pragma once
// The settings file a run without a window is told to read (--settings).
#include <QString>

// Why it cannot be read (a folder, a FIFO, a device, no permission), or "" when it can or is
// missing (which gives the defaults, as at a first start).
QString Settings_File_Problem(const QString& path);
