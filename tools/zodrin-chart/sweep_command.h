// zodrin-chart --sweep RECORD: the sweep of the person in a person record file, as JSON.
#pragma once

#include <ostream>
#include <string>

namespace zodrin {

// Reads the person record at the host path recordPath, writes the sweep's JSON (indented by
// 2) and a line end to out and returns 0; a record that cannot be read gives one line on err
// naming the file and returns 1.
int sweepCommand(const std::string& recordPath, std::ostream& out, std::ostream& err);

}  // namespace zodrin
