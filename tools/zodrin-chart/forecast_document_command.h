// zodrin-chart's client's documents of the forecasts and the compatibility, as the modules
// write them beside their reports:
//   --pdf FILE --transits RECORD [--from ...] [--to ...] [--bodies ...]
//   --pdf FILE --synastry RECORD RECORD
// The transits take the same flags as without --pdf (forecast_command.h); without --bodies the
// document is the long-term forecast with its time chart. A record of an installation takes
// the name, the place and the clock of its side file in UTIL/PERSONS; nothing is printed.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

namespace zodrin {

// Writes the document: 0; 2 for a usage error; 1 when a record cannot be read or the file
// cannot be written, with a message naming it on err. todayJd as forecastCommand's.
int forecastDocumentCommand(const std::vector<std::string_view>& args, std::ostream& err,
                            double todayJd = 0);

}  // namespace zodrin
