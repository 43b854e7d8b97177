/*
 * Turns the clock time of a birthplace into UT and prints the chart of that moment, or lists the
 * towns that match a text. flagsOf sorts the arguments into a map, and civilCommand hands it to
 * findPlace or localChart. localChart fills one LocalEntry from the flags, converts it, picks one
 * of the readings and gives its UT and the place to the chart functions the plain command also
 * uses. The helpers report a bad value by throwing Bad, which civilCommand catches, so a chart is
 * written only when it is complete.
 */
#include "tools/zodrin-chart/civil_command.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/civil/atlas.h"
#include "engine/civil/civil_time.h"
#include "tools/zodrin-chart/analysis_json.h"
#include "tools/zodrin-chart/batch_command.h"
#include "tools/zodrin-chart/chart_json.h"
#include "tools/zodrin-chart/flags.h"

namespace zodrin {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: zodrin-chart --local \"YYYY-MM-DD HH:MM[:SS]\" --place NAME [--julian] [--sex М|Ж]\n"
    "       zodrin-chart --local \"YYYY-MM-DD HH:MM[:SS]\" --zone ZONE --lat D:M --lon D:M\n"
    "                    [--julian] [--offset ±H[:MM]] [--candidate 1|2] [--sex М|Ж]\n"
    "       zodrin-chart --find-place TEXT";

constexpr std::string_view kValueFlags[] = {"--local",     "--place", "--zone",
                                            "--lat",       "--lon",   "--offset",
                                            "--candidate", "--sex",   "--find-place"};
constexpr std::string_view kSwitches[] = {"--julian"};

struct Bad {
  std::string message;
};

template <typename List>
bool among(const List& list, std::string_view s) {
  for (std::string_view f : list)
    if (f == s) return true;
  return false;
}

// Keys and values are views into the caller's arguments and last only as long as those do. A word
// on neither list is refused, which is how --date becomes an unknown argument here.
std::map<std::string_view, std::string_view> flagsOf(const std::vector<std::string_view>& args) {
  std::map<std::string_view, std::string_view> flags;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view a = args[k];
    const bool value = among(kValueFlags, a);
    if (!value && !among(kSwitches, a)) throw Bad{"unknown argument '" + std::string(a) + "'"};
    if (flags.count(a)) throw Bad{std::string(a) + " given twice"};
    if (!value) {
      // A switch is stored with an empty value; its presence in the map is what counts.
      flags[a] = {};
      continue;
    }
    if (k + 1 == args.size()) throw Bad{std::string(a) + " needs a value"};
    flags[a] = args[++k];
  }
  return flags;
}

using chartflags::Angle;
using chartflags::angleOf;

Angle angleFlag(std::string_view flag, std::string_view value, double limit) {
  std::string why;
  auto a = chartflags::parseAngle(value, limit, why);
  if (!a) throw Bad{std::string(flag) + ": " + why + ", got '" + std::string(value) + "'"};
  return *a;
}

Json placeJson(const civil::Town& p) {
  Json j = {{"name", p.name},
            {"region", p.region},
            {"country", p.country},
            {"latitude", p.latitude},
            {"longitude", p.longitude},
            {"zone", p.zone},
            {"population", p.population}};
  // These keys appear only for a town with a former name, so a reader of the JSON has to test for
  // them.
  if (!p.formerName.empty()) {
    j["formerName"] = p.formerName;
    j["formerYears"] = p.formerYears;
    j["title"] = civil::townTitle(p);
  }
  return j;
}

int findPlace(std::string_view text, std::ostream& out, std::ostream& err) {
  Json list = Json::array();
  for (const civil::Town& p : civil::findTowns(text)) list.push_back(placeJson(p));
  // Printed even when nothing matched: out then holds a valid empty array, while err and exit code
  // 2 report the miss.
  out << list.dump(2) << "\n";
  if (list.empty()) {
    err << "zodrin-chart: --find-place: no town matches '" << text << "'\n";
    return 2;
  }
  return 0;
}

Json readingJson(const civil::Reading& r) {
  return {{"ut", civil::isoDateTime(r.ut)},
          {"offsetSeconds", r.offsetSeconds},
          {"zoneAbbrev", r.abbrev},
          {"summerTime", r.summerTime},
          {"meanTime", r.meanTime}};
}

// Which mean time a reading used: the birthplace's (longitude / 15) in place of the zone's.
void meanTimeJson(Json& j, const civil::Reading& r) {
  if (!r.meanTime) return;
  j["meanTimeOf"] = "birthplace";
  j["zoneOffsetSeconds"] = r.zoneOffsetSeconds;
}

