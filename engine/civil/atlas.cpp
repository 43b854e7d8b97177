#include "atlas.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include <glib.h>

#include "engine/civil/atlas_index.h"
#include "engine/civil/renamed_towns.h"

namespace zodrin::civil {

namespace {

std::string fold(std::string_view s) { return foldName(s); }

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
  const auto all = atlasIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return p;
  const AtlasEntry& e = all[static_cast<std::size_t>(index)];
  if (e.index < 0) return p;
  p.name = e.title;
  p.region = e.region;
  p.country = e.country;
  p.nameLatin = e.titleLatin;
  p.regionLatin = e.regionLatin;
  p.countryLatin = e.countryLatin;
  p.countryCode = e.countryCode;
  p.latitude = e.latitude;
  p.longitude = e.longitude;
  p.zone = e.zone;
  p.population = e.population;
  return p;
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// Whether a word of the folded name (after a space or a hyphen) starts with the folded text.
bool wordStartsWith(std::string_view name, const std::string& prefix) {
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

// Every town's folded names, made at build time: the database's own query reads and
// translates all of them again for every text (a tenth of a second), too slow for a list that
// follows typing.
using Entry = AtlasEntry;

std::span<const Entry> entries() { return atlasIndex(); }

// How well a folded name matches the folded text: exactly, at the start of a word, or not.
enum class Match { None, Prefix, Exact };

Match matchOf(std::string_view name, const std::string& folded) {
  if (name == folded) return Match::Exact;
  return wordStartsWith(name, folded) ? Match::Prefix : Match::None;
}

Match better(Match a, Match b) { return a > b ? a : b; }

// An old name matches on its part before a note in brackets: "Калининград (Московская
// область)" is the name "Калининград".
std::string oldNameKey(const std::string& name) {
  const auto bracket = name.find(" (");
  return fold(bracket == std::string::npos ? name : name.substr(0, bracket));
}

struct Folded {
  std::vector<std::string> names;         // of the table's names, their keys folded
  std::vector<std::string> towns;         // of the added towns, Russian names folded
  std::vector<std::string> latin;         // and Latin ones
  std::vector<std::string> todays;        // of the atlas lines, today's names folded
  std::vector<const Town*> target;        // today's town of each name, nullptr when not found
  std::vector<const Town*> aliased;       // the town of each atlas line, nullptr when not found
  std::map<gint, std::string> todayName;  // atlas towns listed under today's name
  std::deque<Town> resolved;              // the towns the table leads to
};

// The atlas's most populous town of a folded name (Russian or Latin) in a country.
std::optional<std::pair<gint, Town>> atlasTown(const std::string& folded,
                                               const std::string& countryCode) {
  // The entries of that name, by either sorted order, taken in the index's order.
  const auto all = entries();
  std::vector<int> named;
  for (auto [order, field] :
       {std::pair(atlasByName(), &Entry::name), std::pair(atlasByLatin(), &Entry::nameLatin)}) {
    auto key = [&, field = field](int i) -> std::string_view {
      return all[static_cast<std::size_t>(i)].*field;
    };
    auto from =
        std::partition_point(order.begin(), order.end(), [&](int i) { return key(i) < folded; });
    for (; from != order.end() && key(*from) == folded; ++from) named.push_back(*from);
  }
  std::sort(named.begin(), named.end());
  named.erase(std::unique(named.begin(), named.end()), named.end());
  std::optional<std::pair<gint, Town>> best;
  for (int at : named) {
    const Entry& e = all[static_cast<std::size_t>(at)];
    if (e.index < 0 || e.countryCode != countryCode ||
        (e.name != folded && e.nameLatin != folded) ||
        (best && best->second.population >= e.population))
      continue;
    best = std::pair(e.index, townOf(e.index));
  }
  return best;
}

const Folded& folded() {
  static const Folded all = [] {
    const RenamedTowns& table = renamedTowns();
    Folded f;
    for (const AtlasName& a : table.atlasNames) {
      f.todays.push_back(fold(a.today));
      auto town = atlasTown(fold(a.atlasName), a.countryCode);
      if (!town) {
        f.aliased.push_back(nullptr);
        continue;
      }
      town->second.name = a.today;
      f.todayName[town->first] = a.today;
      f.aliased.push_back(&f.resolved.emplace_back(std::move(town->second)));
    }
    // Today's town of a name: an atlas line's town, else the atlas's town of that name, else
    // a town the table adds.
    auto todayOf = [&](const RenamedTown& r) -> const Town* {
      const std::string today = fold(r.today);
      for (std::size_t i = 0; i < table.atlasNames.size(); ++i)
        if (f.todays[i] == today && table.atlasNames[i].countryCode == r.countryCode &&
            f.aliased[i])
          return f.aliased[i];
      if (auto town = atlasTown(today, r.countryCode)) {
        if (auto renamed = f.todayName.find(town->first); renamed != f.todayName.end())
          town->second.name = renamed->second;
        return &f.resolved.emplace_back(std::move(town->second));
      }
      for (const Town& t : table.towns)
        if (fold(t.name) == today && t.countryCode == r.countryCode) return &t;
      return nullptr;
    };
    for (const RenamedTown& r : table.names) {
      f.names.push_back(r.exonym ? fold(r.name) : oldNameKey(r.name));
      f.target.push_back(todayOf(r));
    }
    for (const Town& t : table.towns) {
      f.towns.push_back(fold(t.name));
      f.latin.push_back(fold(t.nameLatin));
    }
    return f;
  }();
  return all;
}

// A town the text may mean, before it is read in full.
struct Candidate {
  Match match;
  long population;
  gint atlasIndex = -1;               // an atlas town
  const Town* town = nullptr;         // or a town of the table
  const RenamedTown* name = nullptr;  // reached by this old name or exonym
};

bool sameTown(const Town& a, const Town& b) {
  // Within a few kilometres: the same town reached by two names.
  return std::abs(a.latitude - b.latitude) < 0.05 && std::abs(a.longitude - b.longitude) < 0.08;
}

}  // namespace

std::string townTitle(const Town& p) {
  if (p.formerName.empty()) return p.name;
  return p.formerName + " — ныне " + p.name;
}

std::vector<Town> findTowns(std::string_view textIn, std::size_t limit) {
  russianMessagesLocale();
  const std::vector<std::string> parts = splitAtCommas(textIn);
  if (parts.empty() || parts[0].empty()) return {};
  std::vector<std::string> narrowing;
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (!parts[i].empty()) narrowing.push_back(fold(parts[i]));

  const std::string name = fold(parts[0]);
  // Ranked first, so that only the places shown are read in full.
  std::vector<Candidate> ranked;
  for (const Entry& e : entries()) {
    if (e.index < 0) continue;
    const Match m = better(matchOf(e.name, name), matchOf(e.nameLatin, name));
    if (m != Match::None) ranked.push_back({m, e.population, e.index});
  }
  const RenamedTowns& table = renamedTowns();
  const Folded& f = folded();
  for (std::size_t i = 0; i < table.towns.size(); ++i) {
    const Match m = better(matchOf(f.towns[i], name), matchOf(f.latin[i], name));
    if (m != Match::None) ranked.push_back({m, table.towns[i].population, -1, &table.towns[i]});
  }
  for (std::size_t i = 0; i < table.atlasNames.size(); ++i) {
    const Match m = matchOf(f.todays[i], name);
    if (m != Match::None && f.aliased[i])
      ranked.push_back({m, f.aliased[i]->population, -1, f.aliased[i]});
  }
  for (std::size_t i = 0; i < table.names.size(); ++i) {
    const Match m = matchOf(f.names[i], name);
    if (m != Match::None && f.target[i])
      ranked.push_back({m, f.target[i]->population, -1, f.target[i], &table.names[i]});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Candidate& a, const Candidate& b) {
    if (a.match != b.match) return a.match > b.match;
    if (a.population != b.population) return a.population > b.population;
    return (a.name != nullptr) > (b.name != nullptr);  // the old name says more
  });
  std::vector<Town> places;
  for (const Candidate& c : ranked) {
    if (places.size() >= limit) break;
    Town p = c.town ? *c.town : townOf(c.atlasIndex);
    if (!c.town)
      if (auto renamed = f.todayName.find(c.atlasIndex); renamed != f.todayName.end())
        p.name = renamed->second;
    if (c.name && !c.name->exonym) {
      p.formerName = c.name->name;
      p.formerYears = c.name->years;
    }
    if (!std::all_of(narrowing.begin(), narrowing.end(),
                     [&](const std::string& n) { return narrowedBy(p, n); }))
      continue;
    if (std::any_of(places.begin(), places.end(), [&](const Town& q) { return sameTown(p, q); }))
      continue;
    places.push_back(std::move(p));
  }
  return places;
}

std::optional<Town> nearestTown(double latitude, double longitude) {
  russianMessagesLocale();
  constexpr double kRadian = 3.14159265358979323846 / 180;
  // The haversine of the angle between the points: smallest for the nearest.
  auto apart = [&](double lat, double lon) {
    const double a = std::sin((lat - latitude) * kRadian / 2),
                 b = std::sin((lon - longitude) * kRadian / 2);
    return a * a + std::cos(lat * kRadian) * std::cos(latitude * kRadian) * b * b;
  };
  const Entry* best = nullptr;
  double bestApart = 2;
  for (const Entry& e : entries()) {
    if (e.index < 0) continue;
    if (const double d = apart(e.latitude, e.longitude); d < bestApart) {
      bestApart = d;
      best = &e;
    }
  }
  const Town* added = nullptr;
  for (const Town& t : renamedTowns().towns)
    if (const double d = apart(t.latitude, t.longitude); d < bestApart) {
      bestApart = d;
      added = &t;
    }
  if (added) return *added;
  if (!best) return std::nullopt;
  Town t = townOf(best->index);
  if (auto renamed = folded().todayName.find(best->index); renamed != folded().todayName.end())
    t.name = renamed->second;
  return t;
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
