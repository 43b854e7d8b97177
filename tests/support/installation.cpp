/*
 * Builds a throwaway installation on disk and can start the platform on it. The constructor either
 * copies the build's demo tree and then replaces its data folders from the sources, or makes a
 * small tree with the fonts; the destructor removes it. startHeadlessInProcess() passes paths to
 * the platform through environment variables, so they are set before platformStart() runs.
 * recordLines() turns person fields into CP866 lines.
 */
#include "tests/support/installation.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/app.h"
#include "platform/text/cp866.h"

namespace zodrin::test {

fs::path builtInstallation() { return ZODRIN_INSTALL_DIR; }
fs::path fontFolder() { return builtInstallation() / "UTIL"; }

void copyFonts(const fs::path& util) {
  static constexpr std::pair<const char*, const char*> kFonts[] = {
      {"FullCyrSlav-VGA8.psf.gz", "/usr/share/consolefonts/"},
      {"rowmant.jhf", "/usr/share/hershey-fonts/"},
      {"astrology.jhf", "/usr/share/hershey-fonts/"},
      {"cyrillic.jhf", "/usr/share/hershey-fonts/"}};
  for (const auto& [name, system] : kFonts) {
    fs::path from = fontFolder() / name;
    // The build's own copy wins; the system folder is the fallback, and copy_file throws when
    // neither has the font.
    if (!fs::exists(from)) from = fs::path(system) / name;
    fs::copy_file(from, util / name, fs::copy_options::overwrite_existing);
  }
}

namespace {

// The build's installation into root, its programs copied or linked.
void copyDemo(const fs::path& root, Programs programs) {
  const fs::path source = builtInstallation();
  fs::create_directories(root);
  for (const auto& e : fs::recursive_directory_iterator(source)) {
    const fs::path to = root / fs::relative(e.path(), source);
    if (e.is_directory()) {
      fs::create_directories(to);
    } else if (e.is_regular_file()) {
      // Programs are told from data files by the owner's execute bit.
      const bool program = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
      if (program && programs == Programs::Linked && e.path().filename() != "zodrin")
        fs::create_symlink(e.path(), to);
      else
        fs::copy_file(e.path(), to);
    }
  }
  // The demo files as they stand in the sources, whatever was done to the build's copy.
  const fs::path demo = fs::path(ZODRIN_SOURCE_DIR) / "data" / "demo";
  // Emptied first, because copying over the old folders would keep files the sources lack and fail
  // on those they share.
  fs::remove_all(root / "UTIL" / "ARCHIVES");
  fs::remove_all(root / "UTIL" / "PERSONS");
  fs::remove_all(root / "PORTRAIT");
  fs::copy(demo / "ARCHIVES", root / "UTIL" / "ARCHIVES", fs::copy_options::recursive);
  fs::copy(demo / "PERSONS", root / "UTIL" / "PERSONS", fs::copy_options::recursive);
  fs::copy_file(demo / "BUF", root / "UTIL" / "BUF", fs::copy_options::overwrite_existing);
  fs::create_directories(root / "PORTRAIT");
}

}  // namespace

Installation::Installation(const std::string& tag, Layout layout, Programs programs) {
  static int made = 0;
  // The process number keeps test processes running side by side apart, and the counter does the
  // same for installations within one process.
  work_ = fs::temp_directory_path() /
          ("zodrin-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
  root_ = work_ / "zodrin";
  fs::remove_all(work_);
  fs::create_directories(work_);
  if (layout == Layout::Demo) {
    copyDemo(root_, programs);
    return;
  }
  fs::create_directories(root_ / "UTIL" / "ARCHIVES");
  fs::create_directories(root_ / "PORTRAIT");
  copyFonts(root_ / "UTIL");
}

Installation::~Installation() {
  // A test may have taken write permission away; the links lead into the build.
  std::error_code ec;
  // Deleting an entry needs write permission on its folder. Links are skipped because changing
  // permissions through one would alter the build's file.
  for (const auto& e : fs::recursive_directory_iterator(work_, ec))
    if (!e.is_symlink())
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
  fs::remove_all(work_, ec);
}

void startHeadlessInProcess(const Installation& install, bool textLog) {
  install.write("script.txt", "wait 1000000000\nkey 0\n");
  ::setenv("ZODRIN_HEADLESS", "1", 1);
  ::setenv("ZODRIN_UTIL", install.util().c_str(), 1);
  ::setenv("ZODRIN_SCRIPT", (install / "script.txt").c_str(), 1);
  if (textLog)
    ::setenv("ZODRIN_TEXTLOG", (install / "text.log").c_str(), 1);
  else
    ::unsetenv("ZODRIN_TEXTLOG");
  ::unsetenv("ZODRIN_TONELOG");
  ::unsetenv("ZODRIN_SCRIPT_STATE");
  // A failed change of folder ends the process, since the test would otherwise go on in the wrong
  // folder.
  if (::chdir(install.root().c_str()) != 0) std::abort();
  char name[] = "MERAN";
  char* argv[] = {name, nullptr};
  platformStart(1, argv, "MERAN");
}

std::vector<std::string> recordLines(const PersonFields& p) {
  std::vector<std::string> lines = {utf8ToCp866(p.name), utf8ToCp866(p.sex)};
  // Numbers go in without padding, minute 5 as "5"; two texts, ten numbers and the extra text make
  // the 13 lines.
  for (int v :
       {p.day, p.month, p.year, p.hour, p.minute, p.second, p.latDeg, p.latMin, p.lonDeg, p.lonMin})
    lines.push_back(std::to_string(v));
  lines.push_back(utf8ToCp866(p.extra));
  return lines;
}

}  // namespace zodrin::test