std::string_view kindName(civil::LocalKind k) {
  switch (k) {
    case civil::LocalKind::Missing:
      return "missing";
    case civil::LocalKind::Doubled:
      return "doubled";
    case civil::LocalKind::Unique:
      break;
  }
  return "unique";
}

// Blames the flag behind the conversion's error and returns only when there was none, so the
// readings may be used after it. zoneFlag is passed in because the zone can come from --place or
// from --zone.
void conversionError(const civil::Conversion& c, const civil::LocalEntry& e,
                     std::string_view zoneFlag) {
  switch (c.error) {
    case civil::CivilError::BadDate:
      throw Bad{"--local: no such date '" + civil::isoDate(e.local) + "'" +
                (e.calendar == civil::Calendar::Julian ? " in the Julian calendar" : "")};
    case civil::CivilError::BadTime:
      throw Bad{"--local: no such time '" + civil::isoTime(e.local) + "'"};
    case civil::CivilError::UnknownZone:
      throw Bad{std::string(zoneFlag) + ": unknown time zone '" + e.zone + "'"};
    case civil::CivilError::BadLongitude:
      throw Bad{"--lon: beyond 180 degrees"};
    case civil::CivilError::BadOffset:
      throw Bad{"--offset: beyond 18 hours"};
    case civil::CivilError::None:
      break;
  }
}

