#pragma once
// The report of several flights at once (--report A B ...), and of the time offsets (--align).
#include <QString>
#include <optional>
#include <vector>

#include "compute/Flight_Analysis.h"
#include "compute/Time_Alignment.h"
#include "runs/Command_Line.h"

class Trajectory_Session;
class Console_Platform;

// The text of the figures of each flight in turn (the trajectory first) in the one file's form.
// With more than one flight every line begins with "Flight_k<TAB>" (k from 1, in the command
// line's order) and each flight's block with "Flight_k<TAB>File<TAB>name<TAB>". Where an offset
// was looked for, two lines follow the flight's figures: "Time_Offset<TAB>seconds<TAB>s" (empty
// when none was found) and "Time_Offset_Verdict<TAB>key<TAB>" (Alignment_Verdict_Key).
QString Flights_Report_Text(const QStringList& names, const std::vector<Flight_Analysis>& analyses,
                            const std::vector<std::optional<Time_Alignment>>& offsets);

// Adds the request's further files as flights on the clock of the trajectory (period_ms and the
// settings' shift), analyses every one against the loaded reference (if any) and, with --align,
// finds each one's time offset against the reference (without one: the further flights' against
// the trajectory). None, said through platform, when a file or the work failed.
std::optional<QString> Flights_Report(Trajectory_Session& session, const Command_Line& request,
                                      double period_ms, Console_Platform& platform);
