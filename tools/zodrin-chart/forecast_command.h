// zodrin-chart --transits RECORD [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--bodies B,B,...]
// zodrin-chart --synastry RECORD RECORD
// The forecasts and the compatibility of the modules QF, QJ and YUH as JSON, on the precise
// engine. --transits without --bodies is the long-term forecast (Jupiter .. Pluto in transit,
// the solar-arc directions, the progressed Moon); with --bodies, the transits of those bodies
// alone (--bodies Sun,Mercury,Venus,Mars,Jupiter,Saturn is the month's). The span runs from the
// start of --from to the end of --to (UT; by default five years from today). Each contact has
// its points, aspect, orb, nature, the first entry into the orb, every exact date and the last
// exit (UT), the passes, and the sentence the module shows. Nothing is written (--pdf FILE
// writes the client's document instead: forecast_document_command.h).
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

namespace zodrin {

// Whether the arguments ask for a forecast or a synastry (--transits or --synastry among them;
// in command_kinds.cpp, which zodrin-chart links without the engine).
bool isForecastCommand(const std::vector<std::string_view>& args);

// Runs it: 0 with the JSON on out; 2 with a message naming the bad value on err; 1 when a
// record cannot be read. todayJd: where the default span starts (0: the system clock's today).
int forecastCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                    double todayJd = 0);

}  // namespace zodrin
