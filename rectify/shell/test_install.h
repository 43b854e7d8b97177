// Test support: a fixture installation of the package in a fresh temporary folder (UTIL
// with the fonts, UTIL/ARCHIVES, PORTRAIT), person records written from readable fields,
// and the text log the headless screen keeps.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app.h"
#include "platform/cp866.h"

namespace zodrin::testsupport {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void spit(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The fonts come from the build's demo installation, else from the Debian packages.
inline void copyFonts(const fs::path& util) {
  static constexpr std::pair<const char*, const char*> kFonts[] = {
      {"FullCyrSlav-VGA8.psf.gz", "/usr/share/consolefonts/"},
      {"rowmant.jhf", "/usr/share/hershey-fonts/"},
      {"astrology.jhf", "/usr/share/hershey-fonts/"},
      {"cyrillic.jhf", "/usr/share/hershey-fonts/"}};
  for (const auto& [name, system] : kFonts) {
    fs::path from = fs::path(ZODRIN_TEST_FONT_DIR) / name;
    if (!fs::exists(from)) from = fs::path(system) / name;
    fs::copy_file(from, util / name, fs::copy_options::overwrite_existing);
  }
}

struct Installation {
  fs::path root;
  explicit Installation(const std::string& tag) {
    root = fs::temp_directory_path() / ("zodrin-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "UTIL" / "ARCHIVES");
    fs::create_directories(root / "PORTRAIT");
    copyFonts(root / "UTIL");
  }
  ~Installation() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;
  fs::path operator/(const std::string& rel) const { return root / rel; }
};

// Starts the platform in this process on the headless screen, once, with the fonts of
// the installation, its text log, and a script that never runs out (so that no poll of a
// test ends the process); the installation becomes the current folder.
inline void startHeadlessInProcess(const Installation& install, bool textLog = true) {
  spit(install.root / "script.txt", "wait 1000000000\nkey 0\n");
  ::setenv("ZODRIN_HEADLESS", "1", 1);
  ::setenv("ZODRIN_UTIL", (install.root / "UTIL").c_str(), 1);
  ::setenv("ZODRIN_SCRIPT", (install.root / "script.txt").c_str(), 1);
  if (textLog)
    ::setenv("ZODRIN_TEXTLOG", (install.root / "text.log").c_str(), 1);
  else
    ::unsetenv("ZODRIN_TEXTLOG");
  ::unsetenv("ZODRIN_TONELOG");
  ::unsetenv("ZODRIN_SCRIPT_STATE");
  if (::chdir(install.root.c_str()) != 0) std::abort();
  char name[] = "MERAN";
  char* argv[] = {name, nullptr};
  platformStart(1, argv, "MERAN");
}

// A person record's 13 lines, written from UTF-8 texts.
struct PersonFields {
  std::string name = "Иванов Иван", sex = "М";
  int day = 15, month = 6, year = 1975, hour = 7, minute = 5, second = 30;
  int latDeg = 55, latMin = 45, lonDeg = 37, lonMin = 37;
  std::string extra = "заметка";
};

inline std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

inline std::vector<std::string> recordLines(const PersonFields& p) {
  std::vector<std::string> lines = {utf8ToCp866(p.name), utf8ToCp866(p.sex)};
  for (int v :
       {p.day, p.month, p.year, p.hour, p.minute, p.second, p.latDeg, p.latMin, p.lonDeg, p.lonMin})
    lines.push_back(std::to_string(v));
  lines.push_back(utf8ToCp866(p.extra));
  return lines;
}

// The lines of a CP866 CR LF file, each still in CP866.
inline std::vector<std::string> splitCrlf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i; (i = bytes.find("\r\n", start)) != std::string::npos; start = i + 2)
    lines.push_back(bytes.substr(start, i - start));
  if (start < bytes.size()) lines.push_back(bytes.substr(start) + "<no CR LF>");
  return lines;
}

// One text the screen drew, from the text log.
struct DrawnText {
  int x = 0, y = 0, colour = 0;
  std::string justify, font, text;  // text in UTF-8
};

inline std::vector<DrawnText> parseTextLog(const std::string& log) {
  std::vector<DrawnText> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    size_t start = 0;
    for (int k = 0; k < 8; ++k) {
      const size_t tab = line.find('\t', start);
      if (tab == std::string::npos) break;
      f.push_back(line.substr(start, tab - start));
      start = tab + 1;
    }
    if (f.size() < 8) continue;  // markers
    out.push_back(
        {std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), f[4], f[5], line.substr(start)});
  }
  return out;
}

// The texts drawn at one point, in the order drawn.
inline std::vector<DrawnText> textsAt(const std::vector<DrawnText>& all, int x, int y) {
  std::vector<DrawnText> out;
  for (const auto& t : all)
    if (t.x == x && t.y == y) out.push_back(t);
  return out;
}

inline int countText(const std::vector<DrawnText>& all, std::string_view text) {
  int n = 0;
  for (const auto& t : all) n += t.text == text;
  return n;
}

}  // namespace zodrin::testsupport
