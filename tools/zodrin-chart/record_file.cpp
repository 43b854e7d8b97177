#include "tools/zodrin-chart/record_file.h"

namespace zodrin {

RecordFileName recordFileNameOf(const std::string& path) {
  const std::filesystem::path p{path};
  return {p.has_parent_path() ? p.parent_path() : ".", p.filename().string()};
}

const char* recordReadWords(DosCode code) {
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

}  // namespace zodrin
