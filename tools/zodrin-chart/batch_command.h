// zodrin-chart --batch [--sweep | --events [its flags]]: many charts in one process. Each
// line of the input is one chart: a person record's path, or a JSON object, and gives one
// line of output, the JSON the single run prints for it, unindented:
//   {"date": "YYYY-MM-DD", "time": "HH:MM[:SS]", "lat": "D:M" or degrees, "lon": ..., "sex": "М"}
//   {"record": {"name", "sex", "birthDay", ... "longitudeMin", "extraText"}}  (zodrin-archive's)
//   {"birthDay": ..., ...}                                       (the record's fields alone)
// --sweep takes the same lines; --events takes record paths (the events are in the person's
// side file) and applies its other flags to each. A line that cannot be charted gives
// {"line": N, "error": "..."} (and the message on err) in its place; blank lines give nothing.
// --threads N (default: the processors the process may run on) answers N lines at once; the
// output is the one thread's, byte for byte, in the input's order.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/records/person_record.h"
#include "tools/zodrin-chart/chart_tool.h"

namespace zodrin {

// Whether the arguments ask for the batch (--batch is among them).
bool isBatchCommand(const std::vector<std::string_view>& args);

// Runs it: 0 when every line gave its chart, 1 when some gave an error, 2 for a usage error.
// events runs one event search (zodrin-chart-ext's; null where there is none).
int batchCommand(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out,
                 std::ostream& err, CommandRun events);

// The chart and its analysis of a person, as zodrin-chart prints them (one run or the batch).
nlohmann::ordered_json personChartJson(const PersonRecord& person);

}  // namespace zodrin
