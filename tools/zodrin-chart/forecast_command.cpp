/*
 * Reads the arguments of the transit and synastry commands, computes the result on the engine and
 * prints it as JSON. computeForecast takes out the house system, then hands over to transitsQuery
 * or synastryQuery, which fill a ForecastQuery; forecastCommand turns that into JSON with
 * transitsJson or synastryJson. Computing is kept apart from printing, so a caller can use the
 * filled query without the JSON. Wrong arguments travel as a thrown Bad and end in code 2 with the
 * usage text, while an unreadable record or a date beyond the engine ends in code 1.
 */
#include "tools/zodrin-chart/forecast_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/text/cp866.h"
#include "engine/forecast/engine_sky.h"
#include "engine/forecast/synastry.h"
#include "engine/forecast/texts.h"
#include "store/records/records.h"
#include "tools/zodrin-chart/record_file.h"
#include "tools/zodrin-chart/flags.h"
#include "tools/zodrin-chart/forecast_query.h"

namespace zodrin {
namespace {

using namespace forecast;
using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: zodrin-chart [--pdf FILE] --transits PERSON-RECORD-FILE [--from YYYY-MM-DD]"
    " [--to YYYY-MM-DD] [--bodies BODY[,BODY...]] [--house-system S]\n"
    "       zodrin-chart [--pdf FILE] --synastry PERSON-RECORD-FILE PERSON-RECORD-FILE"
    " [--house-system S]";

// A span of up to a century: the engine's files cover 1800 to 2400, and a longer span is
// no forecast.
constexpr double kLongestSpanDays = 100 * 365.25;
// Length of the span when --to is not given.
constexpr int kDefaultYears = 5;

// Thrown for a mistake in the arguments and caught only in computeForecast, which adds the
// program's name and the usage text.
struct Bad {
  std::string message;
};

// The record as the rectification program reads it; a file that is not there or not a
// record is named.
std::optional<ForecastSubject> readPerson(std::string_view pathText, std::ostream& err) {
  ForecastSubject p;
  const std::filesystem::path path{std::string(pathText)};
  p.path = path.string();
  p.file = path.filename().string();
  // The reason is printed here, so callers that get nothing back just return 1 and add no message
  // of their own.
  if (std::string problem; !readRecordArgument(p.path, p.record, problem)) {
    err << "zodrin-chart: " << problem << "\n";
    return std::nullopt;
  }
  return p;
}

// The padding is cut while the name is still in CP866, and a name of blanks only becomes empty.
// The conversion is needed because JSON text must be UTF-8: dump throws on other bytes.
std::string trimmedName(const PersonRecord& r) {
  std::string name = r.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return cp866ToUtf8(name);
}

// The text carries no zone mark; the Julian days it is given here are in UT.
std::string isoOf(double jd) {
  const CalendarMoment c = calendarOf(jd);
  char s[40];
  std::snprintf(s, sizeof s, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return s;
}

// The subject must have been through chartOf, since the natal places, cusps and house system are
// read from what that stores.
Json personJson(const ForecastSubject& p) {
  const NatalChart& n = p.natal;
  Json j;
  j["record"] = p.path;
  j["name"] = trimmedName(p.record);
  j["ut"] = isoOf(n.birth.jd);
  j["jd"] = n.birth.jd;
  j["latitude"] = n.birth.latitude;
  j["longitude"] = n.birth.longitude;
  Json natal = Json::object();
  for (int q = 0; q < kPointCount; ++q) natal[pointId(q)] = n.place[q];
  j["natal"] = natal;
  // Names the system really used, which may differ from the one asked for; only then is a "notice"
  // added.
  j["houseSystem"] = events::houseSystemRow(p.houses.used).id;
  if (p.houses.fellBack()) j["notice"] = events::fallbackNotice(p.houses);
  // The cusps are stored from index 1, so element 0 is skipped and the JSON list starts with the
  // first house.
  j["cusps"] = Json(std::vector<double>(n.angles.cusp.begin() + 1, n.angles.cusp.end()));
  return j;
}

// The natal chart on the engine, its cusps those of the system asked (Porphyry's where that
// one has none, beyond the polar circle).
void chartOf(ForecastSubject& p, const EngineSky& sky, events::HouseSystem system) {
  // The chart comes first because the houses are computed from the birth moment and place it
  // holds. Only the cusps are replaced afterwards; the other angles stay as natalChart gave them.
  p.natal = natalChart(sky, birthOf(p.record));
  const Birth& b = p.natal.birth;
  p.houses = events::preciseHouses(b.jd, b.latitude, b.longitude, system);
  p.natal.angles.cusp = p.houses.angles.cusp;
}

// One contact with its full course from entry to exit. "exact" and "exactJd" run in parallel, the
// same moments as text and as Julian days, and both are empty arrays when the aspect is never
// exact.
Json contactJson(const Contact& c) {
  Json j;
  j["technique"] = methodId(c.method);
  j["moving"] = pointId(c.moving);
  j["natal"] = pointId(c.natal);
  j["aspect"] = aspectId(c.aspect);
  j["angle"] = c.aspect;
  j["orb"] = c.orb;
  j["nature"] = natureId(c.nature());
  j["entry"] = isoOf(c.entry());
  j["entryJd"] = c.entry();
  // An entry or exit the search did not reach (beyond the stretch of the course it read
  // around the span) is the course's end, and says so.
  if (c.openStart()) j["entryBeyondSearch"] = true;
  Json exact = Json::array(), exactJd = Json::array();
  for (double jd : c.exactDates()) {
    exact.push_back(isoOf(jd));
    exactJd.push_back(jd);
  }
  j["exact"] = exact;
  j["exactJd"] = exactJd;
  j["exit"] = isoOf(c.exit());
  j["exitJd"] = c.exit();
  if (c.openEnd()) j["exitBeyondSearch"] = true;
  Json passes = Json::array();
  // A contact may be made of several passes, each with its own entry, exact moments and exit; the
  // entry and exit above are those of the contact as a whole.
  for (const Pass& p : c.passes) {
    Json q;
    q["entry"] = isoOf(p.entry);
    Json e = Json::array();
    for (double jd : p.exact) e.push_back(isoOf(jd));
    q["exact"] = e;
    q["exit"] = isoOf(p.exit);
    q["closest"] = p.closest;
    passes.push_back(q);
  }
  j["passes"] = passes;
  j["sentence"] = contactSentence(c);
  return j;
}

double todayNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const double days = std::chrono::duration<double>(now).count() / 86400.0;
  // 2440587.5 is the Julian day of 0h UT on 1 January 1970, the zero of the system clock. 1.75
  // days after it floors to 1 and gives 2440588.5, 0h of 2 January.
  return std::floor(days) + 2440587.5;  // today's 0h UT
}

// Puts the flag's name before the parser's reason and the refused text after it, so that the
// message can be understood alone.
chartflags::Date dateFlag(std::string_view flag, std::string_view text) {
  std::string why;
  const auto d = chartflags::parseDate(text, why);
  if (!d) throw Bad{std::string(flag) + ": " + why + ", got '" + std::string(text) + "'"};
  return *d;
}

std::vector<int> bodiesFlag(std::string_view text) {
  std::vector<int> bodies;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further comma find returns npos, and min turns that into the end of the text. The
    // last piece then sets start to size + 1, which ends the loop.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view id = text.substr(start, comma - start);
    const int p = pointOfId(id);
    // pointOfId also knows points that are not bodies; those have numbers from kBodyCount up and
    // are refused like an unknown name, with the accepted names listed.
    if (p < 0 || p >= kBodyCount) {
      std::string all;
      for (int b = 0; b < kBodyCount; ++b) all += std::string(b ? ", " : "") + pointId(b);
      throw Bad{"--bodies: '" + std::string(id) + "' is not a body (" + all + ")"};
    }
    // A body named twice is kept once, at its first place, so its contacts are not asked for
    // twice.
    if (std::find(bodies.begin(), bodies.end(), p) == bodies.end()) bodies.push_back(p);
    start = comma + 1;
  }
  return bodies;
}

// Flags and dates are checked before the record is opened, so a mistake in them gives code 2 even
// when the file is unreadable too. The engine is set up only after both have passed.
int transitsQuery(const std::vector<std::string_view>& args, std::ostream& err, double todayJd,
                  events::HouseSystem system, ForecastQuery& q) {
  std::optional<std::string_view> record, from, to, bodies;
  for (std::size_t k = 0; k < args.size(); ++k) {
    // Points at the variable that the flag fills, which lets one set of checks serve all four
    // flags: unknown, given twice, or last without a value.
    std::optional<std::string_view>* slot = nullptr;
    if (args[k] == "--transits") slot = &record;
    if (args[k] == "--from") slot = &from;
    if (args[k] == "--to") slot = &to;
    if (args[k] == "--bodies") slot = &bodies;
    if (!slot) throw Bad{"unknown argument '" + std::string(args[k]) + "'"};
    if (*slot) throw Bad{std::string(args[k]) + " given twice"};
    if (k + 1 == args.size()) throw Bad{std::string(args[k]) + " needs a value"};
    *slot = args[++k];
  }
  // A caller that sets q.midnight before the call decides where a day begins; otherwise days begin
  // at 0h UT.
  auto midnight = [&](int year, int month, int day) {
    return q.midnight ? q.midnight(year, month, day) : julianDayOf(year, month, day);
  };
  // The first day: --from, or today; the span ends at the start of the day after --to (five
  // years on by default).
  CalendarMoment first;
  if (from) {
    const chartflags::Date d = dateFlag("--from", *from);
    first = {d.year, d.month, d.day};
  } else {
    // A todayJd of zero or less means that the caller gave no day, so the system clock is asked.
    first = calendarOf(todayJd > 0 ? todayJd : todayNow());
  }
  const double start = midnight(first.year, first.month, first.day);
  double end = midnight(first.year + kDefaultYears, first.month, first.day);
  if (to) {
    const chartflags::Date d = dateFlag("--to", *to);
    // Adding 1.5 days to 0h lands on noon of the next day, far from a midnight where rounding
    // could shift the date. Only the date is kept, and midnight then gives that day's start.
    const CalendarMoment next = calendarOf(julianDayOf(d.year, d.month, d.day) + 1.5);
    end = midnight(next.year, next.month, next.day);
  }
  // The end is exclusive, so --from and --to on the same day make a span of one day; a --to one
  // day earlier makes end equal start and is refused.
  if (end <= start) throw Bad{"--to: the span ends before it starts"};
  // From 2000-01-01 to 2099-12-31 with UT days the end is 0h of 2100-01-01, exactly 36525 days on,
  // and passes; one day more is refused.
  if (end - start > kLongestSpanDays) throw Bad{"--to: a span of at most 100 years"};
  if (bodies) q.bodies = bodiesFlag(*bodies);
  std::optional<ForecastSubject> person = readPerson(*record, err);
  if (!person) return 1;

  const EngineSky sky;
  chartOf(*person, sky, system);
  q.from = start;
  q.to = end;
  // Named bodies limit the search to their transits; without them the long-term forecast is run.
  // transitsJson makes the same choice when it lists the techniques, so the two must change
  // together.
  q.contacts = q.bodies ? transits(sky, person->natal, start, end, *q.bodies)
                        : longTermForecast(sky, person->natal, start, end);
  q.persons = {*person};
  q.engine = sky.use().mode();
  return 0;
}

Json transitsJson(const ForecastQuery& q) {
  Json j;
  j["person"] = personJson(q.persons.front());
  j["from"] = isoOf(q.from);
  j["to"] = isoOf(q.to);
  Json techniques = Json::array();
  techniques.push_back("transit");
  // Solar arc and progressed Moon belong to the long-term forecast only, so they are left out when
  // --bodies was given.
  if (!q.bodies) {
    techniques.push_back("solar-arc");
    techniques.push_back("progressed-moon");
  }
  j["techniques"] = techniques;
  Json moving = Json::array();
  // Without --bodies the slow bodies are listed as the transiting ones. The vector is built so
  // that both branches have the same type.
  for (int b : q.bodies ? *q.bodies : std::vector<int>(kSlowBodies.begin(), kSlowBodies.end()))
    moving.push_back(pointId(b));
  j["transitingBodies"] = moving;
  Json contactsJson = Json::array();
  for (const Contact& c : q.contacts) contactsJson.push_back(contactJson(c));
  j["contacts"] = contactsJson;
  j["engine"] = q.engine;
  return j;
}

Json aspectJson(const SynastryAspect& x) {
  Json j;
  j["a"] = pointId(x.a);
  j["b"] = pointId(x.b);
  j["aspect"] = x.aspect;
  j["aspectName"] = aspectNameRu(x.aspect);
  j["orb"] = x.separation;
  j["weight"] = x.weight;
  j["nature"] = natureId(x.nature);
  return j;
}

// The names are matched to the counts by position, so their order must follow that of
// Balance::element and Balance::mode. All seven go into one flat object.
Json balanceJson(const Balance& b) {
  Json j;
  const char* elements[] = {"fire", "earth", "air", "water"};
  const char* modes[] = {"cardinal", "fixed", "mutable"};
  for (int k = 0; k < 4; ++k) j[elements[k]] = b.element[k];
  for (int k = 0; k < 3; ++k) j[modes[k]] = b.mode[k];
  return j;
}

int synastryQuery(const std::vector<std::string_view>& args, std::ostream& err,
                  events::HouseSystem system, ForecastQuery& q) {
  // The count includes the flag itself, which computeForecast has already found in first place, so
  // the records are args[1] and args[2].
  if (args.size() != 3) throw Bad{"--synastry takes two person record files"};
  std::optional<ForecastSubject> a = readPerson(args[1], err);
  if (!a) return 1;
  std::optional<ForecastSubject> b = readPerson(args[2], err);
  if (!b) return 1;
  const EngineSky sky;
  chartOf(*a, sky, system);
  chartOf(*b, sky, system);
  q.synastry = true;
  q.pair = synastry(a->natal, b->natal);
  // The order matters: synastryJson takes persons[0] as the first partner, the one that aInB and
  // balanceA describe.
  q.persons = {*a, *b};
  q.engine = sky.use().mode();
  return 0;
}

Json synastryJson(const ForecastQuery& q) {
  const Synastry& s = q.pair;
  Json j;
  j["persons"] = Json::array({personJson(q.persons[0]), personJson(q.persons[1])});
  Json aspects = Json::array();
  for (const SynastryAspect& x : s.aspects) aspects.push_back(aspectJson(x));
  j["aspects"] = aspects;
  // For each body of one person, the house of the other in which it falls; both directions are
  // written because they differ.
  Json aInB = Json::object(), bInA = Json::object();
  for (int p = 0; p < kBodyCount; ++p) {
    aInB[pointId(p)] = s.aInB[p];
    bInA[pointId(p)] = s.bInA[p];
  }
  j["firstInSecondHouses"] = aInB;
  j["secondInFirstHouses"] = bInA;
  j["balance"] = Json::array({balanceJson(s.balanceA), balanceJson(s.balanceB)});
  Json strongest = Json::array();
  // The strongest aspects are written again in full, with a sentence added, so they can be shown
  // without searching the "aspects" list.
  for (const SynastryAspect& x : s.strongest) {
    Json k = aspectJson(x);
    k["sentence"] = synastrySentence(x);
    strongest.push_back(k);
  }
  j["strongest"] = strongest;
  j["harmony"] = s.harmony;
  j["tension"] = s.tension;
  j["verdict"] = synastryVerdictRu(s);
  j["engine"] = q.engine;
  return j;
}

}  // namespace

