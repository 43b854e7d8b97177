// zodrin-chart --benchmark FILE [--seed N] [--today YYYY-MM-DD]: a blind benchmark of the birth
// time for a research collection. FILE holds JSON lines, one birth each:
//   {"id": "...", "date": "YYYY-MM-DD", "latitude": 55.75, "longitude": 37.62,
//    "trueUt": "HH:MM[:SS]", "recordedUt": "HH:MM[:SS]", "recordedWithin": 30 (optional;
//    "unknown" for a time unknown), "events": [{"date": "YYYY[-MM[-DD]]", "kind": "..."}]}
// Each birth is rectified blind over its recorded time ± 12 hours, a candidate a minute (the
// true time is read only to judge): per birth the true time's percentile among the candidates
// by the events' score, whether the 68 % and 95 % stretches hold it, the most probable minute
// and its distance; in total the coverage of both, the median percentile and the most
// probable minutes within ±4 and ±15 minutes. The same file and seed give the same bytes.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

namespace zodrin {

// 0 with the JSON on out; 2 with a message naming the line and the value at fault.
int benchmarkCommand(const std::vector<std::string_view>& args, std::ostream& out,
                     std::ostream& err);

}  // namespace zodrin
