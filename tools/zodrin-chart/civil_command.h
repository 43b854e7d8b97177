// zodrin-chart's local-time commands:
//   --local "YYYY-MM-DD HH:MM[:SS]" (--place NAME | --zone ZONE --lat D:M --lon D:M)
//           [--julian] [--offset ±H[:MM]] [--candidate 1|2] [--sex М|Ж]
//   --find-place TEXT
// The first converts the clock time of the birthplace to UT with the zone's history and prints
// the chart of that moment with the conversion's fields; the second lists the atlas's matches.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

namespace zodrin {

// Whether the arguments ask for one of these commands (any of their flags is given).
bool isCivilCommand(const std::vector<std::string_view>& args);

// Runs the command: 0 with the JSON on out; 2 with a message naming the bad value on err.
int civilCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace zodrin
