// zodrin-chart --events RECORD [--event YYYY[-MM[-DD]]:KIND ...] [--only-given]
//              [--window HH:MM-HH:MM] [--step MINUTES]
// The event search for the person in a record file: the events stored in the person's side
// file (UTIL/PERSONS/NNNN.json beside UTIL/ARCHIVES) and those given here, over the sweep's
// day (or the window given, UT) at one candidate a minute (or every MINUTES): every
// candidate's score, the stretches ranked best first with their evidence, the chance check,
// leaving each event out, where the two engines disagree on the angles' sign changes, and the
// engine used. Nothing is written.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

namespace zodrin {

// Whether the arguments ask for the event search (--events is among them).
bool isEventsCommand(const std::vector<std::string_view>& args);

// Runs it: 0 with the JSON on out; 2 with a message naming the bad value on err (an unknown
// kind, a date before the birth or in the future, a bad window or step); 1 when the record
// cannot be read. todayJd: the end of the life so far (0: the system clock's today).
int eventsCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                  double todayJd = 0);

// zodrin-chart --sweep RECORD with the person's side file: the sweep over MERAN's window (the
// recorded moment ± 12 hours, the local day of birth when the side file says the time is
// unknown), as sweepCommand gives it.
int recordSweepCommand(std::string_view record, std::ostream& out, std::ostream& err);

}  // namespace zodrin
