// The rectifier's toolbox on the precise engine (Swiss Ephemeris), for a person record:
//   zodrin-chart --directions RECORD [--method M] [--key K] [--converse] [--from D] [--to D]
//   zodrin-chart --progressed RECORD --date D [--kind secondary|tertiary|minor]
//   zodrin-chart --return RECORD --year Y [--lunar --month M] [--lat D:M --lon D:M]
//   zodrin-chart --precise (RECORD | --date D --time T --lat D:M --lon D:M)
// each with [--house-system S]. JSON on the output; nothing is written.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

namespace zodrin {

// Whether the arguments ask for one of these commands.
bool isDirectionsCommand(const std::vector<std::string_view>& args);

// Runs it: 0 with the JSON; 2 with a message naming the bad value; 1 when the record cannot
// be read.
int directionsCommand(const std::vector<std::string_view>& args, std::ostream& out,
                      std::ostream& err);

}  // namespace zodrin
