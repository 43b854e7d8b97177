// The renamed towns of the former USSR and the common Latin exonyms of its towns, with the
// towns the atlas lacks: the table data/atlas/renamed_towns.tsv (it names its sources), built
// into the library. The atlas looks a text up here after its own names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/civil/atlas.h"

namespace zodrin::civil {

struct RenamedTown {
  std::string name;         // the old name or the exonym, UTF-8 ("Свердловск", "Kiev")
  std::string today;        // today's name as the atlas (or a town line) gives it
  std::string countryCode;  // "RU"
  std::string years;        // when the old name was in use ("1924–1991"); "" for an exonym
  bool exonym = false;      // a Latin exonym or spelling, not an old name
};

// A town the atlas names otherwise than it is called today (an old name, a Latin spelling
// only): listed and found under today's name.
struct AtlasName {
  std::string atlasName;    // "Кировакан", "Toretsk"
  std::string today;        // "Ванадзор", "Торецк"
  std::string countryCode;  // "AM"
};

struct RenamedTowns {
  std::vector<RenamedTown> names;
  std::vector<AtlasName> atlasNames;
  std::vector<Town> towns;            // the towns the atlas lacks
  std::vector<std::string> problems;  // "line 12: ..." for lines that could not be read
};

// The table of the given text (tab-separated lines as the data file describes them).
RenamedTowns parseRenamedTowns(std::string_view text);
// The built-in table, read once.
const RenamedTowns& renamedTowns();

}  // namespace zodrin::civil
