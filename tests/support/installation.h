// Test support: an installation of the package in a fresh temporary folder, either a fixture
// to fill (UTIL with the fonts, UTIL/ARCHIVES, PORTRAIT) or a copy of the demo installation
// the build lays out; person records written from readable fields; the platform started in
// the test's own process.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/text_log.h"

namespace zodrin::test {

// The demo installation the build lays out, and its UTIL: the folder the tests take the fonts
// from.
fs::path builtInstallation();
fs::path fontFolder();
// Copies the fonts into util: from fontFolder(), else from the Debian packages.
void copyFonts(const fs::path& util);

enum class Layout {
  Fixture,  // UTIL with the fonts, empty UTIL/ARCHIVES and PORTRAIT
  Demo,     // the build's demo installation (programs, fonts, title picture) with the demo
            // archive, side files and exchange file as they stand in the sources, and an
            // empty PORTRAIT
};
// How the programs of a demo installation get there: copied, or linked to the build's (all
// but the package start, which finds its installation from its own place).
enum class Programs { Copied, Linked };

class Installation {
 public:
  // In <temp>/zodrin-<tag>-<process>-<n>/zodrin; removed with everything around it at the end.
  explicit Installation(const std::string& tag, Layout layout = Layout::Fixture,
                        Programs programs = Programs::Copied);
  ~Installation();
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  const fs::path& root() const { return root_; }
  // The folder around the root, for what a run keeps outside the installation.
  const fs::path& work() const { return work_; }
  fs::path util() const { return root_ / "UTIL"; }
  fs::path operator/(const std::string& rel) const { return root_ / rel; }
  std::string read(const std::string& rel) const { return readWhole(root_ / rel); }
  void write(const std::string& rel, std::string_view bytes) const {
    writeWhole(root_ / rel, bytes);
  }

 private:
  fs::path work_, root_;
};

// Starts the platform in this process on the headless screen, once, with the fonts of
// the installation, its text log, and a script that never runs out (so that no poll of a
// test ends the process); the installation becomes the current folder.
void startHeadlessInProcess(const Installation& install, bool textLog = true);

// A person record's 13 lines, written from UTF-8 texts.
struct PersonFields {
  std::string name = "Иванов Иван", sex = "М";
  int day = 15, month = 6, year = 1975, hour = 7, minute = 5, second = 30;
  int latDeg = 55, latMin = 45, lonDeg = 37, lonMin = 37;
  std::string extra = "заметка";
};
std::vector<std::string> recordLines(const PersonFields& p);  // CP866

}  // namespace zodrin::test