Json localChart(const std::map<std::string_view, std::string_view>& flags) {
  auto flag = [&](std::string_view name) -> std::optional<std::string_view> {
    auto it = flags.find(name);
    if (it == flags.end()) return std::nullopt;
    return it->second;
  };
  civil::LocalEntry entry;
  const std::string_view localText = *flag("--local");
  auto local = civil::parseDateTime(localText);
  if (!local)
    throw Bad{"--local: expected \"YYYY-MM-DD HH:MM[:SS]\", got '" + std::string(localText) + "'"};
  entry.local = *local;
  if (flag("--julian")) entry.calendar = civil::Calendar::Julian;

  std::optional<civil::Town> place;
  std::optional<Angle> lat, lon;
  std::string_view zoneFlag = "--zone";
  // The first match supplies zone, latitude and longitude together. The separate flags are read
  // after it, so each one given replaces the town's value and leaves the others.
  if (auto name = flag("--place")) {
    auto found = civil::findTowns(*name, 1);
    if (found.empty()) throw Bad{"--place: no town matches '" + std::string(*name) + "'"};
    place = found.front();
    entry.zone = place->zone;
    lat = angleOf(place->latitude);
    lon = angleOf(place->longitude);
    zoneFlag = "--place";
  }
  if (auto zone = flag("--zone")) {
    entry.zone = std::string(*zone);
    // zoneFlag follows whichever flag set the zone last, so a later complaint names the one that
    // was used.
    zoneFlag = "--zone";
  }
  if (auto v = flag("--lat")) lat = angleFlag("--lat", *v, 90);
  if (auto v = flag("--lon")) lon = angleFlag("--lon", *v, 180);
  if (auto v = flag("--offset")) {
    entry.offsetOverride = civil::parseOffset(*v);
    if (!entry.offsetOverride)
      throw Bad{"--offset: expected ±H[:MM[:SS]] up to 18 hours, got '" + std::string(*v) + "'"};
  }
  // A given offset is enough to reach UT, so the zone may stay empty then; with neither there is
  // nothing to convert by.
  if (entry.zone.empty() && !entry.offsetOverride)
    throw Bad{"--local needs --place, or --zone (or --offset) with --lat and --lon"};
  if (!lat) throw Bad{"missing --lat (or --place)"};
  if (!lon) throw Bad{"missing --lon (or --place)"};
  // The conversion needs the longitude for local mean time, where 15 degrees make an hour: 68.25°
  // E is 4.55 hours, or 16380 seconds.
  entry.longitude = lon->degrees;
  if (!entry.zone.empty() && !civil::knownZone(entry.zone))
    throw Bad{std::string(zoneFlag) + ": unknown time zone '" + entry.zone + "'"};

  std::size_t candidate = 1;
  if (auto v = flag("--candidate")) {
    if (*v != "1" && *v != "2")
      throw Bad{"--candidate: expected 1 or 2, got '" + std::string(*v) + "'"};
    candidate = *v == "2" ? 2 : 1;
  }
  std::optional<char> sex;
  if (auto v = flag("--sex")) {
    sex = sexLetter(*v);
    if (!sex) throw Bad{"--sex: expected М or Ж, got '" + std::string(*v) + "'"};
  }

  const civil::Conversion c = civil::toUniversal(entry);
  conversionError(c, entry, zoneFlag);
  // A clock time that occurs once has one reading, so --candidate 2 is refused for it instead of
  // being answered with the first. Candidates count from 1, the vector from 0.
  if (candidate > c.readings.size())
    throw Bad{"--candidate 2: the local time " + civil::isoDateTime(c.gregorian) +
              " has one reading"};
  const civil::Reading& r = c.readings[candidate - 1];

  Json j = Json::object();
  j["ut"] = civil::isoDateTime(r.ut);
  j["zone"] = entry.zone;
  j["offsetSeconds"] = r.offsetSeconds;
  j["offsetSource"] = entry.offsetOverride ? "manual" : "atlas";
  j["zoneAbbrev"] = r.abbrev;
  j["summerTime"] = r.summerTime;
  j["meanTime"] = r.meanTime;
  meanTimeJson(j, r);
  j["tzdata"] = c.tzdata;
  j["local"] = civil::isoDateTime(entry.local);
  j["calendar"] = civil::calendarName(entry.calendar);
  if (entry.calendar == civil::Calendar::Julian) j["gregorian"] = civil::isoDateTime(c.gregorian);
  j["localKind"] = kindName(c.kind);
  // For a skipped or repeated clock time the readings are all listed beside the chosen one, so
  // that the other can be asked for with --candidate.
  if (c.kind != civil::LocalKind::Unique) {
    Json list = Json::array();
    for (const civil::Reading& each : c.readings) list.push_back(readingJson(each));
    j["candidates"] = list;
  }
  if (place) j["place"] = placeJson(*place);
  // The coordinates are printed in full, while the chart below takes whole minutes of arc:
  // Moscow's 55.7522 is shown as it is and charted as 55°45′.
  j["latitude"] = lat->degrees;
  j["longitude"] = lon->degrees;

  // The chart of the moment as a person record would hold it: UT, whole minutes of arc.
  ChartInputs in;
  // These are the UT fields, whose date can differ from the one typed: 01:00 at +4 hours is 21:00
  // of the day before.
  in.year = static_cast<int16_t>(r.ut.year);
  in.month = static_cast<int16_t>(r.ut.month);
  in.day = static_cast<int16_t>(r.ut.day);
  in.hour = static_cast<int16_t>(r.ut.hour);
  in.minute = static_cast<int16_t>(r.ut.minute);
  in.second = static_cast<int16_t>(r.ut.second);
  in.latitudeDeg = lat->deg;
  in.latitudeMin = lat->min;
  in.longitudeDeg = lon->deg;
  in.longitudeMin = lon->min;
  const Json chart = personChartJson(personOf(in, sex.value_or(0)));
  // Copied after the conversion's fields, and ordered_json keeps insertion order, so the chart
  // follows them in the output. A key present in both would end with the chart's value.
  for (const auto& [key, value] : chart.items()) j[key] = value;
  return j;
}

}  // namespace

int civilCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  try {
    const auto flags = flagsOf(args);
    if (auto it = flags.find("--find-place"); it != flags.end()) {
      // The map counts --find-place itself, so a size above 1 means that something else was given
      // too.
      if (flags.size() > 1) throw Bad{"--find-place takes no other arguments"};
      return findPlace(it->second, out, err);
    }
    if (!flags.count("--local")) {
      for (std::string_view f : {"--place", "--zone", "--julian", "--offset", "--candidate"})
        if (flags.count(f)) throw Bad{std::string(f) + " needs --local"};
    }
    // Russia's civil calendar became the Gregorian after 31 January 1918 (Julian): a later
    // Julian date is read as asked, with a word that it is one nobody wrote then.
    if (flags.count("--julian"))
      if (const auto d = civil::parseDateTime(flags.at("--local"));
          d && std::tie(d->year, d->month, d->day) > std::make_tuple(1918, 1, 31))
        err << "zodrin-chart: note: --julian: " << civil::isoDate(*d)
            << " is after 31 January 1918, when the Julian calendar went out of civil use; "
               "read as a Julian date all the same\n";
    out << localChart(flags).dump(2) << "\n";
    return 0;
  } catch (const Bad& e) {
    err << "zodrin-chart: " << e.message << "\n" << kUsage << "\n";
    return 2;
  }
}

}  // namespace zodrin
