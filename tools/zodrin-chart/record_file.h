// A person record file named on the command line, read as the rectification program reads
// it: the file name found case-blind in its folder (the current one when none is given).
#pragma once

#include <filesystem>
#include <string>

#include "store/records/records.h"
#include "store/records/side_file.h"

namespace zodrin {

struct RecordFileName {
  std::filesystem::path folder;
  std::string file;
};
RecordFileName recordFileNameOf(const std::string& path);

// Why a file could not be read, for the message: "file not found", "access denied", ...
std::string_view recordReadWords(DosCode code);

// Reads the record at path. A file that cannot be read, or that is not a person record (a
// side file, a picture, an empty file), gives false and problem "PATH: why"; a side file of
// an installation (UTIL/PERSONS/0003.json) names its record (UTIL/ARCHIVES/0003).
bool readRecordArgument(const std::string& path, PersonRecord& person, std::string& problem);

// The side file of a record of an installation (UTIL/ARCHIVES/<file> gives
// UTIL/PERSONS/<file>.json, wherever the record's folder was named from; empty when the
// record's name cannot be a person's), and the file read (Missing where there is none).
std::filesystem::path sidePathOfRecord(const std::string& path);
SideRead sideOfRecord(const std::string& path);

}  // namespace zodrin
