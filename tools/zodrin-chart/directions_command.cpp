/*
 * Computes primary directions, progressed charts, solar and lunar returns and a precise natal
 * chart, and prints each as JSON. directionsCommand parses the arguments, takes the birth from a
 * record or from flags, turns it into a Birth with a Julian day and decimal coordinates, and hands
 * that to one of four builders. Each builder starts from the natal sky given by skyAt and derives
 * its own result from it. Bad values and engine errors travel as exceptions to directionsCommand,
 * and the JSON is written only after a builder has finished.
 */
#include "tools/zodrin-chart/directions_command.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/directions/primary.h"
#include "engine/directions/progressions.h"
#include "engine/events/techniques.h"
#include "engine/houses/houses.h"
#include "engine/vocabulary/names.h"
#include "store/records/records.h"
#include "tools/zodrin-chart/flags.h"
#include "tools/zodrin-chart/record_file.h"

namespace zodrin {
namespace {

using namespace directions;
using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: zodrin-chart --directions PERSON-RECORD-FILE [--method M] [--key K] [--converse]\n"
    "                    [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--house-system S]\n"
    "       zodrin-chart --progressed PERSON-RECORD-FILE --date YYYY-MM-DD [--kind K]"
    " [--house-system S]\n"
    "       zodrin-chart --return PERSON-RECORD-FILE --year YYYY [--lunar --month MM]"
    " [--lat D:M --lon D:M] [--house-system S]\n"
    "       zodrin-chart --precise (PERSON-RECORD-FILE | --date YYYY-MM-DD --time HH:MM[:SS]"
    " --lat D:M --lon D:M) [--house-system S]";

constexpr std::string_view kCommands[] = {"--directions", "--progressed", "--return", "--precise"};
// The flags that take a value, and those that do not.
constexpr std::string_view kValued[] = {"--method", "--key",  "--from", "--to",
                                        "--date",   "--kind", "--year", "--month",
                                        "--lat",    "--lon",  "--time", "--house-system"};
constexpr std::string_view kSwitches[] = {"--converse", "--lunar"};

struct Bad {
  std::string message;
};

// The arguments sorted by kind. They are views into the caller's vector, which has to outlive
// them.
struct Arguments {
  std::string_view command;
  std::optional<std::string_view> record;
  std::map<std::string_view, std::string_view> value;
  std::map<std::string_view, bool> on;
  std::optional<std::string_view> get(std::string_view flag) const {
    const auto it = value.find(flag);
    return it == value.end() ? std::nullopt : std::optional(it->second);
  }
};

template <class Range>
bool among(const Range& r, std::string_view x) {
  for (std::string_view y : r)
    if (x == y) return true;
  return false;
}

// Sorts each argument, then checks the flags against the command. That check has to wait for the
// end, because flags may stand before the command they belong to.
Arguments parse(const std::vector<std::string_view>& args) {
  Arguments a;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view f = args[k];
    if (among(kCommands, f)) {
      if (!a.command.empty())
        throw Bad{"two commands: " + std::string(a.command) + " and " + std::string(f)};
      a.command = f;
      // --precise may stand without a record (--date, --time, --lat, --lon instead).
      if (k + 1 < args.size() && !args[k + 1].starts_with("--")) a.record = args[++k];
      // So a missing record can mean only --precise further on, where personOfFlags takes over.
      if (!a.record && f != "--precise") throw Bad{std::string(f) + " needs a person record"};
    } else if (among(kValued, f)) {
      if (k + 1 == args.size()) throw Bad{std::string(f) + " needs a value"};
      // A value given twice is refused, as the two could disagree; a repeated switch says the same
      // thing again and passes.
      if (a.value.count(f)) throw Bad{std::string(f) + " given twice"};
      a.value[f] = args[++k];
    } else if (among(kSwitches, f)) {
      a.on[f] = true;
    } else {
      throw Bad{"unknown argument '" + std::string(f) + "'"};
    }
  }
  // Each command takes its own flags only.
  const std::map<std::string_view, std::vector<std::string_view>> allowed{
      {"--directions", {"--method", "--key", "--from", "--to", "--converse", "--house-system"}},
      {"--progressed", {"--date", "--kind", "--house-system"}},
      {"--return", {"--year", "--month", "--lunar", "--lat", "--lon", "--house-system"}},
      {"--precise", {"--date", "--time", "--lat", "--lon", "--house-system"}}};
  const auto& mine = allowed.at(a.command);
  for (const auto& [flag, v] : a.value)
    if (!among(mine, flag))
      throw Bad{std::string(flag) + " is not a flag of " + std::string(a.command)};
  for (const auto& [flag, v] : a.on)
    if (!among(mine, flag))
      throw Bad{std::string(flag) + " is not a flag of " + std::string(a.command)};
  return a;
}

// The hour that calendarDate also returns is dropped: this is the day the moment falls in, not the
// nearest one.
std::string date(double jd) {
  int y, m, d;
  double h;
  events::calendarDate(jd, y, m, d, h);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

// "YYYY-MM-DD HH:MM:SS" UT, rounded to the second.
std::string moment(double jd) {
  // Julian days begin at noon, so midnight lies at a half. For 2451545.0, noon of 1 January 2000,
  // this gives 2451544.5, and the difference of half a day makes 43200 seconds, or 12:00:00.
  const double midnight = std::floor(jd - 0.5) + 0.5;
  long seconds = std::lround((jd - midnight) * 86400.0);
  // Rounding can reach a full day: 23:59:59.7 becomes 86400 seconds, which has to be written as
  // 00:00:00 of the next date.
  const int extra = seconds >= 86400 ? 1 : 0;
  seconds %= 86400;
  char text[16];
  std::snprintf(text, sizeof text, " %02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  // The quarter of a day moves the value to 06:00, well clear of midnight, where a tiny rounding
  // error could give the day before.
  return date(midnight + extra + 0.25) + text;
}

// The start of the day, 00:00 UT; callers that want the whole day included add 1 themselves.
double dateJd(std::string_view flag, std::string_view text) {
  std::string why;
  const auto d = chartflags::parseDate(text, why);
  if (!d) throw Bad{std::string(flag) + ": " + why + ", got '" + std::string(text) + "'"};
  return events::julianDay(d->year, d->month, d->day, 0);
}

int whole(std::string_view flag, std::string_view text, int lo, int hi) {
  int v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so the end is compared too: 12x would
  // otherwise pass as 12. Both limits are allowed values.
  if (error != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
    throw Bad{std::string(flag) + ": expected a whole number from " + std::to_string(lo) + " to " +
              std::to_string(hi) + ", got '" + std::string(text) + "'"};
  return v;
}

double angle(std::string_view flag, std::string_view text, double limit) {
  std::string why;
  const auto a = chartflags::parseAngle(text, limit, why);
  if (!a) throw Bad{std::string(flag) + ": " + why + ", got '" + std::string(text) + "'"};
  return a->degrees;
}

// Placidus when the flag is absent. An unknown name is answered with the list of known ones.
HouseSystem houseSystemOf(const Arguments& a) {
  const auto text = a.get("--house-system");
  if (!text) return HouseSystem::Placidus;
  const auto s = events::houseSystemOfId(*text);
  if (!s)
    throw Bad{"--house-system: unknown system '" + std::string(*text) + "' (" +
              events::houseSystemIds() + ")"};
  return *s;
}

struct Birth {
  PersonRecord person;
  double jd = 0, latitude = 0, longitude = 0;
};

// The record's UT moment and place, each part signed as stored.
Birth birthOf(const PersonRecord& p) {
  Birth b;
  b.person = p;
  // The clock time becomes decimal hours: 14:30:36 is 14 + 0.5 + 0.01 = 14.51.
  b.jd = events::julianDay(p.birthYear, p.birthMonth, p.birthDay,
                           p.birthHour + p.birthMinute / 60.0 + p.birthSecond / 3600.0);
  // Degrees and minutes are simply added, which is right only while both carry the sign: -33 and
  // -30 give -33.5, whereas -33 and 30 would give -32.5.
  b.latitude = p.latitudeDeg + p.latitudeMin / 60.0;
  b.longitude = p.longitudeDeg + p.longitudeMin / 60.0;
  return b;
}

// Refuses what the engine cannot take before it is called. The limits themselves pass: years 1 and
// 2999, and a latitude of exactly 90. record is the label the message starts with.
void checkBirth(const Birth& b, std::string_view record) {
  if (b.person.birthYear < 1 || b.person.birthYear > 2999)
    throw Bad{std::string(record) + ": the birth year " + std::to_string(b.person.birthYear) +
              " lies outside the precise engine's years 1 to 2999"};
  if (!(std::fabs(b.latitude) <= 90))
    throw Bad{std::string(record) + ": the latitude " + std::to_string(b.latitude) +
              " is beyond a pole"};
}

Json longitudesOf(const std::array<Ecliptic, kBodyPoints>& body) {
  Json j = Json::object();
  for (int k = 0; k < kBodyPoints; ++k) j[pointId(bodyPoint(k))] = body[k].lon;
  return j;
}

// Adds the house fields to the caller's object. The system named is the one used, which can differ
// from the one asked for; a notice then explains the change. Cusps are numbered from 1 in the
// source array and from 0 in the JSON.
Json housesJson(const events::Houses& h, Json& j) {
  j["houseSystem"] = events::houseSystemRow(h.used).id;
  j["angles"] = {{"RAMC", h.angles.ramc}, {"MC", h.angles.mc}, {"ASC", h.angles.asc}};
  Json cusps = Json::array();
  for (int k = 1; k <= 12; ++k) cusps.push_back(h.angles.cusp[k]);
  j["cusps"] = cusps;
  if (h.fellBack()) j["notice"] = events::fallbackNotice(h);
  return j;
}

Json directionsJson(const Arguments& a, const Birth& b) {
  const Method method = [&] {
    const auto t = a.get("--method");
    if (!t) return Method::Mundane;
    const auto m = methodOfId(*t);
    if (!m)
      throw Bad{"--method: unknown method '" + std::string(*t) +
                "' (mundane, zodiacal, regiomontanus, topocentric, symbolic)"};
    return *m;
  }();
  const Key key = [&] {
    const auto t = a.get("--key");
    if (!t) return Key::Naibod;
    const auto k = keyOfId(*t);
    if (!k) throw Bad{"--key: unknown key '" + std::string(*t) + "' (ptolemy, naibod, solar-arc)"};
    return *k;
  }();
  // The symbolic method moves at a fixed rate a year, so the solar arc cannot serve as its key.
  // Checked once both are known, since either may be a default.
  if (method == Method::Symbolic && key == Key::SolarArc)
    throw Bad{
        "--key solar-arc: the symbolic directions move at 1 degree (ptolemy) or Naibod's "
        "rate (naibod) a year"};
  // Without --from the span starts at the birth moment itself, not at midnight of that day.
  const double from = a.get("--from") ? dateJd("--from", *a.get("--from")) : b.jd;
  // The extra day makes the --to date count in full: the same date for --from and --to gives a
  // span of one day and passes the check below. Without --to the span ends 100 tropical years
  // after birth.
  const double to =
      a.get("--to") ? dateJd("--to", *a.get("--to")) + 1 : b.jd + 100 * events::kTropicalYear;
  if (to <= from) throw Bad{"--to: the span ends before it begins"};
  // Measured from the birth and not from --from, so a short span late in time is refused as well.
  if (to - b.jd > 150 * events::kTropicalYear)
    throw Bad{"--to: directions are given for 150 years of life at most"};
  // The directions move the angles and the bodies; the natal cusps of the system asked come
  // with them.
  const Sky s = skyAt(b.jd, b.latitude, b.longitude, houseSystemOf(a));
  EngineUse use = s.use;
  const bool converse = a.on.count("--converse") > 0;
  Json list = Json::array();
  for (const Direction& d :
       directionsBetween(s, method, key, converse, from, to, Theory::Files, use))
    list.push_back({{"promissor", pointId(d.promissor)},
                    {"significator", pointId(d.significator)},
                    {"aspect", names::aspectNames(d.aspect).id},
                    {"arc", d.arc},
                    {"date", date(d.jd)},
                    {"direction", d.converse ? "converse" : "direct"}});
  Json j = {{"method", methodId(method)}, {"key", keyId(key)}};
  housesJson(s.houses, j);
  j["directions"] = list;
  return j;
}

Json progressedJson(const Arguments& a, const Birth& b) {
  const auto text = a.get("--date");
  if (!text) throw Bad{"--progressed needs --date YYYY-MM-DD"};
  const double jd = dateJd("--date", *text);
  // Compared with the midnight that begins the day of birth, so the birthday itself is accepted
  // although its 00:00 comes before the birth.
  if (jd < std::floor(b.jd - 0.5) + 0.5) throw Bad{"--date: before the birth"};
  Progression kind = Progression::Secondary;
  if (const auto k = a.get("--kind")) {
    const auto p = progressionOfId(*k);
    if (!p)
      throw Bad{"--kind: unknown progression '" + std::string(*k) +
                "' (secondary, tertiary, minor)"};
    kind = *p;
  }
  const Sky s = skyAt(b.jd, b.latitude, b.longitude);
  // A copy, because the calls below take it by reference while s is const. The mode printed at the
  // end is read from this copy, after progressedSky has had it.
  EngineUse use = s.use;
  // max lifts a date on the day of birth to the birth moment: for a birth at 14:30 the given date
  // would otherwise lie 14.5 hours before it. The date printed is still the one asked for.
  const Progressed p =
      progressedSky(s, kind, std::max(jd, b.jd), houseSystemOf(a), Theory::Files, use);
  Json j = {{"kind", progressionId(kind)},
            {"date", date(jd)},
            {"moment", moment(p.moment)},
            {"angleMethod", "solar arc in right ascension"}};
  housesJson(p.houses, j);
  j["longitudes"] = longitudesOf(p.body);
  j["engine"] = {{"name", "Swiss Ephemeris"}, {"ephemeris", use.mode()}};
  return j;
}

Json returnJson(const Arguments& a, const Birth& b) {
  const auto yearText = a.get("--year");
  if (!yearText) throw Bad{"--return needs --year YYYY"};
  const int year = whole("--year", *yearText, 1, 2999);
  const bool lunar = a.on.count("--lunar") > 0;
  // The two must come together or not at all; the message depends on which of them is there.
  if (lunar != a.get("--month").has_value())
    throw Bad{lunar ? "--lunar needs --month MM" : "--month goes with --lunar"};
  if (a.get("--lat").has_value() != a.get("--lon").has_value())
    throw Bad{"--lat and --lon go together"};
  // The return is cast for the birthplace unless another place is given. That place affects only
  // the chart of the return, while the natal sky below stays at the birthplace.
  const double lat = a.get("--lat") ? angle("--lat", *a.get("--lat"), 90) : b.latitude;
  const double lon = a.get("--lon") ? angle("--lon", *a.get("--lon"), 180) : b.longitude;
  const Sky s = skyAt(b.jd, b.latitude, b.longitude);
  EngineUse use = s.use;
  double when = 0;
  if (lunar) {
    const int month = whole("--month", *a.get("--month"), 1, 12);
    // The start passed is the first of the month or a day after the birth, whichever is later, so
    // the natal moment, when the Moon stands at its own natal place, lies before it.
    when = lunarReturn(s, std::max(events::julianDay(year, month, 1, 0), b.jd + 1), Theory::Files,
                       use);
  } else {
    // The Sun is at its natal place at the birth itself, so the first return belongs to the
    // following year: 1981 for a birth in 1980.
    if (year <= b.person.birthYear)
      throw Bad{"--year: the first solar return is in " + std::to_string(b.person.birthYear + 1)};
    when = solarReturn(s, year, Theory::Files, use);
  }
  const Sky r = skyAt(when, lat, lon, houseSystemOf(a));
  // Two skies went into this result, so the engine use of the second is added before the mode is
  // printed.
  use.add(r.use);
  Json j = {{"kind", lunar ? "lunar" : "solar"},
            {"moment", moment(when)},
            {"jd", when},
            {"place", {{"latitude", lat}, {"longitude", lon}}}};
  housesJson(r.houses, j);
  j["longitudes"] = longitudesOf(r.body);
  if (!lunar) {
    // Only a solar return has this. The age is the difference of the years, so a birth in 1980 and
    // --year 2020 give 40.
    const Profection p = profection(s.asc, year - b.person.birthYear);
    j["profection"] = {{"age", p.age},
                       {"ascendant", p.ascendant},
                       {"sign", signId(p.sign)},
                       {"ruler", events::bodyId(p.ruler)}};
  }
  j["engine"] = {{"name", "Swiss Ephemeris"}, {"ephemeris", use.mode()}};
  return j;
}

// The chart command's shape (T, RAMC, the twelve longitudes in its order: Sun, Moon, the
// north and south nodes, Mercury .. Pluto; the twelve cusps) from the precise engine.
Json preciseJson(const Birth& b, HouseSystem system) {
  const Sky s = skyAt(b.jd, b.latitude, b.longitude, system);
  const PersonRecord& p = b.person;
  Json longitudes = Json::array();
  longitudes.push_back(s.body[0].lon);
  longitudes.push_back(s.body[1].lon);
  longitudes.push_back(s.body[10].lon);
  // The south node is not computed but set opposite the north one and brought back into the
  // circle: 200 gives 380, and so 20.
  longitudes.push_back(events::norm360(s.body[10].lon + 180));
  // These eight follow the two lights and the two nodes, which makes the twelve. Index 10 is left
  // out here because it was placed above.
  for (int k = 2; k <= 9; ++k) longitudes.push_back(s.body[k].lon);
  Json cusps = Json::array();
  for (int k = 1; k <= 12; ++k) cusps.push_back(s.houses.angles.cusp[k]);
  Json j = {
      {"T", DayT(p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute, p.birthSecond)},
      {"RAMC", s.ramc},
      {"longitudes", longitudes},
      {"cusps", cusps},
      {"MC", s.mc},
      {"ASC", s.asc},
      {"houseSystem", events::houseSystemRow(s.houses.used).id},
      {"node", "true"}};
  if (s.houses.fellBack()) j["notice"] = events::fallbackNotice(s.houses);
  j["engine"] = {{"name", "Swiss Ephemeris"}, {"ephemeris", s.use.mode()}};
  return j;
}

// Called only when --precise has no record. All four flags are required; the degrees and minutes
// are kept as separate parts, so birthOf treats this person just as one read from a file.
PersonRecord personOfFlags(const Arguments& a) {
  for (std::string_view f : {"--date", "--time", "--lat", "--lon"})
    if (!a.get(f)) throw Bad{"--precise needs a person record or --date, --time, --lat, --lon"};
  std::string why;
  const auto d = chartflags::parseDate(*a.get("--date"), why);
  if (!d) throw Bad{"--date: " + why + ", got '" + std::string(*a.get("--date")) + "'"};
  const auto t = chartflags::parseClock(*a.get("--time"), why);
  if (!t) throw Bad{"--time: " + why + ", got '" + std::string(*a.get("--time")) + "'"};
  const auto lat = chartflags::parseAngle(*a.get("--lat"), 90, why);
  if (!lat) throw Bad{"--lat: " + why + ", got '" + std::string(*a.get("--lat")) + "'"};
  const auto lon = chartflags::parseAngle(*a.get("--lon"), 180, why);
  if (!lon) throw Bad{"--lon: " + why + ", got '" + std::string(*a.get("--lon")) + "'"};
  PersonRecord p;
  p.birthYear = d->year, p.birthMonth = d->month, p.birthDay = d->day;
  p.birthHour = t->hour, p.birthMinute = t->minute, p.birthSecond = t->second;
  p.latitudeDeg = lat->deg, p.latitudeMin = lat->min;
  p.longitudeDeg = lon->deg, p.longitudeMin = lon->min;
  return p;
}

}  // namespace

int directionsCommand(const std::vector<std::string_view>& args, std::ostream& out,
                      std::ostream& err) {
  Arguments a;
  try {
    a = parse(args);
    // A record already holds the moment and the place, so giving both would leave two answers to
    // the same question.
    if (a.command == "--precise" && a.record &&
        (a.get("--date") || a.get("--time") || a.get("--lat") || a.get("--lon")))
      throw Bad{"--precise takes a person record or --date, --time, --lat, --lon, not both"};
  } catch (const Bad& b) {
    err << "zodrin-chart: " << b.message << "\n" << kUsage << "\n";
    return 2;
  }
  PersonRecord person;
  const std::string record = a.record ? std::string(*a.record) : "";
  if (a.record) {
    // An unreadable record gives 1, unlike the 2 for bad arguments, and no usage text, since the
    // command itself was well formed.
    if (std::string problem; !readRecordArgument(record, person, problem)) {
      err << "zodrin-chart: " << problem << "\n";
      return 1;
    }
  }
  Json j;
  try {
    // Inside this block because personOfFlags throws Bad too. Errors from here on concern values,
    // so they are printed without the usage text.
    if (!a.record) person = personOfFlags(a);
    const Birth b = birthOf(person);
    checkBirth(b, a.record ? record : "--date");
    if (a.command == "--directions")
      j = directionsJson(a, b);
    else if (a.command == "--progressed")
      j = progressedJson(a, b);
    else if (a.command == "--return")
      j = returnJson(a, b);
    else
      j = preciseJson(b, houseSystemOf(a));
  } catch (const Bad& b) {
    err << "zodrin-chart: " << b.message << "\n";
    return 2;
  } catch (const events::EngineError& e) {
    // With no record to name, the message starts with --date, the same label checkBirth was given.
    err << "zodrin-chart: " << (a.record ? record : "--date") << ": " << e.what() << "\n";
    return 2;
  }
  out << j.dump(2) << "\n";
  return 0;
}

}  // namespace zodrin
