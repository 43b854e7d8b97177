// The atlas of places: about 24,000 towns of the GeoNames database (libgeonames), each with
// its coordinates, population and IANA zone, named in Russian where a Russian name exists.
// Text is UTF-8. Villages are missing: the coordinates of a place can always be typed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zodrin::civil {

struct Town {
  std::string name, region, country;  // in Russian where the database has it
  std::string nameLatin, regionLatin, countryLatin, countryCode;
  double latitude = 0, longitude = 0;  // degrees, north and east positive
  std::string zone;                    // IANA name
  long population = 0;
  // The old name the text named when it led to today's town ("Свердловск" for Екатеринбург),
  // with the years it was in use; "" when the town's own name or an exonym matched.
  std::string formerName, formerYears;
};

// How a list shows the town's name: "Свердловск — ныне Екатеринбург" for an old name.
std::string townTitle(const Town& place);

// The places a text names, best first: Cyrillic or Latin, the start of any word of the name
// ("Петербург" finds Санкт-Петербург; е finds ё). Old names and exonyms of the renamed towns
// table lead to today's town ("Свердловск", "Kiev"); the towns that table adds are found too.
// Text after a comma narrows by region or country, in either language or as the country code
// ("Одесса, Украина", "Moscow, US"). Exact names (old or new) before the start of a name, the
// more populous first within each (the first is the place a bare name means); a town reached
// twice is listed once; at most `limit`.
std::vector<Town> findTowns(std::string_view text, std::size_t limit = 50);

// The atlas's town nearest a point (by the distance on the sphere), for the zone that typed
// coordinates most likely keep; nothing when the atlas is empty.
std::optional<Town> nearestTown(double latitude, double longitude);

// The name spelt for a screen that has Cyrillic and ASCII only: other letters without their
// accents ("São Paulo" → "Sao Paulo"), typographic quotes and dashes as ASCII; Cyrillic kept.
std::string plainSpelling(std::string_view utf8);

}  // namespace zodrin::civil
