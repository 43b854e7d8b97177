/*
 * Measures how well the event search recovers known birth times. Each line of the file becomes a
 * Person, and all lines are read before the first search, so a bad line stops the run early. Every
 * birth is then searched over the 24 hours round its recorded time, and the true time enters only
 * afterwards, to place it among the candidates and count the hits. The JSON is written once at the
 * end, so a run that returns 2 leaves out empty.
 */
#include "tools/zodrin-chart/benchmark_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/events/birth_time.h"
#include "engine/events/house_systems.h"

namespace zodrin {
namespace {

using namespace events;
using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: zodrin-chart --benchmark FILE [--seed N] [--today YYYY-MM-DD] [--house-system S]";

// Thrown by the parsing code and caught in benchmarkCommand, which puts the program's name in
// front and returns 2.
struct Bad {
  std::string message;
};

// Seconds of "HH:MM" or "HH:MM:SS".
std::optional<int> clockSeconds(const std::string& t) {
  int h = 0, m = 0, s = 0;
  // The length is settled first, so the fixed positions read below exist. "04:35" gives 4 * 3600 +
  // 35 * 60 = 16500, with seconds 0.
  if (t.size() != 5 && t.size() != 8) return std::nullopt;
  if (t[2] != ':' || (t.size() == 8 && t[5] != ':')) return std::nullopt;
  // The comma expression stores the number and yields true, so v changes only when both characters
  // are digits.
  auto two = [&](size_t at, int& v) {
    return std::isdigit(static_cast<unsigned char>(t[at])) &&
           std::isdigit(static_cast<unsigned char>(t[at + 1])) &&
           (v = (t[at] - '0') * 10 + (t[at + 1] - '0'), true);
  };
  if (!two(0, h) || !two(3, m) || (t.size() == 8 && !two(6, s))) return std::nullopt;
  if (h > 23 || m > 59 || s > 59) return std::nullopt;
  return h * 3600 + m * 60 + s;
}

struct Person {
  std::string id;
  BirthPlace birth;
  // Counted on the same scale as recorded.second, so it can be negative or pass 86399 when the
  // true time falls on the neighbouring day.
  int trueSecond = 0;
  RecordedTime recorded;
  std::vector<Event> events;
};

// where names the file and line and starts every message, so a fault can be found in a long
// collection.
Person personOf(const Json& j, const std::string& where) {
  auto field = [&](const char* name) -> const Json& {
    // The check has to come first: operator[] on a const JSON object has no defined result for a
    // key that is absent.
    if (!j.contains(name)) throw Bad{where + ": no \"" + name + "\""};
    return j[name];
  };
  auto text = [&](const char* name) {
    const Json& v = field(name);
    if (!v.is_string()) throw Bad{where + ": \"" + name + "\" is not a text"};
    return v.get<std::string>();
  };
  auto number = [&](const char* name, double limit) {
    const Json& v = field(name);
    if (!v.is_number() || std::fabs(v.get<double>()) > limit)
      throw Bad{where + ": \"" + name + "\" is not a number within ±" + std::to_string(int(limit))};
    return v.get<double>();
  };
  Person p;
  // An absent id, or one that is not a text, is no fault: the file and line stand in for it.
  p.id = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : where;
  const std::string date = text("date");
  const auto d = parseEventDate(date);
  // The parser also takes a year or a month alone, which is enough for an event but not for a
  // birth.
  if (!d || d->precision() != Precision::Day)
    throw Bad{where + ": \"date\" '" + date + "' is not YYYY-MM-DD"};
  p.birth = {d->year, d->month, d->day, number("latitude", 90), number("longitude", 180)};
  const std::string truth = text("trueUt"), recorded = text("recordedUt");
  const auto t = clockSeconds(truth), r = clockSeconds(recorded);
  if (!t) throw Bad{where + ": \"trueUt\" '" + truth + "' is not HH:MM or HH:MM:SS"};
  if (!r) throw Bad{where + ": \"recordedUt\" '" + recorded + "' is not HH:MM or HH:MM:SS"};
  p.recorded.second = *r;
  // The default uncertainty comes from the minute of the day, 23:10 being 1390; a number in
  // recordedWithin replaces it below.
  p.recorded.withinMinutes = recordedUncertainty(*r / 60);
  if (j.contains("recordedWithin")) {
    const Json& w = j["recordedWithin"];
    if (w.is_string() && w.get<std::string>() == "unknown")
      p.recorded.unknown = true;
    else if (w.is_number_integer() && w.get<int>() >= 0 && w.get<int>() <= 720)
      p.recorded.withinMinutes = w.get<int>();
    else
      throw Bad{where + ": \"recordedWithin\" is not minutes from 0 to 720 or \"unknown\""};
  }
  // The true time as a second of the window's reckoning, nearest the recorded one (the
  // window is the recorded time ± 12 hours, so either day may hold it).
  int ts = *t;
  // After both steps the true time lies more than 12 hours before the record at no point, and at
  // most 12 hours after it. True 00:40 is 2400 and recorded 23:10 is 83400; they are 81000 apart,
  // so a day is added and 88800 is 90 minutes after the record.
  if (ts - *r > 43200) ts -= 86400;
  if (*r - ts >= 43200) ts += 86400;
  p.trueSecond = ts;
  const Json& list = field("events");
  if (!list.is_array()) throw Bad{where + ": \"events\" is not a list"};
  // An empty list passes. The types are checked before get, which would otherwise throw a JSON
  // exception that the caller's handler for Bad does not catch.
  for (const Json& e : list) {
    if (!e.is_object() || !e.contains("date") || !e["date"].is_string() || !e.contains("kind") ||
        !e["kind"].is_string())
      throw Bad{where + ": an event without a \"date\" and a \"kind\""};
    const auto ed = parseEventDate(e["date"].get<std::string>());
    const auto kind = kindOfId(e["kind"].get<std::string>());
    if (!ed) throw Bad{where + ": event date '" + e["date"].get<std::string>() + "' is not one"};
    if (!kind) throw Bad{where + ": unknown event kind '" + e["kind"].get<std::string>() + "'"};
    p.events.push_back({*ed, *kind, ""});
  }
  return p;
}

}  // namespace

int benchmarkCommand(const std::vector<std::string_view>& args, std::ostream& out,
                     std::ostream& err) {
  std::string file;
  HouseSystem houses = HouseSystem::Placidus;
  SearchOptions options;
  // A fixed day and not the clock's, so that the same file and seed give the same result on any
  // day.
  options.todayJd = julianDay(2026, 1, 1, 0);
  try {
    for (size_t k = 0; k < args.size(); ++k) {
      // Moves k onto the value, and the loop's own step then passes it. The next argument is taken
      // whatever it looks like, and a repeated flag keeps its last value.
      auto value = [&] {
        if (k + 1 == args.size()) throw Bad{std::string(args[k]) + " needs a value"};
        return std::string(args[++k]);
      };
      if (args[k] == "--benchmark") {
        file = value();
      } else if (args[k] == "--seed") {
        const std::string v = value();
        uint64_t seed = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
        // The end must be reached, so "7x" is refused; so are an empty text, a minus sign and a
        // number too large for 64 bits.
        if (ec != std::errc() || end != v.data() + v.size())
          throw Bad{"--seed: expected a whole number, got '" + v + "'"};
        options.seed = seed;
      } else if (args[k] == "--today") {
        const std::string v = value();
        const auto d = parseEventDate(v);
        if (!d || d->precision() != Precision::Day)
          throw Bad{"--today: expected YYYY-MM-DD, got '" + v + "'"};
        options.todayJd = julianDay(d->year, d->month, d->day, 12);
      } else if (args[k] == "--house-system") {
        const std::string v = value();
        const auto system = houseSystemOfId(v);
        if (!system)
          throw Bad{"--house-system: unknown system '" + v + "' (" + houseSystemIds() + ")"};
        houses = *system;
      } else {
        throw Bad{"unknown argument '" + std::string(args[k]) + "'"};
      }
    }
    if (file.empty()) throw Bad{"--benchmark needs a file"};
  } catch (const Bad& b) {
    err << "zodrin-chart: " << b.message << "\n" << kUsage << "\n";
    return 2;
  }
  std::ifstream in(file);
  if (!in) {
    err << "zodrin-chart: " << file << ": cannot be read\n";
    return 2;
  }
  std::vector<Person> people;
  try {
    std::string line;
    // Blank lines are skipped but still counted, so the number in a message is the line's place in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      const std::string where = file + " line " + std::to_string(number);
      Json j;
      try {
        j = Json::parse(line);
      } catch (const Json::exception&) {
        throw Bad{where + ": not JSON"};
      }
      if (!j.is_object()) throw Bad{where + ": not a JSON object"};
      people.push_back(personOf(j, where));
      // The house system is one choice for the whole run, not part of a line, so it is set after
      // parsing.
      people.back().birth.houses = houses;
    }
  } catch (const Bad& b) {
    err << "zodrin-chart: " << b.message << "\n";
    return 2;
  }

