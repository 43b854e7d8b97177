#include "atlas.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>

#include <geonames.h>

namespace zodrin::civil {

namespace {

// libgeonames names its towns through gettext: Russian with LANGUAGE=ru under a UTF-8
// locale, the database's own (Latin) names under the C locale. Only the character type and
// the messages are switched, so that number formatting stays as the program has it.
const char* russianMessagesLocale() {
  static const char* const locale = [] {
    setenv("LANGUAGE", "ru", 1);
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "ru_RU.UTF-8"})
      if (std::setlocale(LC_CTYPE, name) && std::setlocale(LC_MESSAGES, name)) return name;
    return "C";
  }();
  return locale;
}

struct LatinNames {
  LatinNames() { std::setlocale(LC_MESSAGES, "C"); }
  ~LatinNames() { std::setlocale(LC_MESSAGES, russianMessagesLocale()); }
  LatinNames(const LatinNames&) = delete;
  LatinNames& operator=(const LatinNames&) = delete;
};

std::string text(const char* s) { return s ? s : ""; }

// Case and ё folded, for comparing names as a reader does.
std::string fold(std::string_view s) {
  std::unique_ptr<gchar, decltype(&g_free)> folded(
      g_utf8_casefold(s.data(), static_cast<gssize>(s.size())), g_free);
  std::string out = folded ? folded.get() : "";
  for (std::size_t p; (p = out.find("ё")) != std::string::npos;) out.replace(p, 2, "е");
  return out;
}

std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

std::vector<std::string> splitAtCommas(std::string_view s) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const auto comma = s.find(',', start);
    parts.push_back(trim(s.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

Town townOf(gint index) {
  Town p;
  GeonamesCity* city = geonames_get_city(index);
  if (!city) return p;
  p.name = text(geonames_city_get_name(city));
  p.region = text(geonames_city_get_state(city));
  p.country = text(geonames_city_get_country(city));
  {
    LatinNames latin;
    p.nameLatin = text(geonames_city_get_name(city));
    p.regionLatin = text(geonames_city_get_state(city));
    p.countryLatin = text(geonames_city_get_country(city));
  }
  p.countryCode = text(geonames_city_get_country_code(city));
  p.latitude = geonames_city_get_latitude(city);
  p.longitude = geonames_city_get_longitude(city);
  p.zone = text(geonames_city_get_timezone(city));
  p.population = geonames_city_get_population(city);
  geonames_city_free(city);
  return p;
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// Whether a word of the folded name (after a space or a hyphen) starts with the folded text.
bool wordStartsWith(const std::string& name, const std::string& prefix) {
  for (std::size_t at = 0;;) {
    if (name.compare(at, prefix.size(), prefix) == 0) return true;
    at = name.find_first_of(" -", at);
    if (at == std::string::npos) return false;
    ++at;
  }
}

bool narrowedBy(const Town& p, const std::string& folded) {
  for (const std::string* s :
       {&p.region, &p.country, &p.regionLatin, &p.countryLatin, &p.countryCode})
    if (startsWith(fold(*s), folded)) return true;
  return false;
}

// Every town's folded names, read once: the database's own query reads and translates all of
// them again for every text (a tenth of a second), too slow for a list that follows typing.
struct Entry {
  std::string name, nameLatin;
  long population = 0;
  gint index = -1;
};

const std::vector<Entry>& entries() {
  static const std::vector<Entry> all = [] {
    std::vector<Entry> list(static_cast<std::size_t>(std::max(geonames_get_n_cities(), 0)));
    auto pass = [&](std::string Entry::*field) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        GeonamesCity* city = geonames_get_city(static_cast<gint>(i));
        if (!city) continue;
        list[i].*field = fold(text(geonames_city_get_name(city)));
        list[i].population = geonames_city_get_population(city);
        list[i].index = static_cast<gint>(i);
        geonames_city_free(city);
      }
    };
    pass(&Entry::name);
    LatinNames latin;
    pass(&Entry::nameLatin);
    return list;
  }();
  return all;
}

bool nameMatches(const Entry& e, const std::string& folded) {
  return wordStartsWith(e.name, folded) || wordStartsWith(e.nameLatin, folded);
}

}  // namespace

std::vector<Town> findTowns(std::string_view textIn, std::size_t limit) {
  russianMessagesLocale();
  const std::vector<std::string> parts = splitAtCommas(textIn);
  if (parts.empty() || parts[0].empty()) return {};
  std::vector<std::string> narrowing;
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (!parts[i].empty()) narrowing.push_back(fold(parts[i]));

  const std::string name = fold(parts[0]);
  // By population first, so that only the places shown are read in full.
  std::vector<const Entry*> ranked;
  for (const Entry& e : entries())
    if (e.index >= 0 && nameMatches(e, name)) ranked.push_back(&e);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Entry* a, const Entry* b) { return a->population > b->population; });
  std::vector<Town> places;
  for (const Entry* e : ranked) {
    if (places.size() >= limit) break;
    Town p = townOf(e->index);
    if (std::all_of(narrowing.begin(), narrowing.end(),
                    [&](const std::string& n) { return narrowedBy(p, n); }))
      places.push_back(std::move(p));
  }
  return places;
}

std::string plainSpelling(std::string_view utf8) {
  std::string out;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      out += '?';
      ++p;
      continue;
    }
    const char* next = g_utf8_next_char(p);
    if (c < 0x80 || (c >= 0x400 && c < 0x500)) {
      out.append(p, next - p);
    } else if (c == 0x2018 || c == 0x2019 || c == 0x02BC || c == 0x02B9) {
      out += '\'';
    } else if (c == 0x201C || c == 0x201D) {
      out += '"';
    } else if (c >= 0x2010 && c <= 0x2015) {
      out += '-';
    } else {
      // The letter and its accents apart; the accents dropped.
      std::unique_ptr<gchar, decltype(&g_free)> d(g_utf8_normalize(p, next - p, G_NORMALIZE_NFD),
                                                  g_free);
      std::string base;
      for (const gchar* q = d ? d.get() : ""; *q; q = g_utf8_next_char(q)) {
        const gunichar b = g_utf8_get_char(q);
        if (g_unichar_combining_class(b) == 0) base.append(q, g_utf8_next_char(q) - q);
      }
      out += base.empty() ? std::string("?") : base;
    }
    p = next;
  }
  return out;
}

}  // namespace zodrin::civil
