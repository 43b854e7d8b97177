/*
 * Moves whole files between disk and memory and converts between lists of lines and CR LF text,
 * with no change of encoding.
 */
#include "tests/support/files.h"

#include <fstream>
#include <limits>

#include "platform/files/files.h"

namespace zodrin::test {

std::string readWhole(const fs::path& path) {
  std::string bytes;
  // No size limit: a test reads logs and screenshots of any size.
  files::readFile(path.string(), bytes, std::numeric_limits<size_t>::max());
  return bytes;
}

void writeWhole(const fs::path& path, std::string_view bytes) {
  // A bare file name has no parent, so there is no folder to make.
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

std::vector<std::string> splitCrlf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i; (i = bytes.find("\r\n", start)) != std::string::npos; start = i + 2)
    lines.push_back(bytes.substr(start, i - start));
  // "a\r\nb" gives "a" and "b<no CR LF>"; after a final CR LF nothing is left and no line is
  // added.
  if (start < bytes.size()) lines.push_back(bytes.substr(start) + "<no CR LF>");
  return lines;
}

}  // namespace zodrin::test
