// For the end-to-end tests of the launcher and the modules: a fresh copy of the demo
// installation in a temporary folder, headless runs of its programs with a script, and
// the screenshots read back as colour indices.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zodrin::e2e {

struct Shot {
  std::vector<std::uint8_t> pixels;              // 640 × 480 colour indices
  std::array<std::array<int, 3>, 16> palette{};  // 8-bit RGB of each entry
  int at(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * 640 + x); }
  bool operator==(const Shot& o) const { return pixels == o.pixels; }
};

struct RunResult {
  int exitCode = -1;
  std::string errors;  // the program's stderr
};

class Installation {
 public:
  Installation();  // a copy of <build>/zodrin
  ~Installation();
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path util() const { return root_ / "UTIL"; }

  // Runs a program of the installation (relative to its root: "zodrin", "launcher",
  // "UTIL/KOLB.EXE") headless from the root, with this script.
  RunResult run(const std::string& program, const std::string& script);

  Shot shot(const std::string& name) const;                 // from the last run
  std::vector<std::string> textLog() const;                 // UTF-8 lines of the last run
  bool logged(const std::string& utf8Fragment) const;       // some drawn text contains it
  std::string read(const std::string& relativePath) const;  // bytes, empty when missing
  void write(const std::string& relativePath, const std::string& bytes) const;

 private:
  std::filesystem::path root_, work_;
};

// CR LF lines of a file's bytes.
std::vector<std::string> lines(const std::string& bytes);

}  // namespace zodrin::e2e
