// A person record file named on the command line, read as the rectification program reads
// it: the file name found case-blind in its folder (the current one when none is given).
#pragma once

#include <filesystem>
#include <string>

#include "store/records/records.h"

namespace zodrin {

struct RecordFileName {
  std::filesystem::path folder;
  std::string file;
};
RecordFileName recordFileNameOf(const std::string& path);

// Why a record could not be read, for the message: "file not found", "access denied", ...
const char* recordReadWords(DosCode code);

}  // namespace zodrin