  Json rows = Json::array();
  int held68 = 0, held95 = 0, within4 = 0, within15 = 0;
  std::vector<double> percentiles;
  for (const Person& p : people) {
    const int r = p.recorded.second;
    // The last candidate stops a minute short of +12 hours, which is the same clock time as -12
    // hours. That makes 1440 candidates, with the recorded time at index 720.
    const Window w{r - 43200, r + 43200 - 60, 60};
    SearchResult res;
    try {
      res = searchEvents(p.birth, p.events, w, options);
    } catch (const EngineError& e) {
      err << "zodrin-chart: " << p.id << ": " << e.what() << "\n";
      return 2;
    }
    const BirthTime bt = estimateBirthTime(res, p.events, p.recorded, options);
    // The true time's candidate, and its percentile by the events' score (ties count half).
    const int truth = std::clamp((p.trueSecond - w.firstSecond + 30) / 60, 0, w.count() - 1);
    const float at = res.score[truth];
    // The true candidate ties with itself, so a sole best score gives 1439.5 of 1440, printed as
    // 100.0, and a list of equal scores gives 50.
    double below = 0;
    for (float s : res.score) below += s < at ? 1 : s == at ? 0.5 : 0;
    const double percentile = 100 * below / static_cast<double>(res.score.size());
    // Stretches hold candidate indexes with both ends included, and there may be several apart
    // from each other.
    auto holds = [&](const std::vector<TimeStretch>& s) {
      return std::any_of(s.begin(), s.end(),
                         [&](const TimeStretch& x) { return x.first <= truth && truth <= x.last; });
    };
    const bool h68 = holds(bt.interval68), h95 = holds(bt.interval95);
    // Indexes are a minute apart, so this is in minutes, negative when the estimate is early: 720
    // against a truth of 810 gives -90.
    const int off = bt.mostProbable - truth;
    held68 += h68;
    held95 += h95;
    within4 += std::abs(off) <= 4;
    within15 += std::abs(off) <= 15;
    percentiles.push_back(percentile);
    rows.push_back({{"id", p.id},
                    {"events", p.events.size()},
                    {"percentile", std::round(percentile * 10) / 10},
                    {"in68", h68},
                    {"in95", h95},
                    {"mostProbable", clockText(w.secondOf(bt.mostProbable))},
                    {"minutesOff", off},
                    {"posteriorIsPrior", bt.fromPrior},
                    {"chanceP", std::round(res.chance.p * 1e4) / 1e4}});
  }
  // Sorting breaks the link between percentiles and people, which is why the rows, in file order,
  // were filled first.
  std::sort(percentiles.begin(), percentiles.end());
  const double n = static_cast<double>(people.size());
  // Rounds to three decimals, 1 of 3 giving 0.333; an empty collection gives 0 instead of dividing
  // by zero.
  auto share = [&](int k) { return people.empty() ? 0.0 : std::round(1000 * k / n) / 1000; };
  double median = 0;
  if (!percentiles.empty()) {
    // With an even count the median is the mean of the two middle values, taken before rounding.
    const size_t m = percentiles.size() / 2;
    median = percentiles.size() % 2 ? percentiles[m] : (percentiles[m - 1] + percentiles[m]) / 2;
  }
  Json j;
  // This JSON type keeps keys in the order they are added, so the order of these lines is the
  // order in the output.
  j["file"] = file;
  j["seed"] = options.seed;
  j["houseSystem"] = houseSystemRow(houses).id;
  j["people"] = people.size();
  j["coverage68"] = share(held68);
  j["coverage95"] = share(held95);
  j["medianPercentile"] = std::round(median * 10) / 10;
  j["within4"] = share(within4);
  j["within15"] = share(within15);
  j["births"] = rows;
  out << j.dump(2) << "\n";
  return 0;
}

}  // namespace zodrin
