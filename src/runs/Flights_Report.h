#pragma once
// The report of several flights at once (--report A B ...), and of the time offsets (--align).
#include <QString>
#include <optional>
#include <vector>

#include "compute/Flight_Analysis.h"
#include "compute/Time_Alignment.h"
#include "platform/Flight_Event.h"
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
// The same with each flight's figures given as text (a stretch's block in place of the whole
// flight's), and after its offset lines its segments' blocks (none: nothing).
QString Flights_Report_Text(const QStringList& names, const std::vector<QString>& figures,
                            const std::vector<std::optional<Time_Alignment>>& offsets,
                            const std::vector<QString>& segments);

// Adds the request's further files as flights on the clock of the trajectory (period_ms and the
// settings' shift), analyses every one against the loaded reference (if any) and, with --align,
// finds each one's time offset against the reference (without one: the further flights' against
// the trajectory). With --from or --to each flight's block is the stretch's figures of its own
// samples at those times (an end not given: each flight's own); with events, each flight's
// segments between them follow its block. None, said through platform, when a file or the work
// failed or a time lies outside the trajectory. flight_names name the flights in the text (none:
// the command line's files); flights already in the session are reported with the added ones.
std::optional<QString> Flights_Report(Trajectory_Session& session, const Command_Line& request,
                                      double period_ms, Console_Platform& platform,
                                      const std::vector<Flight_Event>* events = nullptr,
                                      const QStringList& flight_names = {});
