/*
 * Turns tab-separated text into lists of old and Latin names, atlas renamings and extra towns,
 * gathering a message for a bad line instead of stopping. The first field and the number of fields
 * together decide a line's kind; its fields are then checked and stored in the list of that kind.
 * The built-in table goes through the same parser on first use and is shared from then on as a
 * constant.
 */
#include "renamed_towns.h"

#include <charconv>
#include <cstdlib>

namespace zodrin::civil {

extern const std::string_view kRenamedTownsTable;

namespace {

// Empty fields are kept, so "a", tab, tab, "b" gives three: the field counts checked below depend
// on it. The views point into the caller's text.
std::vector<std::string_view> splitAtTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const auto tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// strtod needs a terminated string, hence the copy. The whole field must be used up, so "64.73x"
// and "" both fail.
bool readNumber(std::string_view s, double& value) {
  const std::string text(s);
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
}

}  // namespace

RenamedTowns parseRenamedTowns(std::string_view text) {
  RenamedTowns table;
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so a problem names the line's real place
    // in the text.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto f = splitAtTabs(line);
    auto problem = [&](const std::string& what) {
      table.problems.push_back("line " + std::to_string(number) + ": " + what);
    };
    if (f[0] == "atlas" && f.size() == 4) {
      // size() counts bytes, so "RUS" is refused.
      if (f[1].empty() || f[2].empty() || f[3].size() != 2) {
        problem("the atlas's name, today's name and a two-letter country code expected");
        continue;
      }
      table.atlasNames.push_back({std::string(f[1]), std::string(f[2]), std::string(f[3])});
    } else if ((f[0] == "old" && f.size() == 5) || (f[0] == "latin" && f.size() == 4)) {
      if (f[1].empty() || f[2].empty() || f[3].size() != 2) {
        problem("a name, today's name and a two-letter country code expected");
        continue;
      }
      table.names.push_back({std::string(f[1]), std::string(f[2]), std::string(f[3]),
                             f[0] == "old" ? std::string(f[4]) : std::string(), f[0] == "latin"});
    } else if (f[0] == "town" && f.size() == 10) {
      Town p;
      p.name = std::string(f[1]);
      p.region = std::string(f[2]);
      p.countryCode = std::string(f[3]);
      p.country = std::string(f[4]);
      p.zone = std::string(f[7]);
      p.nameLatin = std::string(f[9]);
      double population = 0;
      if (!readNumber(f[5], p.latitude) || !readNumber(f[6], p.longitude) ||
          !readNumber(f[8], population) || std::abs(p.latitude) > 90 ||
          std::abs(p.longitude) > 180 || p.name.empty() || p.zone.empty()) {
        problem("a town needs its name, coordinates, zone and population");
        continue;
      }
      p.population = static_cast<long>(population);
      table.towns.push_back(std::move(p));
    } else {
      problem("neither an old name (5 fields), an exonym or an atlas name (4) nor a town (10)");
    }
  }
  return table;
}

const RenamedTowns& renamedTowns() {
  // Built on the first call; C++ makes a local static's initialization safe between threads.
  static const RenamedTowns table = parseRenamedTowns(kRenamedTownsTable);
  return table;
}

}  // namespace zodrin::civil
