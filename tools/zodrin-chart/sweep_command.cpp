#include "tools/zodrin-chart/sweep_command.h"

#include <filesystem>

#include "rectify/records/records.h"
#include "tools/zodrin-chart/sweep_json.h"

namespace zodrin {
namespace {

const char* dosErrorWords(DosCode code) {
  switch (code) {
    case DosCode::FileNotFound:
      return "file not found";
    case DosCode::PathNotFound:
      return "path not found";
    case DosCode::AccessDenied:
      return "access denied";
    default:
      return "read fault";
  }
}

}  // namespace

int sweepCommand(const std::string& recordPath, std::ostream& out, std::ostream& err) {
  // Read as the rectification program reads a record: the file name found case-blind in
  // its folder.
  const std::filesystem::path path{recordPath};
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  PersonRecord person;
  if (const DosCode code = readPersonRecord(folder, path.filename().string(), person);
      code != DosCode::Ok) {
    err << "zodrin-chart: " << recordPath << ": " << dosErrorWords(code) << "\n";
    return 1;
  }
  out << sweepJson(computeSweep(person)).dump(2) << "\n";
  return 0;
}

}  // namespace zodrin
