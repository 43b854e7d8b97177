/*
 * Splits a path from the command line into a folder and a file name, reads the record through
 * them, and turns a failure into a line of words. The side-file functions split the path the same
 * way, so a record and its side file are looked up under one file name.
 */
#include "tools/zodrin-chart/record_file.h"

#include <algorithm>

#include "platform/files/files.h"

namespace zodrin {

RecordFileName recordFileNameOf(const std::string& path) {
  const std::filesystem::path p{path};
  // A bare name has no parent path, so "0001" gives the folder "." and the file "0001".
  return {p.has_parent_path() ? p.parent_path() : ".", p.filename().string()};
}

std::string_view recordReadWords(DosCode code) {
  const std::string_view words = files::codeWords(code);
  return words.empty() ? "read error" : words;
}

namespace {

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// "not a person record", with the record's path when the file is an installation's side file.
std::string notARecord(const std::filesystem::path& p) {
  std::string words = "not a person record";
  if (upper(p.extension().string()) == ".JSON" &&
      upper(p.parent_path().filename().string()) == "PERSONS") {
    const std::filesystem::path record = p.parent_path().parent_path() / "ARCHIVES" / p.stem();
    words += " (a side file; its record is " + record.string() + ")";
  }
  return words;
}

}  // namespace

bool readRecordArgument(const std::string& path, PersonRecord& person, std::string& problem) {
  const RecordFileName at = recordFileNameOf(path);
  bool isRecord = false;
  const DosCode code = readPersonRecord(at.folder, at.file, person, &isRecord);
  if (code != DosCode::Ok)
    problem = path + ": " + std::string(recordReadWords(code));
  else if (!isRecord)
    problem = path + ": " + notARecord(path);
  else
    return true;
  return false;
}

std::filesystem::path sidePathOfRecord(const std::string& path) {
  const RecordFileName at = recordFileNameOf(path);
  std::filesystem::path archives = std::filesystem::absolute(at.folder).lexically_normal();
  // For a bare file name the folder is ".", and "/x/ARCHIVES/." normalises to "/x/ARCHIVES/",
  // whose last part is empty. Dropping it first makes the parent below "/x" and not ARCHIVES
  // itself.
  if (!archives.has_filename()) archives = archives.parent_path();
  return sideFileIn(archives.parent_path() / "PERSONS", at.file);
}

SideRead sideOfRecord(const std::string& path) {
  const std::filesystem::path side = sidePathOfRecord(path);
  // An empty path must not reach the reader: the default SideRead is the answer then.
  return side.empty() ? SideRead{} : readSideFile(side, recordFileNameOf(path).file);
}

}  // namespace zodrin
