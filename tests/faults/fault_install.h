// Fault tests' support: a temporary copy of the demo installation, a run of one of its
// programs headless under a fault (a file-size limit, an unprivileged user for which
// read-only folders hold), and a snapshot of the files the programs store.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/installation.h"

namespace zodrin::faults {

namespace fs = std::filesystem;

// UTF-8 lines joined with CR LF after each, converted to CP866.
std::string crlf(const std::vector<std::string>& utf8Lines);

// How a program ended.
struct Outcome {
  int exitCode = -1;  // when it exited
  int signal = 0;     // when a signal ended it
  bool timedOut = false;
  std::string err;  // stderr, as UTF-8
};

// Faults a run is given.
struct Fault {
  std::optional<long> fileSizeLimit;  // bytes any file of the program may reach
  bool ignoreFileSizeSignal = true;   // a write past the limit fails (else SIGXFSZ ends it)
};

// A copy of the demo installation (test::Installation) with its programs linked where they
// can be. When the tests run as root, the copy belongs to an unprivileged user and the
// programs run as that user, so that a folder without write permission stops them.
class Installation {
 public:
  explicit Installation(const std::string& tag);

  const fs::path& root() const { return base_.root(); }
  fs::path operator/(const std::string& rel) const { return base_ / rel; }

  // Writes a file of the installation as its owner would.
  void write(const std::string& rel, std::string_view bytes);
  std::string read(const std::string& rel) const { return base_.read(rel); }
  void remove(const std::string& rel);
  // Takes write permission from a folder or file (and gives it back).
  void makeReadOnly(const std::string& rel);
  void makeWritable(const std::string& rel);
  // False when write permission cannot stop the programs here (root without a user to
  // switch to).
  static bool permissionsHold();

  // Runs a program of the installation (relative path such as "UTIL/MERAN.EXE") headless
  // from the installation folder with this script, keeping its text log when asked.
  Outcome run(const std::string& program, const std::string& script, const Fault& fault = {},
              bool textLog = false);
  // The texts drawn in the last run with a text log (UTF-8), in the order drawn.
  std::vector<std::string> drawnTexts() const;

  // Every stored file: UTIL/BUF, UTIL/ARCHIVES/*, PORTRAIT/**, keyed by relative path.
  std::map<std::string, std::string> storedFiles() const;

 private:
  test::Installation base_;
  std::string textLog_;
};

// The differences between two snapshots, one line per path ("changed", "added",
// "removed"); empty when they are the same.
std::string changes(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after);

}  // namespace zodrin::faults
