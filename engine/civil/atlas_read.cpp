// The atlas's index read from libgeonames: for the program that writes it at build time and
// for the test that compares the two; no other program links the database.
#include <algorithm>
#include <string>

#include <geonames.h>

#include "engine/civil/atlas_index.h"

namespace zodrin::civil {

std::vector<OwnedAtlasEntry> readAtlasIndex() {
  russianMessagesLocale();
  auto text = [](const char* s) { return std::string(s ? s : ""); };
  std::vector<OwnedAtlasEntry> list(static_cast<std::size_t>(std::max(geonames_get_n_cities(), 0)));
  using Field = std::string OwnedAtlasEntry::*;
  auto pass = [&](Field folded, Field title, Field region, Field country) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      GeonamesCity* city = geonames_get_city(static_cast<gint>(i));
      if (!city) continue;
      list[i].*title = text(geonames_city_get_name(city));
      list[i].*folded = foldName(list[i].*title);
      list[i].*region = text(geonames_city_get_state(city));
      list[i].*country = text(geonames_city_get_country(city));
      list[i].zone = text(geonames_city_get_timezone(city));
      list[i].countryCode = text(geonames_city_get_country_code(city));
      list[i].population = geonames_city_get_population(city);
      list[i].index = static_cast<int>(i);
      list[i].latitude = geonames_city_get_latitude(city);
      list[i].longitude = geonames_city_get_longitude(city);
      geonames_city_free(city);
    }
  };
  using E = OwnedAtlasEntry;
  pass(&E::name, &E::title, &E::region, &E::country);
  LatinNames latin;
  pass(&E::nameLatin, &E::titleLatin, &E::regionLatin, &E::countryLatin);
  return list;
}

}  // namespace zodrin::civil