// Returns 0 with q filled, 1 for a record or engine failure, 2 for wrong arguments; messages go to
// err. On a failure q may be partly filled and must not be used.
int computeForecast(const std::vector<std::string_view>& argsGiven, std::ostream& err,
                    double todayJd, ForecastQuery& q) {
  try {
    // --house-system S, wherever it stands: the natal cusps' system.
    std::vector<std::string_view> args = argsGiven;
    events::HouseSystem system = events::HouseSystem::Placidus;
    // The flag and its value are taken out before anything else looks at the arguments, because
    // --synastry is checked by position and by count. The value is read before erase, which
    // invalidates the iterator.
    if (auto at = std::find(args.begin(), args.end(), "--house-system"); at != args.end()) {
      if (at + 1 == args.end()) throw Bad{"--house-system needs a value"};
      const auto chosen = events::houseSystemOfId(at[1]);
      if (!chosen)
        throw Bad{"--house-system: unknown system '" + std::string(at[1]) + "' (" +
                  events::houseSystemIds() + ")"};
      system = *chosen;
      args.erase(at, at + 2);
      // One pair is already gone, so any flag still found is a second one.
      if (std::find(args.begin(), args.end(), "--house-system") != args.end())
        throw Bad{"--house-system given twice"};
    }
    if (std::find(args.begin(), args.end(), "--synastry") != args.end()) {
      // args is not empty here, since --synastry was just found in it.
      if (args[0] != "--synastry") throw Bad{"--synastry comes first, with two record files"};
      return synastryQuery(args, err, system, q);
    }
    return transitsQuery(args, err, todayJd, system, q);
  } catch (const Bad& b) {
    err << "zodrin-chart: " << b.message << "\n" << kUsage << "\n";
    return 2;
  } catch (const events::EngineError& e) {
    err << "zodrin-chart: a date beyond the precise engine's span (" << e.what() << ")\n";
    return 1;
  }
}

int forecastCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                    double todayJd) {
  ForecastQuery q;
  // A code other than 0 ends the command before anything is written to out, so a failed run leaves
  // no half-written JSON there.
  if (const int code = computeForecast(args, err, todayJd, q)) return code;
  out << (q.synastry ? synastryJson(q) : transitsJson(q)).dump(2) << "\n";
  return 0;
}

}  // namespace zodrin
