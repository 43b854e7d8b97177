// zodrin-archive's commands over the archive itself: the persons listed (or searched) as JSON
// lines, a person deleted into UTIL/DELETED and restored from there (store/records/archive.h).
// Each returns the program's exit code: 0 done, 1 done but not wholly or a file that could not
// be read or written, 2 a person that does not exist.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace zodrin::archive_tool {

// One JSON object a line: file, name, sex ("m", "f" or ""), date and time (the record's
// Universal Time), place, rectified; for deleted persons also original (the old name).
int list(const std::filesystem::path& root, const std::optional<std::string>& search, bool deleted,
         std::ostream& out, std::ostream& err);
int remove(const std::filesystem::path& root, const std::string& file, std::ostream& out,
           std::ostream& err);
int restore(const std::filesystem::path& root, const std::string& deletedName, std::ostream& out,
            std::ostream& err);

}  // namespace zodrin::archive_tool
