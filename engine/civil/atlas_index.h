// The atlas's index of towns: every town's folded names (Russian and Latin), its details
// (names, region, country, zone, population, coordinates). It is read from libgeonames once, at
// build time, by atlas_index_gen, so that the first query of a program is as quick as the rest.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zodrin::civil {

// The index's characters, every text of it once, in one block.
extern const char atlasCharacters[];

// A text of the index: where it lies in that block. Offsets rather than pointers, so that a
// program holding the index has none of its quarter million texts to relocate as it starts.
struct AtlasText {
  std::uint32_t at = 0, size = 0;
  operator std::string_view() const { return {atlasCharacters + at, size}; }
  friend bool operator==(AtlasText a, std::string_view b) { return std::string_view(a) == b; }
};

struct AtlasEntry {
  AtlasText name, nameLatin, countryCode;  // names folded (see foldName)
  // The town as the database spells it: in Russian where it has it, and in Latin; its zone.
  AtlasText title, region, country, titleLatin, regionLatin, countryLatin, zone;
  long population = 0;
  int index = -1;  // the town in libgeonames; -1 when the database has none there
  double latitude = 0, longitude = 0;
};

// The index made at build time (a generated source file).
std::span<const AtlasEntry> atlasIndex();
// The positions in it ordered by the folded Russian name, and by the folded Latin one (bytes).
std::span<const int> atlasByName();
std::span<const int> atlasByLatin();

struct OwnedAtlasEntry {
  std::string name, nameLatin, countryCode;
  std::string title, region, country, titleLatin, regionLatin, countryLatin, zone;
  long population = 0;
  int index = -1;
  double latitude = 0, longitude = 0;
};

// The same index read from libgeonames now (a tenth of a second): for the build-time program
// and for the test that the built index still matches the database.
std::vector<OwnedAtlasEntry> readAtlasIndex();

// Case and ё folded, for comparing names as a reader does.
std::string foldName(std::string_view s);

// libgeonames names its towns through gettext: Russian with LANGUAGE=ru under a UTF-8
// locale, the database's own (Latin) names under the C locale. Only the character type and
// the messages are switched, so that number formatting stays as the program has it.
const char* russianMessagesLocale();

// The database's Latin names while it lives.
struct LatinNames {
  LatinNames();
  ~LatinNames();
  LatinNames(const LatinNames&) = delete;
  LatinNames& operator=(const LatinNames&) = delete;
};

}  // namespace zodrin::civil
