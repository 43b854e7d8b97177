/*
 * Reads a person record file and prints its sweep as indented JSON, returning 0, or 1 with a
 * message on err and nothing on out.
 */
#include "rectify/sweep/sweep_command.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "rectify/shell/records.h"
#include "rectify/sweep/sweep_json.h"

namespace zodrin {

int sweepCommand(const std::string& recordPath, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // Checked first because a directory can open as a stream; the error code form does not throw.
  if (!std::filesystem::is_regular_file(recordPath, ec)) {
    err << "zodrin-chart: " << recordPath << ": no such person record file\n";
    return 1;
  }
  std::ifstream in(recordPath, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !in.is_open()) {
    err << "zodrin-chart: " << recordPath << ": cannot read the person record\n";
    return 1;
  }
  out << sweepJson(computeSweep(parsePersonRecord(bytes))).dump(2) << "\n";
  return 0;
}

}  // namespace zodrin
