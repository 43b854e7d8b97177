// Test support: whole files read and written in one call, and CR LF text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zodrin::test {

namespace fs = std::filesystem;

// A file's bytes as they are (through files::readFile, so through the calls a ScopedOs puts in
// place); empty when it cannot be read.
std::string readWhole(const fs::path& path);
// Creates or truncates a file with these bytes, making the folders on the way.
void writeWhole(const fs::path& path, std::string_view bytes);

// Lines joined with CR LF after each, as they are.
std::string crlf(const std::vector<std::string>& lines);
// The lines of a CP866 CR LF file, each still in CP866; a last line without its CR LF is
// marked "<no CR LF>".
std::vector<std::string> splitCrlf(const std::string& bytes);

}  // namespace zodrin::test
