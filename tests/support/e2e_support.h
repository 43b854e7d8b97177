// Test support for end-to-end tests of the programs: a fresh copy of the demo installation,
// headless runs of its programs with a script, and the screenshots read back as colour
// indices.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/installation.h"

namespace zodrin::test {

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

// A copy of the demo installation whose programs run headless; each run keeps its script,
// screenshots, text log and stderr beside the installation.
class DemoInstallation : public Installation {
 public:
  DemoInstallation() : Installation("e2e", Layout::Demo) {}

  // Runs a program of the installation (relative to its root: "zodrin", "launcher",
  // "UTIL/KOLB.EXE") headless from the root, with this script.
  RunResult run(const std::string& program, const std::string& script);

  Shot shot(const std::string& name) const;            // from the last run
  std::vector<std::string> textLog() const;            // every line of the last run, in UTF-8
  bool logged(const std::string& utf8Fragment) const;  // some line of it contains it
};

// CR LF lines of a file's bytes.
std::vector<std::string> lines(const std::string& bytes);

}  // namespace zodrin::test
